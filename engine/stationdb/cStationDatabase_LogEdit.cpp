// The editing frame: the one sequence that every operation putting an entry
// into the log, or changing one in place, runs; and the pieces of it that
// other operations share (lock refusals, the end types of a new audio entry).
#include "engine/stationdb/cStationDatabase_LogEdit.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/UiService.h"
#include "platform/VbText.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

// The debug-log lines of the traced form; nothing for the untraced one.
class EditTrace {
public:
    // A default LogEdit has an empty traceName, so on_ stays false and Line writes nothing. The
    // frame can therefore call the trace at every step without testing for it.
    explicit EditTrace(const QString& name) : on_(!name.isEmpty()) {}
    void Line(const QString& text, int32_t mode = dmNone) const {
        if (on_)
            WriteDebugLog(text, 5, mode);
    }
    // An exit: the call's last line.
    void Exit(const QString& text) const { Line(text, dmOutdent); }

private:
    bool on_;
};

} // namespace

// An entry carrying only rfLocked shows the difference: a replace masks with both bits and is
// refused, while an insert masks with rfLockedByRAE alone, gets 0 and goes ahead. In silent mode
// the refusal still stands, only without its message.
bool cStationDatabase::RefusedByLock(int32_t EntryFlags, bool replace) {
    const int32_t locks = replace ? (rfLocked | rfLockedByRAE) : rfLockedByRAE;
    if ((EntryFlags & locks) == 0)
        return false;
    ShowRefusal(replace ? kLockedItemText : kLockedByOrvaleText, platform::mb::OKOnly | platform::mb::Exclamation);
    return true;
}

void cStationDatabase::ShowRefusal(const QString& text, int style) const {
    if (!silentMode_)
        platform::Ui().MsgBox(text, style);
}

// A sweeper ignores both the settings and the engine's mode. Otherwise a missing settings_ counts
// as not stopping at the end, and without an engine in automation the actual end follows the
// scheduled one. With NewItemsStopAtEnd on during automation, the result is scheduled retStop and
// actual retAuto.
cStationDatabase::EntryEndTypes cStationDatabase::NewAudioEndTypes(bool sweeper) const {
    EntryEndTypes ends;
    if (sweeper) {
        ends.scheduled = ends.actual = retSweep;
        return ends;
    }
    ends.scheduled = settings_ && settings_->NewItemsStopAtEnd ? retStop : retAuto;
    ends.actual = rAudioEngine_ && rAudioEngine_->Mode() == rmAutomation ? int32_t(retAuto) : ends.scheduled;
    return ends;
}

