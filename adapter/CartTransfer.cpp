#include "adapter/CartTransfer.h"

#include "adapter/CartStore.h"
#include "adapter/FileErrors.h"
#include "Common/General/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/OwnerFile.h"
#include "platform/Paths.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace orvale {
namespace {

// The permission bits of a file, or nothing when it is not there.
std::optional<mode_t> permissionsOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(platform::paths::ToNative(path)).constData(), &st) != 0) return std::nullopt;
    return st.st_mode & 07777;
}

// The name a placed file ends under: staged audio goes in hidden and is shown
// as ".WAV" once the records are written.
QString finalNameOf(const QString& placed) {
    return placed.endsWith(QLatin1String(".WA~"), Qt::CaseInsensitive)
               ? platform::fs::RemoveExtension(placed) + QStringLiteral(".WAV")
               : placed;
}

QString folderOf(const CartStore& store, int32_t n) { return platform::fs::FolderPart(store.CartFileBase(n)); }
QString baseOf(const CartStore& store, int32_t n) { return platform::fs::FileNamePart(store.CartFileBase(n)); }

bool isAudioSuffix(const QString& suffix) {
    return platform::fs::FileExtension(suffix).compare(QLatin1String("WAV"), Qt::CaseInsensitive) == 0;
}

bool sameRecord(const InfoRecord& a, const InfoRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One step of a plan, in the order the transfer takes them.  Copies,
// renames and record writes come before the commit mark, removals of the
// files moved aside after it.
struct PlanStep {
    enum Kind : char { Copy = 'C', Rename = 'M', Write = 'W', Remove = 'D' };
    Kind kind;
    QString from, to;    // Remove: `from` only; Write: `from` is the cart number
    TransferStep step;   // what a failure of it reports
    size_t placement;
};

struct PlanRecord {
    int32_t cart;
    InfoRecord before, after;
};

// The plan as its file holds it: a header line, one line a record or step,
// "END", then a "+" line for each step done, and "COMMITTED" once the change
// is in place.  Names are percent-encoded UTF-8, records hexadecimal.
struct PlanFile {
    std::vector<PlanRecord> records;
    std::vector<PlanStep> steps;
    size_t done = 0;   // steps known to be done
    bool committed = false;

    static constexpr const char* kHeader = "ORVALE CART TRANSFER 1";

    QByteArray text() const {
        QByteArray out = QByteArray(kHeader) + '\n';
        for (const PlanRecord& r : records)
            out += "R " + QByteArray::number(r.cart) + ' ' +
                   QByteArray(reinterpret_cast<const char*>(&r.before), sizeof r.before).toHex() + ' ' +
                   QByteArray(reinterpret_cast<const char*>(&r.after), sizeof r.after).toHex() + '\n';
        for (const PlanStep& s : steps) {
            out += QByteArray(1, s.kind) + ' ' + s.from.toUtf8().toPercentEncoding();
            if (s.kind == PlanStep::Copy || s.kind == PlanStep::Rename) out += ' ' + s.to.toUtf8().toPercentEncoding();
            out += '\n';
        }
        return out + "END\n";
    }

    // Nothing for a plan cut short while it was written: nothing had changed.
    static std::optional<PlanFile> parse(const QByteArray& bytes) {
        const QList<QByteArray> lines = bytes.split('\n');
        if (lines.isEmpty() || lines.front() != kHeader) return std::nullopt;
        PlanFile plan;
        bool ended = false;
        for (qsizetype k = 1; k < lines.size(); ++k) {
            const QByteArray& line = lines[k];
            if (line.isEmpty()) continue;
            if (line == "END") {
                ended = true;
                continue;
            }
            if (line == "COMMITTED" && ended) {
                plan.committed = true;
                continue;
            }
            if (line == "+" && ended) {
                ++plan.done;
                continue;
            }
            if (ended) return std::nullopt;
            const QList<QByteArray> parts = line.split(' ');
            if (parts[0] == "R" && parts.size() == 4) {
                PlanRecord r;
                const QByteArray before = QByteArray::fromHex(parts[2]), after = QByteArray::fromHex(parts[3]);
                if (before.size() != kInfoRecordSize || after.size() != kInfoRecordSize) return std::nullopt;
                r.cart = parts[1].toInt();
                std::memcpy(&r.before, before.constData(), sizeof r.before);
                std::memcpy(&r.after, after.constData(), sizeof r.after);
                plan.records.push_back(r);
            } else if (parts[0] == "W" && parts.size() == 2) {
                plan.steps.push_back({PlanStep::Write, QString::fromLatin1(parts[1]), QString(), TransferStep::None, 0});
            } else if (parts[0].size() == 1 && (parts[0] == "C" || parts[0] == "M") && parts.size() == 3) {
                plan.steps.push_back({PlanStep::Kind(parts[0][0]), QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1])),
                                      QString::fromUtf8(QByteArray::fromPercentEncoding(parts[2])), TransferStep::None, 0});
            } else if (parts[0] == "D" && parts.size() == 2) {
                plan.steps.push_back({PlanStep::Remove, QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1])),
                                      QString(), TransferStep::None, 0});
            } else {
                return std::nullopt;
            }
        }
        if (!ended) return std::nullopt;
        return plan;
    }
};

