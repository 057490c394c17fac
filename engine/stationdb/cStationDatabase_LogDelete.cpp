// Taking one entry out of the log: a soft deletion flips its deleted mark
// (so the same call restores it), a permanent deletion removes the row.  A
// voice link that goes takes back what it put on its neighbours, and an
// entry's own voice cart can go with it (asked on every deletion, soft
// deletion and restoration).  The change of the log is one transaction.
#include "Common/General/DebugLog.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/UiService.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int32_t kAnyLock = rfLocked | rfLockedByRAE;

// The entry types that end the backward search for a voice link's previous
// entry: those a voice link can segue from.
bool isSegueType(int32_t type) {
    switch (type) {
    case litAbsoluteTime: case litCart: case litLink: case litAdvert: case litSong: case litVoiceLink:
    case litCommand: case litSplitCart: case litSplitCartGroup: case litSplitAdvert: case litAutoHook:
        return true;
    default:
        return false;
    }
}

// The entry gets back the flags it had before a voice link pinned it, unless
// another voice link (beyond it) still pins it.
bool restoreOriginalFlags(Recordset& rs, LogRowFields& row, int32_t typeBeyond) {
    if (row.IsNull(u"OriginalEntryFlags"_s) || typeBeyond == litVoiceLink)
        return !row.Failed();
    const int32_t original = row.Number(u"OriginalEntryFlags"_s);
    return !row.Failed() && rs.SetValue(u"EntryFlags"_s, original) && rs.SetValue(u"OriginalEntryFlags"_s, Null());
}

// The nearest segue-type entry before the voice link, in this hour or an
// earlier one, loses its segue settings and gets its flags back.
bool releasePreviousEntry(Recordset& rs, LogRowFields& row, double voiceLink) {
    if (!rs.Seek(u"="_s, voiceLink) || rs.NoMatch() || !rs.MovePrevious())
        return false;
    while (!rs.BOF() && !isSegueType(row.Number(u"EntryType"_s)))
        if (row.Failed() || !rs.MovePrevious())
            return false;
    if (rs.BOF())
        return true;
    const double previous = CurrentReference(rs);
    if (!rs.MovePrevious())
        return false;
    const int32_t typeBefore = rs.BOF() ? 0 : row.Number(u"EntryType"_s);
    if (row.Failed() || !rs.Seek(u"="_s, previous) || rs.NoMatch())
        return false;
    if (rs.Edit() && rs.SetValue(u"ExtroOverride"_s, 0.0f) && rs.SetValue(u"EarlyFadeStart"_s, 0.0f) &&
        rs.SetValue(u"EarlyFadeLength"_s, 0.0f) && restoreOriginalFlags(rs, row, typeBefore) && rs.Update())
        return true;
    rs.CancelUpdate();
    return false;
}

// The entry after the voice link, of any type, gets its flags back; its
// segue settings stay.
bool releaseNextEntry(Recordset& rs, LogRowFields& row, double voiceLink) {
    if (!rs.Seek(u"="_s, voiceLink) || rs.NoMatch() || !rs.MoveNext())
        return false;
    if (rs.EOF_())
        return true;
    const double next = CurrentReference(rs);
    if (!rs.MoveNext())
        return false;
    const int32_t typeAfter = rs.EOF_() ? 0 : row.Number(u"EntryType"_s);
    if (row.Failed() || !rs.Seek(u"="_s, next) || rs.NoMatch())
        return false;
    if (rs.Edit() && restoreOriginalFlags(rs, row, typeAfter) && rs.Update())
        return true;
    rs.CancelUpdate();
    return false;
}

} // namespace

bool cStationDatabase::DeleteRestoreItem(double Reference, bool DeletePermanently) {
    return DeleteRestoreItemEx(Reference, DeletePermanently, false);
}

