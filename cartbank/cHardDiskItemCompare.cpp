// The cart record's comparison with another record and its recent-play test.
#include "cartbank/cHardDiskItem.h"
#include "platform/VbText.h"
#include <cmath>

namespace orvale {
namespace {

// The wave formats count as the same audio when tag, channels, rate and bits
// agree; the derived byte rate, block alignment and extra size are ignored.
bool sameAudioFormat(const tyWaveFormat& a, const tyWaveFormat& b) {
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels &&
           a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample;
}

constexpr int32_t kLongestPeriod = 86399;   // 23:59:59: a period is less than a day

} // namespace

bool cHardDiskItem::IsSame(const cHardDiskItem& o, bool TestLastPlays) const {
    // The order follows the order in which the system has always compared;
    // texts compare case-sensitively, numbers exactly.
    if (Reference != o.Reference || SchedulerReference != o.SchedulerReference ||
        ItemType != o.ItemType || FullInfo != o.FullInfo || ItemTitle != o.ItemTitle ||
        OtherInformation != o.OtherInformation)
        return false;
    if (artistName_ != o.artistName_) return false;
    if (TestLastPlays) {
        for (int i = 0; i < 5; ++i)
            if (lastPlay_[i] != o.lastPlay_[i] || lastPlayLocation_[i] != o.lastPlayLocation_[i]) return false;
    }
    if (description_ != o.description_) return false;
    if (Year != o.Year || Notes != o.Notes || NotesRTF != o.NotesRTF || NotesFileName != o.NotesFileName ||
        WebNotes != o.WebNotes || DABNotes != o.DABNotes || DABNotesRTF != o.DABNotesRTF || URL != o.URL ||
        ArtistURL != o.ArtistURL || OnlineStoreReference != o.OnlineStoreReference || EndType != o.EndType)
        return false;
    if (CopyrightProductTitle != o.CopyrightProductTitle || CopyrightMusicTitle != o.CopyrightMusicTitle ||
        CopyrightRecordLabel != o.CopyrightRecordLabel || CopyrightRecordNumber != o.CopyrightRecordNumber ||
        CopyrightComposer != o.CopyrightComposer || CopyrightPerformer != o.CopyrightPerformer ||
        CopyrightPublisher != o.CopyrightPublisher || CopyrightCode != o.CopyrightCode ||
        RightsManagementReference != o.RightsManagementReference ||
        CopyrightTotalDuration != o.CopyrightTotalDuration || CopyrightMusicDuration != o.CopyrightMusicDuration)
        return false;
    if (CreatedDate != o.CreatedDate || CreatedTime != o.CreatedTime || AirStartDate != o.AirStartDate ||
        AirStartTime != o.AirStartTime || AirEndDate != o.AirEndDate || AirEndTime != o.AirEndTime ||
        OriginationDate != o.OriginationDate || OriginationTime != o.OriginationTime)
        return false;
    if (ProducerAppName != o.ProducerAppName || ProducerAppVersion != o.ProducerAppVersion ||
        AudioFileName != o.AudioFileName || PictureCount != o.PictureCount)
        return false;
    if (!sameAudioFormat(waveFormat_, o.waveFormat_)) return false;
    if (Category != o.Category || CodingHistory != o.CodingHistory || Client != o.Client || OutCue != o.OutCue ||
        Version != o.Version || Originator != o.Originator || OriginatorReference != o.OriginatorReference ||
        TotalLength != o.TotalLength)
        return false;
    for (int i = 0; i < 3; ++i)
        if (audioStartEx_[i] != o.audioStartEx_[i] || extroEx_[i] != o.extroEx_[i] || outroEx_[i] != o.outroEx_[i])
            return false;
    // IntroEx element 2 is not part of the comparison.
    if (AudioEnd != o.AudioEnd || IntroStart() != o.IntroStart() || IntroEnd() != o.IntroEnd() ||
        HookStart != o.HookStart || HookEnd != o.HookEnd || LoopStart != o.LoopStart || LoopEnd != o.LoopEnd ||
        LoopNumberLoops != o.LoopNumberLoops || LoopPlayToEnd != o.LoopPlayToEnd)
        return false;
    return IntroStartHW == o.IntroStartHW && IntroEndHW == o.IntroEndHW && ExtroHW == o.ExtroHW &&
           HookStartHW == o.HookStartHW && HookEndHW == o.HookEndHW && BackColour == o.BackColour &&
           TextColour == o.TextColour;
}

bool cHardDiskItem::WasPlayedRecently(enRecentPlayType kind, float period, int16_t location) const {
    return WasPlayedRecently(kind, period, location, platform::vb::Now());
}

bool cHardDiskItem::WasPlayedRecently(enRecentPlayType kind, float period, int16_t location, double now) const {
    if (!(AudioEnd > 0.0f) || !(TotalLength > 0.0f)) return false;

    double seconds = 0.0;
    switch (kind) {
    case rptIgnore: return false;
    case rptFixedPeriod: seconds = platform::vb::RoundHalfEven(period); break;
    case rptDurationMultiple:
        seconds = platform::vb::RoundHalfEven(static_cast<double>(period * AudioLength()));
        break;
    default: seconds = 0.0; break;
    }
    // A period that no whole number of seconds can hold (not a number) gives
    // no recent play; any longer period is cut to the day limit below.
    if (std::isnan(seconds)) return false;
    if (seconds > kLongestPeriod) seconds = kLongestPeriod;

    // The period is added to each play as a time of day in whole seconds.
    const double periodAsDays = seconds / 86400.0;
    for (int i = 0; i < 5; ++i) {
        if (lastPlay_[i] == 0.0) continue;   // the zero date is never recent
        if (now < lastPlay_[i] + periodAsDays) {
            if (location <= 0 || lastPlayLocation_[i] == location) return true;
        }
    }
    return false;
}

} // namespace orvale