bool exists(const QString& path) { return platform::fs::FileExists(path); }

// Whether a step that has no mark of its own was done all the same (the
// process may have stopped between the step and its mark).  Only the step
// after the last mark can be in that state, so the files tell.
bool looksDone(const PlanStep& s) {
    if (s.kind == PlanStep::Copy) return exists(s.to);   // whole or in part
    if (s.kind == PlanStep::Rename) return exists(s.to) && !exists(s.from);
    return false;
}

// Takes back every step done before the commit mark, last first, and gives
// every record that still holds the plan's new bytes its old ones.  True
// when all of it is back; what could not be is logged.
bool rollBack(CartStore& store, const PlanFile& plan) {
    CartFileOperations& ops = store.FileOperations();
    bool whole = true;
    size_t done = std::min(plan.done, plan.steps.size());
    if (done < plan.steps.size() && looksDone(plan.steps[done])) ++done;
    for (size_t k = done; k-- > 0;) {
        const PlanStep& s = plan.steps[k];
        int32_t error = 0;
        if (s.kind == PlanStep::Copy && exists(s.to)) error = ops.Remove(s.to);
        else if (s.kind == PlanStep::Rename && exists(s.to) && !exists(s.from)) error = ops.Rename(s.to, s.from);
        else continue;
        if (error) {
            WriteDebugLog(QStringLiteral("Could not take back the change of ") + s.from + QStringLiteral(" to ") + s.to +
                              QStringLiteral(": error ") + QString::number(error),
                          5);
            whole = false;
        }
        ops.StepDone();
    }
    for (const PlanRecord& r : plan.records) {
        InfoRecord now;
        if (store.ReadRawRecord(r.cart, now) != 0) {
            WriteDebugLog(QStringLiteral("Could not read back the record of cart ") + QString::number(r.cart), 5);
            whole = false;
            continue;
        }
        // A record someone has written since is theirs.
        if (!sameRecord(now, r.after) || sameRecord(now, r.before)) continue;
        if (const int32_t error = store.WriteRawRecord(r.before, r.cart)) {
            WriteDebugLog(QStringLiteral("Could not put back the record of cart ") + QString::number(r.cart) +
                              QStringLiteral(": error ") + QString::number(error),
                          5);
            whole = false;
        }
        ops.StepDone();
    }
    return whole;
}

// After the commit mark only the files moved aside are left to go.
bool rollForward(CartStore& store, const PlanFile& plan) {
    CartFileOperations& ops = store.FileOperations();
    bool whole = true;
    for (const PlanStep& s : plan.steps) {
        if (s.kind != PlanStep::Remove || !exists(s.from)) continue;
        if (ops.Remove(s.from) != 0) {
            WriteDebugLog(QStringLiteral("Could not delete the replaced file ") + s.from, 5);
            whole = false;
        }
        ops.StepDone();
    }
    return whole;
}

void keepNamesOf(const PlanFile& plan, std::set<QString>& keep) {
    for (const PlanStep& s : plan.steps) {
        if (s.kind == PlanStep::Write) continue;
        keep.insert(platform::fs::FileNamePart(s.from).toUpper());
        if (!s.to.isEmpty()) keep.insert(platform::fs::FileNamePart(s.to).toUpper());
    }
}

} // namespace

std::vector<TransferSource> CartSources(const CartStore& store, int32_t n) {
    std::vector<TransferSource> sources;
    const QString folder = folderOf(store, n);
    for (const CartFile& f : ListCartFiles(folder, baseOf(store, n)))
        sources.push_back({platform::paths::Join(folder, f.Name), f.Suffix});
    return sources;
}