bool cStationDatabase::DeleteRestoreItemEx(double Reference, bool DeletePermanently, bool DeleteVoiceLinkAudio) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to Delete/Restore an Item"_s, silentMode_);
            return false;
        }
        if (!rs.Ready() || !rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return false;
        LogRowFields row(*rs);
        const int32_t type = row.Number(u"EntryType"_s);
        const int32_t flags = row.Number(u"EntryFlags"_s);
        const QString cartReference = row.Text(u"HDReference"_s);
        if (row.Failed())
            return RefuseUnreadableLogRow(row);

        auto refuse = [this](const QString& text, int icon) {
            if (!silentMode_)
                platform::Ui().MsgBox(text, platform::mb::OKOnly | icon);
            return false;
        };
        if (flags & kAnyLock)
            return refuse(u"You cannot alter this item because it is locked."_s, platform::mb::Exclamation);
        if (type == litHourStart)
            return refuse(u"You cannot remove hour starts from the log"_s, platform::mb::Information);
        if (type == litVoiceLink && !DeletePermanently)
            return refuse(u"You cannot \"soft delete\" Links"_s, platform::mb::Information);

        // An entry with a voice cart of its own (deleted, soft-deleted or
        // restored) may take the cart with it: the user is asked first, and
        // no question waits while the log is held in a transaction.
        QString voiceCart;
        if ((flags & rfVoiceLink) && playoutSysAudio_ && !cartReference.isEmpty()) {
            enHDInfoLevel level = hiilBasic;
            if (const std::shared_ptr<cHardDiskItem> cart = playoutSysAudio_->GetHDItem(cartReference, level)) {
                bool deleteCart = DeleteVoiceLinkAudio;
                if (!silentMode_) {
                    const int answer = platform::Ui().MsgBox(
                        u"Do you want to delete Voice Custom Cart : "_s + cart->Reference + u"?"_s,
                        platform::mb::YesNoCancel | platform::mb::Question | platform::mb::DefaultButton3);
                    if (answer == platform::mb::Cancel)
                        return false;
                    deleteCart = answer == platform::mb::Yes;
                }
                if (deleteCart)
                    voiceCart = cart->Reference;
            }
        }

        const QString writingPhrase = u"soft deleting the item from the Station Database  Log"_s;
        // The change of the log, left uncommitted; false (rolled back and
        // reported) when a row fails.
        auto change = [&](LogTransaction& transaction) {
            auto fail = [&](const QString& what) {
                const Error error = Err();
                rs->CancelUpdate();
                transaction.Rollback();
                Err() = error;
                ReportDaoError(what, silentMode_);
                return false;
            };
            if (!transaction.Begin())
                return fail(writingPhrase);
            // a neighbour that cannot be read is named, and nothing changes
            auto unreadable = [&] {
                rs->CancelUpdate();
                transaction.Rollback();
                return RefuseUnreadableLogRow(row);
            };
            if (type == litVoiceLink) {
                if (!releasePreviousEntry(*rs, row, Reference))
                    return row.Failed() ? unreadable()
                                        : fail(u"removing the segue information from the previous item in the Station Database  Log"_s);
                if (!releaseNextEntry(*rs, row, Reference))
                    return row.Failed() ? unreadable()
                                        : fail(u"removing the segue information from the next item in the Station Database  Log"_s);
            }
            if (!rs->Seek(u"="_s, Reference) || rs->NoMatch())
                return fail(writingPhrase);
            bool changed = false;
            if (DeletePermanently) {
                changed = rs->Delete();
            } else {
                const int32_t status = row.Number(u"EntryStatus"_s);
                if (row.Failed())
                    return unreadable();
                changed = rs->Edit() && rs->SetValue(u"EntryStatus"_s, status ^ int32_t(rstDeleted)) && rs->Update();
            }
            return changed || fail(writingPhrase);
        };
        auto commit = [&](LogTransaction& transaction) {
            if (transaction.Commit())
                return true;
            transaction.Rollback();
            ReportDaoError(writingPhrase, silentMode_);
            return false;
        };

        // The voice cart goes once the change of the log is ready, so a row
        // that fails keeps the cart; a cart that cannot be deleted keeps the
        // entry as it was, unless the user still wants the entry changed.
        LogTransaction transaction;
        if (!change(transaction))
            return false;
        if (!voiceCart.isEmpty() && !playoutSysAudio_->DeleteHDItem(voiceCart, true, silentMode_)) {
            transaction.Rollback();
            WriteDebugLog(u"DeleteRestoreItemEx - the voice cart "_s + voiceCart + u" could not be deleted"_s, 5,
                          dmNone);
            if (silentMode_ ||
                platform::Ui().MsgBox(u"Do you still want the link deleted?"_s,
                                      platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2) !=
                    platform::mb::Yes)
                return false;
            LogTransaction again;
            if (!change(again) || !commit(again))
                return false;
        } else if (!commit(transaction)) {
            return false;
        }

        MarkAndRetimeHour(rs.get(), Reference);
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.DeleteRestoreItemEx");
        return false;
    }
}

} // namespace orvale
