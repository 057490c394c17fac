// The start-time calculation: walks one hour of the log in reference order,
// works out how long each entry runs and when it starts, stores the entries
// whose values changed and gives the hour start the hour's total.  Lengths
// come from the carts' segue points and the entries' overrides, auto-fade
// information, the sweeper rules, automatic hook lists and absolute-time
// entries; in the hour on air the entries after the playing one are timed
// from the moment it ends.  All times are Singles, as the stored values are.
#include "Common/General/DebugLog.h"
#include "cartbank/cAudioSettings.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/core/AutoHookList.h"
#include "engine/playout/cHardDiskItemsList.h"
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cOnAirControl.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/VbText.h"
#include <QScopeGuard>

namespace orvale {

using namespace Qt::Literals::StringLiterals;

// The running state of one calculation.
struct cStationDatabase::HourTiming {
    explicit HourTiming(tyCalcStartTimes& r) : request(r), clock(r.sdBaseStartTime) {}
    tyCalcStartTimes& request;
    tySerialDate clock;           // when the entry being timed starts
    float hourTotal = 0.0f;
    float eventTotal = 0.0f;      // up to the next timed event
    bool eventKnown = false;
    bool waitingForOnAir = false; // the hour is on air and the playing entry is not passed yet
    tySerialDate onAirEnd;

