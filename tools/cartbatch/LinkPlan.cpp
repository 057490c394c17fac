/*
 * Keeps a small text file beside a cart's store file while its audio is moved and linked or
 * unlinked, so that an interrupted job can be brought to a whole state later. Begin writes the
 * kind, the cart and the store file, Candidate appends a linked name, and Done removes the file.
 * RecoverLinkPlans searches the Cartbank's audio folders for plans left behind, claims each one,
 * and lets resolve compare it with the files on disk and the store's record before the plan is
 * removed.
 */
#include "tools/cartbatch/LinkPlan.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "tools/cartbatch/LinkedFiles.h"
#include <QSet>

namespace orvale {

namespace {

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

// The kind is the first line, and a line without '=' is skipped by the loop. Only the first '='
// splits, so "LINKED=a=b.wav" gives "a=b.wav". A repeated key overwrites the value before it,
// which makes the newest candidate the linked file.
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

QString cartAudio(iPlaySysAudio& store, const QString& reference) {
    enHDInfoLevel level = hiilBasic;
    const auto cart = store.GetHDItem(reference, level);
    return cart ? cart->AudioFileName : QString();
}

// An empty path matches nothing, so a cart that could not be read does not count as linked
// already.
bool sameFile(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

// Brings the cart of a left plan to a whole state; true when it is.
bool resolve(iPlaySysAudio& store, const tyPlan& plan) {
    if (plan.Reference.isEmpty() || plan.StoreFile.isEmpty()) return true;   // nothing was moved under it
    const bool storeThere = platform::fs::FileExists(plan.StoreFile);
    const bool linkedThere = !plan.LinkedFile.isEmpty() && platform::fs::FileExists(plan.LinkedFile);
    // With OVL01004.wav gone and the linked file present, the move has happened; only the store's
    // record then tells whether the link followed.
    if (plan.Kind == kJoin) {
        // The store file still in place: the rename never happened.
        if (storeThere || !linkedThere) return true;
        if (sameFile(cartAudio(store, plan.Reference), plan.LinkedFile)) return true;   // linked already
        // Moved but not linked: back to its store name, else linked.
        return MoveWithoutReplacing(plan.LinkedFile, plan.StoreFile) ||
               store.SetHDLinkFileName(plan.Reference, plan.LinkedFile);
    }
    if (plan.Kind == kUnjoin) {
        // Moved back but still linked: the link goes.
        if (!storeThere || linkedThere) return true;
        if (sameFile(cartAudio(store, plan.Reference), plan.StoreFile)) return true;
        return store.SetHDLinkFileName(plan.Reference, QString());
    }
    // A plan of any other kind counts as resolved, so the caller removes it.
    return true;
}

} // namespace

QString cLinkPlan::PlanFileOf(const QString& storeFile) { return storeFile + kPlanExtension; }

// A plan still open from before is removed first, so one object holds one plan at a time. A plan
// whose first lines cannot be written is removed again, and false tells the caller that nothing is
// recorded.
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

int RecoverLinkPlans(iPlaySysAudio& store) {
    const auto cartbank = store.CartBank();
    if (!cartbank) return 0;
    // A set, so a folder named by several locations is searched once.
    QSet<QString> folders;
    for (int16_t i = 1; i <= cartbank->NumberAudioLocations(); ++i) {
        for (const QString& folder : {cartbank->AudioLocation(i), cartbank->AlternateAudioLocation(i)})
            if (!folder.isEmpty()) folders.insert(platform::paths::ToNative(folder));
    }
    int resolved = 0;
    for (const QString& folder : folders) {
        for (const QString& name : platform::paths::ListDirectory(folder, QStringLiteral("*") + kPlanExtension)) {
            platform::OwnerFile left;
            if (!left.Claim(platform::paths::Join(folder, name))) continue;   // still being worked on
            const auto bytes = left.ReadAll();
            // The order matters: the plan goes only after resolve has succeeded, so an unreadable
            // or unresolved one is neither removed here nor counted.
            if (bytes && resolve(store, readPlan(*bytes)) && left.Remove()) ++resolved;
        }
    }
    return resolved;
}

} // namespace orvale
