/*
 * Turns a library item into one line of Name=Value pairs and back. Both directions walk the same
 * list, libraryitem::Fields(), which gives the key, the kind and the member of each field, so the
 * keys written and the keys read stay in step. An exception on either path is logged and becomes a
 * return value: an empty text or false.
 */
#include "engine/stationdb/cDatabaseItem.h"
#include "Common/General/DebugLog.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/ParameterText.h"
#include "engine/stationdb/LibraryItemFields.h"
#include "platform/VbText.h"

namespace orvale {
namespace {

const QString kSeparator = QStringLiteral("=");
const QString kDelimiter = QStringLiteral(" ");

QString NumberText(const libraryitem::Field& field, double value) {
    // Whole-number fields hold whole values, so their text is plain digits.
    if (field.Kind == libraryitem::FieldKind::Single) return platform::vb::CStrSingle(static_cast<float>(value));
    // The cast drops a fraction: 3.7 would be written as 3.
    return QString::number(static_cast<qlonglong>(value));
}

} // namespace

QString cDatabaseItem::Serialisation() const {
    try {
        const helpers::GeneralHelper& general = helpers::General();
        QString text;
        for (const libraryitem::Field& field : libraryitem::Fields()) {
            if (field.Kind == libraryitem::FieldKind::Text)
                text = general.AddParameterEx(text, field.Key, (this->*field.TextMember).trimmed(), kSeparator, true,
                                              kDelimiter);
            else
                text = general.AddParameterEx(text, field.Key, NumberText(field, field.GetNumber(*this)), kSeparator,
                                              false, kDelimiter);
        }
        return text;
    } catch (...) {
        LogEscapedError("cDatabaseItem.Serialisation");
        return QString();
    }
}

bool cDatabaseItem::SetSerialisation(const QString& Value) {
    if (Value.trimmed().isEmpty()) return true;
    try {
        // Read into a copy and taken over whole, so that a failure part-way
        // never leaves the item half-filled.
        cDatabaseItem filled = *this;
        bool fits = true;
        for (const libraryitem::Field& field : libraryitem::Fields()) {
            if (field.Kind == libraryitem::FieldKind::Text) {
                filled.*field.TextMember = GetParameterEx(Value, field.Key, kSeparator, true, kDelimiter).trimmed();
            } else {
                const double number = platform::vb::Val(GetParameterEx(Value, field.Key, kSeparator, false, kDelimiter));
                // The copy began with the item's own values, so a refused number, say 40000 for
                // the 16-bit Year, leaves the old value in it and the loop goes on.
                if (!field.SetNumber(filled, number)) fits = false;
            }
        }
        *this = std::move(filled);
        // False here still means that the item was taken over; false from the handler below means
        // that reading broke off before that.
        return fits;
    } catch (...) {
        LogEscapedError("cDatabaseItem.SetSerialisation");
        return false;
    }
}

} // namespace orvale
