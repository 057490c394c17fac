// The station settings as rows of the station database's Settings table: one
// row per setting, its key, the text form of its value, the default a
// missing row stands for, and the value for which the row is removed rather
// than written.  The table below holds every key once, in reading order,
// with its place in the writing order.
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsBinding.h"
#include "engine/stationdb/StationSettingsValues.h"
#include "platform/dao/Dao.h"
#include <QVariant>
#include <algorithm>
#include <optional>
#include <vector>

namespace orvale {

namespace {

using namespace stationsettings;
namespace values = stationsettings;

// How a stored text (or a missing row's default) becomes a setting.
enum class Conversion {
    // convert hands the number on as a double; the rounding happens later, in the setter that
    // member() makes for an integer field. On a float or double field this conversion would round
    // nothing.
    Number,       // the leading number, rounded half to even
    // Unlike Number, it refuses a text that holds more than a number: of '20' and '20 s' only the
    // first is taken, and the second falls back to the key's default.
    WholeNumber,  // the whole text must be a number
    // Takes the same path through convert as Number; the fraction survives because the setter
    // behind it keeps a double or a float.
    Fraction,     // the leading number with its fraction
    Flag,         // the leading number is not 0
    FlagWhole,    // the whole text, taken as a number, is not 0
    // Reads exactly as Flag does. The difference is in the binding, whose getter gives -1 for true
    // where the bool settings give 1.
    FontFlag,     // a font style: the leading number is not 0
    Text,         // the text unchanged
    TrimmedText,  // the text without surrounding blanks
    // Finds a value for every input in convert: an unusable text becomes the date 0, so the
    // conversion never sends the row to its default.
    Date,         // a date text; anything else 0
    // Converted like Text. The setter of voiceLinkFormat does the special part: it keeps the
    // present format for an empty or unusable text and still reports success, so readRows does not
    // go on to the default.
    FormatText,   // the voice-link format's text form; empty leaves it
};

// readRows sends a stored text through the conversion into binding.set, and writeRows sends the
// result of binding.get to the table together with the removal value. A new setting therefore
// needs one row in settingRows and no change in either loop.
struct Row {
    // Changing a key leaves the rows stored under the old one unread, and the setting then takes
    // its default.
    const char* key;
    // The places of written rows must differ, because std::sort does not keep the order of equals.
    // Rows with 0, such as MusicLog.LastSent and MusicLog.SentBy, are read by readRows but left
    // alone by writeRows.
    int writeOrder;                  // place in the writing order; 0: not written here
    Conversion conversion;
    // Goes through the same conversion as a stored text, so it must be something that conversion
    // accepts. readRows does not look at a failure here, and the setting would keep its earlier
    // value.
    QVariant defaultValue;
    // RAE.FadeSongRules has default 1 and removal value 1: a setting of 1 removes the row and the
    // next read gets 1 from the default, while a setting of 2 is written.
    std::optional<QVariant> removal; // the value whose row is removed; none: always written
    Binding binding;
};

// The written rows marked with this are all numbers or flags. removalValue relies on that, since
// it gives them a text to be compared with; a written text setting needs a removal value of its
// own.
const std::optional<QVariant> kNever;

QVariant number(int32_t value) { return QVariant(value); }
// An integer 1 or 0 and not a bool, because the getter of a bool member gives an integer too. The
// removal value and the value to be written are then of one kind.
QVariant flag(bool value) { return QVariant(int32_t(value ? 1 : 0)); }
QVariant text(const char* value) { return QVariant(QString::fromLatin1(value)); }

// The five font keys work on the font object the settings hold at that moment.
Binding fontStyle(void (QFont::*setStyle)(bool), bool (QFont::*style)() const) {
    return {[setStyle](S& s, const QVariant& v) {
                if (const auto font = s.LogDisplayFont())
                    ((*font).*setStyle)(v.toBool());
                // With no font the value is dropped, yet the setter reports success. A false would
                // make readRows log the row as unusable and try the default, which would have no
                // font to go to either.
                return true;
            },
            [style](const S& s) {
                const auto font = s.LogDisplayFont();
                // True is stored as -1, the Basic form of True. With italic off, the 0 equals the
                // removal value and the row goes; FontBold has no removal value, so its 0 is
                // written and is not lost to its default of true.
                return QVariant(int32_t(font && ((*font).*style)() ? -1 : 0));
            }};
}
Binding fontBold() { return fontStyle(&QFont::setBold, &QFont::bold); }
Binding fontItalic() { return fontStyle(&QFont::setItalic, &QFont::italic); }
Binding fontUnderline() { return fontStyle(&QFont::setUnderline, &QFont::underline); }

Binding fontSize() {
    return {[](S& s, const QVariant& v) {
                const double size = v.toDouble();
                const auto font = s.LogDisplayFont();
                // QFont takes only sizes above zero. A stored 0 or negative size leaves the font
                // as it is and counts as accepted, so the default of 12 is not applied and nothing
                // is logged.
                if (font && size > 0.0)
                    font->setPointSizeF(size);
                return true;
            },
            [](const S& s) {
                const auto font = s.LogDisplayFont();
                // Without a font the result is an invalid QVariant, where the style getters give
                // 0.
                return font ? QVariant(font->pointSizeF()) : QVariant();
            }};
}

Binding fontName() {
    return {[](S& s, const QVariant& v) {
                // Only the family changes, so the size and style rows applied before this one stay
                // in force. The name is not checked against the installed fonts; Qt picks a
                // substitute when it draws.
                if (const auto font = s.LogDisplayFont())
                    font->setFamily(v.toString());
                return true;
            },
            [](const S& s) {
                const auto font = s.LogDisplayFont();
                return font ? QVariant(font->family()) : QVariant();
            }};
}

// Built on the first call. writtenRows keeps pointers to these elements, so the vector must stay
// const: adding a row at run time could move them all and leave those pointers dangling.
const std::vector<Row>& settingRows() {
    // Log.AllowAddCart is read before Log.AllowAddSong but written after it, at place 13 against
    // 11. The places 1 to 100 are each taken once, so the next free one is 101.
    static const std::vector<Row> rows = {
        {"RAE.SweeperMode", 1, Conversion::Number, number(0), kNever, member(&S::SweeperMode)},
        {"RAE.AutoRestartDelay", 2, Conversion::Number, number(10), kNever, member(&S::AutoRestartDelay)},
        {"RAE.PreCueTime", 3, Conversion::WholeNumber, number(20), kNever, member(&S::PreCueTime)},
        {"RAE.CalculationTime", 4, Conversion::Number, number(15), kNever, member(&S::RAECalculationTime)},
        {"RAE.MaxFadeTime", 5, Conversion::Number, number(0), kNever, member(&S::MaxFadeTime)},
        {"RAE.EachFadeTime", 6, Conversion::Number, number(10), kNever, member(&S::EachFadeTime)},
        {"RAE.AudioNormalFade", 7, Conversion::Fraction, number(4), kNever, member(&S::AudioNormalFade)},
        {"RAE.GoFadeTime", 8, Conversion::Fraction, number(4), kNever, member(&S::GoFadeTime)},
        {"RAE.AllowAllItemsToBeFaded", 9, Conversion::Flag, flag(false), kNever, member(&S::AllowAllItemsToBeFaded)},
        {"RAE.ForceFadeLastItem", 10, Conversion::Flag, flag(true), kNever, member(&S::ForceFadeLastItem)},
        {"RAE.PlayAdvertsLoud", 15, Conversion::Flag, flag(false), kNever, member(&S::PlayAdvertsLoud)},
        {"Log.JumpHomeBeforeActivate", 16, Conversion::Flag, flag(false), kNever, member(&S::JumpHomeBeforeActivate)},
        {"RAE.FadeCartsAfterNextStart", 17, Conversion::Flag, flag(true), kNever, member(&S::FadeCartsAfterNextStart)},
        {"RAE.AdvertsFadeable", 18, Conversion::Flag, flag(false), kNever, member(&S::AdvertsFadeable)},
        {"RAE.CartsFadeable", 19, Conversion::Flag, flag(false), kNever, member(&S::CartsFadeable)},
        {"RAE.LinksFadeable", 20, Conversion::Flag, flag(false), kNever, member(&S::LinksFadeable)},
        {"RAE.SongsFadeable", 21, Conversion::Flag, flag(true), kNever, member(&S::SongsFadeable)},
        {"RAE.FadeSongRules", 22, Conversion::Number, number(1), number(1), member(&S::FadeSongRules)},
        {"RAE.UseFadeInfoFromLog", 32, Conversion::Flag, flag(false), flag(false), member(&S::UseFadeInfoFromLog)},
        {"RAE.WaitSplitReturn", 42, Conversion::Flag, flag(true), flag(true), member(&S::WaitSplitReturn)},
        {"Log.AllowAddCart", 13, Conversion::Flag, flag(true), kNever, member(&S::AllowAddCart)},
        {"Log.AllowAddSong", 11, Conversion::Flag, flag(true), kNever, member(&S::AllowAddSong)},
        {"Log.AllowAddLink", 12, Conversion::Flag, flag(true), kNever, member(&S::AllowAddLink)},
        {"Log.NewItemsStopAtEnd", 14, Conversion::Flag, flag(false), kNever, member(&S::NewItemsStopAtEnd)},
        {"Log.TextColour", 23, Conversion::Number, number(0), kNever, member(&S::LogTextColour)},
        {"Log.InfoTextColour", 24, Conversion::Number, number(16777215), kNever, member(&S::LogInfoTextColour)},
        {"Log.HighlightBackColour", 25, Conversion::Number, number(12937777), kNever, member(&S::LogHighlightBackColour)},
        {"Log.HighlightTextColour", 26, Conversion::Number, number(16777215), kNever, member(&S::LogHighlightTextColour)},
        {"Log.DisplayFont.FontBold", 27, Conversion::FontFlag, flag(true), kNever, fontBold()},
        {"Log.DisplayFont.FontItalic", 28, Conversion::FontFlag, flag(false), flag(false), fontItalic()},
        {"Log.DisplayFont.FontUnderLine", 29, Conversion::FontFlag, flag(false), flag(false), fontUnderline()},
        {"Log.DisplayFont.FontSize", 30, Conversion::Fraction, number(12), number(12), fontSize()},
        {"Log.DisplayFont.FontName", 31, Conversion::Text, text("Arial"), text("Arial"), fontName()},
        {"Log.DisplayLogTimes", 33, Conversion::Flag, flag(false), flag(false), member(&S::LogDisplayLogTimes)},
        {"Log.UseColoursFromCarts", 34, Conversion::Flag, flag(false), kNever, member(&S::UseColoursFromCarts)},
        {"Log.VoiceLinksColour", 87, Conversion::Number, number(16777215), kNever, member(&S::VoiceLinksColour)},
        {"Log.AdvertsColour", 95, Conversion::Number, number(12648447), kNever, member(&S::AdsColour)},
        {"Log.CartsColour", 72, Conversion::Number, number(13631439), kNever, member(&S::CartsColour)},
        {"Log.SongsColour", 54, Conversion::Number, number(11842810), kNever, member(&S::SongsColour)},
        {"Log.CommandsColour", 97, Conversion::Number, number(15449533), kNever, member(&S::CmdsColour)},
        {"Log.HoursColour", 96, Conversion::Number, number(15449533), kNever, member(&S::HoursColour)},
        {"Log.RemoveEntriesAfterDays", 98, Conversion::Number, number(7), kNever, member(&S::RemoveLogEntriesAfterDays)},
        {"Log.ReportUnderrunningThreshold", 99, Conversion::Number, number(3600), kNever, member(&S::ReportLogUnderrunningThreshold)},
        {"OnAir.ComputerAddress", 35, Conversion::Text, text(""), text(""), member(&S::OnAirComputerAddress)},
        {"OnAir.ComputerPort", 36, Conversion::WholeNumber, number(0), kNever, member(&S::OnAirComputerPort)},
        {"OnAir.ApproachingEndAds", 37, Conversion::Flag, flag(false), flag(false), member(&S::OnAirApproachingEndAds)},
        {"OnAir.ApproachingEndCarts", 38, Conversion::Flag, flag(false), flag(false), member(&S::OnAirApproachingEndCarts)},
        {"OnAir.ApproachingEndLinks", 39, Conversion::Flag, flag(false), flag(false), member(&S::OnAirApproachingEndLinks)},
        {"OnAir.ApproachingEndSongs", 40, Conversion::Flag, flag(false), flag(false), member(&S::OnAirApproachingEndSongs)},
        {"OnAir.AllowManualUpdate", 41, Conversion::Flag, flag(false), flag(false), member(&S::AllowManualBeacon)},
        {"OnAir.OnAirShowLinksNow", 43, Conversion::FlagWhole, flag(false), flag(false), member(&S::OnAirShowLinksNow)},
        {"OnAir.OnAirShowAdvertsNow", 44, Conversion::FlagWhole, flag(true), flag(true), member(&S::OnAirShowAdvertsNow)},
        {"OnAir.OnAirShowSongsNow", 45, Conversion::FlagWhole, flag(true), flag(true), member(&S::OnAirShowSongsNow)},
        {"OnAir.OnAirShowCartsNow", 46, Conversion::FlagWhole, flag(true), flag(true), member(&S::OnAirShowCartsNow)},
        {"OnAir.OnAirShowNextItemsCount", 47, Conversion::Number, number(1), number(1), member(&S::OnAirShowNextItemsCount)},
        {"OnAir.OnAirShowLinksNext", 48, Conversion::Flag, flag(false), flag(false), member(&S::OnAirShowLinksNext)},
        {"OnAir.OnAirShowAdvertsNext", 49, Conversion::Flag, flag(false), flag(false), member(&S::OnAirShowAdvertsNext)},
        {"OnAir.OnAirShowSongsNext", 50, Conversion::Flag, flag(true), flag(true), member(&S::OnAirShowSongsNext)},
        {"OnAir.OnAirShowCartsNext", 51, Conversion::Flag, flag(false), flag(false), member(&S::OnAirShowCartsNext)},
        {"Segue.PreviewLength", 77, Conversion::Number, number(10), kNever, member(&S::SegueEditPreviewLength)},
        {"Segue.VoiceStartCart", 78, Conversion::Number, number(8001), kNever, member(&S::SegueVoiceLinkStartCartNumber)},
        {"Segue.VoiceEndCart", 79, Conversion::Number, number(8999), kNever, member(&S::SegueVoiceLinkEndCartNumber)},
        {"Segue.UpdateDuringRecord", 80, Conversion::Flag, flag(true), flag(true), member(&S::SegueUpdateDuringRecord)},
        {"Segue.VoiceLinkAudioFormat", 81, Conversion::FormatText, text(""), text(""), voiceLinkFormat()},
        {"Segue.VoiceLinkLevelTrigger", 82, Conversion::Number, number(10), kNever, member(&S::SegueVoiceLinkLevelTrigger)},
        {"Segue.EditsFirstPlayer", 83, Conversion::Number, number(255), kNever, member(&S::SegEditsFirstPlayer)},
        {"Segue.EditsLastPlayer", 84, Conversion::Number, number(1), number(1), member(&S::SegEditsLastPlayer)},
        {"MusicLog.UseCartRanges", 55, Conversion::Flag, flag(false), flag(false), member(&S::MusicUseCartRanges)},
        {"MusicLog.CartOffset", 56, Conversion::Number, number(0), number(0), member(&S::MusicCartOffset)},
        {"MusicLog.FilenameFormat", 57, Conversion::TrimmedText, text("yymmdd"), text("yymmdd"), member(&S::MusicFilenameFormat)},
        {"MusicLog.FilenamePrefix", 58, Conversion::TrimmedText, text("OV"), text("OV"), member(&S::MusicFilenamePrefix)},
        {"MusicLog.LogPath", 59, Conversion::TrimmedText, text(""), text(""), member(&S::MusicLogPath)},
        {"MusicLog.LinksStartRange", 60, Conversion::Number, number(1), number(0), member(&S::LinksStart)},
        {"MusicLog.LinksEndRange", 61, Conversion::Number, number(500), number(0), member(&S::LinksEnd)},
        {"MusicLog.SweepersStartRange", 62, Conversion::Number, number(501), number(0), member(&S::SweepersStart)},
        {"MusicLog.SweepersEndRange", 63, Conversion::Number, number(999), number(0), member(&S::SweepersEnd)},
        {"MusicLog.AdvertsStartRange", 64, Conversion::Number, number(1000), number(0), member(&S::AdvertsStart)},
        {"MusicLog.AdvertsEndRange", 65, Conversion::Number, number(2000), number(0), member(&S::AdvertsEnd)},
        {"MusicLog.SongsStartRange", 66, Conversion::Number, number(3000), number(0), member(&S::SongsStart)},
        {"MusicLog.SongsEndRange", 67, Conversion::Number, number(8999), number(0), member(&S::SongsEnd)},
        {"MusicLog.CartGroupsStartRange", 68, Conversion::Number, number(80001), number(0), member(&S::CartGroupsStart)},
        {"MusicLog.CartGroupsEndRange", 69, Conversion::Number, number(80100), number(0), member(&S::CartGroupsEnd)},
        {"MusicLog.LastSent", 0, Conversion::Date, text(""), kNever, member(&S::MusicLastSent)},
        {"MusicLog.SentBy", 0, Conversion::Text, text(""), kNever, member(&S::MusicSentBy)},
        {"AdvertsLog.CartOffset", 88, Conversion::Number, number(0), number(0), member(&S::AdsCartOffset)},
        {"AdvertsLog.FilenameFormat", 89, Conversion::TrimmedText, text("yymmdd"), text("yymmdd"), member(&S::AdsFilenameFormat)},
        {"AdvertsLog.FilenamePrefix", 90, Conversion::TrimmedText, text(""), text(""), member(&S::AdsFilenamePrefix)},
        {"AdvertsLog.LogPath", 91, Conversion::TrimmedText, text(""), text(""), member(&S::AdsLogPath)},
        {"AdvertsLog.TXChainCode", 92, Conversion::TrimmedText, text(""), text(""), member(&S::AdsTXChainCode)},
        {"AdvertsLog.LastSent", 0, Conversion::Date, text(""), kNever, member(&S::AdsLastSent)},
        {"AdvertsLog.SentBy", 0, Conversion::Text, text(""), kNever, member(&S::AdsSentBy)},
        {"Players.VoiceLinksFirst", 85, Conversion::Number, number(1), number(1), member(&S::VoiceLinksFirstPlayer)},
        {"Players.VoiceLinksLast", 86, Conversion::Number, number(255), kNever, member(&S::VoiceLinksLastPlayer)},
        {"Players.AdvertsFirst", 93, Conversion::Number, number(1), number(1), member(&S::AdsFirstPlayer)},
        {"Players.AdvertsLast", 94, Conversion::Number, number(255), kNever, member(&S::AdsLastPlayer)},
        {"Players.CartsFirst", 70, Conversion::Number, number(1), number(1), member(&S::CartsFirstPlayer)},
        {"Players.CartsLast", 71, Conversion::Number, number(255), kNever, member(&S::CartsLastPlayer)},
        {"Players.SongsFirst", 52, Conversion::Number, number(1), number(1), member(&S::SongsFirstPlayer)},
        {"Players.SongsLast", 53, Conversion::Number, number(255), kNever, member(&S::SongsLastPlayer)},
        {"Hooks.StartCart", 73, Conversion::Number, number(0), kNever, member(&S::HookStartCart)},
        {"Hooks.SeparatorCart", 74, Conversion::Number, number(0), kNever, member(&S::HookSeparatorCart)},
        {"Hooks.EndCart", 75, Conversion::Number, number(0), kNever, member(&S::HookEndCart)},
        {"Hooks.NumberItems", 76, Conversion::Number, number(3), kNever, member(&S::HookNumberItems)},
        {"SegweaverLiteMode", 0, Conversion::Flag, flag(false), kNever, member(&S::SegweaverLiteMode)},
        {"Legacy.AllowImport", 100, Conversion::Flag, flag(false), flag(false), member(&S::AllowImportLegacy)},

    };
    return rows;
}

// The rows in writing order.
const std::vector<const Row*>& writtenRows() {
    // Sorted once, on the first call. Sorting pointers leaves settingRows in its reading order and
    // saves copying the QVariants and function objects that each Row holds.
    static const std::vector<const Row*> rows = [] {
        std::vector<const Row*> written;
        for (const Row& row : settingRows())
            if (row.writeOrder > 0)
                written.push_back(&row);
        std::sort(written.begin(), written.end(),
                  [](const Row* a, const Row* b) { return a->writeOrder < b->writeOrder; });
        return written;
    }();
    return rows;
}

// The converted value of a stored text or default; none when the conversion
// cannot take it.
std::optional<QVariant> convert(Conversion conversion, const QVariant& stored) {
    // Only the text conversions use this. The number helpers and DateOfStoredValue get the stored
    // value as it is and judge a Null themselves.
    const bool null = !stored.isValid() || IsVbNull(stored);
    switch (conversion) {
    case Conversion::Number:
    case Conversion::Fraction: {
        const std::optional<double> n = values::LeadingNumber(stored);
        return n ? std::optional<QVariant>(*n) : std::nullopt;
    }
    case Conversion::WholeNumber: {
        const std::optional<double> n = values::WholeNumber(stored);
        return n ? std::optional<QVariant>(*n) : std::nullopt;
    }
    case Conversion::Flag:
    case Conversion::FontFlag: {
        const std::optional<double> n = values::LeadingNumber(stored);
        // Comparing with 0 lets both forms of true read back: the -1 from the font getters and the
        // 1 from the bool getters.
        return n ? std::optional<QVariant>(*n != 0.0) : std::nullopt;
    }
    case Conversion::FlagWhole: {
        const std::optional<double> n = values::WholeNumber(stored);
        // The whole text must be a number before its value counts: '0x' with a stray letter gives
        // no value here, so OnAir.OnAirShowAdvertsNow would take its default of true.
        return n ? std::optional<QVariant>(*n != 0.0) : std::nullopt;
    }
    case Conversion::Text:
    case Conversion::FormatText:
        // A Null is refused and not passed on as a text, so the key's default applies; for
        // Log.DisplayFont.FontName that is Arial.
        return null ? std::nullopt : std::optional<QVariant>(stored.toString());
    case Conversion::TrimmedText:
        // Trimming happens on reading only: a stored ' OV ' arrives as 'OV', whereas the getter
        // hands the member's text over as it stands.
        return null ? std::nullopt : std::optional<QVariant>(stored.toString().trimmed());
    case Conversion::Date:
        return QVariant(values::DateOfStoredValue(stored));
    }
    // Reached only by a Conversion value without a case above. Such a row fails for its stored
    // value and its default alike, and the setting keeps what it held before the read.
    return std::nullopt;
}

// Fails in two places: the conversion finds no value, or the setter finds the number too large for
// its field. A stored 40000 converts to a double, but a 16-bit field cannot hold it; the setter
// then leaves the field untouched and returns false, and readRows applies the default next.
bool apply(S& settings, const Row& row, const QVariant& stored) {
    const std::optional<QVariant> value = convert(row.conversion, stored);
    return value && row.binding.set(settings, *value);
}

// A "never" row is written with a removal value of the other kind, which no
// value of the setting equals.
QVariant removalValue(const Row& row) { return row.removal ? *row.removal : QVariant(QString(QLatin1String(""))); }

// Has no row in settingRows, so readRows and writeRows both pass it by; readBeenSet and
// writeBeenSet handle it on their own.
const QString kBeenSet = QStringLiteral("BeenSet");

} // namespace

// Sets the object's members one after another in table order, straight from the rows. The font
// rows act on the font that LogDisplayFont returns during this call, so that font must exist
// beforehand for them to have an effect.
void cStationDatabaseSettings::readRows(platform::dao::Database& database, platform::dao::Recordset& settings) {
    // The table read once for all its keys; a table that cannot be read that
    // way is read key by key.
    DatabaseSettingRows storedRows;
    // A false is not reported; it switches every key of this call to ReadDatabaseSetting. Both
    // ways must treat a missing row alike, by giving back the default passed in.
    const bool readAtOnce = storedRows.Read(database, settings);
    for (const Row& row : settingRows()) {
        const QString key = QString::fromLatin1(row.key);
        // A missing row yields its default as if it had been stored, so it passes through apply
        // without a log line. With no RAE.AutoRestartDelay row, number(10) is converted and set
        // like a stored 10.
        const QVariant stored = readAtOnce ? storedRows.Value(key, row.defaultValue)
                                           : ReadDatabaseSetting(&settings, key, row.defaultValue);
        // A row the system never writes (a text that is no number, a number
        // beyond its setting, a Null) gives the key's default and is logged.
        if (!apply(*this, row, stored)) {
            // The log line shows the stored text as found. The row itself is not corrected here,
            // so the same line appears at each read until the row is written again.
            WriteDebugLog(QStringLiteral("cStationDatabaseSettings.ReadSettings: the row ") + key +
                              QStringLiteral(" holds '") + stored.toString() + QStringLiteral("'; its default is used"),
                          5, 0);
            // Needed because a failed apply leaves an ordinary member at its previous value, which
            // may come from an earlier read. The result is not looked at.
            apply(*this, row, row.defaultValue);
        }
    }
}

// Passes on every row with a place above 0, whether or not its setting has changed. For
// RAE.UseFadeInfoFromLog, true gives 1 against the removal value 0 and is written; false gives 0,
// the row is removed, and the next read gets false from the default.
void cStationDatabaseSettings::writeRows(platform::dao::Recordset& settings) {
    for (const Row* row : writtenRows())
        WriteDatabaseSetting(&settings, QString::fromLatin1(row->key), row->binding.get(*this), removalValue(*row),
                             false);
}

// True only for a stored number other than 0. A missing row gives the default 0, and a value
// LeadingNumber cannot take gives none; both count as not set, and neither is logged here.
bool cStationDatabaseSettings::readBeenSet(platform::dao::Recordset& settings) {
    const std::optional<double> n = stationsettings::LeadingNumber(ReadDatabaseSetting(&settings, kBeenSet, 0));
    return n && *n != 0.0;
}

// The 1 differs from the removal value 0, so the row is written and readBeenSet then finds it set.
// writeRows does not do this, so a caller that wants the mark has to call this method as well.
void cStationDatabaseSettings::writeBeenSet(platform::dao::Recordset& settings) {
    WriteDatabaseSetting(&settings, kBeenSet, int32_t(1), int32_t(0), false);
}

} // namespace orvale
