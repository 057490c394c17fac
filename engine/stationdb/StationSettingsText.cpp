// The station settings as one parameter text: every setting as a Key=Value
// pair named after its property, in the order of the properties, with the
// voice-link format after SegueUpdateDuringRecord.  Assigning a text sets the
// settings whose keys it holds, wherever they stand, and leaves the others.
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/ParameterText.h"
#include "engine/stationdb/StationSettingsBinding.h"
#include "engine/stationdb/StationSettingsValues.h"
#include "platform/VbText.h"
#include <vector>

namespace orvale {

namespace {

using namespace stationsettings;
namespace vb = platform::vb;

// Each form fixes both how valueText writes a setting and how setFromText reads it, so a new form
// needs a case in both. If its text is to be encoded, it must also join the decode test in
// SetSerialisation.
enum class Form { Whole, Decimal, Flag, Text, Date, Font, Format };

// One row of the table: the key as it stands in the text, the form that picks the conversion, and
// the binding that reads or writes the setting through a QVariant. The set half of a binding
// answers false when it refuses the value, and that answer ends SetSerialisation.
struct Pair {
    // Points at a string literal, so it stays valid as long as the static table does; a pointer to
    // a temporary text must not be put here.
    const char* key;
    Form form;
    Binding binding;
};

// The log font as a whole: reading the text gives the settings a new font
// object (whoever holds the old one keeps it); an empty or unreadable value
// leaves the font.
Binding fontObject() {
    // The first function is the setter, the second the getter, as in the other bindings.
    return {[](S& s, const QVariant& v) {
                // The setter always makes a new QFont instead of writing into the present one, so
                // the change does not reach others that share the old object.
                if (const std::optional<QFont> font = FontOfText(v.toString()))
                    s.SetLogDisplayFont(std::make_shared<QFont>(*font));
                // True even when the text was no font, so that SetSerialisation goes on with the
                // pairs after it.
                return true;
            },
            [](const S& s) {
                // Without a font the value is an empty text, and setFromText skips an empty font
                // value. A text written by settings that have no font therefore leaves the
                // reader's font alone.
                const auto font = s.LogDisplayFont();
                return QVariant(font ? FontText(*font) : QString());
            }};
}

// Serialisation and SetSerialisation both walk this one table, so a setting with a row here is
// both written and read. The row order is the order of the pairs in the text and also the order in
// which settings are assigned, whatever order the incoming text has.
const std::vector<Pair>& textPairs() {
    // Built on the first call and shared from then on; it holds no settings object, just the ways
    // to reach into one, so one table serves every instance.
    static const std::vector<Pair> pairs = {
        {"SweeperMode", Form::Whole, member(&S::SweeperMode)},
        {"AutoRestartDelay", Form::Whole, member(&S::AutoRestartDelay)},
        {"AudioNormalFade", Form::Decimal, member(&S::AudioNormalFade)},
        {"GoFadeTime", Form::Decimal, member(&S::GoFadeTime)},
        {"PreCueTime", Form::Whole, member(&S::PreCueTime)},
        {"RAECalculationTime", Form::Whole, member(&S::RAECalculationTime)},
        {"MaxFadeTime", Form::Whole, member(&S::MaxFadeTime)},
        {"EachFadeTime", Form::Whole, member(&S::EachFadeTime)},
        {"AllowAllItemsToBeFaded", Form::Flag, member(&S::AllowAllItemsToBeFaded)},
        {"ForceFadeLastItem", Form::Flag, member(&S::ForceFadeLastItem)},
        {"FadeCartsAfterNextStart", Form::Flag, member(&S::FadeCartsAfterNextStart)},
        {"FadeSongRules", Form::Whole, member(&S::FadeSongRules)},
        {"AdvertsFadeable", Form::Flag, member(&S::AdvertsFadeable)},
        {"CartsFadeable", Form::Flag, member(&S::CartsFadeable)},
        {"LinksFadeable", Form::Flag, member(&S::LinksFadeable)},
        {"SongsFadeable", Form::Flag, member(&S::SongsFadeable)},
        {"PlayAdvertsLoud", Form::Flag, member(&S::PlayAdvertsLoud)},
        {"JumpHomeBeforeActivate", Form::Flag, member(&S::JumpHomeBeforeActivate)},
        {"AllowAddSong", Form::Flag, member(&S::AllowAddSong)},
        {"AllowAddCart", Form::Flag, member(&S::AllowAddCart)},
        {"AllowAddLink", Form::Flag, member(&S::AllowAddLink)},
        {"NewItemsStopAtEnd", Form::Flag, member(&S::NewItemsStopAtEnd)},
        {"LogTextColour", Form::Whole, member(&S::LogTextColour)},
        {"LogInfoTextColour", Form::Whole, member(&S::LogInfoTextColour)},
        {"LogHighlightBackColour", Form::Whole, member(&S::LogHighlightBackColour)},
        {"LogHighlightTextColour", Form::Whole, member(&S::LogHighlightTextColour)},
        {"LogDisplayFont", Form::Font, fontObject()},
        {"UseFadeInfoFromLog", Form::Flag, member(&S::UseFadeInfoFromLog)},
        {"LogDisplayLogTimes", Form::Flag, member(&S::LogDisplayLogTimes)},
        {"OnAirComputerAddress", Form::Text, member(&S::OnAirComputerAddress)},
        {"OnAirComputerPort", Form::Whole, member(&S::OnAirComputerPort)},
        {"OnAirApproachingEndAds", Form::Flag, member(&S::OnAirApproachingEndAds)},
        {"OnAirApproachingEndCarts", Form::Flag, member(&S::OnAirApproachingEndCarts)},
        {"OnAirApproachingEndLinks", Form::Flag, member(&S::OnAirApproachingEndLinks)},
        {"OnAirApproachingEndSongs", Form::Flag, member(&S::OnAirApproachingEndSongs)},
        {"AllowManualBeacon", Form::Flag, member(&S::AllowManualBeacon)},
        {"WaitSplitReturn", Form::Flag, member(&S::WaitSplitReturn)},
        {"OnAirShowLinksNow", Form::Flag, member(&S::OnAirShowLinksNow)},
        {"OnAirShowAdvertsNow", Form::Flag, member(&S::OnAirShowAdvertsNow)},
        {"OnAirShowSongsNow", Form::Flag, member(&S::OnAirShowSongsNow)},
        {"OnAirShowCartsNow", Form::Flag, member(&S::OnAirShowCartsNow)},
        {"OnAirShowLinksNext", Form::Flag, member(&S::OnAirShowLinksNext)},
        {"OnAirShowAdvertsNext", Form::Flag, member(&S::OnAirShowAdvertsNext)},
        {"OnAirShowSongsNext", Form::Flag, member(&S::OnAirShowSongsNext)},
        {"OnAirShowCartsNext", Form::Flag, member(&S::OnAirShowCartsNext)},
        {"OnAirShowNextItemsCount", Form::Whole, member(&S::OnAirShowNextItemsCount)},
        {"UseColoursFromCarts", Form::Flag, member(&S::UseColoursFromCarts)},
        {"CartsFirstPlayer", Form::Whole, member(&S::CartsFirstPlayer)},
        {"CartsLastPlayer", Form::Whole, member(&S::CartsLastPlayer)},
        {"CartsColour", Form::Whole, member(&S::CartsColour)},
        {"SongsFirstPlayer", Form::Whole, member(&S::SongsFirstPlayer)},
        {"SongsLastPlayer", Form::Whole, member(&S::SongsLastPlayer)},
        {"SongsColour", Form::Whole, member(&S::SongsColour)},
        {"MusicSentBy", Form::Text, member(&S::MusicSentBy)},
        {"MusicLastSent", Form::Date, member(&S::MusicLastSent)},
        {"MusicLogPath", Form::Text, member(&S::MusicLogPath)},
        {"MusicFilenameFormat", Form::Text, member(&S::MusicFilenameFormat)},
        {"MusicFilenamePrefix", Form::Text, member(&S::MusicFilenamePrefix)},
        {"MusicCartOffset", Form::Whole, member(&S::MusicCartOffset)},
        {"MusicUseCartRanges", Form::Flag, member(&S::MusicUseCartRanges)},
        {"SegweaverLiteMode", Form::Flag, member(&S::SegweaverLiteMode)},
        {"SegueEditPreviewLength", Form::Whole, member(&S::SegueEditPreviewLength)},
        {"SegueVoiceLinkStartCartNumber", Form::Whole, member(&S::SegueVoiceLinkStartCartNumber)},
        {"SegueVoiceLinkEndCartNumber", Form::Whole, member(&S::SegueVoiceLinkEndCartNumber)},
        {"SegueUpdateDuringRecord", Form::Flag, member(&S::SegueUpdateDuringRecord)},
        {"SegueVoiceLinkAudioFormat", Form::Format, voiceLinkFormat()},
        {"SegueVoiceLinkLevelTrigger", Form::Whole, member(&S::SegueVoiceLinkLevelTrigger)},
        {"VoiceLinksFirstPlayer", Form::Whole, member(&S::VoiceLinksFirstPlayer)},
        {"VoiceLinksLastPlayer", Form::Whole, member(&S::VoiceLinksLastPlayer)},
        {"VoiceLinksColour", Form::Whole, member(&S::VoiceLinksColour)},
        {"AdsSentBy", Form::Text, member(&S::AdsSentBy)},
        {"AdsLastSent", Form::Date, member(&S::AdsLastSent)},
        {"AdsLogPath", Form::Text, member(&S::AdsLogPath)},
        {"AdsFilenameFormat", Form::Text, member(&S::AdsFilenameFormat)},
        {"AdsFilenamePrefix", Form::Text, member(&S::AdsFilenamePrefix)},
        {"AdsTXChainCode", Form::Text, member(&S::AdsTXChainCode)},
        {"AdsCartOffset", Form::Whole, member(&S::AdsCartOffset)},
        {"AdsFirstPlayer", Form::Whole, member(&S::AdsFirstPlayer)},
        {"AdsLastPlayer", Form::Whole, member(&S::AdsLastPlayer)},
        {"AdsColour", Form::Whole, member(&S::AdsColour)},
        {"SegEditsFirstPlayer", Form::Whole, member(&S::SegEditsFirstPlayer)},
        {"SegEditsLastPlayer", Form::Whole, member(&S::SegEditsLastPlayer)},
        {"HoursColour", Form::Whole, member(&S::HoursColour)},
        {"CmdsColour", Form::Whole, member(&S::CmdsColour)},
        {"LinksStart", Form::Whole, member(&S::LinksStart)},
        {"LinksEnd", Form::Whole, member(&S::LinksEnd)},
        {"SweepersStart", Form::Whole, member(&S::SweepersStart)},
        {"SweepersEnd", Form::Whole, member(&S::SweepersEnd)},
        {"CartGroupsStart", Form::Whole, member(&S::CartGroupsStart)},
        {"CartGroupsEnd", Form::Whole, member(&S::CartGroupsEnd)},
        {"SongsStart", Form::Whole, member(&S::SongsStart)},
        {"SongsEnd", Form::Whole, member(&S::SongsEnd)},
        {"AdvertsStart", Form::Whole, member(&S::AdvertsStart)},
        {"AdvertsEnd", Form::Whole, member(&S::AdvertsEnd)},
        {"HookStartCart", Form::Whole, member(&S::HookStartCart)},
        {"HookSeparatorCart", Form::Whole, member(&S::HookSeparatorCart)},
        {"HookEndCart", Form::Whole, member(&S::HookEndCart)},
        {"HookNumberItems", Form::Whole, member(&S::HookNumberItems)},
        {"RemoveLogEntriesAfterDays", Form::Whole, member(&S::RemoveLogEntriesAfterDays)},
        {"ReportLogUnderrunningThreshold", Form::Whole, member(&S::ReportLogUnderrunningThreshold)},
        {"AllowImportLegacy", Form::Flag, member(&S::AllowImportLegacy)},
    };
    return pairs;
}

// Texts, dates, the font and the format go in double quotes; a date is not
// encoded, since it is read back without decoding (its blank is safe inside
// the quotes).
QString valueText(const Pair& pair, const S& settings, bool& encode) {
    // The getter's QVariant may hold different types, so each case below converts it to the type
    // its form needs.
    const QVariant value = pair.binding.get(settings);
    // Cleared first, so that just the cases that set it ask for encoding, whatever the caller
    // passed in.
    encode = false;
    switch (pair.form) {
    case Form::Whole:
        // QString::number writes plain digits without group separators, as in 1200000, which Val
        // can read back in full.
        return QString::number(value.toLongLong());
    case Form::Decimal:
        return vb::CStrSingle(value.toFloat());
    case Form::Flag:
        // Written as 1 or 0 whatever non-zero number the QVariant converts to; the reading side
        // takes any non-zero number as set.
        return value.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Form::Text:
        encode = true;
        // Blanks at both ends are dropped when writing, so a setting with outer blanks does not
        // come back exactly; inner blanks stay.
        return value.toString().trimmed();
    case Form::Date:
        // The value is a day number with the time as its fraction: 45000.5 gives 2023/03/15
        // 12:00:00.
        return DateText(value.toDouble());
    case Form::Font:
    case Form::Format:
        encode = true;
        return value.toString();
    }
    // Each form returns inside the switch; this line just gives the function a result on every
    // path.
    return {};
}

// Sets one pair's setting from its value text; false when a whole number
// does not fit its setting.
bool setFromText(const Pair& pair, S& settings, const QString& value) {
    switch (pair.form) {
    case Form::Whole:
        // Val takes the number at the start of the text and gives 0 if there is none. Halves then
        // go to the even neighbour, so 2.5 sets 2 and 3.5 sets 4.
        return pair.binding.set(settings, vb::RoundHalfEven(vb::Val(value)));
    case Form::Decimal:
        // Narrowed to float first, so the setting gets a value that a Single can hold: 0.1 arrives
        // as about 0.10000000149, not as the nearest double.
        return pair.binding.set(settings, double(float(vb::Val(value))));
    case Form::Flag:
        // Decided by the number alone: 1 and -1 both set the flag, while 0, an empty text and a
        // word such as True, which Val reads as 0, clear it.
        return pair.binding.set(settings, vb::Val(value) != 0.0);
    case Form::Text:
        // An empty text is stored like any other, so Key="" clears a text setting, whereas an
        // empty date, font or format leaves its setting as it was.
        return pair.binding.set(settings, value);
    case Form::Date: {
        const tySerialDate date = SerialDateOfText(value);
        // Day 0 is 1899/12/30, so the earliest date that can be set is 1899/12/31. A text that is
        // no date, or a date written from the value 0, leaves the setting and still counts as
        // success.
        if (date.SerialDate > 0)
            return pair.binding.set(settings, SerialDateValue(date));
        return true;
    }
    case Form::Font:
    case Form::Format:
        // An empty value stands for "no font" or "format never set" on the writing side and must
        // not wipe what the reader has.
        if (!value.isEmpty())
            return pair.binding.set(settings, value);
        return true;
    }
    return true;
}

} // namespace

// Each row is turned into its value text and appended to the text built so far, separated by a
// blank. Every setting in the table is written, also one at its default or with an empty value.
QString cStationDatabaseSettings::Serialisation() const {
    QString text;
    for (const Pair& pair : textPairs()) {
        bool encode = false;
        const QString value = valueText(pair, *this, encode);
        // The key is used as it stands, while the encode flag from valueText tells whether the
        // value has to be encoded; the separators "=" and " " must be the same as those
        // SetSerialisation passes.
        text = helpers::General().AddParameterEx(text, QString::fromLatin1(pair.key), value,
                                                 QStringLiteral("="), encode, QStringLiteral(" "));
    }
    return text;
}

// Goes through the table, not through the text, so unknown keys are ignored. The first refused
// value ends it with false: the settings of earlier rows keep their new values and later rows are
// not looked at.
bool cStationDatabaseSettings::SetSerialisation(const QString& text) {
    for (const Pair& pair : textPairs()) {
        const QString key = QString::fromLatin1(pair.key);
        // A key that is absent must be skipped before its value is read, because an empty value
        // would set a number to 0 and clear a flag. The case of the letters does not matter in
        // this test.
        if (!text.contains(key, Qt::CaseInsensitive))
            continue;
        // Must name exactly the forms for which valueText asks for encoding. A date is in neither
        // list, and the number and flag forms hold nothing that needs it.
        const bool decode = pair.form == Form::Text || pair.form == Form::Font || pair.form == Form::Format;
        const QString value = GetParameterEx(text, key, QStringLiteral("="), decode, QStringLiteral(" "));
        if (!setFromText(pair, *this, value))
            return false;
    }
    return true;
}

} // namespace orvale
