// Copying, moving and deleting carts, and the cart store's event-log entries.
// Each operation is one transfer (CartTransfer.h): a failure half-way takes
// every file and record back, so no cart, audio or notes are lost.
#include "adapter/cOrvalev2.h"
#include "Common/General/DebugLog.h"

#include "adapter/CartReference.h"
#include "adapter/CartTransfer.h"
#include "cartbank/cAudioSettings.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "Common/General/ProblemReport.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"

namespace orvale {
namespace {

// Shows the busy pointer for the life of the object.
struct BusyPointer {
    // The destructor turns the pointer back on every way out of the scope, an early return or an
    // exception included. It sets the pointer to off whatever it was before, so an inner object
    // would end the busy display of an outer one.
    BusyPointer() { platform::Ui().SetWaitCursor(true); }
    ~BusyPointer() { platform::Ui().SetWaitCursor(false); }
};

// Error numbers above zero have a text. Zero and negative codes give an empty string, so a log
// line built with this may end at its separator.
QString describe(int32_t error) { return error > 0 ? RuntimeErrorText(error) : QString(); }

} // namespace

// Returns false when the engine, its directory or the log is absent. The operations here ignore
// that result, so a missing log does not stop a copy, move or delete. The codes used are 4 for
// copy, 5 for move, 6 for delete and 7 for import; result is 1 for success and 0 for failure.
bool cOrvalev2::WriteCartStoreEvent(int32_t eventCode, const QString& title, const QString& message,
                                    int32_t result) {
    if (!orvale3_ || !orvale3_->HVDirectory()) return false;
    components::DirectoryEventLog* log = orvale3_->HVDirectory()->EventLog();
    if (!log) return false;
    return log->AddEvent(2, eventCode, title, message, result, 0) != 0;
}

// Without an engine there is nobody to ask, and the edit is refused. CanEditCart takes the
// opposite sense of the silent flag, hence the negation.
bool cOrvalev2::canEditCart(int32_t n, bool silent) {
    if (!orvale3_) return false;
    return CanEditCart(orvale3_->HVDirectory().get(), QString::number(n), !silent);
}

// With no settings loaded the progress copy is used; a non-zero UseLegacyFileCopyMode turns it
// off.
bool cOrvalev2::useProgressCopy() const { return !audioSettings_ || audioSettings_->UseLegacyFileCopyMode == 0; }

// Turns CopyCart's codes into a plain yes or no: 0 is true, a refusal or an error number is false.
// Exceptions are logged and end here, so the caller sees them as a failed copy.
bool cOrvalev2::CopyHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode, int32_t ParentHWND) {
    try {
        if (!IsHDReferenceValid(SourceHDRef) || !IsHDReferenceValid(DestHDRef)) return false;
        const int32_t s = ReferenceNumber(SourceHDRef), d = ReferenceNumber(DestHDRef);
        // A copy clears its destination, so a cart copied onto itself would name the same files as
        // source and as files to remove. CopyCart does not test for this and relies on its caller.
        if (s == d) return false;
        return CopyCart(s, d, SilentMode, ParentHWND) == 0;
    } catch (...) {
        LogEscapedError("cOrvalev2.CopyHDItem");
        return false;
    }
}

// There is no test for equal carts here because MoveCart makes it itself and answers -1, which
// comes out as false.
bool cOrvalev2::MoveHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode, int32_t ParentHWND) {
    try {
        if (!IsHDReferenceValid(SourceHDRef) || !IsHDReferenceValid(DestHDRef)) return false;
        return MoveCart(ReferenceNumber(SourceHDRef), ReferenceNumber(DestHDRef), SilentMode, ParentHWND) == 0;
    } catch (...) {
        LogEscapedError("cOrvalev2.MoveHDItem");
        return false;
    }
}

