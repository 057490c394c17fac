/*
 * Converts the browser's filter values to one line of blank-separated Name=Value items and back,
 * and answers two questions about them for a scan. Text and SetText both go through the small
 * helpers below, which use the same separators in both directions. The content flags travel as
 * strings of 1 and 0 whose positions follow the content list. DatabaseFilterMode is not part of
 * the text: SetText leaves it as it was, although AnyFilterActive counts it.
 */
#include "engine/browser/BrowserFilters.h"
#include "Common/General/ParameterText.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/VbText.h"

namespace orvale {
namespace vb = platform::vb;
namespace {

QString Value(const QString& text, const char* key) {
    return GetParameter(text, QLatin1String(key), QStringLiteral("="), false, QStringLiteral(" "));
}

// The value's leading number, rounded half to even into a Long.
int32_t WholeOf(const QString& value) {
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The bounds are tested on the
    // double, because casting one outside the int32_t range is undefined; 3000000000 comes out as
    // 2147483647.
    const double rounded = vb::RoundHalfEven(vb::Val(value));
    if (rounded > 2147483647.0) return 2147483647;
    if (rounded < -2147483648.0) return -2147483647 - 1;
    return int32_t(rounded);
}

QString Append(const QString& text, const char* key, const QString& value) {
    return helpers::General().AppendParameter(text, QLatin1String(key), value, QStringLiteral("="), false,
                                              QStringLiteral(" "));
}

QString Number(int32_t value) { return QString::number(value); }
QString Number(float value) { return vb::CStrSingle(value); }

} // namespace

const QStringList& ContentListEntries() {
    // Built on the first call and shared from then on. The order is part of the settings format:
    // entry n - 1 names flag position n, so moving or inserting an entry changes what stored flag
    // strings mean, and the count must stay equal to kContentPositions.
    static const QStringList entries = {
        QStringLiteral("Description Line 1"), QStringLiteral("Description Line 2"),
        QStringLiteral("Description Line 3"), QStringLiteral("Timing: Intro Start"),
        QStringLiteral("Timing: Intro End"), QStringLiteral("Timing: Extro"), QStringLiteral("Timing: Hook"),
        QStringLiteral("Timing: Loop"), QStringLiteral("Infinite Looping"), QStringLiteral("Notes: General"),
        QStringLiteral("Notes: DAB"), QStringLiteral("Notes: RDS"), QStringLiteral("Notes: Web"),
        QStringLiteral("Hardware: Intro Start"), QStringLiteral("Hardware: Intro End"),
        QStringLiteral("Hardware: Extro"), QStringLiteral("Hardware: Hook Start"),
        QStringLiteral("Hardware: Hook End"), QStringLiteral("Copyright: Product Title"),
        QStringLiteral("Copyright: Music Title"), QStringLiteral("Copyright: Recording Number"),
        QStringLiteral("Copyright: Composer/Arranger"), QStringLiteral("Copyright: Performer"),
        QStringLiteral("Copyright: Publisher"), QStringLiteral("Copyright: Record Label"),
        QStringLiteral("Copyright: Copyright Code"), QStringLiteral("Copyright: Total Duration"),
        QStringLiteral("Copyright: Music Duration"), QStringLiteral("Internet: Artist/Performer Web Page"),
        QStringLiteral("Internet: Store Reference"), QStringLiteral("Pictures: No pictures"),
        QStringLiteral("Pictures: At least one picture"), QStringLiteral("Pictures: Only one picture"),
        QStringLiteral("Pictures: More than one picture")};
    return entries;
}

QString ContentFlagsText(const std::array<bool, kContentPositions>& flags) {
    QString text;
    text.reserve(kContentPositions);
    for (bool set : flags) text += set ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

std::array<bool, kContentPositions> ContentFlagsOf(const QString& text) {
    std::array<bool, kContentPositions> flags{};
    // A short text leaves the remaining flags false, and characters past position 34 are ignored:
    // "101" sets positions 1 and 3 only.
    for (int i = 0; i < kContentPositions && i < text.size(); ++i) flags[i] = vb::Val(text.mid(i, 1)) != 0;
    return flags;
}

QString tyBrowserFilters::Text() const {
    QString text;
    if (OvSizeExtro > 0) text = Append(text, "OvSizeExtro", Number(OvSizeExtro));
    text = Append(text, "AudFmtMode", Number(int32_t(AudFmtMode)));
    if (AudFmtMode == 3 || AudFmtMode == 4) {
        text = Append(text, "AudKHZ", Number(AudKHZ));
        text = Append(text, "AudCh", Number(int32_t(AudCh)));
    }
    if (LenErr) text = Append(text, "LenErr", QStringLiteral("1"));
    if (LenFixErr) text = Append(text, "LenFixErr", QStringLiteral("1"));
    if (EndingType >= 0) text = Append(text, "EndingType", Number(EndingType));
    if (StLen >= 0 && EndLen >= 0) {
        text = Append(text, "StLen", Number(StLen));
        text = Append(text, "EndLen", Number(EndLen));
    }
    // Hours win over a day range, so at most one of the two forms is written. An end of -1 is
    // written too and comes back as -1, since SetText takes only ends above 0.
    if (PlayedRec > 0) {
        text = Append(text, "PlayedRec", Number(PlayedRec));
    } else if (PlayedSt > 0) {
        text = Append(text, "PlayedSt", Number(PlayedSt));
        text = Append(text, "PlayedEnd", Number(PlayedEnd));
    }
    if (ModifiedRec > 0) {
        text = Append(text, "ModifiedRec", Number(ModifiedRec));
    } else if (ModifiedSt > 0) {
        text = Append(text, "ModifiedSt", Number(ModifiedSt));
        text = Append(text, "ModifiedEnd", Number(ModifiedEnd));
    }
    text = Append(text, "MustHave", ContentFlagsText(MustHave));
    text = Append(text, "CantHave", ContentFlagsText(CantHave));
    return text;
}

void tyBrowserFilters::SetText(const QString& text) {
    OvSizeExtro = float(vb::Val(Value(text, "OvSizeExtro")));
    AudFmtMode = int16_t(WholeOf(Value(text, "AudFmtMode")));
    if (AudFmtMode == 3 || AudFmtMode == 4) {
        AudKHZ = WholeOf(Value(text, "AudKHZ"));
        // A missing rate reads as 0, which means any rate; only a negative one becomes 44100.
        if (AudKHZ < 0) AudKHZ = 44100;
        AudCh = int16_t(WholeOf(Value(text, "AudCh")));
    }
    LenErr = vb::Val(Value(text, "LenErr")) != 0;
    LenFixErr = vb::Val(Value(text, "LenFixErr")) != 0;
    const QString ending = Value(text, "EndingType");
    // 0 is an active ending type, so a missing item has to be told from a zero before the
    // conversion.
    EndingType = ending.isEmpty() ? -1 : WholeOf(ending);
    const QString start = Value(text, "StLen");
    // The range is active from 0, so a missing or negative start sets both ends to -1 instead of
    // 0.
    if (!start.isEmpty() && vb::Val(start) >= 0) {
        StLen = float(vb::Val(start));
        EndLen = float(vb::Val(Value(text, "EndLen")));
    } else {
        StLen = EndLen = -1.0f;
    }
    const auto readPeriod = [&](const char* recentKey, const char* startKey, const char* endKey, int32_t& recent,
                                int32_t& first, int32_t& last) {
        // The reset comes first, so whichever form is found clears the other: "PlayedRec=24
        // PlayedSt=45000" gives 24 hours with both days at -1. A start day of 0 or below leaves
        // the period off, and its end is not read.
        recent = 0;
        first = last = -1;
        const int32_t hours = WholeOf(Value(text, recentKey));
        if (hours != 0) {
            recent = hours;
            return;
        }
        const int32_t day = WholeOf(Value(text, startKey));
        if (day <= 0) return;
        first = day;
        const int32_t end = WholeOf(Value(text, endKey));
        if (end > 0) last = end;
    };
    readPeriod("PlayedRec", "PlayedSt", "PlayedEnd", PlayedRec, PlayedSt, PlayedEnd);
    readPeriod("ModifiedRec", "ModifiedSt", "ModifiedEnd", ModifiedRec, ModifiedSt, ModifiedEnd);
    MustHave = ContentFlagsOf(Value(text, "MustHave"));
    CantHave = ContentFlagsOf(Value(text, "CantHave"));
}

bool tyBrowserFilters::AnyFilterActive() const {
    // StLen and EndingType count from 0, the others only above it. LenFixErr on its own does not
    // count.
    return (AudFmtMode >= 1 && AudFmtMode <= 4) || EndingType >= 0 || OvSizeExtro > 0 || LenErr || StLen >= 0 ||
           PlayedRec > 0 || PlayedSt > 0 || ModifiedRec > 0 || ModifiedSt > 0 || DatabaseFilterMode != 0;
}

bool tyBrowserFilters::NeedsFullInfo() const {
    // Element 9 is position 10, "Notes: General"; the flags before it do not ask for the full
    // record.
    for (int i = 9; i < kContentPositions; ++i)
        if (MustHave[i] || CantHave[i]) return true;
    return false;
}

} // namespace orvale
