// The name tables of the log XML document and its value texts.
#include "tools/rundownoutput/XML.h"
#include "platform/VbText.h"
#include <QDate>
#include <QStringList>
#include <cmath>
#include <utility>

namespace orvale::XML {
namespace {

// One row of a table that is read in both directions. The value is a plain enumerator in some
// tables and a bit to be tested with & in the flag and status tables.
struct Named {
    int32_t value;
    const char* name;
};

constexpr Named kItemTypes[] = {
    {litEmpty, "empty"}, {litAbsoluteTime, "time"}, {litCart, "cart"}, {litLink, "link"},
    {litAdvert, "advert"}, {litHardware, "hardware"}, {litShowRules, "showrules"}, {litSong, "song"},
    {litText, "text"}, {litVoiceLink, "voicelink"}, {litCommand, "command"}, {litSplitCart, "splitcart"},
    {litSplitCartGroup, "splitcartgroup"}, {litSplitAdvert, "splitadvert"}, {litAutoHook, "autohook"},
    {litHourEnd, "hourend"}, {litHourStart, "hourstart"}};
constexpr Named kEndTypes[] = {{retStop, "stop"}, {retAuto, "auto"}, {retSweep, "sweep"}};
constexpr Named kCartEndings[] = {{cheNonSpecific, "nonspecific"}, {cheEnd, "end"}, {cheFades, "fades"},
                                  {cheSustain, "sustain"}, {cheSlowFade, "slowfade"}};
constexpr Named kCartTypes[] = {{hitSong, "song"}, {hitLink, "link"}, {hitAdvert, "advert"},
                                {hitNonSpecific, "nonspecific"}};
// Written in this order.
constexpr Named kFlags[] = {{rfNotDroppable, "notdroppable"}, {rfNotFadeable, "notfadable"},
                            {rfVoiceLink, "voicelink"}, {rfLocked, "locked"}, {rfLockedByRAE, "lockedbyrae"}};
// The row order is also the order of the words in the written text. TextToItemStatus looks for
// these words as substrings, so no name may be contained in another.
constexpr Named kStatus[] = {{rstBad, "bad"}, {rstDeleted, "deleted"}, {rstDropped, "dropped"},
                             {rstGood, "good"}, {rstPlayed, "played"}};
// The position is the colour's index, so the six empty strings must stay: they hold places 21 to
// 26 and keep COLOR_GRADIENTACTIVECAPTION at 27.
const char* const kSystemColours[] = {
    "COLOR_SCROLLBAR", "COLOR_BACKGROUND", "COLOR_ACTIVECAPTION", "COLOR_INACTIVECAPTION", "COLOR_MENU",
    "COLOR_WINDOW", "COLOR_WINDOWFRAME", "COLOR_MENUTEXT", "COLOR_WINDOWTEXT", "COLOR_CAPTIONTEXT",
    "COLOR_ACTIVEBORDER", "COLOR_INACTIVEBORDER", "COLOR_APPWORKSPACE", "COLOR_HIGHLIGHT",
    "COLOR_HIGHLIGHTTEXT", "COLOR_BTNFACE", "COLOR_BTNSHADOW", "COLOR_GRAYTEXT", "COLOR_BTNTEXT",
    "COLOR_INACTIVECAPTIONTEXT", "COLOR_BTNHIGHLIGHT", "", "", "", "", "", "",
    "COLOR_GRADIENTACTIVECAPTION", "COLOR_GRADIENTINACTIVECAPTION"};

// A value without a row gives an empty string, which the writer's empty default then turns into no
// element.
template <size_t N>
QString nameOf(const Named (&table)[N], int32_t value) {
    for (const Named& n : table)
        if (n.value == value) return QString::fromLatin1(n.name);
    return {};
}

// Matches in any case and without outer blanks. On a miss the value is left untouched, so a caller
// may preset its fallback, as NameToItemType does.
template <size_t N>
bool valueOf(const Named (&table)[N], const QString& name, int32_t& value) {
    const QString key = name.trimmed().toLower();
    for (const Named& n : table)
        if (key == QLatin1String(n.name)) {
            value = n.value;
            return true;
        }
    return false;
}

} // namespace

// Bits without a row in kFlags are dropped from the text, so they do not survive a write and a
// read.
QString ItemFlagsToText(int32_t Flags) {
    QStringList words;
    for (const Named& n : kFlags)
        if (Flags & n.value) words << QString::fromLatin1(n.name);
    return words.join(u' ');
}

// Compares whole words because "lockedbyrae" begins with "locked"; a substring search would set
// both flags for it. Unknown words are ignored.
int32_t TextToItemFlags(const QString& Text) {
    int32_t flags = 0;
    for (const QString& word : Text.toLower().split(u' ', Qt::SkipEmptyParts))
        for (const Named& n : kFlags)
            if (word == QLatin1String(n.name)) flags |= n.value;
    return flags;
}

// Each word brings its own blank, so good and played together give "good played " with one at the
// end. No status bit gives an empty text.
QString ItemStatusToText(int32_t Status) {
    QString text;
    for (const Named& n : kStatus)
        if (Status & n.value) text += QString::fromLatin1(n.name) + u' ';
    return text;
}

// Searches for each name anywhere in the text, so the separator and the order of the words do not
// matter.
int32_t TextToItemStatus(const QString& Text) {
    const QString text = Text.toLower().trimmed();
    int32_t status = 0;
    for (const Named& n : kStatus)
        if (text.contains(QLatin1String(n.name))) status |= n.value;
    return status;
}

QString ItemTypeToName(int32_t ItemType) { return nameOf(kItemTypes, ItemType); }

// An unknown name and "empty" give the same result, so a caller cannot tell them apart.
enLogItemTypes NameToItemType(const QString& Name) {
    int32_t value = litEmpty;
    return valueOf(kItemTypes, Name, value) ? enLogItemTypes(value) : litEmpty;
}

QString EndTypeToName(int32_t EndType) { return nameOf(kEndTypes, EndType); }
QString CartEndingToName(int32_t Ending) { return nameOf(kCartEndings, Ending); }
QString CartTypeToName(int32_t CartType) { return nameOf(kCartTypes, CartType); }

QString SystemColourName(int32_t Colour) {
    // Keeps the low 15 bits, which hold the index: -2147483633 is 0x8000000F and gives 15,
    // COLOR_BTNFACE. An index past the table gives an empty name.
    const int32_t index = Colour & 32767;
    return index < int32_t(std::size(kSystemColours)) ? QString::fromLatin1(kSystemColours[index]) : QString();
}

// Writes EndType on a match alone, which lets the reader ignore the result and keep the field's
// earlier value.
bool NameToEndType(const QString& Name, enLogItemEndTypes& EndType) {
    int32_t value = 0;
    if (!valueOf(kEndTypes, Name, value)) return false;
    EndType = enLogItemEndTypes(value);
    return true;
}

bool NameToCartEnding(const QString& Name, enHDEND& Ending) {
    int32_t value = 0;
    if (!valueOf(kCartEndings, Name, value)) return false;
    Ending = enHDEND(value);
    return true;
}

// Day 1 with 90000 seconds totals 176400: two days and 3600 seconds over, written as
// 1900-01-01T01:00:00.
QString DateTimeText(double day, double seconds) {
    // Whole seconds from day 0; seconds of a day or more land on a later date.
    const double total = std::round(day * 86400.0 + seconds);
    // Infinity, NaN and huge totals fall back to day zero before the cast to int64, which could
    // not hold them all. The inner call passes zeros, so it cannot recurse again.
    if (!std::isfinite(total) || std::fabs(total) > 1e15) return DateTimeText(0, 0);
    const int64_t whole = int64_t(total);
    // Rounds down for negative totals, where plain division would round towards zero. A total of
    // -1 gives day -1, and rest becomes 86399: 1899-12-29T23:59:59.
    const int64_t days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    const int64_t rest = whole - days * 86400;
    const QDate date = QDate(1899, 12, 30).addDays(days);
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(rest / 3600, 2, 10, QChar(u'0'))
        .arg(rest / 60 % 60, 2, 10, QChar(u'0'))
        .arg(rest % 60, 2, 10, QChar(u'0'));
}

// Splits one number into a day and its fraction: 2.5 is day 2 and 43200 seconds,
// 1900-01-01T12:00:00. Because floor goes down, the fraction is not negative even before day 0.
QString DateValueText(double date) {
    const double day = std::floor(date);
    return DateTimeText(day, (date - day) * 86400.0);
}

QString FloatText(float value) { return platform::vb::CStrSingle(value); }

// Negative colours are system colours and go by name. Others are padded to six hex digits, so 255
// becomes "#0000ff"; a value above 0xFFFFFF keeps its extra digits.
QString ColourText(int32_t colour) {
    if (colour < 0) return SystemColourName(colour);
    return u'#' + QString::number(colour, 16).rightJustified(6, u'0');
}

} // namespace orvale::XML