// Two independent choices shape the call: replace or insert, and row fields or a record object.
// They share the seek, the lock rules and the final retiming, and part only where the row is
// placed and written. True means the entry was stored; the marking and retiming that follow do not
// alter the result.
bool cStationDatabase::EditLogEntry(double Reference, const LogEdit& edit) {
    const EditTrace trace(edit.traceName);
    try {
        trace.Line(u"Start "_s + edit.traceName + u": Ref="_s + platform::vb::CStrDouble(Reference) +
                       edit.traceArguments,
                   dmIndent);
        // The first check that fails ends the call, so a later check may rely on what an earlier
        // one has established.
        for (const LogEdit::Check& check : edit.checks) {
            if (!check.holds()) {
                trace.Exit(check.exitLine);
                return false;
            }
        }

        LogRecordset rs(*this);
        trace.Line(rs.Persistent() ? u"Retrieve Persistent Log Object"_s : u"Open new Log Object"_s);
        if (!rs.Opened()) {
            trace.Exit(u"Exit as error opening Log: "_s + Err().Description);
            ReportDaoError(edit.openingPhrase, silentMode_);
            return false;
        }
        trace.Line(u"Set Log Object Index"_s);
        if (!rs.Ready()) {
            trace.Exit(u"Exit as error setting Index: "_s + Err().Description);
            return false;
        }

        trace.Line(u"Find Log Item"_s);
        if (!SeekReference(*rs, Reference)) {
            trace.Exit(u"Exit as cannot find LogItem"_s);
            return false;
        }
        // from here on the entry is named by its stored reference
        double reference = CurrentReference(*rs);
        // The default recordType, litEmpty, selects the row-field form, so a caller that sets only
        // writeRow needs nothing more.
        const bool recordForm = edit.recordType != litEmpty;

        trace.Line(u"Check for Locked"_s);
        std::shared_ptr<cLogItem> item;
        // An insert skips this read: its flags and type come from the row it goes in front of, and
        // its own record is made further down.
        if (recordForm && edit.replace) {
            item = ReadLogItemFromRecord(*rs, false);
            if (!item || item->ItemType != edit.recordType)
                return false;
        }
        LogRowFields row(*rs);
        const int32_t flags = item ? item->ItemFlags : row.Number(u"EntryFlags"_s);
        const int32_t type = item ? int32_t(item->ItemType) : row.Number(u"EntryType"_s);
        // One test covers both reads above, and it comes before the lock rules so that they never
        // judge flags that could not be read.
        if (row.Failed()) {
            trace.Exit(u"Exit as LogItem cannot be read"_s);
            return RefuseUnreadableLogRow(row);
        }
        if (RefusedByLock(flags, edit.replace)) {
            trace.Exit(edit.replace ? u"Exit as LogItem is Locked"_s : u"Exit as LogItem is Locked by RAE"_s);
            return false;
        }
        // an hour exists by its start entry: it is never turned into another
        if (edit.replace && type == litHourStart) {
            ShowRefusal(kHourStartItemText, platform::mb::OKOnly | platform::mb::Exclamation);
            trace.Exit(u"Exit as LogItem is an Hour Start"_s);
            return false;
        }

        // No row is being edited or added yet, so a lookup that fails needs no CancelUpdate.
        if (edit.lookup && !edit.lookup())
            return false;

        if (edit.replace) {
            trace.Line(u"Re-Find LogItem"_s);
            // Edit works on the current row, and the record read or the lookup may have moved the
            // recordset since the first seek, so the position is set again.
            if (!SeekReference(*rs, reference)) {
                trace.Exit(u"Exit as cannot re-find LogItem"_s);
                return false;
            }
            if (!recordForm) {
                trace.Line(u"Edit Existing LogItem"_s);
                if (!rs->Edit())
                    return false;
            }
        } else {
            trace.Line(u"Get new LogItem reference"_s);
            bool noRoom = false;
            // From here reference names the new row, so the marking and retiming at the end follow
            // it. A result of 0 means no place was found, and noRoom tells a full gap, which the
            // user hears about, from other failures.
            reference = InsertPlaceBefore(reference, noRoom);
            if (reference == 0) {
                if (noRoom)
                    ShowRefusal(kNoRoomToInsertText, platform::mb::OKOnly | platform::mb::Exclamation);
                trace.Exit(u"Exit as cannot get new reference for new LogItem"_s);
                return false;
            }
            if (recordForm) {
                // Place and type are set before writeItem runs, so the callback can read them.
                item = std::make_shared<cLogItem>();
                item->Reference = reference;
                item->ItemType = edit.recordType;
            } else {
                trace.Line(u"Create blank LogItem "_s + platform::vb::CStrDouble(reference));
                // The blank row is still pending after this call; the Update below stores it
                // together with the operation's fields.
                if (!CreateBlankItem(rs.get(), reference)) {
                    rs->CancelUpdate();
                    trace.Exit(u"Exit as cannot create a new LogItem"_s);
                    return false;
                }
            }
        }

        trace.Line(u"Updating Log Recordset"_s);
        if (recordForm) {
            if (edit.writeItem)
                edit.writeItem(*item);
            if (!WriteLogItemToRecord(rs.get(), item.get())) {
                trace.Line(u"Problem adding items to the Log: "_s + Err().Description);
                ReportError(edit.writingPhrase, 0, silentMode_);
                trace.Exit(u"Finished "_s + edit.traceName);
                return false;
            }
        } else {
            // Without a writeRow the row goes to Update just as it was opened or created.
            if (edit.writeRow && !edit.writeRow(*rs)) {
                // a value its column cannot hold: nothing is stored
                rs->CancelUpdate();
                return false;
            }
            if (!rs->Update()) {
                trace.Line(u"Problem adding items to the Log: "_s + Err().Description);
                ReportDaoError(edit.writingPhrase, silentMode_);
                // Cancelling comes after the trace and the report, because another database call
                // could replace the error they describe.
                rs->CancelUpdate();
                if (!rs.Persistent())
                    trace.Line(u"Close Log Object"_s);
                trace.Exit(u"Finished "_s + edit.traceName);
                return false;
            }
        }

        trace.Line(u"Mark hour as edited"_s);
        // The row must be stored first, since the hour is retimed from what the log then holds.
        MarkHourEdited(rs.get(), reference);
        trace.Line(u"Update Log Times"_s);
        RetimeEditedHour(reference);
        if (!rs.Persistent())
            trace.Line(u"Close Log Object"_s);
        trace.Exit(u"Finished "_s + edit.traceName);
        return true;
    } catch (...) {
        // An exception thrown by a check, the lookup or a write callback also ends here, logged
        // and turned into False.
        LogEscapedError("cStationDatabase.EditLogEntry");
        return false;
    }
}

} // namespace orvale
