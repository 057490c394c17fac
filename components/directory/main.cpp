// orvale-directory: administers the station directory (users, their
// passwords and rights, the event log).  The usage text below is the manual.
#include "components/directory/DirectoryObject.h"
#include "platform/CommandLineRefusal.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include <QCoreApplication>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

using orvale::components::DirectoryObject;

namespace {

// Printed by --help and passed on by Usage, which decodes it as Latin-1, so the text has to stay
// within that character set.
const char kUsage[] =
    "usage: orvale-directory [/Profile=PROFILE | --profile PROFILE | --file FILE] [/DEBUG] COMMAND\n"
    "\n"
    "The directory file is FILE, or the \"DirectoryFile\" value under\n"
    "HKEY_LOCAL_MACHINE\\Software\\Halvern\\Orvale v3\\Directory, or else\n"
    "Directory.db in the profile's data location (\"Data\" under\n"
    "HKEY_LOCAL_MACHINE\\Software\\Halvern\\Orvale v3\\Profiles\\PROFILE\\FileLocations).\n"
    "\n"
    "commands:\n"
    "  users                          lists the users and their rights\n"
    "  add-user NAME [RIGHTS]         adds a user (no password yet)\n"
    "  set-rights NAME RIGHTS         changes only the rights given\n"
    "  set-password NAME              asks twice on a terminal (not shown);\n"
    "                                 otherwise reads one line of standard input\n"
    "  check-password NAME            exit 0 when the password (read the same\n"
    "                                 way) is right, 1 when it is not\n"
    "  remove-user NAME\n"
    "  events [COUNT]                 the newest COUNT (50) event-log entries\n"
    "\n"
    "rights:\n"
    "  --overall N        overall cart right; below 0: no cart at all\n"
    "  --carts RANGES     carts the user may edit, e.g. \"1-999,5000\"; \"\" for all\n"
    "  --settings | --no-settings   may or may not change workstation settings\n"
    "\n"
    "/DEBUG prints the directory's debug lines on standard error.\n"
    "Exit code 0 on success, 1 on failure (with the reason on standard error),\n"
    "2 for a command line that does not read.\n";

// The result is returned from main as the exit code.
int Usage(const QString& problem) {
    return orvale::platform::RefuseCommandLine(QStringLiteral("orvale-directory"), problem, QString::fromLatin1(kUsage));
}

// Returns 1 so that a caller can print the reason and leave with the exit code in one statement.
int Fail(const QString& error) {
    std::fprintf(stderr, "orvale-directory: %s\n", qPrintable(error));
    return 1;
}

// Reads the rights from args[from] on; the line naming what does not read,
// empty when all of them do.
QString ReadRights(const QStringList& args, int from, DirectoryObject::RightsChange* rights) {
    // Only the rights that are named get set in *rights; the others stay without a value, which
    // set-rights needs to leave them alone. When a right is repeated the last one counts:
    // "--settings --no-settings" ends as false.
    for (int i = from; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--overall" || a == "--carts") {
            if (i + 1 >= args.size()) return QStringLiteral("the right \"%1\" needs a value").arg(a);
            // The next argument is consumed whatever it looks like, so "--overall -1" works, and
            // an empty text after --carts is a given value, not a missing one.
            const QString value = args[++i];
            if (a == "--carts") {
                rights->cartRanges = value;
                continue;
            }
            bool ok = false;
            rights->overallCartRight = value.toInt(&ok);
            if (!ok) return QStringLiteral("\"--overall %1\" is not a whole number").arg(value);
        } else if (a == "--settings") {
            rights->settingsRight = true;
        } else if (a == "--no-settings") {
            rights->settingsRight = false;
        } else {
            return QStringLiteral("unknown right \"%1\"").arg(a);
        }
    }
    return {};
}

// What is wrong with the command and its arguments, empty when they read;
// the rights of add-user and set-rights are read into *rights.
QString CommandFault(const QStringList& args, DirectoryObject::RightsChange* rights) {
    // The list must not be empty here; main has refused that case before the call.
    const QString& command = args[0];
    // For "add-user anna --settings" the list has 3 entries and n is 2.
    const qsizetype n = args.size() - 1;   // the arguments after the command
    if (command == "users") return n == 0 ? QString() : QStringLiteral("users takes no argument");
    // Reading starts at index 2, behind the command and the name.
    if (command == "add-user") return n >= 1 ? ReadRights(args, 2, rights) : QStringLiteral("add-user takes NAME [RIGHTS]");
    if (command == "set-rights") {
        if (n < 1) return QStringLiteral("set-rights takes NAME and RIGHTS");
        const QString fault = ReadRights(args, 2, rights);
        // A right that does not read is reported first. "set-rights anna" has no such fault but n
        // is 1, so it is refused for changing nothing.
        return fault.isEmpty() && n < 2 ? QStringLiteral("set-rights takes NAME and RIGHTS") : fault;
    }
    if (command == "set-password" || command == "check-password" || command == "remove-user")
        return n == 1 ? QString() : QStringLiteral("%1 takes one NAME").arg(command);
    if (command == "events") {
        if (n > 1) return QStringLiteral("events takes an optional COUNT");
        bool ok = true;
        // toInt gives 0 for a text that is no number or does not fit an int, so this one
        // comparison refuses "abc", "0" and "-3" alike.
        if (n == 1 && args[1].toInt(&ok) <= 0)
            return QStringLiteral("the COUNT of events \"%1\" is not a whole number above 0").arg(args[1]);
        return {};
    }
    return QStringLiteral("unknown command \"%1\"").arg(command);
}

