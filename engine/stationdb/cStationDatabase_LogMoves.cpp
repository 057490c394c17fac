// Changing one existing entry: moving it before another entry (in its hour
// or into another hour or day), switching its ending between Stop and Auto,
// and changing its type.  An hour's start entry keeps its place and its
// type, and no entry becomes an hour start or hour end, so every hour keeps
// exactly one start entry at its first reference.
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "engine/stationdb/cStationDatabase_LogEdit.h"
#include "platform/UiService.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

void warn(bool silent, const QString& text) {
    if (!silent)
        platform::Ui().MsgBox(text, platform::mb::OKOnly | platform::mb::Exclamation);
}

} // namespace

// The moved entry loses its play record; the hour it left and the hour it
// joined are both marked edited and retimed.  DestInsertBeforeReference
// receives the new reference as soon as it is known (0 when there is no
// place), whether or not the move then goes ahead.
double cStationDatabase::MoveItem(double SourceReference, double& DestInsertBeforeReference) {
    try {
        if (!LogDatabaseOpen() || !(SourceReference > 0) || !(DestInsertBeforeReference > 0) ||
            SourceReference == DestInsertBeforeReference)
            return 0.0;
        std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        if (!rs) {
            ReportDaoError(u"opening the Log to move an entry"_s, silentMode_);
            return 0.0;
        }
        if (!rs->SetIndex(kLogIndex))
            return 0.0;
        LogRowFields row(*rs);
        if (rs->Seek(u"="_s, DestInsertBeforeReference) && !rs->NoMatch()) {
            const int32_t destinationFlags = row.Number(u"EntryFlags"_s);
            if (row.Failed())
                return RefuseUnreadableLogRow(row), 0.0;
            if (destinationFlags & rfLockedByRAE) {
                warn(silentMode_, u"You cannot move an item to before this item because Orvale has locked it."_s);
                return 0.0;
            }
        }
        bool noRoom = false;
        const double newReference = InsertPlaceBefore(DestInsertBeforeReference, noRoom);
        DestInsertBeforeReference = newReference;
        if (newReference == 0) {
            if (noRoom)
                warn(silentMode_, kNoRoomToMoveText);
            return 0.0;
        }

        if (!rs->Seek(u"="_s, SourceReference) || rs->NoMatch())
            return 0.0;
        const int32_t flags = row.Number(u"EntryFlags"_s);
        const int32_t type = row.Number(u"EntryType"_s);
        const int32_t status = row.Number(u"EntryStatus"_s);
        if (row.Failed())
            return RefuseUnreadableLogRow(row), 0.0;
        if (flags & (rfLocked | rfLockedByRAE)) {
            warn(silentMode_, u"You cannot move this item because it is locked."_s);
            return 0.0;
        }
        if (type == litHourStart)
            return 0.0;
        const bool moved = rs->Edit() && rs->SetValue(u"RIndex"_s, newReference) &&
                           rs->SetValue(u"EntryStatus"_s, status & ~int32_t(rstPlayed)) &&
                           rs->SetValue(u"PlayedDate"_s, 0) && rs->SetValue(u"PlayedTime"_s, 0.0f) &&
                           rs->SetValue(u"PlayedLength"_s, 0.0f) && rs->SetValue(u"PlayedTerminal"_s, 0) &&
                           rs->Update();
        if (!moved) {
            const Error error = Err();
            rs->CancelUpdate();
            Err() = error;
            ReportDaoError(u"moving an event in the Station Database  Log"_s, silentMode_);
            return 0.0;
        }
        MarkHourEdited(rs.get(), SourceReference);
        MarkHourEdited(rs.get(), newReference);
        RetimeEditedHour(SourceReference);
        RetimeEditedHour(newReference);
        return newReference;
    } catch (...) {
        LogEscapedError("cStationDatabase.MoveItem");
        return 0.0;
    }
}

bool cStationDatabase::ToggleEndType(double Reference) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        int32_t ending = retStop;
        {
            LogRecordset rs(*this);
            if (!rs.Opened()) {
                ReportDaoError(u"opening the Log to change an item's ending"_s, silentMode_);
                return false;
            }
            if (!rs.Ready() || !rs->Seek(u"="_s, Reference) || rs->NoMatch())
                return false;
            LogRowFields row(*rs);
            ending = row.Number(u"ActualEndType"_s);
            if (row.Failed())
                return RefuseUnreadableLogRow(row);
        }
        return SetItemEnding(Reference, ending == retStop ? retAuto : retStop);
    } catch (...) {
        LogEscapedError("cStationDatabase.ToggleEndType");
        return false;
    }
}

// A song may be dropped and faded; every other type is pinned.  Neither
// marks nor retimes the hour.
bool cStationDatabase::ChangeItemType(double Reference, enLogItemTypes ItemType) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0) || ItemType == litHourStart || ItemType == litHourEnd)
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to change an item's type"_s, silentMode_);
            return false;
        }
        if (!rs.Ready() || !rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return false;
        LogRowFields row(*rs);
        const int32_t type = row.Number(u"EntryType"_s);
        const int32_t flags = row.Number(u"EntryFlags"_s);
        if (row.Failed())
            return RefuseUnreadableLogRow(row);
        if (type == litHourStart)
            return false;
        constexpr int32_t dropAndFade = rfNotDroppable | rfNotFadeable;
        const bool stored = rs->Edit() && rs->SetValue(u"EntryType"_s, int32_t(ItemType)) &&
                            rs->SetValue(u"EntryFlags"_s, ItemType == litSong ? (flags & ~dropAndFade)
                                                                               : (flags | dropAndFade)) &&
                            rs->Update();
        if (!stored)
            rs->CancelUpdate();
        return stored;
    } catch (...) {
        LogEscapedError("cStationDatabase.ChangeItemType");
        return false;
    }
}

} // namespace orvale
