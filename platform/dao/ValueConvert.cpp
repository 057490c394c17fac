// What a field takes and gives back.  Assignments are converted to the
// field's type the way the original engine does: numbers round half to even
// into integer fields and overflow when they do not fit, Single values are
// rounded to float precision, numeric texts convert and other texts do not,
// a text longer than its field is refused.  Reading gives the field's type
// back, so a Single column returns a float; a value another program stored
// that the type cannot hold (a text that is no number, a number beyond the
// column's range, binary data in a number column) comes back as it is, for
// the caller to refuse.
#include "platform/VbText.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include <QDate>
#include <QDateTime>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

namespace orvale::platform::dao::detail {

namespace {

bool isNumberType(int typeId) {
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The number an assigned value stands for; false for a text that is not numeric.
bool numberOf(const QVariant& value, double& number) {
    const int type = value.typeId();
    // the common kinds read straight from the variant
    switch (type) {
    case QMetaType::Double:
        number = *static_cast<const double*>(value.constData());
        return true;
    case QMetaType::Int:
        number = *static_cast<const int*>(value.constData());
        return true;
    case QMetaType::LongLong:
        number = double(*static_cast<const qlonglong*>(value.constData()));
        return true;
    case QMetaType::Float:
        number = double(*static_cast<const float*>(value.constData()));
        return true;
    default:
        break;
    }
    if (type == QMetaType::Bool) {
        number = value.toBool() ? -1.0 : 0.0;
        return true;
    }
    if (type == QMetaType::Float) {
        number = double(value.toFloat());
        return true;
    }
    if (isNumberType(type)) {
        number = value.toDouble();
        return true;
    }
    if (type == QMetaType::QDateTime) {
        number = vb::ToVbDate(value.toDateTime());
        return true;
    }
    if (type == QMetaType::QDate) {
        number = vb::ToVbDate(value.toDate().startOfDay());
        return true;
    }
    if (type == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            number = -1.0;
            return true;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            number = 0.0;
            return true;
        }
        const std::optional<double> parsed = vb::CDbl(text);
        if (!parsed)
            return false;
        number = *parsed;
        return true;
    }
    return false;
}

// The text form of an assigned value, as the engine writes it into a text field.
QString textOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString*>(value.constData());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
        return vb::CStrSingle(value.toFloat());
    case QMetaType::Double:
        return vb::CStrDouble(value.toDouble());
    case QMetaType::QDateTime:
        // ISO 8601: one form that reads back the same on every workstation
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

bool integerInRange(double number, double low, double high, int64_t& result) {
    const double rounded = vb::RoundHalfEven(number);
    if (!std::isfinite(rounded) || rounded < low || rounded > high)
        return Fail(jet::NumericOverflow);
    result = int64_t(rounded);
    return true;
}

} // namespace

// The stored value replaced by one of a kind Qt keeps inside the variant
// (no allocation, so nothing can throw): the old one is destroyed and the
// new one made in its place, without the temporaries of an assignment.
template <typename T>
inline void replaceStored(QVariant& stored, const T& value) {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, qlonglong> || std::is_same_v<T, QString>);
    stored.~QVariant();
    new (&stored) QVariant(value);
}

