/*
 * Turns an error number into the engine's text and keeps both as the calling thread's latest
 * error. ErrorText looks the number up and fills in the name, Fail stores the result in Err(), and
 * FailWithText stores a text that its caller has already made. Both return false, so a failing
 * step can set the error and leave in one statement. Success writes nothing here, so a caller must
 * look at the returned value first and read Err() only after a failure.
 */
#include "platform/dao/DaoError.h"
#include <QHash>

namespace orvale::platform::dao {

// The object is thread_local, so a failure on one thread does not change what another thread
// reads. The reference lets callers write to it as well: code that cleans up after a failure
// copies the error first and assigns it back afterwards.
Error& Err() {
    thread_local Error error;
    return error;
}

// The table is built once, at the first call, and is const from then on, so threads can share it
// without a lock. A number without an entry still gets a text: 70 gives "Database engine error
// 70."
QString ErrorText(int32_t number, const QString& name) {
    // "|" stands for the name the text carries.
    static const QHash<int32_t, QString> texts = {
        {jet::InvalidArgument, QStringLiteral("Invalid argument.")},
        {jet::TableExists, QStringLiteral("Table '|' already exists.")},
        {jet::ObjectNotFound, QStringLiteral("The database engine could not find the object '|'. Make sure the object exists and that you spell its name and the path name correctly.")},
        {jet::NoCurrentIndex, QStringLiteral("Operation invalid without a current index.")},
        {jet::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {jet::NoCurrentRecord, QStringLiteral("No current record.")},
        {jet::DuplicateKey, QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship. Change the data in the field or fields that contain duplicate data, remove the index, or redefine the index to permit duplicate entries and try again.")},
        {jet::FileNotFound, QStringLiteral("Could not find file '|'.")},
        {jet::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only.")},
        {jet::NoTransaction, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.")},
        {jet::DiskError, QStringLiteral("Disk or network error.")},
        {jet::InvalidPath, QStringLiteral("'|' is not a valid path. Make sure that the path name is spelled correctly and that you are connected to the server on which the file resides.")},
        {jet::FileInUse, QStringLiteral("Could not use '|'; file already in use.")},
        {jet::CannotOpenFile, QStringLiteral("The database engine cannot open the file '|'. It is already opened exclusively by another user, or you need permission to view its data.")},
        {jet::NullInIndex, QStringLiteral("Index or primary key cannot contain a Null value.")},
        {jet::TooFewParameters, QStringLiteral("Too few parameters. Expected |.")},
        {jet::CannotExecuteSelect, QStringLiteral("Cannot execute a select query.")},
        {jet::UnknownName, QStringLiteral("The database engine does not recognize '|' as a valid field name or expression.")},
        {jet::SyntaxError, QStringLiteral("Syntax error in query expression '|'.")},
        {jet::TableNotFound, QStringLiteral("The database engine cannot find the input table or query '|'. Make sure it exists and that its name is spelled correctly.")},
        {jet::SqlSyntaxError, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.")},
        {jet::CharactersAfterEnd, QStringLiteral("Characters found after end of SQL statement.")},
        {jet::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data.")},
        {jet::FieldNotUpdatable, QStringLiteral("Field cannot be updated.")},
        {jet::RecordDeleted, QStringLiteral("Record is deleted.")},
        {jet::FieldDefinedTwice, QStringLiteral("Cannot define field more than once.")},
        {jet::DataChanged, QStringLiteral("The database engine stopped the process because you and another user are attempting to change the same data at the same time.")},
        {jet::DatabaseExists, QStringLiteral("Database already exists.")},
        {jet::LockedTable, QStringLiteral("The database engine could not lock table '|' because it is already in use by another person or process.")},
        {jet::Locked, QStringLiteral("Could not update; currently locked.")},
        {jet::InvalidOperation, QStringLiteral("Invalid operation.")},
        {jet::NotSupported, QStringLiteral("Operation is not supported for this type of object.")},
        {jet::NoFieldDefined, QStringLiteral("No field defined--cannot append TableDef or Index.")},
        {jet::NotInCollection, QStringLiteral("Item not found in this collection.")},
        {jet::IndexExists, QStringLiteral("Index already exists.")},
        {jet::FieldRequired, QStringLiteral("The field '|' cannot contain a Null value because the Required property for this field is set to True. Enter a value in this field.")},
        {jet::ZeroLengthText, QStringLiteral("Field '|' cannot be a zero-length string.")},
        {jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format '|'.")},
        {jet::NumericOverflow, QStringLiteral("Numeric field overflow.")},
        {jet::AlreadyOpen, QStringLiteral("You attempted to open a database that is already opened by another user or process. Try again when the database is available.")},
        {jet::ObjectInvalid, QStringLiteral("Object invalid or no longer set.")},
        {jet::ConversionError, QStringLiteral("Data type conversion error.")},
        {jet::InvalidBookmark, QStringLiteral("Not a valid bookmark.")},
    };
    // value() gives an empty string for a number that has no entry, so emptiness is the test. The
    // string is a copy, and the replacement below leaves the table as it was.
    QString text = texts.value(number);
    if (text.isEmpty())
        return QStringLiteral("Database engine error %1.").arg(number);
    // A text without a bar ignores the name. With 3061 and "2" the result is "Too few parameters.
    // Expected 2."; with 3010 and no name it is "Table '' already exists."
    return text.replace(QLatin1Char('|'), name);
}

// This overwrites the earlier error, so the last failure in a chain of calls is the one reported.
bool Fail(int32_t number, const QString& name) {
    Err().Number = number;
    Err().Description = ErrorText(number, name);
    return false;
}

// The description is stored as given: a "|" in it stays, and the number needs no entry in the
// table.
bool FailWithText(int32_t number, const QString& description) {
    Err().Number = number;
    Err().Description = description;
    return false;
}

} // namespace orvale::platform::dao
