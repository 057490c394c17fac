// The fields of a library item in their fixed order, with the key of each in
// the text form and the column of table "Database" a query row fills it
// from.  The text form and the row reader both walk this one list, so a
// field can never travel under one name and be read under another.
#pragma once
#include "engine/stationdb/cDatabaseItem.h"
#include <QString>
#include <optional>
#include <vector>

namespace orvale::libraryitem {

enum class FieldKind { Long, Integer, Single, Text };

struct Field {
    QString Key;        // the field's name, the key of its pair
    QString Column;     // its column in table "Database"
    FieldKind Kind = FieldKind::Text;
    QString cDatabaseItem::* TextMember = nullptr;
    double (*GetNumber)(const cDatabaseItem&) = nullptr;
    // Stores a number converted to the field's type (whole numbers rounded
    // half to even); false, field unchanged, when it does not fit.
    bool (*SetNumber)(cDatabaseItem&, double) = nullptr;
};

// The 28 fields in slot order.
const std::vector<Field>& Fields();

} // namespace orvale::libraryitem
