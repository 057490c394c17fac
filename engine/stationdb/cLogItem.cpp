/*
 * Gives a log item its type names, its index-checked slots and its one-line text form of
 * Name=Value pairs. Serialisation feeds a Writer, which grows the line pair by pair and leaves out
 * many values that are empty or zero. SetItemSerialisation asks a Reader for each key by name, so
 * the pairs may stand in another order. In both directions the item type decides which of the
 * type-bound keys count, so it is read before them. The Reader remembers a number that does not
 * fit, which turns the final result false while the rest is still read.
 */
#include "engine/stationdb/cLogItem.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/VbText.h"
#include <cfloat>
#include <cmath>

namespace orvale {
namespace {

// Writer and Reader share these two, but Reader also compares with a literal blank in Value and
// RawValue, so another delimiter would have to be changed there too.
const QString kSeparator = QStringLiteral("=");
const QString kDelimiter = QStringLiteral(" ");

// One item type with its names in three lengths; ItemTypeName picks the column.
struct TypeNames {
    int32_t type;
    const char* shortName;
    const char* compactName;
    const char* fullName;
};

// Rows are found by comparing the type, not by position, so their order is free. The compact name
// goes into the text form as ItemTypeDescription, which is not read back: the type itself travels
// as the number in ItemType.
constexpr TypeNames kTypeNames[] = {
    {litEmpty, "", "----", ""},
    {litAbsoluteTime, "Time", "AbsoluteTime", "Ab. Time"},
    {litCart, "Cart", "Cart", "Cart"},
    {litLink, "Link", "Link", "Random Link"},
    {litAdvert, "Ad", "Advert", "Ad. Break"},
    {litHardware, "Hdwr", "Hardware", "Hardware"},
    {litShowRules, "RUL", "ShowRules", "Show Rules"},
    {litSong, "Song", "Song", "Song"},
    {litText, "Text", "Text", "Text Message"},
    {litVoiceLink, "VC", "VoiceLink", "Voice Link"},
    {litCommand, "Cmd", "Command", "Command"},
    {litSplitCart, "S.Ct", "SplitCart", "Spl. Cart"},
    {litSplitCartGroup, "S.Gr", "SplitCartGroup", "Spl. Group"},
    {litSplitAdvert, "S.Ad", "SplitAdvert", "Spl. Advert"},
    {litAutoHook, "Hook", "AutoHook", "Auto-Hook"},
    {litHourEnd, "HEnd", "HourEnd", "Hour End"},
    {litHourStart, "H-St", "HourStart", "Hour Start"},
};

QString SingleText(float value) { return platform::vb::CStrSingle(value); }

// Builds the text form pair by pair.
class Writer {
public:
    // A bare value ends at the next blank when Reader takes it back, so this form suits numbers
    // and not texts that may hold blanks.
    void Plain(const QString& key, const QString& value) {
        text_ = helpers::General().AddParameterEx(text_, key, value, kSeparator, false, kDelimiter);
    }
    void Plain(const QString& key, int32_t value) { Plain(key, QString::number(value)); }
    void Plain(const QString& key, float value) { Plain(key, SingleText(value)); }
    void Encoded(const QString& key, const QString& value) {
        text_ = helpers::General().AddParameterEx(text_, key, value, kSeparator, true, kDelimiter);
    }
    QString Text() const { return text_; }

private:
    QString text_;
};

// Reads the text form: a key counts only as a whole key, at the start of the
// text or right after a blank, followed directly by "=".
class Reader {
public:
    explicit Reader(const QString& text) : text_(text) {}

    // Steps over hits inside longer keys. Asked for "ItemFlags" in "OriginalItemFlags=4
    // ItemFlags=2", the first hit is at position 8, after an "l"; the search goes on from 9, finds
    // the key after the blank, at 20, and gives "2". When a key is repeated, the first whole one
    // wins.
    QString Value(const QString& key, bool decode) const {
        const QString needle = key + kSeparator;
        qsizetype from = 0;
        while (true) {
            // Ignoring case is needed: Serialisation writes "DabText", while SetItemSerialisation
            // asks for "DABText".
            const qsizetype at = text_.indexOf(needle, from, Qt::CaseInsensitive);
            if (at < 0) return decode ? helpers::General().DecodeValue(QString()) : QString();
            if (at == 0 || text_.at(at - 1) == QLatin1Char(' ')) {
                const QString raw = RawValue(at + needle.size());
                return decode ? helpers::General().DecodeValue(raw) : raw;
            }
            from = at + 1;
        }
    }
    // Trimming comes after decoding, so outer blanks that were part of the encoded text go as
    // well.
    QString Text(const QString& key) const { return Value(key, true).trimmed(); }
    QString Untrimmed(const QString& key) const { return Value(key, true); }

