#include "adapter/CartTransfer.h"

#include "adapter/CartStore.h"
#include "Common/General/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <algorithm>
#include <memory>

namespace orvale {
namespace {

QString folderOf(const CartStore& store, int32_t n) { return platform::fs::FolderPart(store.CartFileBase(n)); }
QString baseOf(const CartStore& store, int32_t n) { return platform::fs::FileNamePart(store.CartFileBase(n)); }

bool isAudioSuffix(const QString& suffix) {
    return platform::fs::FileExtension(suffix).compare(QLatin1String("WAV"), Qt::CaseInsensitive) == 0;
}

struct Staged {
    QString path;     // under the reserved base
    QString suffix;
};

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
    FileJournal journal;
    std::vector<std::unique_ptr<ReservedBase>> reserved;
    const auto fail = [&](TransferStep step, int32_t error, size_t placement, const QString& path) {
        result.Error = error ? error : -1;
        result.Step = step;
        result.Placement = placement;
        result.FileName = platform::fs::FileNamePart(path);
        return result;
    };

    // 1. Stage every placement's files in its destination folder.
    std::vector<std::vector<Staged>> staged(plan.Placements.size());
    for (size_t k = 0; k < plan.Placements.size(); ++k) {
        const CartPlacement& p = plan.Placements[k];
        const QString folder = folderOf(store, p.ToCart);
        reserved.push_back(std::make_unique<ReservedBase>(folder));
        if (!reserved.back()->IsValid()) return fail(TransferStep::Stage, -1, k, folder);
        for (const TransferSource& source : p.Files) {
            const QString target = reserved.back()->Path(source.Suffix);
            const int32_t error = p.Copy ? journal.Copy(source.Path, target, plan.CopyCaption, plan.UseProgress)
                                         : journal.Rename(source.Path, target);
            if (error) return fail(TransferStep::Stage, error, k, source.Path);
            staged[k].push_back({target, source.Suffix});
        }
    }

    // 2. Move aside what the carts to be replaced hold now.
    std::vector<std::pair<std::unique_ptr<ReservedBase>, QStringList>> aside;
    for (const CartClearing& c : plan.Clear) {
        const QString folder = folderOf(store, c.Cart);
        auto base = std::make_unique<ReservedBase>(folder);
        QStringList moved;
        for (const CartFile& f : ListCartFiles(folder, baseOf(store, c.Cart))) {
            if (c.KeepOtherAudio && f.IsAudio() && f.Suffix.compare(QLatin1String(".WAV"), Qt::CaseInsensitive) != 0)
                continue;
            const QString from = platform::paths::Join(folder, f.Name);
            if (!base->IsValid()) return fail(TransferStep::Clear, -1, 0, from);
            const QString to = base->Path(f.Suffix);
            if (const int32_t error = journal.Rename(from, to)) return fail(TransferStep::Clear, error, 0, from);
            moved.append(to);
        }
        aside.emplace_back(std::move(base), moved);
    }

    // 3. The staged files take their cart names, the audio out of sight.
    QStringList hidden;
    for (size_t k = 0; k < plan.Placements.size(); ++k) {
        const QString destBase = store.CartFileBase(plan.Placements[k].ToCart);
        for (const Staged& s : staged[k]) {
            const bool audio = isAudioSuffix(s.suffix);
            const QString target =
                destBase + (audio ? SuffixWithoutExtension(s.suffix) + QStringLiteral(".WA~") : s.suffix);
            if (const int32_t error = journal.Rename(s.path, target)) return fail(TransferStep::Place, error, k, target);
            if (audio) hidden.append(target);
        }
    }

    // 4. The records, each under its lock; the old ones are kept to put back.
    std::vector<int32_t> carts;
    for (const CartRecordWrite& w : plan.Records) carts.push_back(w.Cart);
    std::sort(carts.begin(), carts.end());
    carts.erase(std::unique(carts.begin(), carts.end()), carts.end());
    std::vector<CartListFile::RecordLock> locks;
    std::vector<std::pair<int32_t, InfoWorkRecord>> before;
    for (const int32_t n : carts) {
        locks.push_back(store.LockInfoRecord(n));
        InfoWorkRecord old;
        store.ReadInfoRecord(old, n);
        before.emplace_back(n, old);
    }
    const auto restoreRecords = [&] {
        for (auto& [n, old] : before) store.WriteInfoRecord(old, n, false);
    };
    for (const CartRecordWrite& w : plan.Records) {
        InfoWorkRecord record = w.Record;
        if (const int32_t error = store.WriteInfoRecord(record, w.Cart, w.WriteCartChunk)) {
            restoreRecords();
            return fail(TransferStep::Record, error, 0, store.CartFileBase(w.Cart) + QStringLiteral(".LST"));
        }
    }

    // 5. The audio gets its name.
    for (const QString& path : hidden) {
        const QString target = platform::fs::RemoveExtension(path) + QStringLiteral(".WAV");
        if (const int32_t error = journal.Rename(path, target)) {
            restoreRecords();
            return fail(TransferStep::Unhide, error, 0, path);
        }
    }

    // Done: the files moved aside go.
    journal.Commit();
    for (auto& [base, files] : aside)
        for (const QString& path : files)
            if (CartFileOps().Remove(path) != 0)
                WriteDebugLog(QStringLiteral("Could not delete the replaced file ") + path, 5);
    return result;
}

} // namespace orvale
