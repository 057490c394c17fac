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
    "                        once the new file is made\n"
    "  check FILE            checks that FILE opens as a station database and\n"
    "                        prints its title and version; --repair compacts\n"
    "                        and repairs a damaged file (one that does not open\n"
    "                        as a database), keeping the old one as\n"
    "                        <name>-0001.BAK; a file that cannot be read for\n"
    "                        another reason (a full disk) is named with it\n"
    "                        and left as it is\n"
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

// Reads the file's Description row; a message when it is not a station
// database that opens.  damaged: the file is not a database SQLite can read
// (what a repair is for); a file that could not be read for another reason
// (a full disk, an I/O error, a lock) is named with that reason and is no
// damaged file.
bool ReadStation(const QString& file, tyDatabaseInfo& info, QString& problem, bool* damaged = nullptr) {
    if (damaged) *damaged = false;
    platform::dao::Err().Clear();
    const int16_t result = ReadDatabaseInformation(file, info, false, QString());
    if (result == -1) {
        problem = QStringLiteral("no such database file (or it is empty)");
        return false;
    }
    if (result != 0) {
        const QString reason = platform::dao::Err() ? platform::dao::Err().Description : QString();
        if (result == platform::dao::jet::UnrecognisedFormat) {
            if (damaged) *damaged = true;
            problem = QStringLiteral("does not open as a database (error %1)").arg(result);
        } else {
            problem = QStringLiteral("could not be read (error %1)").arg(result);
        }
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
    if (::chmod(QFile::encodeName(made).constData(), NewFileMode()) != 0 ||
        ::rename(QFile::encodeName(made).constData(), QFile::encodeName(native).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        RemoveWithSideFiles(made);
        return Fail(file, reason);
    }
    tyDatabaseInfo info;
    if (!ReadStation(file, info, problem)) return Fail(file, problem);
    std::printf("%s: station database \"%s\" made\n", qPrintable(file), qPrintable(info.Description));
    return 0;
}

int Check(const QString& file, bool repair) {
    tyDatabaseInfo info;
    QString problem;
    bool damaged = false;
    if (!ReadStation(file, info, problem, &damaged)) {
        // Only a damaged file is repaired: a repair needs room for a copy,
        // and changes nothing on a file that could not be read for another
        // reason.
        if (!repair || !damaged || !platform::fs::FileExists(file)) return Fail(file, problem);
        std::fprintf(stderr, "orvale-stationdb: %s: %s; compacting and repairing it\n", qPrintable(file),
                     qPrintable(problem));
        if (!CompactRepairDatabase(file, nullptr, QString(), true))
            return Fail(file, QStringLiteral("the repair failed; the file is as it was"));
        if (!ReadStation(file, info, problem)) return Fail(file, problem + QStringLiteral(" (after the repair)"));
    }
    std::printf("%s: station database \"%s\", structure version %s: ok\n", qPrintable(file),
                qPrintable(info.Description), qPrintable(QString::number(info.Version)));
    return 0;
}

int Title(const QString& file) {
    tyDatabaseInfo info;
    QString problem;
    if (!ReadStation(file, info, problem)) return Fail(file, problem);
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