TransferResult RunTransfer(CartStore& store, const TransferPlan& plan) {
    TransferResult result;
    CartFileOperations& ops = store.FileOperations();
    const auto fail = [&](TransferStep step, int32_t error, size_t placement, const QString& path) {
        // The system's reason of the step that failed, before anything else runs.
        if (result.Reason.isEmpty() && errno != 0) result.Reason = QString::fromLocal8Bit(std::strerror(errno));
        result.Error = error ? error : -1;
        result.Step = step;
        result.Placement = placement;
        result.FileName = platform::fs::FileNamePart(path);
        return result;
    };

    // 1. Every record to be written, locked and read as it lies on disk: a
    //    record that cannot be read stops the transfer before anything moves.
    PlanFile file;
    std::vector<int32_t> carts;
    for (const CartRecordWrite& w : plan.Records) carts.push_back(w.Cart);
    std::sort(carts.begin(), carts.end());
    carts.erase(std::unique(carts.begin(), carts.end()), carts.end());
    std::vector<CartListFile::RecordLock> locks;
    for (const int32_t n : carts) {
        // A location this account may only read: nothing is tried.
        if (const QString refusal = store.WriteRefusal(n); !refusal.isEmpty()) {
            WriteDebugLog(QStringLiteral("Cart ") + QString::number(n) + QStringLiteral(" cannot be changed: ") + refusal, 5);
            return fail(TransferStep::Record, kErrPermissionDenied, 0, store.CartFileBase(n) + QStringLiteral(".LST"));
        }
        locks.push_back(store.LockInfoRecord(n));
        if (locks.back().Error() == EAGAIN)
            return fail(TransferStep::Record, LockError(locks.back()), 0, store.CartFileBase(n) + QStringLiteral(".LST"));
        InfoRecord before;
        if (const int32_t error = store.ReadRawRecord(n, before))
            return fail(TransferStep::Record, error, 0, store.CartFileBase(n) + QStringLiteral(".LST"));
        file.records.push_back({n, before, before});
    }
    for (const CartRecordWrite& w : plan.Records) {
        InfoWorkRecord record = w.Record;
        CartStore::PrepareInfoRecord(record, w.WriteCartChunk);
        for (PlanRecord& r : file.records)
            if (r.cart == w.Cart) r.after = PackInfoRecord(record);
    }

    // 2. The names: staged files under reserved bases in each destination's
    //    folder, the present files of the carts replaced moved aside, the
    //    staged files under their cart names (audio hidden), the audio shown.
    std::vector<std::unique_ptr<ReservedBase>> reserved;
    std::vector<PlanStep> place, unhide, removals;
    for (size_t k = 0; k < plan.Placements.size(); ++k) {
        const CartPlacement& p = plan.Placements[k];
        const QString folder = folderOf(store, p.ToCart);
        reserved.push_back(std::make_unique<ReservedBase>(folder));
        if (!reserved.back()->IsValid()) return fail(TransferStep::Stage, -1, k, folder);
        const QString destBase = store.CartFileBase(p.ToCart);
        for (const TransferSource& source : p.Files) {
            const QString staged = reserved.back()->Path(source.Suffix);
            file.steps.push_back({p.Copy ? PlanStep::Copy : PlanStep::Rename, source.Path, staged, TransferStep::Stage, k});
            const bool audio = isAudioSuffix(source.Suffix);
            const QString target =
                destBase + (audio ? SuffixWithoutExtension(source.Suffix) + QStringLiteral(".WA~") : source.Suffix);
            place.push_back({PlanStep::Rename, staged, target, TransferStep::Place, k});
            if (audio)
                unhide.push_back({PlanStep::Rename, target, platform::fs::RemoveExtension(target) + QStringLiteral(".WAV"),
                                  TransferStep::Unhide, k});
        }
    }
    for (const CartClearing& c : plan.Clear) {
        const QString folder = folderOf(store, c.Cart);
        const std::vector<CartFile> present = ListCartFiles(folder, baseOf(store, c.Cart));
        if (present.empty()) continue;
        reserved.push_back(std::make_unique<ReservedBase>(folder));
        for (const CartFile& f : present) {
            if (c.KeepOtherAudio && f.IsAudio() && f.Suffix.compare(QLatin1String(".WAV"), Qt::CaseInsensitive) != 0)
                continue;
            const QString from = platform::paths::Join(folder, f.Name);
            if (!reserved.back()->IsValid()) return fail(TransferStep::Clear, -1, 0, from);
            const QString aside = reserved.back()->Path(f.Suffix);
            file.steps.push_back({PlanStep::Rename, from, aside, TransferStep::Clear, 0});
            removals.push_back({PlanStep::Remove, aside, QString(), TransferStep::None, 0});
        }
    }
    // A cart file that replaces another takes that file's mode, as every
    // rewrite does; a new one the mode of a new file under the umask, whatever
    // the mode of its source or of the temporary file it was made in (so the
    // station's other accounts can play it).  The modes are read now, while
    // the old files have their names.
    std::vector<std::pair<QString, mode_t>> placedModes;
    for (const PlanStep& p : place)
        placedModes.push_back({p.from, permissionsOf(finalNameOf(p.to)).value_or(mode_t(platform::fs::NewFileMode()))});
    file.steps.insert(file.steps.end(), place.begin(), place.end());
    for (const PlanRecord& r : file.records)
        if (!sameRecord(r.before, r.after))
            file.steps.push_back({PlanStep::Write, QString::number(r.cart), QString(), TransferStep::Record, 0});
    file.steps.insert(file.steps.end(), unhide.begin(), unhide.end());
    const size_t firstRemoval = file.steps.size();
    file.steps.insert(file.steps.end(), removals.begin(), removals.end());

    // 3. The plan reaches the disk before the first rename.
    QString planFolder = !reserved.empty() ? reserved.front()->Folder()
                         : !carts.empty()  ? folderOf(store, carts.front())
                                           : QString();
    std::unique_ptr<ReservedBase> planBase;
    if (reserved.empty() && !planFolder.isEmpty()) planBase = std::make_unique<ReservedBase>(planFolder);
    const ReservedBase* owner = !reserved.empty() ? reserved.front().get() : planBase.get();
    if (!owner || !owner->IsValid())
        return fail(TransferStep::Stage, -1, 0, planFolder);
    platform::OwnerFile planFile;
    if (!planFile.Create(owner->Path(QStringLiteral(".~TX"))) || !planFile.Append(file.text())) {
        planFile.Remove();
        return fail(TransferStep::Stage, -1, 0, owner->Path(QStringLiteral(".~TX")));
    }
    // The reserved bases of other folders name the plan, so that an open of
    // their folder alone still finds it before tidying their files away.
    const QString planPath = owner->Path(QStringLiteral(".~TX"));
    for (const std::unique_ptr<ReservedBase>& base : reserved)
        if (base.get() != owner && !base->NotePlan(planPath)) {
            planFile.Remove();
            return fail(TransferStep::Stage, -1, 0, base->Path(QStringLiteral(".~RS")));
        }
    ops.StepDone();

    // A failure from here on is undone from the plan; a plan that could not
    // be undone whole stays on disk for the next open of the location.
    const auto undo = [&](TransferStep step, int32_t error, size_t placement, const QString& path) {
        if (errno != 0) result.Reason = QString::fromLocal8Bit(std::strerror(errno));
        if (rollBack(store, file)) planFile.Remove();
        else WriteDebugLog(QStringLiteral("The interrupted change stays planned in ") + owner->Path(QStringLiteral(".~TX")), 5);
        return fail(step, error, placement, path);
    };

    // 4. The files up to their final names, the records between the cart
    //    names and the audio's, each step marked done in the plan, then the
    //    commit mark.
    for (size_t k = 0; k < firstRemoval; ++k) {
        const PlanStep& s = file.steps[k];
        int32_t error = 0;
        errno = 0;
        QString failing = s.step == TransferStep::Place ? s.to : s.from;
        if (s.kind == PlanStep::Write) {
            const int32_t n = s.from.toInt();
            failing = store.Location(CartStore::CartLocationIndex(n)).ListFilePath;
            for (const PlanRecord& r : file.records)
                if (r.cart == n) error = store.WriteRawRecord(r.after, n);
        } else if (s.kind == PlanStep::Copy) {
            error = ops.Copy(s.from, s.to, plan.CopyCaption, plan.UseProgress);
        } else {
            if (s.step == TransferStep::Place)
                for (const auto& [staged, mode] : placedModes)
                    if (staged == s.from &&
                        ::chmod(QFile::encodeName(platform::paths::ToNative(staged)).constData(), mode) != 0)
                        WriteDebugLog(QStringLiteral("The mode of ") + staged + QStringLiteral(" could not be set: ") +
                                          QString::fromLocal8Bit(std::strerror(errno)), 5);
            error = ops.Rename(s.from, s.to);
        }
        if (error) return undo(s.step, error, s.placement, failing);
        ops.StepDone();
        errno = 0;
        if (!planFile.Append("+\n")) return undo(s.step, -1, s.placement, owner->Path(QStringLiteral(".~TX")));
        file.done = k + 1;
    }
    if (!planFile.Append("COMMITTED\n")) return undo(TransferStep::Unhide, -1, 0, owner->Path(QStringLiteral(".~TX")));
    ops.StepDone();

    // 5. Done: the files moved aside go, the plan with them, and the cart
    //    chunks are written into the audio under its final name.
    file.committed = true;
    if (rollForward(store, file)) planFile.Remove();
    locks.clear();
    // A chunk that cannot be written leaves the change in place (the record
    // is the cart's truth) and is named to the caller.
    for (const CartRecordWrite& w : plan.Records) {
        if (!w.WriteCartChunk) continue;
        errno = 0;
        if (store.WriteCartChunk(w.Cart)) continue;
        if (result.ChunksNotWritten.empty() && errno != 0) result.ChunkReason = QString::fromLocal8Bit(std::strerror(errno));
        result.ChunksNotWritten.push_back(w.Cart);
    }
    return result;
}