// One line of standard input without its line end; nullopt at end of input.
std::optional<QByteArray> ReadLine() {
    // Bytes are gathered undecoded, since a character may take several of them; ReadPassword
    // decodes the finished line.
    QByteArray line;
    for (;;) {
        const int c = std::fgetc(stdin);
        if (c == EOF) {
            // A last line without a line end still counts as a line. An empty line gives an empty
            // array, so it differs from the end of input.
            if (line.isEmpty()) return std::nullopt;
            break;
        }
        if (c == '\n') break;
        line.append(char(c));
    }
    // Input with Windows line ends leaves a carriage return behind: "abc\r\n" becomes "abc".
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

// Asks on a terminal with the echo off (the prompt goes to standard error).
std::optional<QByteArray> AskHidden(const char* prompt) {
    termios saved{};
    // The settings are kept so that they can be put back after the line is read. Standard input
    // that is no terminal fails here, and nothing is asked.
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // With ECHO off the Enter key would not show either; ECHONL still prints that line break, so
    // later output starts on a new line.
    quiet.c_lflag |= ECHONL;
    // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the prompt do
    // not end up in the password.
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) return std::nullopt;
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    // Held in a variable rather than returned at once, because the terminal must get its echo back
    // first, also when the input ended.
    auto line = ReadLine();
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return line;
}

// The password: asked (twice when it is being set) on a terminal, else one
// line of standard input.
std::optional<QString> ReadPassword(bool confirm, QString* error) {
    // Whenever nullopt is returned *error has been set, so the caller can print it without a
    // further test.
    std::optional<QByteArray> password;
    if (::isatty(STDIN_FILENO)) {
        password = AskHidden("Password: ");
        if (password && confirm) {
            const auto again = AskHidden("Password again: ");
            // The second entry is compared byte for byte, before decoding. Input that ends at the
            // second prompt counts as a mismatch.
            if (!again || *again != *password) {
                *error = QStringLiteral("the two passwords are not the same; nothing was changed");
                return std::nullopt;
            }
        }
    } else {
        // Piped input is read once even when confirm is set, so a script passes the password a
        // single time.
        password = ReadLine();
    }
    // Covers an empty line, the end of input and a terminal whose settings could not be read or
    // changed.
    if (!password || password->isEmpty()) {
        *error = QStringLiteral("an empty password is not accepted");
        return std::nullopt;
    }
    return QString::fromUtf8(*password);
}

// Why the directory did not open, naming the file.
QString OpenFailure(const DirectoryObject& directory, const QString& file, const QString& profile) {
    // An empty file name means that no location was found. The causes are tested in order: no
    // profile named, a registry that is not open, and only then a registry without the entry.
    if (file.isEmpty()) {
        if (profile.isEmpty())
            return QStringLiteral("no directory file: name the profile with /Profile=NAME or the file with --file FILE");
        // A registry that cannot be read (a full drive, an I/O error) is
        // named with its reason: it was not found to lack the location.
        const orvale::platform::RegistryStore& registry = orvale::platform::RegistryStore::Machine();
        if (!registry.IsOpen())
            return QStringLiteral("no directory file for the profile '%1': the registry cannot be used: %2")
                .arg(profile, registry.LastError());
        // One arg call fills both places marked %1 with the profile.
        return QStringLiteral("no directory file for the profile '%1': the registry has no data location"
                              " (\"Data\" under HKEY_LOCAL_MACHINE\\Software\\Halvern\\Orvale v3\\Profiles\\%1"
                              "\\FileLocations); import the workstation's .reg file with orvale-regedit")
            .arg(profile);
    }
    QString reason = directory.OpenNotices().join(QStringLiteral("; "));
    if (reason.isEmpty()) reason = QStringLiteral("unknown reason");
    return QStringLiteral("the directory %1 could not be opened: %2").arg(orvale::platform::paths::ToNative(file), reason);
}

int ListUsers(const DirectoryObject& directory) {
    QTextStream out(stdout);
    for (const QString& name : directory.UserNames()) {
        const auto user = directory.FindUser(name);
        // Names and users are fetched by separate calls, so a user removed in between by another
        // program is passed over.
        if (!user) continue;
        out << name << "\toverall=" << user->Permissions().OverallCartRight()
            << "\tcarts=" << user->Permissions().CartsText()
            << "\tsettings=" << (user->SettingsRight() ? "yes" : "no") << "\n";
    }
    return 0;
}