bool cOrvalev2::DeleteHDItem(const QString& HDRef, bool WriteHistory, bool SilentMode) {
    try {
        if (!IsHDReferenceValid(HDRef)) return false;
        // The two flags change places between the methods: this one takes history before silence,
        // DeleteCart takes silence before history. Both are bool, so the compiler would accept
        // them swapped.
        return DeleteCart(ReferenceNumber(HDRef), SilentMode, WriteHistory) == 0;
    } catch (...) {
        LogEscapedError("cOrvalev2.DeleteHDItem");
        return false;
    }
}

// Returns 0 when done, -1 when rights or the user's answer stop it, and otherwise the error of the
// transfer. Nothing is changed before RunTransfer; the steps above it check, ask and fill the
// plan.
int32_t cOrvalev2::CopyCart(int32_t s, int32_t d, bool silent, int32_t /*ownerWindow*/) {
    const QString what = QString::number(s) + QStringLiteral(" to ") + QString::number(d);
    const QString title = QStringLiteral("Copy Cart");
    // Rights are asked for the destination alone, since the source is read and not altered.
    if (!canEditCart(d, silent)) {
        WriteCartStoreEvent(4, title, what + QStringLiteral(" - user not allowed to write to destination"), 0);
        return -1;
    }
    InfoWorkRecord record;
    // A source record that cannot be read does not stop the copy: the files go across with an
    // empty record.
    if (store_->ReadInfoRecord(record, s) != 0) record = store_->EmptyWorkRecord();

    const QString destBase = platform::fs::FileNamePart(store_->CartFileBase(d));
    // Occupied means here that files exist under the destination's base name; its record is not
    // looked at. In silent mode the question is skipped and the files are overwritten, whereas a
    // silent MoveCart gives up on an occupied cart.
    if (!ListCartFiles(platform::fs::FolderPart(store_->CartFileBase(d)), destBase).empty() && !silent) {
        const int answer = platform::Ui().MsgBox(QStringLiteral("There is already something in cart ") +
                                                     QString::number(d) +
                                                     QStringLiteral(", Do you want to overwrite it?"),
                                                 platform::mb::YesNo | platform::mb::Question |
                                                     platform::mb::DefaultButton2,
                                                 QString::fromLatin1(MessageCaption));
        if (answer == platform::mb::No) return -1;
    }

    // Created after the question, so the user answers it with the normal pointer.
    BusyPointer busy;
    // The version is raised in the local copy that goes to the destination; the stored record of
    // the source keeps its own.
    CartStore::IncrementRecordVersion(record);
    TransferPlan plan;
    // The last field of a placement says whether files are copied (true) or moved by renaming
    // (false). It must be true here, or the source cart would lose its files.
    plan.Placements.push_back({d, CartSources(*store_, s), true});
    plan.Clear.push_back({d, false});
    plan.Records.push_back({d, record, true});
    plan.CopyCaption = QStringLiteral("Copying cart files");
    plan.UseProgress = useProgressCopy();
    const TransferResult done = RunTransfer(*store_, plan);
    if (!done.Ok()) {
        // The step that failed selects the wording. A failed copy, the default case, is written to
        // the log and returned as an error, with no call to ReportError.
        switch (done.Step) {
        case TransferStep::Clear:
            WriteCartStoreEvent(4, title, what + QStringLiteral(" - couldn't remove old destination cart"), 0);
            ReportError(QStringLiteral("clearing a destination cart file: ") + done.FileName, done.Error, silent);
            break;
        case TransferStep::Record:
            WriteCartStoreEvent(4, title, what + QStringLiteral(" - couldn't save cart information"), 0);
            ReportError(QStringLiteral("saving the information of cart ") + QString::number(d), done.Error, silent);
            break;
        default:
            WriteCartStoreEvent(4, title, what + QStringLiteral(" - problem copying ") + done.FileName, 0);
            break;
        }
        return done.Error;
    }
    WriteCartStoreEvent(4, title, what, 1);
    return 0;
}