namespace {

// Finishes or undoes the transfer of one plan file no live process owns.
// True when the plan is settled and gone; the names of the files a plan not
// settled still needs are added to `keep`.
bool recoverPlan(CartStore& store, const QString& path, std::set<QString>& keep) {
    platform::OwnerFile planFile;
    if (!planFile.Claim(path)) return false;   // its transfer is still at work, or it is gone
    const auto bytes = planFile.ReadAll();
    if (!bytes) return false;
    const std::optional<PlanFile> plan = PlanFile::parse(*bytes);
    if (!plan) {
        // Cut short while it was written: nothing had changed yet.
        planFile.Remove();
        return true;
    }
    // The records are held against other writers while they are put right.
    std::vector<CartListFile::RecordLock> locks;
    bool inUse = false;
    for (const PlanRecord& r : plan->records) {
        locks.push_back(store.LockInfoRecord(r.cart));
        inUse = inUse || locks.back().Error() == EAGAIN;
    }
    if (inUse) {
        // A record still held elsewhere: the plan waits for the next open.
        keepNamesOf(*plan, keep);
        return false;
    }
    const bool whole = plan->committed ? rollForward(store, *plan) : rollBack(store, *plan);
    WriteDebugLog((plan->committed ? QStringLiteral("Finished") : QStringLiteral("Took back")) +
                      QStringLiteral(" the interrupted change of ") + path,
                  5);
    if (!whole) {
        keepNamesOf(*plan, keep);
        return false;
    }
    planFile.Remove();
    return true;
}

} // namespace