    // The longest number at the start of the value; 0 when there is none.
    double Number(const QString& key) const { return LeadingNumber(Value(key, false)); }

    // Integer members: rounded half to even; a value that does not fit keeps
    // the member as it was and marks the read as failed.
    template <typename Int>
    void Integer(const QString& key, Int& member) {
        const double number = Number(key);
        // The member's size picks the range. A two-byte member takes the 16-bit conversion, where
        // 2.5 becomes 2 and 40000 is refused; other sizes take the 32-bit one. The casts let enum
        // members be read the same way.
        if constexpr (sizeof(Int) == 2) {
            if (auto v = platform::vb::CInt(number)) member = static_cast<Int>(*v);
            else overflow_ = true;
        } else {
            if (auto v = platform::vb::CLng(number)) member = static_cast<Int>(*v);
            else overflow_ = true;
        }
    }
    void Single(const QString& key, float& member) {
        const double number = Number(key);
        // The check stands before the cast because a double beyond the float range has no defined
        // float value. 1e39 is refused here, and so is the infinity that LeadingNumber gives for a
        // still larger number.
        if (std::fabs(number) > FLT_MAX) overflow_ = true;
        else member = static_cast<float>(number);
    }
    void Double(const QString& key, double& member) {
        const double number = Number(key);
        if (!std::isfinite(number)) overflow_ = true;
        else member = number;
    }
    // Once set, the mark is not cleared, so one question after the last read covers them all.
    bool Overflowed() const { return overflow_; }

private:
    // `start` is the position right after "=". If a quote stands there, the value runs to the next
    // quote, or to the end of the text when none follows; otherwise it runs to the next blank. A
    // key followed directly by a blank gives an empty value.
    QString RawValue(qsizetype start) const {
        if (start < text_.size() && text_.at(start) == QLatin1Char('"')) {
            const qsizetype close = text_.indexOf(QLatin1Char('"'), start + 1);
            return close < 0 ? text_.mid(start + 1) : text_.mid(start + 1, close - start - 1);
        }
        const qsizetype end = text_.indexOf(QLatin1Char(' '), start);
        return end < 0 ? text_.mid(start) : text_.mid(start, end - start);
    }

    // Read with a point whatever the process locale; a number too large for
    // a Double is infinite, so that the member's range check refuses it.
    static double LeadingNumber(const QString& value) {
        return platform::vb::LeadingDecimal(value).value_or(HUGE_VAL);
    }

