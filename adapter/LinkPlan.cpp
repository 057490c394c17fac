#include "adapter/LinkPlan.h"
#include "adapter/CartFiles.h"
#include "adapter/CartReference.h"
#include "adapter/CartStore.h"
#include "Common/General/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cerrno>

namespace orvale {

namespace {

const QString kPlanPrefix = QStringLiteral("~");
const QString kPlanExtension = QStringLiteral(".~LP");
const QByteArray kJoin = "JOIN";
const QByteArray kUnjoin = "UNJOIN";

QByteArray line(const char* key, const QString& value) { return QByteArray(key) + '=' + value.toUtf8() + '\n'; }

struct tyPlan {
    QByteArray Kind;
    QString Reference;
    QString StoreFile;
    QString LinkedFile;   // the last one named
};

tyPlan readPlan(const QByteArray& bytes) {
    tyPlan plan;
    const QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty()) plan.Kind = lines.front();
    for (const QByteArray& l : lines) {
        const qsizetype eq = l.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = l.left(eq);
        const QString value = QString::fromUtf8(l.mid(eq + 1));
        if (key == "REF") plan.Reference = value;
        else if (key == "STORE") plan.StoreFile = value;
        else if (key == "LINKED") plan.LinkedFile = value;
    }
    return plan;
}

bool sameFile(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

// Brings the cart of a left plan to a whole state; true when it is.  The
// caller holds the cart's record.
bool resolve(CartStore& store, const tyPlan& plan) {
    const int32_t n = ReferenceNumber(plan.Reference);
    if (n < 1 || plan.StoreFile.isEmpty()) return true;   // nothing was moved under it
    const bool storeThere = platform::fs::FileExists(plan.StoreFile);
    const bool linkedThere = !plan.LinkedFile.isEmpty() && platform::fs::FileExists(plan.LinkedFile);
    CartFileOperations files;
    if (plan.Kind == kJoin) {
        // The store file still in place: the rename never happened.
        if (storeThere || !linkedThere) return true;
        if (sameFile(store.CartAudioFileName(n, false), plan.LinkedFile)) return true;   // linked already
        // Moved but not linked: back to its store name, else linked.
        return files.Rename(plan.LinkedFile, plan.StoreFile) == 0 || store.WriteLinkFile(n, plan.LinkedFile);
    }
    if (plan.Kind == kUnjoin) {
        // Moved back but still linked: the link goes.
        if (!storeThere || linkedThere) return true;
        if (sameFile(store.CartAudioFileName(n, false), plan.StoreFile)) return true;
        return store.RemoveLinkFile(n);
    }
    return true;
}

// Settles one plan file no live process owns; true when it is gone.
bool settle(CartStore& store, const QString& path, bool recordHeld) {
    platform::OwnerFile left;
    if (!left.Claim(path)) return false;   // still being worked on, or gone
    const auto bytes = left.ReadAll();
    if (!bytes) return false;
    const tyPlan plan = readPlan(*bytes);
    // The cart is held while it is put right, as a change of it is made.
    CartListFile::RecordLock lock;
    if (!recordHeld) {
        const int32_t n = ReferenceNumber(plan.Reference);
        if (n >= 1 && n <= store.NumberCarts()) {
            lock = store.LockInfoRecord(n);
            if (lock.Error() == EAGAIN) return false;   // another program holds it: the next open
        }
    }
    if (!resolve(store, plan)) return false;
    WriteDebugLog(QStringLiteral("Settled the interrupted ") + QString::fromLatin1(plan.Kind).toLower() +
                      QStringLiteral(" of cart ") + plan.Reference + QStringLiteral(" (") + path + QLatin1Char(')'),
                  5);
    return left.Remove();
}

} // namespace

QString cLinkPlan::PlanFileOf(const QString& storeFile) {
    return platform::paths::Join(platform::fs::FolderPart(storeFile),
                                 kPlanPrefix + platform::fs::FileNamePart(storeFile) + kPlanExtension);
}

bool cLinkPlan::Begin(enKind kind, const QString& reference, const QString& storeFile, const QString& linkedFile) {
    Done();
    if (!file_.Create(PlanFileOf(storeFile), 0666)) return false;
    QByteArray bytes = (kind == enKind::Join ? kJoin : kUnjoin) + '\n' + line("REF", reference) + line("STORE", storeFile);
    if (!linkedFile.isEmpty()) bytes += line("LINKED", linkedFile);
    if (file_.Append(bytes)) return true;
    file_.Remove();
    return false;
}

bool cLinkPlan::Candidate(const QString& linkedFile) { return file_.IsOpen() && file_.Append(line("LINKED", linkedFile)); }

void cLinkPlan::Done() {
    if (file_.IsOpen()) file_.Remove();
}

int RecoverLinkPlans(CartStore& store, const QString& folder) {
    int settled = 0;
    for (const QString& name : platform::paths::ListDirectory(folder, kPlanPrefix + QStringLiteral("OVL*") + kPlanExtension))
        if (settle(store, platform::paths::Join(folder, name), false)) ++settled;
    return settled;
}

bool SettleLinkPlanOf(CartStore& store, int32_t n) {
    const QString storeFile = store.CartAudioFileName(n, true);
    if (storeFile.isEmpty()) return true;
    const QString plan = cLinkPlan::PlanFileOf(storeFile);
    if (!platform::fs::FileExists(plan)) return true;
    return settle(store, plan, true) || !platform::fs::FileExists(plan);
}

} // namespace orvale
