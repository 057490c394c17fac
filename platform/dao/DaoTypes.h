// The constants and definition records of the data-access layer, with the
// names and values DAO gives them: recordset types, field types and
// attributes, options, edit modes; Field and Index definitions as TableDefs
// hold them.  Values are QVariants; an invalid QVariant is Null.
#pragma once
#include "platform/export.h"
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace orvale::platform::dao {

// How long a writer waits for another program's write (or lock) to end.
inline constexpr int kBusyTimeoutMs = 15000;

enum RecordsetTypeEnum : int32_t {
    dbOpenDefault = 0,     // table-type for a table name, dynaset for SQL
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

enum DataTypeEnum : int16_t {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6,
    dbDouble = 7, dbDate = 8, dbText = 10, dbLongBinary = 11, dbMemo = 12,
};

enum FieldAttributeEnum : int32_t {
    dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16, dbUpdatableField = 32,
};

enum RecordsetOptionEnum : int32_t {
    dbDenyWrite = 1, dbDenyRead = 2, dbReadOnly = 4, dbAppendOnly = 8, dbSeeChanges = 512,
    dbFailOnError = 128,
};

enum EditModeEnum : int32_t { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// The general sort order of new files.
inline const QString dbLangGeneral = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");

// Null: an invalid QVariant (a QVariant holding nullptr counts too).
inline QVariant Null() { return QVariant(); }
inline bool IsNull(const QVariant& v) {
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

// A field definition: what CreateField makes and a TableDef's Fields hold.
struct ORVALE_PLATFORM_EXPORT Field {
    QString Name;
    int16_t Type = dbText;
    int32_t Size = 0;            // text width; 0 = the engine's default width (255)
    int32_t Attributes = 0;
    bool AllowZeroLength = false;
    bool Required = false;
    int16_t OrdinalPosition = 0;

    // The width a text value may have: Size, or 255 when Size is 0.
    int32_t EffectiveSize() const { return Size > 0 ? Size : 255; }
};

struct ORVALE_PLATFORM_EXPORT IndexField {
    QString Name;
    bool Descending = false;
};

// An index definition: what CreateIndex makes and a TableDef's Indexes hold.
// Its name is logical and belongs to its table: several tables may each have
// an index "Main".
struct ORVALE_PLATFORM_EXPORT Index {
    QString Name;
    bool Primary = false;
    bool Unique = false;
    bool IgnoreNulls = false;
    bool Required = false;
    std::vector<IndexField> Fields;

    IndexField& CreateField(const QString& name) {
        Fields.push_back({name, false});
        return Fields.back();
    }
};

} // namespace orvale::platform::dao