    // Time that counts: moves the clock and grows the totals.
    void Count(float seconds) {
        clock = helpers::DateTime().AddSeconds(clock, seconds);
        if (!eventKnown)
            eventTotal += seconds;
        hourTotal += seconds;
    }
    void NoteEvent(double reference, const tySerialDate& when) {
        if (eventKnown)
            return;
        request.rReturnNextTimeEvent = reference;
        request.sdReturnNextTimeEvent = when;
        eventKnown = true;
    }
};

namespace {

bool isSkipped(const cLogItem& entry, bool useAutoFadeInfo) {
    if (entry.ItemType == litHourStart)
        return false;
    const int32_t status = entry.ItemStatus;
    return (status & (rstBad | rstPlayed | rstDeleted)) || (useAutoFadeInfo && (status & rstDropped));
}

} // namespace

float cStationDatabase::UpdateHourStartTimes(tyCalcStartTimes& tCalculateStartTimes) {
    try {
        return CalculateHourStartTimes(tCalculateStartTimes);
    } catch (...) {
        LogEscapedError("cStationDatabase.UpdateHourStartTimes");
        if (lastRetimeProblem_.isEmpty())
            lastRetimeProblem_ = u"the timing of the hour ended with an unexpected error"_s;
        return 0.0f;
    }
}

float cStationDatabase::CalculateHourStartTimes(tyCalcStartTimes& request) {
    lastReadError_.clear();
    lastReadReference_ = 0.0;
    lastRetimeProblem_.clear();
    WriteDebugLog(u"UpdateHourStartTimes Started"_s, 5, dmIndent);
    if (!playoutSysAudio_) {
        lastRetimeProblem_ = u"no cart store is set to time the hour with"_s;
        WriteDebugLog(u"UpdateHourStartTimes - No Playout System (Audio) Specified"_s, 5, dmOutdent);
        return 0.0f;
    }
    if (request.rStartIndex == 0) {
        lastRetimeProblem_ = u"no hour was given"_s;
        WriteDebugLog(u"UpdateHourStartTimes - No Start Item Index Specified"_s, 5, dmOutdent);
        return 0.0f;
    }
    // The look-up of the hour start, the walk and its saves share one held
    // recordset; it is let go again on every way out when the caller did not
    // hold it.
    // The stores of one run go in one transaction, so that the run does not
    // sync the file once per entry; what was stored stays stored on every
    // way out.  The hour start is read inside it, so that no other program
    // changes it before its total is stored.
    const bool wasPersistent = persistentLogObject_;
    SetPersistentLogObject(true);
    platform::dao::Workspace& workspace = platform::dao::Workspace::Default();
    const bool inTransaction = workspace.BeginTrans();
    const std::shared_ptr<cLogItem> hourStart = GetHourStartLogItem(request.rStartIndex);
    if (!hourStart) {
        if (inTransaction && !workspace.CommitTrans())
            workspace.Rollback();
        if (!wasPersistent)
            SetPersistentLogObject(false);
        lastRetimeProblem_ = lastReadError_.isEmpty() ? u"its hour start is not in the log"_s : lastReadError_;
        WriteDebugLog(u"UpdateHourStartTimes - Start Item cannot be found in Log"_s, 5, dmOutdent);
        return 0.0f;
    }
    const auto release = qScopeGuard([&] {
        if (inTransaction && !workspace.CommitTrans())
            workspace.Rollback();
        if (!wasPersistent)
            SetPersistentLogObject(false);
        WriteDebugLog(u"UpdateHourStartTimes Finished"_s, 5, dmOutdent);
    });

    helpers::DateTimeHelper& dateTime = helpers::DateTime();
    const tySerialDate hour = GetHourStartSD(request.rStartIndex);
    const double hourEnd = NextHourReference(request.rStartIndex) - kReferenceTolerance;
    HourTiming timing(request);
    request.rReturnNextTimeEvent = 0.0;

    WriteDebugLog(u"Checking for Current hour"_s, 5, dmNone);
    if (rAudioEngine_ && clsOnAirControl_->Granted() && dateTime.SameSerialDate(rAudioEngine_->GetCurrentHour(), hour)) {
        timing.waitingForOnAir = true;
        timing.onAirEnd = dateTime.AddSeconds(dateTime.CurrentSerialDate(), rAudioEngine_->CurrentItemTimeRemain);
    }

    WriteDebugLog(u"Iterate through Log"_s, 5, dmNone);
    bool endedAtHourStart = false;
    std::shared_ptr<cLogItem> entry = FindLogItem(LogSeek::After, hourStart->Reference, true);
    while (entry) {
        // The walk stays inside the hour even when the next hour has no hour start.
        if (entry->ItemType != litHourStart && entry->Reference >= hourEnd)
            break;
        if (isSkipped(*entry, request.bUseAutoFadeInfo)) {
            entry = FindLogItem(LogSeek::After, entry->Reference, true);
            continue;
        }
        if (entry->ItemType == litHourStart) {
            timing.NoteEvent(entry->Reference, GetHourStartSD(entry->Reference));
            endedAtHourStart = true;
            break;
        }
        const float length = EntryLength(entry, timing);
        StoreEntryTiming(*entry, length, timing);
        entry = FindLogItem(LogSeek::After, entry->Reference, true);
    }

    // a row that cannot be read ends the walk early: the hour's total would
    // be wrong, so none is stored and none is given
    if (!lastReadError_.isEmpty()) {
        lastRetimeProblem_ = lastReadError_;
        WriteDebugLog(u"UpdateHourStartTimes - "_s + lastReadError_, 5, dmNone);
        return 0.0f;
    }
    if (!endedAtHourStart && !timing.eventKnown) {
        request.sdReturnNextTimeEvent = dateTime.AddSeconds(hour, 3600.0f);
        request.rReturnNextTimeEvent = GetFirstReferenceSD(request.sdReturnNextTimeEvent);
    }
    if (request.bUpdateLogEntries) {
        // the walk stores only the entries after the hour start, so inside
        // the transaction the row read at the start still holds
        const std::shared_ptr<cLogItem> start = inTransaction ? hourStart : GetHourStartLogItem(request.rStartIndex);
        if (start) {
            start->EstimatedLength = timing.hourTotal;
            if (SaveLogItem(start->Reference, start.get()))
                request.bReturnChangesMade = true;
            else if (lastRetimeProblem_.isEmpty())
                lastRetimeProblem_ = u"the hour's length could not be stored: "_s + platform::dao::Err().Description;
        }
    }
    return request.bReturnTotalHourTime ? timing.hourTotal : timing.eventTotal;
}

// The length of one entry that is not skipped.  A sweeper that sweeps into
// the entry after it hands its place to that entry (`entry` then names it).
float cStationDatabase::EntryLength(std::shared_ptr<cLogItem>& entry, HourTiming& timing) {
    const tyCalcStartTimes& request = timing.request;
    cLogItem& e = *entry;
    switch (e.ItemType) {
    case litCart: case litLink: case litAdvert: case litSong: case litVoiceLink:
        return AudioEntryLength(entry, timing);
    case litAbsoluteTime:
        if (e.Reference > request.rStartIndex) {
            const int32_t day = GetDateFromReference(e.Reference);
            timing.NoteEvent(e.Reference, tySerialDate{day, e.ReferenceTime});
            // the log waits for that time of the same day; a time already past changes nothing
            if (day == timing.clock.SerialDate && e.ReferenceTime > timing.clock.SerialTime)
                timing.clock.SerialTime = e.ReferenceTime;
        }
        return 0.0f;
    case litSplitCart: case litSplitCartGroup: case litSplitAdvert:
        return settings_ && settings_->WaitSplitReturn && e.EstimatedLength > 0 ? e.EstimatedLength : 0.0f;
    case litAutoHook:
        return AutoHookLength(e);
    default:
        return 0.0f;
    }
}

float cStationDatabase::AutoHookLength(cLogItem& entry) {
    if (!(entry.Information(1) > 0) || entry.Information(2) == 0)
        return 0.0f;
    const std::unique_ptr<cHardDiskItems> carts = GetItemsWithHooks(entry.Reference, false, true, true);
    if (!carts)
        return 0.0f;
    const std::optional<int16_t> hooks = platform::vb::CInt(entry.Information(1));
    const std::optional<int32_t> selection = platform::vb::CLng(entry.Information(2));
    if (!hooks || !selection)
        return 0.0f;
    const std::shared_ptr<cHardDiskItemsList> list = BuildAutoHookList(
        carts.get(), playoutSysAudio_.get(), *hooks, entry.InformationString(1), entry.InformationString(2),
        entry.InformationString(3), static_cast<enAutoHookItemSelection>(*selection), entry.Reference);
    if (!list)
        return 0.0f;
    entry.hdItem = list->hdItem();
    return entry.hdItem->Extro();
}

float cStationDatabase::AudioEntryLength(std::shared_ptr<cLogItem>& entry, HourTiming& timing) {
    const tyCalcStartTimes& request = timing.request;
    if (!entry->hdItem || entry->HDReference.trimmed().isEmpty() || !(entry->hdItem->AudioLength() > 0))
        return 0.0f;

    if (entry->ActualEndType == retSweep && settings_ && settings_->SweeperMode != rsmDry) {
        std::shared_ptr<cLogItem> next = FindLogItem(LogSeek::After, entry->Reference, true);
        if (next && IsLogItemSweepableAudio(next->ItemType) && next->hdItem && next->ItemStatus == rstGood &&
            next->ActualEndType != retSweep && next->hdItem->AudioLength() > 0 && next->hdItem->IntroEnd() > 0) {
            const float segue = CalculateSegueTime(next->hdItem.get(), entry->hdItem.get());
            entry = next;   // the swept entry is timed in the sweeper's place
            if (entry->Reference > request.rStartIndex)
                timing.Count(segue);
        }
    }

    cLogItem& e = *entry;
    float length = 0.0f;
    bool decided = false;
    if (audioSettings_ && request.bUseAutoFadeInfo && e.AutoFadeStart > 0) {
        const int16_t unfired = static_cast<int16_t>(100 - audioSettings_->FadeFirePercent);
        const float fade = static_cast<float>(double(e.AutoFadeLength) * (double(unfired) / 100.0));
        length = (length + e.AutoFadeStart) + fade;
        decided = true;
    }
    // a voice link inside the next entry's intro: the next entry starts with it
    if (e.ItemType == litVoiceLink && e.Information(1) == 2)
        decided = true;
    if (!decided) {
        if (e.ExtroOverride > 0)
            e.hdItem->SetExtro(e.ExtroOverride);
        length = length + e.hdItem->Extro();
    }
    return length;
}

// The on-air rule, then the write of changed values and the clock.
void cStationDatabase::StoreEntryTiming(cLogItem& entry, float length, HourTiming& timing) {
    tyCalcStartTimes& request = timing.request;
    bool writeStart = true;
    if (timing.waitingForOnAir) {
        if (rAudioEngine_ && rAudioEngine_->CurrentItemReference > 0 &&
            entry.Reference > rAudioEngine_->CurrentItemReference) {
            timing.clock = timing.onAirEnd;   // the first entry after the one playing
            timing.waitingForOnAir = false;
        } else {
            writeStart = false;
        }
    }
    if (!(entry.Reference > request.rStartIndex))
        return;
    if ((entry.EstimatedStartTime != timing.clock.SerialTime || entry.EstimatedLength != length) &&
        request.bUpdateLogEntries) {
        if (writeStart)
            entry.EstimatedStartTime = timing.clock.SerialTime;
        entry.EstimatedLength = length;
        if (StoreEntryTimes(entry))
            request.bReturnChangesMade = true;
        else if (lastRetimeProblem_.isEmpty())
            lastRetimeProblem_ = u"the times of the entry at reference "_s + platform::vb::CStrDouble(entry.Reference) +
                                 u" could not be stored: "_s + platform::dao::Err().Description;
    }
    timing.Count(length);
}

// Stores the entry as SaveLogItem would, writing only what the calculation
// changes in a row that exists: the start and length, and the cart reference
// an automatic hook entry takes from its list.  A row that went missing is
// written whole.
bool cStationDatabase::StoreEntryTimes(cLogItem& entry) {
    LogRecordset rs(*this);
    if (!rs.Ready())
        return false;
    // the walk normally left the recordset on this very row
    const bool onRow = !rs->BOF() && !rs->EOF_() && CurrentReference(*rs) == entry.Reference;
    if (!onRow && (!rs->Seek(u"="_s, entry.Reference) || rs->NoMatch()))
        return WriteLogItemToRecord(rs.get(), &entry);
    if (!rs->Edit())
        return false;
    bool ok = rs->SetValue(u"EstimatedStartTime"_s, entry.EstimatedStartTime) &&
              rs->SetValue(u"EstimatedLength"_s, entry.EstimatedLength);
    if (ok && entry.HDReference.isEmpty() && entry.hdItem) {
        entry.HDReference = entry.hdItem->Reference;
        ok = rs->SetValue(u"HDReference"_s, entry.HDReference);
    }
    if (!ok || !rs->Update()) {
        rs->CancelUpdate();
        return false;
    }
    return true;
}

// Seconds from a sweeper's start to the start of the entry it sweeps into.
float cStationDatabase::CalculateSegueTime(const cHardDiskItem* nextItem, const cHardDiskItem* sweeper) const {
    if (!nextItem || !sweeper)
        return 0.0f;
    const bool introAtStart = nextItem->IntroStart() == 0 && nextItem->IntroLength() > 0;
    if (sweeper->AudioLength() > nextItem->IntroLength() && !introAtStart)
        return sweeper->Extro();          // the next entry starts at the sweeper's segue point
    if (nextItem->IntroLength() > sweeper->AudioLength())
        return 0.0f;                      // both start together; the sweeper ends inside the intro
    return sweeper->AudioLength() - nextItem->IntroEnd();   // the intro ends as the sweeper ends
}

} // namespace orvale