int32_t cOrvalev2::DeleteCart(int32_t n, bool silent, bool writeHistory) {
    const QString title = QStringLiteral("Delete Cart");
    const QString what = QString::number(n);
    if (!canEditCart(n, silent)) {
        if (writeHistory) WriteCartStoreEvent(6, title, what + QStringLiteral(" - user not allowed to delete the cart"), 0);
        return -1;
    }
    TransferPlan plan;
    // A plan without placements just empties the cart. The record is not removed but replaced by
    // an empty one, so the cart number stays usable.
    plan.Clear.push_back({n, true});
    plan.Records.push_back({n, store_->EmptyWorkRecord(), false});
    return reportDeletion(n, silent, writeHistory, RunTransfer(*store_, plan));
}

// Turns the outcome of a deletion into messages, log entries and the return code. Silence and
// history are independent: a silent delete can still be logged, and a shown error can go unlogged.
int32_t cOrvalev2::reportDeletion(int32_t n, bool silent, bool writeHistory, const TransferResult& done) {
    const QString title = QStringLiteral("Delete Cart");
    const QString what = QString::number(n);
    if (!done.Ok()) {
        // The transfer reports a bare file name, so it is compared with the cart's base name plus
        // .WAV, ignoring case. With a base name of 0012, both 0012.WAV and 0012.wav count as the
        // audio file, while 0012.INF takes the other branch.
        const bool audio = done.FileName.compare(platform::fs::FileNamePart(store_->CartFileBase(n)) +
                                                     QStringLiteral(".WAV"),
                                                 Qt::CaseInsensitive) == 0;
        if (audio) {
            if (!silent) ReportError(QStringLiteral("deleting the audio file for cart ") + what, done.Error, false);
            if (writeHistory) WriteCartStoreEvent(6, title, what + QStringLiteral(" - can't delete Audio file"), 0);
        } else {
            if (!silent) ReportError(QStringLiteral("deleting a cart file: ") + done.FileName, done.Error, false);
            if (writeHistory)
                WriteCartStoreEvent(6, title,
                                    what + QStringLiteral(" - Error deleting ") + done.FileName + QStringLiteral(": ") +
                                        describe(done.Error),
                                    0);
        }
        return done.Error;
    }
    if (writeHistory) WriteCartStoreEvent(6, title, what, 1);
    return 0;
}

