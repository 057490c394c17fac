// Opening, padding and closing the list files, and reading and writing the
// information records.
#include "adapter/CartStore.h"

#include "adapter/CartTransfer.h"
#include "adapter/FileErrors.h"
#include "adapter/LinkPlan.h"
#include "platform/Paths.h"
#include "cartbank/cCartbank.h"
#include "components/helpers/FileHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextTrim.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "platform/VbText.h"

#include <algorithm>
#include <cerrno>
#include <set>

namespace orvale {
namespace {

float roundTo3(float value) { return float(platform::vb::RoundHalfEven(double(value), 3)); }

} // namespace

QString CartStore::configuredFolder(int16_t i) const {
    if (!cartbank_) return {};
    const QString alternate = cartbank_->AlternateAudioLocation(i);
    return alternate.isEmpty() ? cartbank_->AudioLocation(i) : alternate;
}

// Every location in use with this folder (compared exactly) shares its fate.
void CartStore::markFolder(const QString& folder, LocationState state) {
    for (int16_t j = 1; j <= std::min<int16_t>(LastLocation(), kLocations); ++j)
        if (entry(j).Folder == folder) entry(j).State = state;
}

// Opens location i's list file, creating it when missing and padding it with
// empty records up to the location's share.  Failures are not reported: the
// location's reads and writes then report their own errors.
void CartStore::openListFile(int16_t i) {
    LocationEntry& e = entry(i);
    e.List.Close();
    // An unattended run makes no list file that is not there: the location
    // stays closed.
    if (cartbank_ && cartbank_->Unattended && !platform::fs::FileExists(e.ListFilePath)) {
        e.State = lsFailed;
        return;
    }
    e.List.Open(e.ListFilePath);
    e.State = lsOpen;
    const int32_t share = i == LastLocation() ? LocationShare(i) : kCartsPerLocation;
    const int64_t length = e.List.Length();
    // A list file open for reading only is read as it is: records past its
    // end hold no cart.
    // A file that was padded is opened again; one of its full length is
    // used as it was opened.
    if (length >= 0 && e.List.ReadOnlyReason().isEmpty()) {
        const double present = double(length) / kInfoRecordSize;
        if (present < share) {
            const int32_t first = int32_t(platform::vb::RoundHalfEven(present + 1));
            e.List.FillRecords(first, share, emptyInfo_);
            e.List.Reopen();
        }
    }
}

bool CartStore::OpenLocations(int16_t Index, bool Silent) {
    if (Index < 0 || Index > kLocations) return true;
    if (cartbank_ && cartbank_->NumberCarts != NumberCarts())
        WriteDebugLog(QStringLiteral("The Cartbank's number of carts ") + QString::number(cartbank_->NumberCarts) +
                          QStringLiteral(" cannot be a real store: using ") + QString::number(NumberCarts()),
                      5);
    const int16_t last = std::min<int16_t>(LastLocation(), kLocations);
    const int16_t from = Index == 0 ? 1 : Index;
    const int16_t to = Index == 0 ? last : Index;

    int missing = 0;
    for (int16_t i = from; i <= to; ++i) {
        LocationEntry& e = entry(i);
        e.Folder = configuredFolder(i);
        if (TrimBlanks(e.Folder).isEmpty()) {
            ++missing;
        } else {
            if (e.ListFileName.isEmpty())
                e.ListFileName = QStringLiteral("Carts") + QString::number(i) + QStringLiteral(".lst");
            e.ListFilePath = e.Folder + QLatin1Char('\\') + e.ListFileName;
        }
        e.State = lsPending;
    }
    if (missing > 0) {
        if (!Silent)
            platform::Ui().MsgBox(QString::number(missing) +
                                      QStringLiteral(" locations of the CartBank have not been set : "
                                                     "Please check your configuration."),
                                  platform::mb::Exclamation);
        return true;
    }

    for (int16_t i = from; i <= to; ++i) {
        LocationEntry& e = entry(i);
        if (e.State == lsPending) {
            if (helpers::Files().FolderExists(e.Folder)) {
                markFolder(e.Folder, lsOpen);
            } else {
                if (!Silent)
                    ReportError(QStringLiteral("connecting part(s) of the Cart Bank because the directory: \n\n\"") +
                                    TrimBlanks(e.Folder) + QStringLiteral("\"\n\n could not be found"),
                                0, false);
                markFolder(e.Folder, lsFailed);
                e.State = lsFailed;
            }
        }
        if (e.State == lsOpen) openListFile(i);
    }
    tidyFolders(from, to);

    if (Index > 0) return entry(Index).State != lsOpen;
    for (int16_t i = 1; i <= last; ++i)
        if (entry(i).State == lsOpen) return false;
    return true;
}

void CartStore::tidyFolders(int16_t from, int16_t to) {
    // Opens that the tidying itself causes leave their folders to the next.
    if (tidying_) return;
    tidying_ = true;
    std::vector<QString> done;
    for (int16_t i = from; i <= to; ++i) {
        const LocationEntry& e = entry(i);
        if (e.State != lsOpen || std::find(done.begin(), done.end(), e.Folder) != done.end()) continue;
        done.push_back(e.Folder);
        // The usual folder holds nothing an interrupted change left behind
        // (its reserved names and plans start "~OV", temporary files "."): one look
        // through its names says so, and the listings below are spared.
        if (!platform::paths::MayHoldNameStartingWith(e.Folder, {"~OV", "."})) continue;
        std::set<QString> keep;
        RecoverTransfers(*this, e.Folder, keep);
        RecoverLinkPlans(*this, e.Folder);
        RemoveStaleReservations(e.Folder, keep);
    }
    tidying_ = false;
}

bool CartStore::ensureOpen(int16_t i) {
    // A location marked open through a shared folder may not have its own
    // list file open yet: open it then too.
    if (entry(i).State == lsOpen && entry(i).IsOpen()) return true;
    if (OpenLocations(i, true)) {
        entry(i).State = lsFailed;
        return false;
    }
    return true;
}

void CartStore::CloseLocations() {
    for (int16_t i = 1; i <= kLocations; ++i) {
        LocationEntry& e = entry(i);
        e.List.Close();
        e.ListFileName.clear();
        e.State = lsPending;
    }
}

int32_t CartStore::ReadRawRecord(int32_t n, InfoRecord& buffer) {
    buffer = emptyInfo_;
    if (!cartbank_ || n > NumberCarts() || n <= 0) return -1;

    const int16_t i = CartLocationIndex(n);
    if (!ensureOpen(i)) return -1;

    const QString ownFile = cartbank_->UseIndividualCartListFiles ? CartFileBase(n) + QStringLiteral(".LST") : QString();
    if (!ownFile.isEmpty() && helpers::Files().FileLength(ownFile) > 0) {
        if (const int32_t error = CartListFile::ReadSingleRecord(ownFile, buffer)) {
            buffer = emptyInfo_;
            return error;
        }
    } else if (const int32_t error = sequentialReads_ ? readAhead(i, n, buffer)
                                                      : entry(i).List.ReadRecord(RecordInLocation(n), buffer)) {
        entry(i).State = lsFailed;   // the next read opens the location again
        buffer = emptyInfo_;
        return error;
    }
    return 0;
}

int32_t CartStore::readAhead(int16_t i, int32_t n, InfoRecord& buffer) {
    // A walk that moves on to the next list file leaves the last one's block:
    // one block is held however many list files the walk passes.
    if (readAheadLocation_ != i && readAheadLocation_ > 0) entry(readAheadLocation_).List.ReleaseReadAhead();
    readAheadLocation_ = i;
    return entry(i).List.ReadRecordAhead(RecordInLocation(n), buffer);
}

void CartStore::SetSequentialReads(bool on) {
    // Only the location read last holds a block's memory: it is kept while a
    // walk hands control back (dropping the block) every hundred carts, and
    // freed when the walk moves on to another location.
    sequentialReads_ = on;
    if (!on)
        for (LocationEntry& e : locations_) e.List.DropReadAhead();
}

int32_t CartStore::readInfoRecord(InfoWorkRecord& W, int32_t n, bool trimmed) {
    const auto empty = [&] {
        W = emptyWork_;
        if (trimmed) W.Line1 = W.Line2 = W.Line3 = QStringLiteral("");
    };
    InfoRecord buffer;
    if (const int32_t error = ReadRawRecord(n, buffer)) {
        empty();
        return error;
    }
    W = trimmed ? UnpackInfoRecordTrimmed(buffer) : UnpackInfoRecord(buffer);
    if (!(W.AudioEnd > 0 && W.AudioLength > 0)) {
        W.AudioStart = 0;
        W.AudioEnd = W.TotalLength;
        W.AudioLength = W.TotalLength;
    }
    if (W.TotalLength < 0) empty();
    return 0;
}

int32_t CartStore::ReadInfoRecord(InfoWorkRecord& W, int32_t n) { return readInfoRecord(W, n, false); }

int32_t CartStore::ReadTrimmedInfoRecord(InfoWorkRecord& W, int32_t n) { return readInfoRecord(W, n, true); }

void NormaliseInfoRecord(InfoWorkRecord& W) {
    W.TotalLength = roundTo3(W.TotalLength);
    W.AudioEnd = roundTo3(W.AudioEnd);
    if (!(W.AudioEnd > 0)) {
        W.AudioStart = 0;
        W.AudioEnd = W.TotalLength;
    }
    W.AudioLength = W.AudioEnd - W.AudioStart;
    if (W.AudioEnd > W.TotalLength) W.AudioEnd = W.TotalLength;
    if (W.AudioLength > W.TotalLength) W.AudioLength = W.TotalLength;
    if (W.Extro > W.AudioEnd) W.Extro = W.AudioEnd;
    if (W.IntroEnd > W.AudioEnd) W.IntroEnd = W.AudioEnd;
    if (W.IntroStart > W.AudioEnd) W.IntroStart = W.AudioEnd;
    if (W.IntroStart > W.IntroEnd) W.IntroStart = W.IntroEnd;
    if (W.IntroEnd < W.IntroStart) W.IntroEnd = W.IntroStart;
    if (W.HookStart > W.HookEnd) W.HookStart = W.HookEnd;
    if (W.HookEnd < W.HookStart) W.HookEnd = W.HookStart;
    if (W.LoopStart > W.LoopEnd) W.LoopStart = W.LoopEnd;
    if (W.LoopEnd < W.LoopStart) W.LoopEnd = W.LoopStart;
}

void CartStore::IncrementRecordVersion(InfoWorkRecord& W) {
    if (W.RecordVersion == INT16_MAX) return;
    W.RecordVersion = W.RecordVersion == 31 ? int16_t(33) : int16_t(W.RecordVersion + 1);
}

// The cart's own copy of its record: written for a cart, removed for an
// emptied one.  -1 when the copy could not be written.
int32_t CartStore::writeOwnListFile(const InfoRecord& buffer, int32_t n) {
    const QString ownFile = CartFileBase(n) + QStringLiteral(".LST");
    if (buffer.TotalLength >= 0) return CartListFile::WriteSingleRecord(ownFile, buffer) ? -1 : 0;
    if (helpers::Files().FileLength(ownFile) >= 0 && !platform::fs::RemoveFile(ownFile))
        ReportError(QStringLiteral("removing the information file for cart ") + QString::number(n),
                    kErrPathFileAccess, false);
    return 0;
}

void CartStore::PrepareInfoRecord(InfoWorkRecord& W, bool WriteCartChunk) {
    if (W.TotalLength >= 0 && WriteCartChunk && (W.RecordVersion == 0 || W.RecordVersion == 32))
        IncrementRecordVersion(W);
    if (!(W.TotalLength >= 0)) W.RecordVersion = 0;
    NormaliseInfoRecord(W);
}

QString CartStore::WriteRefusal(int32_t n) {
    if (!cartbank_ || n > NumberCarts() || n <= 0) return {};
    const int16_t i = CartLocationIndex(n);
    if (!ensureOpen(i)) return {};
    // open for reading only, or not even that (a list file of another account)
    const QString reason =
        entry(i).List.ReadOnlyReason().isEmpty() ? entry(i).List.OpenFailure() : entry(i).List.ReadOnlyReason();
    if (reason.isEmpty()) return {};
    return platform::paths::ToNative(entry(i).ListFilePath) + QStringLiteral(": ") + reason;
}

int32_t CartStore::WriteRawRecord(const InfoRecord& buffer, int32_t n) {
    if (!cartbank_ || n > NumberCarts() || n < 1) return -1;
    if (!ensureOpen(CartLocationIndex(n))) return -1;
    LocationEntry& e = entry(CartLocationIndex(n));
    // Write, close and open again: each step is tried, the last failure counts.
    int32_t result = e.List.WriteRecord(RecordInLocation(n), buffer);
    e.List.Close();
    if (const int32_t error = e.List.Reopen()) result = error;

    if (cartbank_->UseIndividualCartListFiles && writeOwnListFile(buffer, n) != 0) return -1;
    return result;
}

int32_t CartStore::WriteInfoRecord(InfoWorkRecord& W, int32_t n, bool WriteCartChunk) {
    if (!cartbank_ || n > NumberCarts() || n < 1) return -1;
    PrepareInfoRecord(W, WriteCartChunk);
    const int32_t result = WriteRawRecord(PackInfoRecord(W), n);
    if (result == -1) return -1;
    if (WriteCartChunk) this->WriteCartChunk(n);
    return result;
}

bool CartStore::WriteCartChunk(int32_t n) { return cartChunkWriter_ && cartChunkWriter_(n) == 0; }

CartListFile::RecordLock CartStore::LockInfoRecord(int32_t n) {
    if (!validNumber(n)) return {};
    // This store's own claim already keeps every other holder out.
    if (claims_.count(n)) return {};
    const int16_t i = CartLocationIndex(n);
    if (!ensureOpen(i)) return {};
    return entry(i).List.LockRecord(RecordInLocation(n), lockWait_);
}

CartStore::RecordClaim::RecordClaim(CartStore& store, int32_t n, CartListFile::RecordLock lock)
    : store_(store), n_(n), lock_(std::move(lock)) {
    ++store_.claims_[n_];
}

CartStore::RecordClaim::~RecordClaim() {
    const auto held = store_.claims_.find(n_);
    if (held != store_.claims_.end() && --held->second <= 0) store_.claims_.erase(held);
}

std::unique_ptr<CartStore::RecordClaim> CartStore::ClaimInfoRecord(int32_t n, int32_t& error) {
    error = 0;
    if (!validNumber(n) || !ensureOpen(CartLocationIndex(n))) {
        error = -1;
        return nullptr;
    }
    if (claims_.count(n)) return std::make_unique<RecordClaim>(*this, n, CartListFile::RecordLock());
    CartListFile::RecordLock lock = LockInfoRecord(n);
    if (!lock.IsHeld()) {
        error = lock.Error() == EAGAIN ? LockError(lock) : -1;
        return nullptr;
    }
    auto claim = std::make_unique<RecordClaim>(*this, n, std::move(lock));
    // A join or unjoin of this cart that a killed run left half-done is
    // settled before the holder reads the cart.
    SettleLinkPlanOf(*this, n);
    return claim;
}

} // namespace orvale
