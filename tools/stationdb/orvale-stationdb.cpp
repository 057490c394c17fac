// orvale-stationdb: makes, checks and names station database files from the
// command line, without a display.  A new file is made exactly as the
// database chooser's "New Database" makes one (the same call, so the same
// Description row), then opened once as a station database, which builds
// its tables and confirms its first settings, so that the log tools open it
// unattended.  The usage text below is the manual.
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/NewStationDatabase.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Workspace.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvale;

namespace {

const char kUsage[] =
    "usage: orvale-stationdb create FILE [TITLE] [--force]\n"
    "       orvale-stationdb check FILE [--repair]\n"
    "       orvale-stationdb title FILE\n"
    "\n"
    "FILE is a Linux path or a Windows-form one (c:\\..., resolved under\n"
    "$ORVALE_ROOT/drives/c/...).\n"
    "\n"
    "commands:\n"
    "  create FILE [TITLE]   makes a new station database, titled TITLE (the\n"
    "                        station's name; \"Station Database\" if none), with\n"
    "                        its tables and its first settings; an existing\n"
    "                        FILE is refused unless --force, which replaces it\n"
    "                        once the new file is made, and never while another\n"
    "                        program has it open (it waits 15 s for it, then\n"
    "                        leaves it as it was)\n"
    "  check FILE            checks every page of FILE and that it opens as a\n"
    "                        station database, and prints its title and\n"
    "                        version; --repair repairs a damaged file: every row\n"
    "                        that can still be read goes into a new file, which\n"
    "                        takes its place, the old one kept as\n"
    "                        <name>-0001.BAK, and what was recovered and what\n"
    "                        was lost is listed table by table; a file whose\n"
    "                        header is destroyed cannot be repaired, and a file\n"
    "                        that cannot be read for another reason (its rights,\n"
    "                        a full disk, another program's lock) is named with\n"
    "                        it and left as it is\n"
    "  title FILE            prints the database's title\n"
    "\n"
    "A new file is never readable by other users: it gets the mode a new file\n"
    "gets under the umask, without the bits for others (0640 with umask 022,\n"
    "0660 with umask 002).\n"
    "\n"
    "A create that fails leaves nothing behind, and removes what a create of\n"
    "the same FILE that was killed left.\n"
    "\n"
    "Exit status: 0 when everything asked was done; 1 when something was not\n"
    "(the file and the reason on standard error); 2 for a command line that\n"
    "does not read (the switch named, then this usage).\n";

int Usage(const QString& problem = {}) {
    if (!problem.isEmpty()) std::fprintf(stderr, "orvale-stationdb: %s\n", qPrintable(problem));
    std::fputs(kUsage, stderr);
    return 2;
}

int Fail(const QString& file, const QString& reason) {
    std::fprintf(stderr, "orvale-stationdb: %s: %s\n", qPrintable(file), qPrintable(reason));
    return 1;
}

// The mode a new file gets under the process's umask, less every bit for
// other users.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return (0666 & ~mask) & ~mode_t(0007);
}

// What stands in the way of reading the file: a missing file, one that
// cannot be read (the account's rights, a full disk, an I/O error, a lock:
// named with that reason; never "damaged", never repaired), or a damaged
// one, whose pages or header are not what SQLite reads.  `repairable`: the
// file is damaged and its header reads, so its rows can be recovered.
bool CheckPages(const QString& file, QString& problem, bool& repairable) {
    repairable = false;
    if (const QString reason = platform::fs::UnreachableReason(file); !reason.isEmpty()) {
        problem = QStringLiteral("could not be read: ") + reason;
        return false;
    }
    if (!platform::fs::FileExists(file) || platform::fs::FileLength(file) <= 0) {
        problem = QStringLiteral("no such database file (or it is empty)");
        return false;
    }
    platform::dao::Err().Clear();
    QStringList damage;
    bool headerDamaged = false;
    if (!platform::dao::CheckDatabaseFile(file, damage, &headerDamaged)) {
        problem = QStringLiteral("could not be read (error %1): %2")
                      .arg(platform::dao::Err().Number)
                      .arg(platform::dao::Err().Description);
        return false;
    }
    if (!damage.isEmpty()) {
        repairable = !headerDamaged;
        problem = QStringLiteral("is damaged: ") + damage.join(QStringLiteral("; "));
        if (headerDamaged) problem += QStringLiteral("; it cannot be repaired, nothing in it can be read as rows");
        return false;
    }
    return true;
}