    // Held by reference: the text must outlive the Reader, so do not construct one from a
    // temporary.
    const QString& text_;
    bool overflow_ = false;
};

// Slot numbers start at 1 and the arrays at 0, hence the "Index - 1" behind each use of this
// check.
bool InRange(int16_t index, int16_t count) { return index >= 1 && index <= count; }

} // namespace

// The slot accessors from here on do not fail on a wrong index: a read gives an empty text or 0,
// and a write does nothing. What a description slot holds depends on the type; for a song the four
// are the title and three artists.
QString cLogItem::Description(int16_t Index) const {
    return InRange(Index, 4) ? description_[Index - 1] : QString();
}
void cLogItem::SetDescription(int16_t Index, const QString& value) {
    if (InRange(Index, 4)) description_[Index - 1] = value;
}
float cLogItem::Information(int16_t Index) const { return InRange(Index, 4) ? information_[Index - 1] : 0.0f; }
void cLogItem::SetInformation(int16_t Index, float value) {
    if (InRange(Index, 4)) information_[Index - 1] = value;
}
QString cLogItem::InformationString(int16_t Index) const {
    return InRange(Index, 4) ? informationString_[Index - 1] : QString();
}
void cLogItem::SetInformationString(int16_t Index, const QString& value) {
    if (InRange(Index, 4)) informationString_[Index - 1] = value;
}
// Hardware ends have two slots, so indexes 3 and 4, valid for the other arrays, read as 0 here.
int16_t cLogItem::HardwareEndNumber(int16_t Index) const {
    return InRange(Index, 2) ? hardwareEndNumber_[Index - 1] : int16_t(0);
}
void cLogItem::SetHardwareEndNumber(int16_t Index, int16_t value) {
    if (InRange(Index, 2)) hardwareEndNumber_[Index - 1] = value;
}
int16_t cLogItem::HardwareEndState(int16_t Index) const {
    return InRange(Index, 2) ? hardwareEndState_[Index - 1] : int16_t(0);
}
void cLogItem::SetHardwareEndState(int16_t Index, int16_t value) {
    if (InRange(Index, 2)) hardwareEndState_[Index - 1] = value;
}

QString cLogItem::ItemTypeName(int32_t itemType, int32_t version) {
    // Relies on lidShort being the lowest and lidFull the highest length code. A code outside them
    // gives an empty text even for a known type.
    if (version < lidShort || version > lidFull) return {};
    for (const TypeNames& names : kTypeNames) {
        if (names.type != itemType) continue;
        const char* name = version == lidShort ? names.shortName
                           : version == lidCompact ? names.compactName
                                                   : names.fullName;
        return QString::fromLatin1(name);
    }
    // A type outside the table: its number, in the form of each length.
    switch (version) {
    // Type 99 gives "?99?" here and "<Unknown>:99" in the other two lengths.
    case lidShort: return QStringLiteral("?%1?").arg(itemType);
    case lidCompact: return QStringLiteral("<Unknown>:%1").arg(itemType);
    default: return QStringLiteral("<Unknown>:%1").arg(itemType);
    }
}

QString cLogItem::ItemTypeDescription(int32_t Version) const { return ItemTypeName(ItemType, Version); }

// The types whose cart reference and fade values are stored. Serialisation asks this method, while
// SetItemSerialisation names the same five types in its switch through readCartValues, so a new
// cart type has to be added in both places.
bool cLogItem::IsCartType(int32_t itemType) {
    return itemType == litCart || itemType == litLink || itemType == litAdvert || itemType == litSong ||
           itemType == litVoiceLink;
}

QString cLogItem::ReferenceString() const { return helpers::General().ReferenceToText(Reference); }

void cLogItem::SetReferenceString(const QString& text) { Reference = helpers::General().TextToReference(text); }

// The pairs up to ReferenceTime are written for every item; each one after it has a condition.
// Where SetItemSerialisation reads a key that was left out, it gets 0 or an empty text.
QString cLogItem::Serialisation(bool IncludeHDInformation) const {
    Writer w;
    w.Encoded(QStringLiteral("Reference"), helpers::General().ReferenceToText(Reference));
    w.Plain(QStringLiteral("ItemType"), static_cast<int32_t>(ItemType));
    w.Encoded(QStringLiteral("ItemTypeDescription"), ItemTypeDescription(lidCompact));
    w.Encoded(QStringLiteral("ItemReference"), ItemReference);
    w.Encoded(QStringLiteral("SchedulerReference"), SchedulerReference);
    w.Plain(QStringLiteral("ItemStatus"), static_cast<int32_t>(ItemStatus));
    w.Plain(QStringLiteral("ItemFlags"), ItemFlags);
    w.Plain(QStringLiteral("OriginalItemFlags"), OriginalItemFlags);
    w.Plain(QStringLiteral("ScheduledEndType"), static_cast<int32_t>(ScheduledEndType));
    w.Plain(QStringLiteral("ActualEndType"), static_cast<int32_t>(ActualEndType));
    w.Plain(QStringLiteral("ItemEndingType"), static_cast<int32_t>(ItemEndingType));
    w.Plain(QStringLiteral("PreCueOverride"), PreCueOverride);
    w.Plain(QStringLiteral("ItemDate"), platform::vb::CStrDouble(ItemDate));
    w.Plain(QStringLiteral("EstimatedStartTime"), EstimatedStartTime);
    w.Plain(QStringLiteral("ReferenceTime"), ReferenceTime);
    for (int16_t i = 1; i <= 2; ++i) {
        // The number decides for both values: when it is 0 the state is left out too, and both are
        // read back as 0.
        if (HardwareEndNumber(i) > 0) {
            w.Plain(QStringLiteral("HardwareEndNumber%1").arg(i), static_cast<int32_t>(HardwareEndNumber(i)));
            w.Plain(QStringLiteral("HardwareEndState%1").arg(i), static_cast<int32_t>(HardwareEndState(i)));
        }
    }
    // The description slots are stored under names that depend on the type. A song with slots 1, 2
    // and 4 filled gives ItemTitle, Artist1 and Artist3, so the empty slot 3 keeps its place.
    if (ItemType == litLink || ItemType == litAdvert) {
        if (!Description(1).trimmed().isEmpty()) w.Encoded(QStringLiteral("ItemTitle"), Description(1).trimmed());
    } else if (ItemType == litSong) {
        const QString keys[] = {QStringLiteral("ItemTitle"), QStringLiteral("Artist1"), QStringLiteral("Artist2"),
                                QStringLiteral("Artist3")};
        for (int16_t i = 1; i <= 4; ++i) {
            if (!Description(i).trimmed().isEmpty()) w.Encoded(keys[i - 1], Description(i).trimmed());
        }
    }
    if (!VoiceHDReference.trimmed().isEmpty()) {
        w.Encoded(QStringLiteral("VoiceHDReference"), VoiceHDReference.trimmed());
        if (VoiceStartOffset > 0) w.Encoded(QStringLiteral("VoiceStartOffset"), SingleText(VoiceStartOffset));
    }
    if (ItemType == litCart || ItemType == litVoiceLink || ItemType == litHourStart) {
        for (int16_t i = 1; i <= 4; ++i) {
            if (!Description(i).trimmed().isEmpty())
                w.Encoded(QStringLiteral("Description%1").arg(i), Description(i).trimmed());
        }
    }
    for (int16_t i = 1; i <= 4; ++i) {
        // Tested against 0 and not for being above it, so negative values are stored too. The
        // value is written as a quoted text; Reader strips the quotes before it looks for the
        // number.
        if (Information(i) != 0.0f) w.Encoded(QStringLiteral("Information%1").arg(i), SingleText(Information(i)));
    }
    for (int16_t i = 1; i <= 4; ++i) {
        if (!InformationString(i).trimmed().isEmpty())
            w.Encoded(QStringLiteral("InformationString%1").arg(i), InformationString(i).trimmed());
    }
    if (IsCartType(ItemType)) {
        if (!HDReference.trimmed().isEmpty()) w.Encoded(QStringLiteral("HDReference"), HDReference.trimmed());
        // The start decides for the pair: at 0 or below, the length is dropped with it. The early
        // fade works the same way.
        if (AutoFadeStart > 0) {
            w.Plain(QStringLiteral("AutoFadeStart"), AutoFadeStart);
            w.Plain(QStringLiteral("AutoFadeLength"), AutoFadeLength);
        }
        if (EarlyFadeStart > 0) {
            w.Plain(QStringLiteral("EarlyFadeStart"), EarlyFadeStart);
            w.Plain(QStringLiteral("EarlyFadeLength"), EarlyFadeLength);
        }
        if (ExtroOverride > 0) w.Plain(QStringLiteral("ExtroOverride"), ExtroOverride);
    }
    if (EstimatedLength > 0) w.Plain(QStringLiteral("EstimatedLength"), EstimatedLength);
    if (ScheduledLength > 0) w.Plain(QStringLiteral("ScheduledLength"), ScheduledLength);
    // The cart's whole text form travels as one encoded value under this key.
    if (IncludeHDInformation && hdItem) w.Encoded(QStringLiteral("HDItem.Serialisation"), hdItem->Serialisation());
    if (!Notes.trimmed().isEmpty()) w.Encoded(QStringLiteral("LogNotes"), Notes.trimmed());
    if (!WebText.trimmed().isEmpty()) w.Encoded(QStringLiteral("WebText"), WebText.trimmed());
    if (!DABText.trimmed().isEmpty()) w.Encoded(QStringLiteral("DabText"), DABText.trimmed());
    if (!RDSText.trimmed().isEmpty()) w.Encoded(QStringLiteral("RDSText"), RDSText.trimmed());
    return w.Text();
}

// Fills the item itself and not a copy: after a false result the texts and the fitting numbers
// have been taken over, and the refused members hold their old values. Members whose keys belong
// to another type are not touched, so a reused item keeps its HDReference when the new type is not
// a cart type.
bool cLogItem::SetItemSerialisation(const QString& sNewValue) {
    Reader r(sNewValue);
    const QString reference = r.Value(QStringLiteral("Reference"), false);
    // A missing or empty reference gives 0 without a call to TextToReference.
    Reference = reference.isEmpty() ? 0.0 : helpers::General().TextToReference(reference);
    // Must come before the switch below, which chooses its keys by this type. A type number that
    // does not fit leaves the old type, and the switch then follows that one.
    r.Integer(QStringLiteral("ItemType"), ItemType);
    ItemReference = r.Untrimmed(QStringLiteral("ItemReference"));
    SchedulerReference = r.Untrimmed(QStringLiteral("SchedulerReference"));
    r.Integer(QStringLiteral("ItemStatus"), ItemStatus);
    r.Integer(QStringLiteral("ItemFlags"), ItemFlags);
    r.Integer(QStringLiteral("OriginalItemFlags"), OriginalItemFlags);
    r.Integer(QStringLiteral("ScheduledEndType"), ScheduledEndType);
    r.Integer(QStringLiteral("ActualEndType"), ActualEndType);
    r.Integer(QStringLiteral("ItemEndingType"), ItemEndingType);
    r.Single(QStringLiteral("PreCueOverride"), PreCueOverride);
    r.Double(QStringLiteral("ItemDate"), ItemDate);
    r.Single(QStringLiteral("EstimatedStartTime"), EstimatedStartTime);
    r.Single(QStringLiteral("ReferenceTime"), ReferenceTime);
    for (int16_t i = 1; i <= 2; ++i) {
        r.Integer(QStringLiteral("HardwareEndNumber%1").arg(i), hardwareEndNumber_[i - 1]);
        r.Integer(QStringLiteral("HardwareEndState%1").arg(i), hardwareEndState_[i - 1]);
    }
    // Read for every type and before the switch. For a link, an advert or a song the text has no
    // such keys, so this empties the slots, and the switch then fills them from ItemTitle and the
    // artists. The other way round, the titles would be lost.
    for (int16_t i = 1; i <= 4; ++i) SetDescription(i, r.Text(QStringLiteral("Description%1").arg(i)));

    bool readCartValues = false;
    switch (ItemType) {
    case litLink:
    case litAdvert:
        SetDescription(1, r.Text(QStringLiteral("ItemTitle")));
        readCartValues = true;
        break;
    case litCart:
        readCartValues = true;
        break;
    case litSong:
        SetDescription(1, r.Text(QStringLiteral("ItemTitle")));
        SetDescription(2, r.Text(QStringLiteral("Artist1")));
        SetDescription(3, r.Text(QStringLiteral("Artist2")));
        SetDescription(4, r.Text(QStringLiteral("Artist3")));
        readCartValues = true;
        break;
    case litVoiceLink:
        VoiceHDReference = r.Text(QStringLiteral("VoiceHDReference"));
        // Without a voice reference the offset is not read and keeps its old value.
        if (!VoiceHDReference.isEmpty()) r.Single(QStringLiteral("VoiceStartOffset"), VoiceStartOffset);
        readCartValues = true;
        break;
    default:
        break;
    }
    // Reads straight into the slots, so that a number that does not fit leaves its slot as it was;
    // a missing key sets 0.
    for (int16_t i = 1; i <= 4; ++i) r.Single(QStringLiteral("Information%1").arg(i), information_[i - 1]);
    for (int16_t i = 1; i <= 4; ++i)
        SetInformationString(i, r.Text(QStringLiteral("InformationString%1").arg(i)));
    if (readCartValues) {
        HDReference = r.Text(QStringLiteral("HDReference"));
        r.Single(QStringLiteral("AutoFadeStart"), AutoFadeStart);
        r.Single(QStringLiteral("AutoFadeLength"), AutoFadeLength);
        r.Single(QStringLiteral("EarlyFadeStart"), EarlyFadeStart);
        r.Single(QStringLiteral("EarlyFadeLength"), EarlyFadeLength);
        r.Single(QStringLiteral("ExtroOverride"), ExtroOverride);
    }
    r.Single(QStringLiteral("ScheduledLength"), ScheduledLength);
    r.Single(QStringLiteral("EstimatedLength"), EstimatedLength);
    const QString cartText = r.Untrimmed(QStringLiteral("HDItem.Serialisation"));
    // Without this key the item keeps the cart it has. Otherwise a new object is attached and the
    // old one is not refilled, so others that share the old cart do not see it change.
    if (!cartText.isEmpty()) {
        auto cart = std::make_shared<cHardDiskItem>();
        cart->SetSerialisation(cartText);
        hdItem = std::move(cart);
    }
    // Serialisation trims these four texts when it writes them; reading keeps outer blanks that a
    // text from elsewhere may carry.
    Notes = r.Untrimmed(QStringLiteral("LogNotes"));
    WebText = r.Untrimmed(QStringLiteral("WebText"));
    DABText = r.Untrimmed(QStringLiteral("DABText"));
    RDSText = r.Untrimmed(QStringLiteral("RDSText"));
    return !r.Overflowed();
}

} // namespace orvale