int ListEvents(const DirectoryObject& directory, int count) {
    QTextStream out(stdout);
    // A count of 0 or less falls back to 50.
    for (const auto& e : directory.EventLog()->Events(count > 0 ? count : 50)) {
        out << e.When << "\t" << e.ApplicationCode << "\t" << e.EventCode << "\t" << e.Title << "\t"
            << e.Message << "\t" << (e.Result ? "ok" : "failed") << "\t" << e.Computer << "\t" << e.User << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program's own name, so that args[0] is the first real argument.
    QStringList args = app.arguments().mid(1);
    // Looked for anywhere in the line, even behind a command, and before anything else is judged.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QString file;
    QString profile;
    bool debug = false;
    // Takes switches off the front until the first word that is none; that word is the command.
    // The rights behind it, such as --overall, also begin with dashes but are never reached by
    // this loop.
    while (!args.isEmpty()) {
        // This refers into args, so it must not be used once args has been reassigned; the
        // branches read it before that.
        const QString& a = args[0];
        if ((a == "--file" || a == "--profile") && args.size() >= 2) {
            (a == "--file" ? file : profile) = args[1];
            args = args.mid(2);
        } else if (a.startsWith(QStringLiteral("/Profile="), Qt::CaseInsensitive)) {
            // "/Profile=" is 9 characters long, so "/Profile=Profile1" gives "Profile1".
            profile = a.mid(9);
            args = args.mid(1);
        } else if (a.compare(QStringLiteral("/DEBUG"), Qt::CaseInsensitive) == 0) {
            debug = true;
            args = args.mid(1);
        } else if (a == "--file" || a == "--profile") {
            // Reached only when the switch is the last argument, since the first branch takes it
            // whenever a value follows.
            return Usage(QStringLiteral("the switch \"%1\" needs a value").arg(a));
        } else if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1String("--"))) {
            // A file path that begins with a slash is not caught here, because it was consumed
            // together with --file.
            return Usage(QStringLiteral("unknown switch \"%1\"").arg(a));
        } else {
            break;
        }
    }
    if (args.isEmpty()) return Usage(QStringLiteral("no command given"));
    // The command line is checked whole before the directory is opened.
    DirectoryObject::RightsChange rights;
    // Also fills the rights that add-user and set-rights use further down.
    if (const QString fault = CommandFault(args, &rights); !fault.isEmpty()) return Usage(fault);

    DirectoryObject directory;
    directory.SetProfile(profile);
    // Set before the file is located and opened, so that debug lines from those steps can be
    // printed too. The flag is copied into the sink, which is why the switches must have been read
    // by now.
    directory.SetDebugSink([debug](const QString& text, int32_t) {
        if (debug) std::fprintf(stderr, "orvale-directory: %s\n", qPrintable(text));
    });
    // A file given with --file wins; otherwise the lookup depends on the profile set above.
    if (file.isEmpty()) file = directory.DirectoryFile();
    // With no file name the open is not tried at all. OpenDirectoryFile reports success as 0.
    if (file.isEmpty() || directory.OpenDirectoryFile(file) != 0) return Fail(OpenFailure(directory, file, profile));
    // Only a warning: the command still runs, and the notices go to standard error so that
    // listings on standard output stay unmixed.
    if (!directory.IsFilePrivate()) {
        for (const QString& notice : directory.OpenNotices()) std::fprintf(stderr, "orvale-directory: warning: %s\n", qPrintable(notice));
    }

    const QString command = args[0];
    QString error;
    if (command == "users") return ListUsers(directory);
    // Rights left out become 0, an empty range text and false; the empty password means that none
    // is set yet.
    if (command == "add-user")
        return directory.AddUser(args[1], QString(), rights.overallCartRight.value_or(0), rights.cartRanges.value_or(QString()),
                                 rights.settingsRight.value_or(false), &error)
                   ? 0
                   : Fail(error);
    // The rights are handed over with their gaps, without the defaults add-user fills in.
    if (command == "set-rights") return directory.SetRights(args[1], rights, &error) ? 0 : Fail(error);
    if (command == "set-password" || command == "check-password") {
        const bool setting = command == "set-password";
        // Checked before the password is read, so nobody types one for a name that does not exist.
        if (!directory.FindUser(args[1])) return Fail(QStringLiteral("No such user: ") + args[1]);
        const auto password = ReadPassword(setting, &error);
        if (!password) return Fail(error);
        if (setting) return directory.SetPassword(args[1], *password, &error) ? 0 : Fail(error);
        // A wrong password ends in exit code 1, like other failures, with the reason on standard
        // error.
        return directory.CheckPassword(args[1], *password) ? 0 : Fail(QStringLiteral("the password is not right"));
    }
    if (command == "remove-user") return directory.RemoveUser(args[1], &error) ? 0 : Fail(error);
    // Only events is left, since CommandFault has refused unknown commands. Two entries mean that
    // a COUNT was given, already checked to be above 0.
    return ListEvents(directory, args.size() == 2 ? args[1].toInt() : 50);
}