// Moves s to d, or exchanges the two when the user asks for a swap. Returns 0 when done, -1 when
// refused or cancelled, otherwise the transfer's error.
int32_t cOrvalev2::MoveCart(int32_t s, int32_t d, bool silent, int32_t /*ownerWindow*/) {
    if (s == 0 || d == 0 || s == d) return -1;
    const QString what = QString::number(s) + QStringLiteral(" to ") + QString::number(d);
    const QString title = QStringLiteral("Move Cart");
    // Both carts need edit rights, because a move also changes the source: it ends up empty or
    // holding the other cart's content.
    if (!canEditCart(s, silent)) {
        WriteCartStoreEvent(5, title, what + QStringLiteral(" - user not allowed to move the source"), 0);
        return -1;
    }
    if (!canEditCart(d, silent)) {
        WriteCartStoreEvent(5, title, what + QStringLiteral(" - user not allowed to write to destination"), 0);
        return -1;
    }
    InfoWorkRecord sRecord, dRecord;
    if (store_->ReadInfoRecord(sRecord, s) != 0) sRecord = store_->EmptyWorkRecord();
    if (store_->ReadInfoRecord(dRecord, d) != 0) dRecord = store_->EmptyWorkRecord();

    bool swap = false;
    bool overwrite = false;
    // Occupied is judged by the record, not by files as in CopyCart. A total length of 0 already
    // counts as occupied; a negative one marks a free cart.
    if (dRecord.TotalLength >= 0) {
        // A silent move has nobody to choose between overwriting and swapping, so it stops without
        // touching either cart and without a log entry.
        if (silent) return -1;
        const int answer = platform::Ui().MsgBox(
            QStringLiteral("There is already something in cart ") + QString::number(d) +
                QStringLiteral(", Do you want to overwrite it?\n(If you choose NO, it will be swapped with cart ") +
                QString::number(s) + QStringLiteral(")"),
            platform::mb::YesNoCancel | platform::mb::Question | platform::mb::DefaultButton2,
            QString::fromLatin1(MessageCaption));
        if (answer == platform::mb::Cancel) return -1;
        // Yes overwrites and No swaps, so No does not mean stop; Cancel does. The second button,
        // No, is the default, so a hasty Enter loses neither cart.
        overwrite = answer == platform::mb::Yes;
        swap = !overwrite;
    }

    BusyPointer busy;
    const bool sameFolder = store_->LocationFolder(s) == store_->LocationFolder(d);
    CartStore::IncrementRecordVersion(sRecord);
    CartStore::IncrementRecordVersion(dRecord);
    TransferPlan plan;
    plan.CopyCaption = QStringLiteral("Moving Cart Files");
    plan.UseProgress = useProgressCopy();
    // This must stay the first placement and the swapped cart the second, because the error
    // reports below recognise the swapped cart by Placement == 1. Within one folder the files are
    // renamed; across folders they are copied.
    plan.Placements.push_back({d, CartSources(*store_, s), !sameFolder});
    plan.Records.push_back({d, sRecord, true});
    if (swap) {
        // The file lists of both carts are gathered before the transfer runs, so each still names
        // the original files.
        plan.Placements.push_back({s, CartSources(*store_, d), !sameFolder});
        plan.Records.push_back({s, dRecord, true});
        // Copies leave the originals where they were, so both carts have old files to clear.
        // Within one folder the renames already take them away.
        if (!sameFolder) {
            plan.Clear.push_back({s, false});
            plan.Clear.push_back({d, false});
        }
    } else {
        // A destination answered Yes is emptied as a delete empties it.
        plan.Clear.push_back({d, overwrite});
        // The source needs clearing just after a copy; a rename within the folder leaves nothing
        // behind. Its record is emptied in both cases.
        if (!sameFolder) plan.Clear.push_back({s, false});
        plan.Records.push_back({s, store_->EmptyWorkRecord(), false});
    }

    const TransferResult done = RunTransfer(*store_, plan);
    if (!done.Ok()) {
        const QString description = describe(done.Error);
        // Placement 1 exists in a swap alone, so the first two branches concern the cart that was
        // in the destination. Other failures, clearing and record writing among them, fall to the
        // general message.
        if (done.Step == TransferStep::Stage && done.Placement == 1) {
            ReportError(QStringLiteral("renaming the file of the cart to be swapped: ") + done.FileName, done.Error,
                        silent);
            WriteCartStoreEvent(5, title,
                                what + (sameFolder ? QStringLiteral(" - renaming cart to be swapped ") + done.FileName +
                                                         QStringLiteral(" : ")
                                                   : QStringLiteral(" - putting the swapped file back into the Cartbank : ")) +
                                    description,
                                0);
        } else if (done.Step == TransferStep::Place && done.Placement == 1) {
            ReportError(QStringLiteral("copying the file : ") + done.FileName, done.Error, silent);
            WriteCartStoreEvent(5, title,
                                what + QStringLiteral(" - renaming the swapped cart into ") + QString::number(s) +
                                    QStringLiteral(" : ") + description,
                                0);
        } else {
            ReportError(QStringLiteral("renaming the file : ") + done.FileName, done.Error, silent);
            WriteCartStoreEvent(5, title, what + QStringLiteral(" - renaming the file ") + done.FileName +
                                              QStringLiteral(" : ") + description,
                                0);
        }
        return done.Error;
    }
    // Across folders the move is a copy and a delete: both are in the log.
    if (!sameFolder && !swap) WriteCartStoreEvent(4, QStringLiteral("Copy Cart"), what, 1);
    WriteCartStoreEvent(5, title, what, 1);
    return 0;
}

} // namespace orvale