int RecoverTransfers(CartStore& store, const QString& folder, std::set<QString>& keep) {
    int recovered = 0;
    // One listing serves the plans and the reservations.
    const QStringList names = platform::paths::ListDirectory(folder, QStringLiteral("~OV*"));
    const auto withSuffix = [](const QString& name, const char* suffix) {
        return IsReservedBaseName(name) && name.mid(8).compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
    };
    for (const QString& name : names)
        if (withSuffix(name, ".~TX") && recoverPlan(store, platform::paths::Join(folder, name), keep)) ++recovered;
    // A change that also held files here may have its plan in another
    // folder: its stale reservation here names it.
    for (const QString& name : names) {
        if (!withSuffix(name, ".~RS")) continue;
        platform::OwnerFile reservation;
        if (!reservation.Claim(platform::paths::Join(folder, name))) continue;   // still at work
        const auto bytes = reservation.ReadAll();
        reservation.Close();
        if (!bytes) continue;
        for (const QString& plan : PlansNamedIn(*bytes)) {
            if (!platform::fs::FileExists(plan)) continue;   // settled already
            if (recoverPlan(store, plan, keep)) {
                ++recovered;
            } else if (platform::fs::FileExists(plan)) {
                // Not settled yet: nothing of this base goes.
                keep.insert(name.left(8).toUpper() + QStringLiteral(".~RS"));
                for (const QString& file : platform::paths::ListDirectory(folder, name.left(8) + QLatin1Char('*')))
                    keep.insert(file.toUpper());
            }
        }
    }
    return recovered;
}

} // namespace orvale