// A value already of the kind the field stores, in the field's range: kept
// as it is (a text shares its characters).  False for everything else,
// which takes the general conversion below.
static bool storedAsGiven(const Field& field, int type, const QVariant& value, QVariant& stored) {
    switch (type) {
    case QMetaType::QString:
        if (field.Type == dbMemo ||
            (field.Type == dbText && static_cast<const QString*>(value.constData())->size() <= field.EffectiveSize())) {
            replaceStored(stored, *static_cast<const QString*>(value.constData()));
            return true;
        }
        return false;
    case QMetaType::Double:
        if ((field.Type == dbDouble || field.Type == dbDate) && std::isfinite(*static_cast<const double*>(value.constData()))) {
            replaceStored(stored, *static_cast<const double*>(value.constData()));
            return true;
        }
        return false;
    case QMetaType::Float: {
        // a finite float is a Single already: stored as the double it widens to
        const float number = *static_cast<const float*>(value.constData());
        if (field.Type == dbSingle && std::isfinite(number)) {
            replaceStored(stored, double(number));
            return true;
        }
        return false;
    }
    case QMetaType::Int: {
        const int number = *static_cast<const int*>(value.constData());
        if (field.Type == dbLong || (field.Type == dbInteger && number >= -32768 && number <= 32767)) {
            replaceStored(stored, qlonglong(number));
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Every conversion but the value kept as it is, apart so that the common
// assignment does not pay for the frame of the general one.
[[gnu::noinline]] static bool convertToStorage(const Field& field, const QVariant& value, QVariant& stored);

bool ToStorage(const Field& field, const QVariant& value, QVariant& stored) {
    // the kind of the value, asked once (Null: no kind, or nullptr)
    const int type = value.typeId();
    if (type == QMetaType::UnknownType || type == QMetaType::Nullptr) {
        if (stored.isValid())
            stored.clear();
        return true;
    }
    if (storedAsGiven(field, type, value, stored))
        return true;
    return convertToStorage(field, value, stored);
}

static bool convertToStorage(const Field& field, const QVariant& value, QVariant& stored) {
    switch (field.Type) {
    case dbText:
    case dbMemo: {
        const QString text = textOf(value);
        if (field.Type == dbText && text.size() > field.EffectiveSize())
            return Fail(jet::FieldTooSmall);
        stored = text;
        return true;
    }
    case dbLongBinary:
        stored = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : textOf(value).toUtf8();
        return true;
    default:
        break;
    }
    double number = 0.0;
    if (!numberOf(value, number))
        return Fail(jet::ConversionError);
    int64_t whole = 0;
    switch (field.Type) {
    case dbBoolean:
        stored = qlonglong(number != 0.0 ? -1 : 0);
        return true;
    case dbByte:
        if (!integerInRange(number, 0, 255, whole))
            return false;
        stored = qlonglong(whole);
        return true;
    case dbInteger:
        if (!integerInRange(number, -32768, 32767, whole))
            return false;
        stored = qlonglong(whole);
        return true;
    case dbLong:
        if (!integerInRange(number, -2147483648.0, 2147483647.0, whole))
            return false;
        stored = qlonglong(whole);
        return true;
    case dbSingle: {
        if (!std::isfinite(number) || std::fabs(number) > double(FLT_MAX))
            return Fail(jet::NumericOverflow);
        stored = double(float(number));
        return true;
    }
    case dbCurrency:
        stored = vb::RoundHalfEven(number, 4);
        return true;
    case dbDouble:
    case dbDate:
    default:
        if (!std::isfinite(number))
            return Fail(jet::NumericOverflow);
        stored = number;
        return true;
    }
}

[[gnu::noinline]] static QVariant convertFromStorage(const Field& field, const QVariant& stored);

QVariant FromStorage(const Field& field, const QVariant& stored) {
    const int type = stored.typeId();
    if (type == QMetaType::UnknownType || type == QMetaType::Nullptr)
        return QVariant();
    // the stored kinds the layer writes, given back in the field's type
    // without a conversion through a general number
    if (type == QMetaType::LongLong) {
        const qlonglong number = *static_cast<const qlonglong*>(stored.constData());
        switch (field.Type) {
        case dbLong:
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
                return QVariant(int32_t(number));
            break;
        case dbInteger:
            if (number >= std::numeric_limits<int16_t>::min() && number <= std::numeric_limits<int16_t>::max())
                return QVariant::fromValue<int16_t>(int16_t(number));
            break;
        case dbBoolean:
            return QVariant(number != 0);
        default:
            break;
        }
    } else if (type == QMetaType::Double) {
        switch (field.Type) {
        case dbSingle: {
            // beyond a Single (another program's value): as it is, for the
            // caller's own conversion to refuse
            const double number = *static_cast<const double*>(stored.constData());
            if (!(std::fabs(number) <= double(FLT_MAX)))
                return stored;
            return QVariant(float(number));
        }
        case dbDouble:
        case dbDate:
        case dbCurrency:
            return stored;
        default:
            break;
        }
    } else if (type == QMetaType::QString && (field.Type == dbText || field.Type == dbMemo)) {
        return stored;
    }
    return convertFromStorage(field, stored);
}

// Every other stored value, converted to the field's type.
static QVariant convertFromStorage(const Field& field, const QVariant& stored) {
    switch (field.Type) {
    case dbText:
    case dbMemo:
        if (stored.typeId() == QMetaType::QString)
            return stored;
        if (stored.typeId() == QMetaType::Double)
            return vb::CStrDouble(stored.toDouble());
        // binary data in a text column (written by another program) is no
        // text: as it is, for the caller to refuse, never read as the text
        // its bytes happen to spell
        if (stored.typeId() == QMetaType::QByteArray)
            return stored;
        return stored.toString();
    case dbLongBinary:
        return stored.toByteArray();
    default:
        break;
    }
    // binary data in a number column (written by another program) stands
    // for no number: as it is, never read as 0
    if (stored.typeId() == QMetaType::QByteArray)
        return stored;
    double number = 0.0;
    if (stored.typeId() == QMetaType::QString) {
        // a text in a number column (written by another program): as it is
        const std::optional<double> parsed = vb::CDbl(stored.toString());
        if (!parsed)
            return stored;
        number = *parsed;
    } else {
        number = stored.toDouble();
    }
    switch (field.Type) {
    case dbBoolean:
        return QVariant(number != 0.0);
    // Whole-number columns round half to even, as Jet does; a value another
    // program stored that does not fit the column comes back as it is, for
    // the caller's own conversion to refuse.
    case dbByte: {
        const std::optional<int32_t> v = vb::CLng(number);
        if (!v || *v < 0 || *v > 255) return QVariant(number);
        return QVariant::fromValue<uint8_t>(uint8_t(*v));
    }
    case dbInteger: {
        const std::optional<int16_t> v = vb::CInt(number);
        if (!v) return QVariant(number);
        return QVariant::fromValue<int16_t>(*v);
    }
    case dbLong: {
        const std::optional<int32_t> v = vb::CLng(number);
        if (!v) return QVariant(number);
        return QVariant::fromValue<int32_t>(*v);
    }
    case dbSingle:
        if (!(std::fabs(number) <= double(FLT_MAX))) return QVariant(number);
        return QVariant(float(number));
    default:
        return QVariant(number);
    }
}

QString ColumnDeclaration(const Field& field) {
    switch (field.Type) {
    case dbText:
    case dbMemo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
        return QStringLiteral("INTEGER");
    case dbLongBinary:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("REAL");
    }
}

} // namespace orvale::platform::dao::detail
