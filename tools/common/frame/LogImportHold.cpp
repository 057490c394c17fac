/*
 * Keeps two log imports from writing to one station database at the same time, by means of a lock
 * file beside it. Take tries to make the file or take it over, and polls until the deadline when
 * another import holds it. TakeOrExplain turns each failure into a message. Two of those messages
 * read errno, so Take leaves the reason there and nothing may disturb it in between.
 */
#include "tools/common/frame/LogImportHold.h"
#include "components/helpers/RegistryHelper.h"
#include "platform/FileSystem.h"
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvale {

namespace {
const QString kToolsKey = QStringLiteral("Software\\Halvern\\Orvale v3\\Tools");
constexpr int32_t kDefaultWaitSeconds = 60;
constexpr int32_t kPollMilliseconds = 200;
} // namespace

QString cLogImportHold::HoldFileOf(const QString& databaseFile) { return databaseFile + QStringLiteral(".import"); }

int32_t cLogImportHold::WaitSeconds() {
    const int32_t value = helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kToolsKey,
                                                                QStringLiteral("LogImportWaitSeconds"),
                                                                kDefaultWaitSeconds);
    // A negative registry value becomes 0, which means a single try without waiting.
    return std::max(0, value);
}

QString cLogImportHold::BusyText(const QString& databaseFile) {
    return QStringLiteral("Another log import into the Station Database ") + databaseFile +
           QStringLiteral(" is running; nothing was imported. Try again when it has finished.");
}

QString cLogImportHold::UnavailableText(const QString& databaseFile) {
    return QStringLiteral("The import's lock file cannot be made beside the Station Database ") + databaseFile +
           QStringLiteral(" (") + HoldFileOf(databaseFile) + QStringLiteral("): ") + QString::fromLocal8Bit(std::strerror(errno)) +
           QStringLiteral("; nothing was imported.");
}

QString cLogImportHold::StaleText(const QString& databaseFile) {
    return QStringLiteral("The lock file ") + HoldFileOf(databaseFile) +
           QStringLiteral(", left by a log import into the Station Database that is no longer running, cannot be "
                          "removed: ") +
           QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("; nothing was imported.");
}

cLogImportHold::enTake cLogImportHold::Take(const QString& databaseFile, int32_t seconds) {
    // A hold taken earlier by this object goes first, so a second Take never waits for its own
    // lock.
    Release();
    const QString path = HoldFileOf(databaseFile);
    // With 0 seconds the deadline has passed at once, but it is checked after the attempt, so one
    // full try is still made.
    QDeadlineTimer deadline(std::chrono::seconds(std::max(0, seconds)));
    for (;;) {
        // A new file, or one whose holder is gone (killed, however it ended).
        if (file_.Create(path, 0666)) return enTake::Held;
        // Saved now because the Claim that follows sets errno itself.
        const int made = errno;
        if (file_.Claim(path)) {
            if (!file_.ReadOnly()) return enTake::Held;
            // Left by another account's import, which this one may read but
            // not take over: it goes, and is made anew as this one's.
            if (!file_.Remove()) return enTake::Stale;
            // Goes straight back to Create, without a pause or a look at the deadline.
            continue;
        }
        const int claimed = errno;
        // Create failed for a reason other than an existing file, and none is there, so waiting
        // cannot help. Its errno is put back for UnavailableText.
        if (made != EEXIST && !platform::fs::FileExists(path)) {
            errno = made;
            return enTake::Unavailable;
        }
        // One this account may not even read: when nobody holds it, it goes
        // through the folder.
        if ((claimed == EACCES || claimed == EPERM) && !platform::RemoveUnowned(path) && errno != EBUSY)
            return enTake::Stale;
        if (deadline.hasExpired()) return enTake::Busy;
        QThread::msleep(kPollMilliseconds);
    }
}

bool cLogImportHold::TakeOrExplain(const QString& databaseFile, int32_t seconds, QString& refusal) {
    refusal.clear();
    switch (Take(databaseFile, seconds)) {
    case enTake::Held: return true;
    case enTake::Busy: refusal = BusyText(databaseFile); break;
    case enTake::Unavailable: refusal = UnavailableText(databaseFile); break;
    case enTake::Stale: refusal = StaleText(databaseFile); break;
    }
    return false;
}

void cLogImportHold::Release() {
    // The file is removed while it is still held and only then closed.
    if (file_.IsOpen()) file_.Remove();
    file_.Close();
}

} // namespace orvale
