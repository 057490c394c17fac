// orvale-directory: administers the station directory.
//   orvale-directory [--file F | --profile P] users
//   orvale-directory ... add-user NAME [--overall N] [--carts RANGES] [--settings]
//   orvale-directory ... set-password NAME        (the password is read from standard input)
//   orvale-directory ... set-rights NAME [--overall N] [--carts RANGES] [--settings]
//   orvale-directory ... remove-user NAME
//   orvale-directory ... events [COUNT]
#include "components/directory/DirectoryObject.h"
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

using orvale::components::DirectoryObject;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: orvale-directory [--file FILE | --profile PROFILE] COMMAND\n"
                 "  users | add-user NAME [--overall N] [--carts RANGES] [--settings]\n"
                 "  set-password NAME (password on standard input) |\n"
                 "  set-rights NAME [--overall N] [--carts RANGES] [--settings] |\n"
                 "  remove-user NAME | events [COUNT]\n");
    return 2;
}

struct Rights {
    int overall = 0;
    QString carts;
    bool settings = false;
};

bool ReadRights(const QStringList& args, int from, Rights* rights) {
    for (int i = from; i < args.size(); ++i) {
        if (args[i] == "--overall" && i + 1 < args.size()) {
            bool ok = false;
            rights->overall = args[++i].toInt(&ok);
            if (!ok) return false;
        } else if (args[i] == "--carts" && i + 1 < args.size()) {
            rights->carts = args[++i];
        } else if (args[i] == "--settings") {
            rights->settings = true;
        } else {
            return false;
        }
    }
    return true;
}

int Fail(const QString& error) {
    std::fprintf(stderr, "orvale-directory: %s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    DirectoryObject directory;
    QString file;
    while (args.size() >= 2 && (args[0] == "--file" || args[0] == "--profile")) {
        if (args[0] == "--file") file = args[1];
        else directory.SetProfile(args[1]);
        args = args.mid(2);
    }
    if (args.isEmpty()) return Usage();
    const int16_t opened = file.isEmpty() ? directory.OpenDefaultDirectory(true) : directory.OpenDirectoryFile(file);
    if (opened != 0) return Fail(QStringLiteral("the directory could not be opened (%1)").arg(directory.DirectoryFile()));

    const QString command = args[0];
    QString error;
    QTextStream out(stdout);
    if (command == "users" && args.size() == 1) {
        for (const QString& name : directory.UserNames()) {
            const auto user = directory.FindUser(name);
            out << name << "\toverall=" << user->Permissions().OverallCartRight() << "\tcarts="
                << (user->Permissions().CartRanges().isEmpty() ? QStringLiteral("all") : user->Permissions().CartRanges())
                << "\tsettings=" << (user->SettingsRight() ? "yes" : "no") << "\n";
        }
        return 0;
    }
    if ((command == "add-user" || command == "set-rights") && args.size() >= 2) {
        Rights rights;
        if (!ReadRights(args, 2, &rights)) return Usage();
        const bool ok = command == "add-user"
                            ? directory.AddUser(args[1], QString(), rights.overall, rights.carts, rights.settings, &error)
                            : directory.SetRights(args[1], rights.overall, rights.carts, rights.settings, &error);
        return ok ? 0 : Fail(error);
    }
    if (command == "set-password" && args.size() == 2) {
        std::string line;
        std::getline(std::cin, line);
        if (line.empty()) return Fail(QStringLiteral("an empty password is not accepted"));
        return directory.SetPassword(args[1], QString::fromStdString(line), &error) ? 0 : Fail(error);
    }
    if (command == "remove-user" && args.size() == 2) {
        return directory.RemoveUser(args[1], &error) ? 0 : Fail(error);
    }
    if (command == "events" && args.size() <= 2) {
        const int count = args.size() == 2 ? args[1].toInt() : 50;
        for (const auto& e : directory.EventLog()->Events(count > 0 ? count : 50)) {
            out << e.When << "\t" << e.ApplicationCode << "\t" << e.EventCode << "\t" << e.Title << "\t"
                << e.Message << "\t" << (e.Result ? "ok" : "failed") << "\t" << e.Computer << "\t" << e.User << "\n";
        }
        return 0;
    }
    return Usage();
}