// Reads the file's Description row; a message when it is not a station
// database that opens.  Called only on a file whose pages were checked, so
// that reading it never starts a repair.
bool ReadStation(const QString& file, tyDatabaseInfo& info, QString& problem) {
    platform::dao::Err().Clear();
    const int16_t result = ReadDatabaseInformation(file, info, false, QString());
    if (result == -1) {
        problem = QStringLiteral("no such database file (or it is empty)");
        return false;
    }
    if (result != 0) {
        const QString reason = platform::dao::Err() ? platform::dao::Err().Description : QString();
        problem = result == platform::dao::jet::UnrecognisedFormat
                      ? QStringLiteral("does not open as a database (error %1)").arg(result)
                      : QStringLiteral("could not be read (error %1)").arg(result);
        if (!reason.isEmpty()) problem += QStringLiteral(": ") + reason;
        return false;
    }
    if (info.Type != kStationDatabaseType) {
        problem = QStringLiteral("is a database of type %1, not a station database (type %2)")
                      .arg(info.Type)
                      .arg(kStationDatabaseType);
        return false;
    }
    return true;
}

// A file whose pages are sound, read as a station database.
bool ReadCheckedStation(const QString& file, tyDatabaseInfo& info, QString& problem) {
    bool repairable = false;
    if (!CheckPages(file, problem, repairable)) {
        if (repairable) problem += QStringLiteral(" (check --repair recovers what can be read)");
        return false;
    }
    return ReadStation(file, info, problem);
}

// SQLite keeps its journal and its shared-memory index beside a database
// file: what goes with the file goes with them.
const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

void RemoveWithSideFiles(const QString& path) {
    QFile::remove(path);
    for (const char* side : kSideFiles) QFile::remove(path + QLatin1String(side));
}

// The files a create of the same target left when it was killed (or, before
// this tool removed them, when it failed): ".<name>.new-<pid>" and its side
// files, whose process has ended.  They hold no data anybody can use and
// take room on the disk the next create needs.
void RemoveLeftovers(const QFileInfo& target) {
    const QDir folder = target.absoluteDir();
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".new-");
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix)) continue;
        QString rest = name.mid(prefix.size());
        for (const char* side : kSideFiles)
            if (rest.endsWith(QLatin1String(side))) rest.chop(qsizetype(std::strlen(side)));
        bool number = false;
        const pid_t pid = pid_t(rest.toInt(&number));
        if (!number || pid <= 0 || pid == getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;   // that run is still under way
        QFile::remove(folder.filePath(name));
    }
}

