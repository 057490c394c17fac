#include "tools/common/frame/StartupAdvice.h"
#include "cartbank/cCartbank.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/FileSystem.h"
#include "platform/InstallPaths.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include <QTemporaryFile>

namespace orvale {
namespace {

using platform::RegRoot;

QString RegistryFile() { return platform::paths::MachineRoot() + QStringLiteral("/registry.db"); }

// The example workstation registry installed beside the programs
// (<prefix>/share/orvale/station.reg.example); the build tree has it too.
QString ExampleRegistry() { return platform::install::DataFile(QStringLiteral("station.reg.example")); }

QString ImportHint() {
    return QStringLiteral("Set this workstation up by importing the station's settings: orvale-regedit import "
                          "<file>.reg (see ") +
           ExampleRegistry() + QStringLiteral(" for one).");
}

// What the search for an existing station's data folder (one holding its
// computer list, Computer3.LST) finds on the drives of the machine root.
QString SearchResult() {
    bool network = false;
    QString found;
    if (cOrvale3Settings().LookForDataLocation(network, found))
        return QStringLiteral("The search for existing system files found a station's data in ") +
               QLatin1Char('\'') + found + QStringLiteral("' (") + platform::paths::ToNative(found) +
               QStringLiteral("): name it as the profile's \"Data\" location.");
    return QStringLiteral("The search for existing system files found none: no Computer3.LST in the data folders "
                          "of the drives under ") +
           platform::paths::MachineRoot() + QStringLiteral("/drives.");
}

// Why a file cannot be written into the native `folder`, in the system's
// words (a full drive, a read-only one); empty when one can.
QString WriteProblem(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("/.orvale-write-check-XXXXXX"));
    if (!probe.open()) return probe.errorString();
    if (probe.write("x", 1) != 1 || !probe.flush()) return probe.errorString();
    return {};
}

// "'d:\Orvale\Data' (/home/x/.local/share/orvale/drives/d/Orvale/Data)"
QString WithNativePath(const QString& windowsPath) {
    return QLatin1Char('\'') + windowsPath + QStringLiteral("' (") + platform::paths::ToNative(windowsPath) +
           QLatin1Char(')');
}

// The profile does not exist at all: most often a mistyped /Profile=.
QString MissingProfile(const QString& profile) {
    const QStringList known =
        platform::RegistryStore::Machine().SubKeys(RegRoot::LocalMachine, cOrvale3Settings::ProfilesKey());
    QString text = QStringLiteral("The workstation profile '") + profile +
                   QStringLiteral("' is not set up on this machine: the registry ") + RegistryFile() +
                   QStringLiteral(" has no key HKEY_LOCAL_MACHINE\\") + cOrvale3Settings::ProfileKey(profile) +
                   QStringLiteral(".\n\n");
    if (known.isEmpty()) return text + SearchResult() + QStringLiteral("\n\n") + ImportHint();
    return text + QStringLiteral("Name one of the profiles set up here with /Profile=<name>: ") +
           known.join(QStringLiteral(", ")) + QStringLiteral(".\nOr ") + ImportHint().at(0).toLower() +
           ImportHint().mid(1);
}

} // namespace

QString WorkstationSetupAdvice(const QString& profile, const cOrvale3Settings& settings,
                               const QString& computerListFailure) {
    // A registry that cannot be opened or read (a full drive, an I/O error,
    // a damaged file) is named with its own reason: no profile could be
    // looked up in it, so none is missing.
    const platform::RegistryStore& registry = platform::RegistryStore::Machine();
    if (!registry.IsOpen())
        return QStringLiteral("The workstation profile '") + profile +
               QStringLiteral("' cannot be read: the registry cannot be used. ") + registry.LastError() +
               QStringLiteral(".\n\nCorrect that and start the program again; nothing was changed.");
    if (!registry.KeyExists(RegRoot::LocalMachine, cOrvale3Settings::ProfileKey(profile)))
        return MissingProfile(profile);
    const QString data = settings.DataLocation();
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\") + cOrvale3Settings::ProfileKey(profile) +
                        QStringLiteral("\\FileLocations");
    if (data.trimmed().isEmpty())
        return QStringLiteral("The workstation profile '") + profile +
               QStringLiteral("' has no Data Location (the value \"Data\" of ") + key + QStringLiteral(").\n\n") +
               ImportHint();
    if (!platform::fs::FolderExists(data))
        return QStringLiteral("The Data Location ") + WithNativePath(data) +
               QStringLiteral(" of the workstation profile '") + profile +
               QStringLiteral("' cannot be found or made.\n\nMake the folder, or correct the value \"Data\" of ") +
               key + QStringLiteral(" with orvale-regedit.");
    const QString text = QStringLiteral("This computer could not be entered in the computer list of the Data Location ") +
                         WithNativePath(data);
    // The failed write's own reason; a probe of the folder only when the
    // list gave none.
    if (!computerListFailure.isEmpty())
        return text + QStringLiteral(": ") + computerListFailure +
               QStringLiteral(".\n\nCorrect that (free space on its drive, make the folder writable, check the disk) "
                              "and start the program again.");
    const QString problem = WriteProblem(platform::paths::ToNative(data));
    if (!problem.isEmpty())
        return text + QStringLiteral(": the folder cannot be written (") + problem +
               QStringLiteral(").\n\nFree space on its drive, or make the folder writable.");
    return text + QStringLiteral(".\n\nCheck that the folder can be written.");
}

QString CartbankSetupAdvice(const QString& profile) {
    return QStringLiteral("The Cartbank of the profile '") + profile +
           QStringLiteral("' has no audio locations (the values \"AudioLocation1\" to \"AudioLocation11\" of "
                          "HKEY_LOCAL_MACHINE\\") +
           cCartbank::ProfileKey(profile) + QStringLiteral(").\n\n") + ImportHint();
}

QString CartStoreAdvice(const QString& profile, const cCartbank& cartbank) {
    return QStringLiteral("The Cartbank of the profile '") + profile +
           QStringLiteral("' could not be opened: the list files of its audio locations, from ") +
           WithNativePath(cartbank.AudioLocation(1)) +
           QStringLiteral(" on, must exist or be creatable.\n\nMake the folders, or run orvale-demo-station for a "
                          "demo Cartbank.");
}

} // namespace orvale
