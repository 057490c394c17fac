// Headed CSV files: optional "#Name: value" header lines (software, format
// version, separator, date, field names and the caller's own values), then one
// record per line, values joined by the separator; a value that holds the
// separator or a double quote is in double quotes, a quote inside doubled, as
// spreadsheets write it (a quoted value may run over line breaks).  A file
// is read in the code page, or as UTF-8 when the whole file is UTF-8
// (platform/CodePage.h); a byte-order mark is passed over, and header lines
// whose first cell a spreadsheet put in quotes are header lines all the
// same.  Files are written in the code page.  One object
// handles one file at a time, for reading or for writing; operations return a
// result code (0 success) that GetErrorSring turns into the user's text.
//
// A file being written is never written in place: the records are buffered
// into a temporary file beside it, which replaces the old file (a regular
// file only: through a symbolic link, the file it points to) when the file is
// closed and everything was written.  A failed run leaves the old file as it
// was.
#pragma once
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "tools/common/ApplicationInfo.h"
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace orvale {

class cCSVFile {
public:
    cCSVFile();
    ~cCSVFile();
    cCSVFile(const cCSVFile&) = delete;
    cCSVFile& operator=(const cCSVFile&) = delete;

    QString Filename() const { return filename_; }
    int32_t FileMode() const { return fileMode_; }
    QString FormatVersion() const { return formatVersion_; }
    QString Software() const { return software_; }
    QString DateCreated() const { return dateCreated_; }
    QStringList Fields() const { return fieldNames_; }
    QString FieldName(int32_t position) const;
    int16_t NumberFields() const;
    int16_t GetFieldIndex(const QString& fieldName) const;
    QString GetFieldFromRecordData(const QString& fieldName, const std::optional<QStringList>& record) const;
    QStringList& UnknownHeaders() { return unknownHeaders_; }
    QString Separator() const { return separator_; }
    // How the open file's text is read.
    platform::codepage::TextEncoding Encoding() const { return encoding_; }

    // A value as it was written: the blanks around it removed and, when it
    // stands in double quotes, without them and with a doubled quote inside
    // made one again (a lone opening quote is dropped too).
    static QString UnquotedValue(const QString& value);

    int32_t CreateFile(const QString& fileName, bool overwrite, const QString& formatVersion,
                       const QString& separator);
    // A separator given here (not empty) splits the file's field names and
    // records in place of the one its "#Separator:" line names.
    int32_t OpenFile(const QString& fileName, const QString& separator = QString());
    void CloseFile();
    // CloseFile that says whether a file being written was written whole and
    // put in place (0), or not (103, and the old file stays).
    int32_t CloseFileChecked();
    // nullptr stands for "no application object".
    int32_t WriteHeader(const tyApplicationInfo* application);
    // nullopt stands for "not an array".
    int32_t WriteFields(const std::optional<QStringList>& names);
    int32_t WriteCustomHeader(const QString& name, const QString& value);
    // nullopt: not an array; a null QVariant element has no text form (103).
    int32_t WriteRecord(const std::optional<QVariantList>& values);
    int32_t WriteRecord(const QStringList& values);
    // One record built field by field straight into the file's buffer, for
    // writers of many records (no text is made per value): BeginRecord,
    // then the fields in order, then EndRecord, whose result is WriteRecord's.
    void BeginRecord();
    void AddField(QStringView text);
    void AddQuotedField(QStringView text);   // between double quotes, a double quote inside doubled
    void AddField(float value);              // the general text form of a Single
    void AddFields(std::span<const float> values);   // each as AddField(float)
    int32_t EndRecord();
    // Replaces `record` with the next line split on the separator; an empty
    // line leaves it as it was.  A value that begins with a double quote runs
    // to its closing quote (a doubled quote inside belongs to it), so a
    // separator inside it splits nothing, and a line break inside it goes on
    // to the next line (up to 100 lines); every value is kept as it stands,
    // its quotes included.
    int32_t ReadRecord(QStringList& record);
    // False when the line ReadRecord read last held a quoted value that is
    // not closed, or text after a closing quote: it was then split plainly
    // on the separator, and its values are not those it was written with.
    bool RecordWhole() const { return recordWhole_; }
    // The line of the file (from 1, header lines counted) that ReadRecord or
    // ReadRecordAsString read last: a record's first line.
    int64_t LineNumber() const { return lineNumber_; }
    QString ReadRecordAsString();
    QString GetErrorSring(int32_t code) const;
    // The file and the system's reason of the last failure
    // ("/srv/lists/carts.csv: Permission denied"); empty when there was none.
    QString SystemErrorText() const { return systemError_; }

private:
    void Reset();
    void ParseFieldLine();
    bool AtEnd() const;
    bool ChooseEncoding();                    // the file read whole once; false on a read error
    QByteArray NextRawLine();                 // LF ends the line, CR kept
    QString Decode(const QByteArray& bytes) const;
    QString NextLine();                       // CR dropped, LF ends the line
    std::optional<QStringList> ContinuedRecord(QByteArray raw);
    bool WriteLine(const QString& text);      // text + CR LF in the code page
    bool WriteBytes(const char* bytes, qsizetype size);
    void NoteSystemError(const QString& nativePath, const QString& reason);

    std::unique_ptr<QFile> file_;                       // reading
    std::unique_ptr<platform::fs::FileReplacer> out_;  // writing
    // The record being encoded: its first lineSize_ bytes.  The buffer keeps
    // its size between records and grows only when a record needs more, so
    // a field is one copy into room already there.
    QByteArray line_;
    qsizetype lineSize_ = 0;
    char* lineRoom(qsizetype bytes);
    void addEncoded(QStringView text);
    QByteArray separatorBytes_;                         // the separator in the code page
    bool firstField_ = true;
    QString systemError_;
    QString filename_;
    int32_t fileMode_ = 0;
    QString separator_ = QStringLiteral(",");
    QString formatVersion_;
    QString software_;
    QString dateCreated_;
    QString fieldLine_;
    QStringList fieldNames_{QString()};
    QStringList unknownHeaders_;
    int64_t lineNumber_ = 0;
    int64_t physicalLine_ = 0;                // the lines read so far
    bool recordWhole_ = true;
    platform::codepage::TextEncoding encoding_ = platform::codepage::TextEncoding::CodePage;
};

} // namespace orvale