int Create(const QString& file, const QString& title, bool force) {
    const QString native = platform::paths::ToNative(file);
    const QFileInfo target(native);
    if (target.exists() && !force) return Fail(file, QStringLiteral("exists already (--force replaces it)"));
    if (target.exists() && !target.isFile()) return Fail(file, QStringLiteral("exists and is not a regular file"));
    if (!target.absoluteDir().exists()) return Fail(file, QStringLiteral("its folder does not exist"));

    // Made under a name of its own beside the target and renamed into place
    // when whole: a failed run leaves no half-made file, and --force keeps
    // the old one until the new one is ready.
    // Nothing of it stays behind when it fails, not even SQLite's files.
    RemoveLeftovers(target);
    const QString made = target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                         QStringLiteral(".new-") + QString::number(getpid());
    RemoveWithSideFiles(made);
    QString problem;
    platform::dao::Err().Clear();
    if (CreateStationDatabaseFile(made, title, &problem) != 0) {
        // The database's own text of the failure ("database or disk is full").
        if (platform::dao::Err() && !problem.contains(platform::dao::Err().Description))
            problem += QStringLiteral(": ") + platform::dao::Err().Description;
        RemoveWithSideFiles(made);
        return Fail(file, problem);
    }
    if (::chmod(QFile::encodeName(made).constData(), NewFileMode()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        RemoveWithSideFiles(made);
        return Fail(file, reason);
    }
    // An existing file is replaced under its own lock, so never while another
    // program has it open, and its journal and index go with it.
    platform::dao::Err().Clear();
    if (!platform::dao::OverwriteDatabaseFile(native, made)) {
        const platform::dao::Error error = platform::dao::Err();
        RemoveWithSideFiles(made);
        if (error.Number == platform::dao::jet::AlreadyOpen)
            return Fail(file, QStringLiteral("another program has it open (waited %1 s for it); nothing was changed")
                                  .arg(platform::dao::kBusyTimeoutMs / 1000));
        return Fail(file, error.Description + QStringLiteral(" (nothing was changed)"));
    }
    tyDatabaseInfo info;
    if (!ReadStation(file, info, problem)) return Fail(file, problem);
    std::printf("%s: station database \"%s\" made\n", qPrintable(file), qPrintable(info.Description));
    return 0;
}

int Check(const QString& file, bool repair) {
    tyDatabaseInfo info;
    QString problem;
    bool repairable = false;
    if (!CheckPages(file, problem, repairable)) {
        // Only a damaged file is repaired: one that could not be read for
        // another reason is named with it and left as it is.
        if (!repairable) return Fail(file, problem);
        if (!repair) return Fail(file, problem + QStringLiteral(" (check --repair recovers what can be read)"));
        std::fprintf(stderr, "orvale-stationdb: %s: %s; repairing it\n", qPrintable(file), qPrintable(problem));
        platform::dao::Err().Clear();
        QString outcome;
        if (!CompactRepairDatabase(file, nullptr, QString(), true, &outcome)) {
            const QString reason = platform::dao::Err() ? platform::dao::Err().Description : QString();
            return Fail(file, QStringLiteral("the repair failed; the file is as it was") +
                                  (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        }
        std::printf("%s: repaired: %s\n", qPrintable(file), qPrintable(outcome));
        if (!ReadCheckedStation(file, info, problem)) return Fail(file, problem + QStringLiteral(" (after the repair)"));
    } else if (!ReadStation(file, info, problem)) {
        return Fail(file, problem);
    }
    std::printf("%s: station database \"%s\", structure version %s: ok\n", qPrintable(file),
                qPrintable(info.Description), qPrintable(QString::number(info.Version)));
    return 0;
}

int Title(const QString& file) {
    tyDatabaseInfo info;
    QString problem;
    if (!ReadCheckedStation(file, info, problem)) return Fail(file, problem);
    std::printf("%s\n", qPrintable(info.Description));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    bool force = false, repair = false;
    QStringList words;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--force")) force = true;
        else if (arg == QLatin1String("--repair")) repair = true;
        else if (arg.startsWith(QLatin1String("--"))) return Usage(QStringLiteral("unknown switch ") + arg);
        else words << arg;
    }
    if (words.isEmpty()) return Usage(QStringLiteral("no command given"));
    const QString command = words.takeFirst();
    if (command == QLatin1String("create")) {
        if (repair) return Usage(QStringLiteral("--repair belongs to check"));
        if (words.isEmpty() || words.size() > 2) return Usage(QStringLiteral("create takes FILE and an optional TITLE"));
        const QString title = words.size() > 1 ? words[1] : QStringLiteral("Station Database");
        if (title.trimmed().isEmpty()) return Usage(QStringLiteral("the TITLE is empty"));
        return Create(words[0], title, force);
    }
    if (force) return Usage(QStringLiteral("--force belongs to create"));
    if (command == QLatin1String("check")) {
        if (words.size() != 1) return Usage(QStringLiteral("check takes one FILE"));
        return Check(words[0], repair);
    }
    if (repair) return Usage(QStringLiteral("--repair belongs to check"));
    if (command == QLatin1String("title")) {
        if (words.size() != 1) return Usage(QStringLiteral("title takes one FILE"));
        return Title(words[0]);
    }
    return Usage(QStringLiteral("unknown command ") + command);
}
