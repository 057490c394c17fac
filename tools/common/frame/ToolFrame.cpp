/*
 * Starts and ends a tool's session on a workstation. The program first hands over its application
 * details, command line, cart store factory and, if it has one, splash form; InitialiseTool then
 * builds the engine, directory, audio settings and cart store in that order and leaves them in the
 * one state behind Tool(). Later steps need the profile name and settings that earlier ones found.
 * A failed step tells the user why and returns false, and TerminateTool takes down whatever was
 * built.
 */
#include "tools/common/frame/ToolFrame.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "Common/General/DebugLog.h"
#include "Common/General/MissingStorage.h"
#include "Common/General/ParameterText.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/core/iPlaySysGeneral.h"
#include "engine/core/iPlaySysPlayLog.h"
#include "platform/UiService.h"
#include "platform/SystemInfo.h"
#include "platform/VbText.h"
#include "tools/common/frame/StartupAdvice.h"
#include "platform/Registry.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QCoreApplication>

namespace orvale {
namespace {

constexpr int32_t kToolApplicationCode = 4;
const QString kOrvaleKey = QStringLiteral("Software\\Halvern\\Orvale v3");

// This and the accessors below keep their value in a function-local static. It is made on first
// use, so callers do not depend on the order in which global objects are initialised.
tyApplicationInfo& Application() {
    static tyApplicationInfo app;
    return app;
}
QString& CommandLine() {
    static QString line;
    return line;
}
QStringList& Arguments() {
    static QStringList args;
    return args;
}
PlaySystemFactory& Factory() {
    static PlaySystemFactory factory;
    return factory;
}

// Start-up messages are written at debug level 5. Open begins an indented block in the log and
// Close ends it.
void Log(const QString& text, int32_t mode = dmNone) { WriteDebugLog(text, 5, mode); }
void Open(const QString& text) { Log(text, dmIndent); }
void Close(const QString& text) { Log(text, dmOutdent); }

// Start-up ends because the workstation is not set up: the debug log's line,
// and the user is told what is missing and what to do.
bool EndForSetup(const QString& logText, const QString& advice) {
    Close(logText);
    // The advice was put together by the caller before this call, so it can still name what the
    // registry held. The file is removed only after the user has seen the message.
    platform::Ui().MsgBox(advice, platform::mb::Exclamation | platform::mb::OKOnly, Application().Title);
    // A registry file that this run made holds nothing the user set up:
    // nothing is left behind.
    if (platform::RegistryStore::Machine().MadeTheFile()) platform::RegistryStore::Machine().CloseAndRemoveFile();
    return false;
}

// Start-up ends because a part of the station's storage is not there and
// this run may not make it (nobody answers it: a share that is not mounted
// must not be filled on the local disk).  `missing` names the part, its
// path and the system's reason.
bool EndForMissingStorage(const QString& logText, const QString& missing) {
    Close(logText);
    // Reported through ReportNotDone and not in a message box, since this path is for runs that
    // nobody attends.
    ReportNotDone(QString(), missing + QStringLiteral("; an unattended run creates none of a station's storage, so "
                                                      "nothing was made (is its share mounted?)"));
    if (platform::RegistryStore::Machine().MadeTheFile()) platform::RegistryStore::Machine().CloseAndRemoveFile();
    return false;
}

tySplashForm& SplashForm() {
    static tySplashForm form;
    return form;
}

// Null when no splash is shown. Action and Icon then do nothing, so the start-up steps call them
// without asking.
frmSplash* Splash() { return Tool().Splash.get(); }
void Action(const QString& text) {
    if (Splash()) SplashForm().SetAction(Splash(), text);
}
void Icon(int16_t index, const QString& key, const QString& caption) {
    if (Splash()) SplashForm().SetIcon(Splash(), index, key, caption);
}

// A program without the splash form installed shows none.
bool CanShowSplash() { return SplashForm().Make && SplashForm().CanShow && SplashForm().CanShow(); }

// A start-up step that shows nothing and writes nothing to the registry
// reads its values as one read transaction (see RegistryStore::ReadHold).
struct SettingsRead {
    // The transaction lasts as long as this object. Start-up therefore opens a small block around
    // each load, and the block ends before a check that may show a dialog or a SaveProfile that
    // writes.
    platform::RegistryStore::ReadHold hold{platform::RegistryStore::Machine()};
};

// Start-up shows a settings dialog only where someone can answer it.
bool MayShowSettingsDialog() { return ToolAttended(); }

// The workstation keeps several profiles: without "/Profile" start-up would
// ask which one.
bool ChoosesProfile() {
    // A value that is not set counts as 0, a workstation with a single choice of profile.
    return helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Halvern\\Profiles"),
                                                  QStringLiteral("EnableMultipleProfiles"), 0) != 0;
}

// Why the login to the directory failed, on stderr: nobody may be left
// guessing why a command-line run ended.
void ReportLoginRefused(const components::DirectoryObject& directory) {
    // The account is the one the system knows the user by. Whether the directory has it tells the
    // two reasons apart: an unknown user, or a known one whose password was missing or wrong.
    const QString account = platform::sysinfo::UserName();
    const QString where = QStringLiteral("the station directory ") + directory.DirectoryFile();
    if (!directory.FindUser(account))
        ReportNotDone(where, QStringLiteral("the login was refused: \"%1\" is not one of its users (an administrator "
                                            "adds it with orvale-directory)")
                                 .arg(account));
    else
        ReportNotDone(where, QStringLiteral("the login was refused: no password or a wrong one (a command-line run "
                                            "reads it from standard input)"));
}

// An argument that starts with the switch name, in any case, as a whole
// argument or followed by "=".
bool ArgumentIsSwitch(const QString& argument, const QString& name) {
    if (!argument.startsWith(name, Qt::CaseInsensitive)) return false;
    // "/Profile" and "/Profile=Studio" match the name "/Profile", but "/Profiles" does not. The
    // size is compared first, so at() is never asked for a character past the end.
    return argument.size() == name.size() || argument.at(name.size()) == QLatin1Char('=');
}

// Expects the word trimmed and in upper case. An empty or unknown word gives the highest level, so
// a bare "/DEBUG" logs as much as "/DEBUG=MAX".
int32_t DebugLevelOfWord(const QString& word) {
    if (word == QLatin1String("MAX")) return 10;
    if (word == QLatin1String("NORMAL") || word == QLatin1String("MEDIUM")) return 5;
    if (word == QLatin1String("NONE") || word == QLatin1String("OFF")) return 0;
    return 10;
}

} // namespace

// The one state of the running tool, shared by start-up, the tool's own code and TerminateTool.
tyToolState& Tool() {
    static tyToolState state;
    return state;
}

void SetToolApplication(const tyApplicationInfo& application) {
    Application() = application;
    platform::SetApplicationTitle(application.Title);
}
const tyApplicationInfo& ToolApplication() { return Application(); }

// Keeps the arguments twice: as a list, from which switches and flags are read, and as one line
// for code that searches text. In the line an argument with a blank is put in quotes, so
// /Profile=Studio 1 stays together; one that already holds a quote is left as it is.
void SetToolCommandLine(const QStringList& arguments) {
    Arguments() = arguments;
    QStringList quoted;
    for (const QString& a : arguments) {
        quoted.append(a.contains(QLatin1Char(' ')) && !a.contains(QLatin1Char('"'))
                          ? QLatin1Char('"') + a + QLatin1Char('"')
                          : a);
    }
    CommandLine() = quoted.join(QLatin1Char(' '));
}

void SetToolCommandLine(int argc, char** argv) {
    QStringList args;
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    SetToolCommandLine(args);
}

QString ToolCommandLine() { return CommandLine(); }

// Has to be set before InitialiseTool. Without a factory there is no audio interface, and the
// start ends with the cart store's advice.
void SetPlaySystemFactory(PlaySystemFactory factory) { Factory() = std::move(factory); }

QString ToolSwitchValue(const QString& name) {
    // Each switch is read from its own argument, so a value can never be
    // taken from inside another argument.
    for (const QString& a : Arguments()) {
        // A bare switch without "=" has no value, and the search goes on to later arguments. The
        // first one with "=" decides, even when nothing follows the sign.
        if (ArgumentIsSwitch(a, name) && a.size() > name.size()) {
            QString value = a.mid(name.size() + 1);
            // Quotes around the value are taken off. For "Studio 1" in quotes the closing quote is
            // at index 9, so the 8 characters from index 1 are kept. Without a closing quote
            // everything after the opening one counts.
            if (value.startsWith(QLatin1Char('"'))) {
                const qsizetype close = value.indexOf(QLatin1Char('"'), 1);
                value = close < 0 ? value.mid(1) : value.mid(1, close - 1);
            }
            return value;
        }
    }
    return {};
}

// Needs the whole argument to match, in any case: "/silent" sets the flag "/SILENT", while
// "/SILENT=1" does not.
bool ToolHasFlag(const QString& flag) {
    for (const QString& a : Arguments()) {
        if (a.compare(flag, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void ReadDebugMode() {
    auto& general = helpers::General();
    // A level that is already set stays, so a tool may call this before InitialiseTool, which
    // calls it again. Level 0 cannot be told from "not set yet" and is read anew.
    if (general.ProcessDebugLevel() != 0) return;
    bool fromCommandLine = false;
    for (const QString& a : Arguments()) {
        if (ArgumentIsSwitch(a, QStringLiteral("/DEBUG"))) {
            fromCommandLine = true;
            break;
        }
    }
    Tool().ToolDebugCommandLine = fromCommandLine;
    if (fromCommandLine) {
        general.SetProcessDebugLevel(DebugLevelOfWord(ToolSwitchValue(QStringLiteral("/DEBUG")).trimmed().toUpper()));
    } else {
        // Without the switch the workstation's registry value decides, and 0 (no debug output)
        // when that is not set.
        general.SetProcessDebugLevel(helpers::Registry().ReadRegistryNumber(
            helpers::HKEY_LOCAL_MACHINE, kOrvaleKey, QStringLiteral("DebugMode"), 0));
    }
}

// DirectoryMode 0 works without the directory, 2 opens it and logs the user in, and other values
// only open it. After a false return the parts made so far remain in Tool() until TerminateTool
// lets go of them.
bool InitialiseTool(int32_t DirectoryMode, bool ShowSplash, const QString& Profile) {
    tyToolState& tool = Tool();
    auto& general = helpers::General();
    const bool useDirectory = DirectoryMode != 0;
    const bool logIn = DirectoryMode == 2;

    Open(QStringLiteral("Started InitialiseTool"));
    ReadDebugMode();
    if (!helpers::SystemInfo().FirstStartupCheck(true, QString()) || !helpers::SystemInfo().SecondStartupCheck(true))
        return false;

    // The added blank ends the last argument. GetParameter is later told that a value stops at a
    // blank, so "/PLAYERS=4" at the end of the line is read like one in the middle.
    general.SetStoredCommandLine(CommandLine() + QLatin1Char(' '));
    tool.ToolSilent = ToolHasFlag(QStringLiteral("/SILENT"));
    Log(QStringLiteral("Read StartupOptions ") + general.StoredCommandLine());

    const bool showSplash = ShowSplash && !tool.ToolSilent && CanShowSplash();
    if (showSplash) {
        const tyApplicationInfo& app = Application();
        // The third icon stands for user security and is there only when the directory is used.
        tool.Splash.reset(SplashForm().Make(app, useDirectory ? 3 : 2));
        Icon(1, QStringLiteral("local"), QStringLiteral("Local Settings"));
        Icon(2, QStringLiteral("playout"), QStringLiteral("Audio Systems"));
        if (useDirectory) Icon(3, QStringLiteral("security"), QStringLiteral("User Security"));
        Action(QStringLiteral("Initialising Tool"));
        SplashForm().Show(Splash());
        // The event loop is not running yet during start-up, so the new window gets its first
        // events here.
        QCoreApplication::processEvents();
    }

    Icon(1, QStringLiteral("localon"), QStringLiteral("Local Settings"));
    Action(QStringLiteral("Creating Orvale Libraries"));
    Log(QStringLiteral("Creating Orvale Libraries"));
    tool.ToolEngine = std::make_shared<cOrvale3>();
    tool.ToolEngine->SetDebugMode(general.ProcessDebugLevel());
    tool.ToolEngine->SetDebugCommandLine(tool.ToolDebugCommandLine);

    // Profile.
    if (!Profile.isEmpty()) tool.ToolProfileName = Profile;
    const QString forced = ToolSwitchValue(QStringLiteral("/Profile"));
    if (!forced.isEmpty()) tool.ToolProfileName = forced;
    Log(QStringLiteral("Getting Profile Name") +
        (tool.ToolProfileName.isEmpty() ? QString() : QStringLiteral(" (Forcing '") + tool.ToolProfileName + "')"));
    // With no name and several profiles, GetProfileName would have to ask. A run that nobody
    // attends ends here and says which switch it needs.
    if (tool.ToolProfileName.isEmpty() && ToolUnattended() && ChoosesProfile()) {
        ReportNotDone(QString(), QStringLiteral("the workstation keeps several profiles: an unattended run names its "
                                                "profile with /Profile=<name>"));
        Close(QStringLiteral("No Profile chosen so finished"));
        return false;
    }
    // The engine is given the name found so far, possibly empty, and its answer is the one used
    // from here on. An empty answer means that none was chosen.
    tool.ToolProfileName = tool.ToolEngine->GetProfileName(tool.ToolProfileName, true);
    if (tool.ToolProfileName.isEmpty()) {
        Close(QStringLiteral("No Profile chosen so finished"));
        return false;
    }
    const QString name = tool.ToolProfileName;
    Log(QStringLiteral("Profile Chosen: '") + name + "'");
    // A registry that cannot be opened or read (a full drive, an I/O error)
    // holds no profile to load, check or search for: its reason ends the
    // start before any question.
    if (!platform::RegistryStore::Machine().IsOpen())
        return EndForSetup(QStringLiteral("Registry unreadable so finished"),
                           WorkstationSetupAdvice(name, *tool.ToolEngine->Settings()));

    // Workstation settings.
    auto settings = tool.ToolEngine->Settings();
    Action(QStringLiteral("Loading Profile '") + name + "'");
    Log(QStringLiteral("Loading Profile '") + name + "' into Orvale Library");
    {
        // The hold ends with this block, before CheckSettings and the SaveProfile calls that may
        // follow it.
        const SettingsRead read;
        settings->LoadProfile(name);
    }
    Action(QStringLiteral("Checking Orvale Settings"));
    Log(QStringLiteral("Orvale Library - CheckSettings"));
    // Nobody answers: no question, no search, and nothing of the station made.
    const bool attended = ToolAttended();
    tool.ToolEngine->SetUnattended(!attended);
    switch (attended ? tool.ToolEngine->CheckSettings(true, false) : tool.ToolEngine->CheckSettings(false, true)) {
    case cstFailed:
        // Missing storage is looked at first: an unattended run stops here, before the branch for
        // the settings dialog.
        if (!tool.ToolEngine->MissingStorage().isEmpty())
            return EndForMissingStorage(QStringLiteral("Storage missing so finished"), tool.ToolEngine->MissingStorage());
        Action(QStringLiteral("Displaying Orvale Settings"));
        Log(QStringLiteral("Failed - Displaying Settings"));
        // The order of the conditions matters: the dialog opens only when someone can answer it.
        // An unattended run and a cancelled dialog both end with the advice.
        if (!MayShowSettingsDialog() || !tool.ToolEngine->DisplaySettings())
            return EndForSetup(QStringLiteral("Cancelled so finished"),
                               WorkstationSetupAdvice(name, *settings, tool.ToolEngine->ComputerListFailure()));
        // The dialog can be accepted with the data folder left empty. That ends the start before
        // SaveProfile, so such a profile is not stored.
        if (settings->DataLocation().isEmpty())
            return EndForSetup(QStringLiteral("No Data location so finished"), WorkstationSetupAdvice(name, *settings));
        Log(QStringLiteral("Saving Profile"));
        settings->SaveProfile(name);
        break;
    case cstOK:
        Log(QStringLiteral("Settings OK"));
        break;
    case cstDiscovered:
        Log(QStringLiteral("Discovered - Saving Profile"));
        // What the check found by itself is stored in the profile without a dialog.
        settings->SaveProfile(name);
        break;
    default:
        break;
    }

    // Directory.
    if (useDirectory) {
        Action(QStringLiteral("Creating Directory Interface"));
        Log(QStringLiteral("Creating Halvern Directory Interface"));
        tool.ToolDirectory = std::make_shared<components::DirectoryObject>();
        tool.ToolDirectory->SetDebugLevel(general.ProcessDebugLevel());
        // The directory's messages go into the same debug log as the tool's own, each at the level
        // the directory gives it.
        tool.ToolDirectory->SetDebugSink([](const QString& text, int32_t level) { WriteDebugLog(text, level); });
        tool.ToolDirectory->SetProfile(name);
        tool.ToolDirectory->SetStartupOption(7);
        Action(QStringLiteral("Opening Halvern Directory"));
        Log(QStringLiteral("Opening Default Directory"));
        // Opening makes a directory file that is not there (and its folder).
        const QString directoryFile = tool.ToolDirectory->DirectoryFile();
        // Looked up before the directory is opened, because after that a missing file would have
        // been made. An empty result means there is nothing to report.
        const QString directoryAbsence = directoryFile.isEmpty() ? QString() : FileAbsence(directoryFile);
        if (!attended && !directoryAbsence.isEmpty())
            return EndForMissingStorage(QStringLiteral("Storage missing so finished"),
                                        MissingStorageText(QStringLiteral("the station directory"), directoryFile,
                                                           directoryAbsence));
        // A result of 0 means that the directory is open.
        if (tool.ToolDirectory->OpenDefaultDirectory(true) != 0) {
            ReportNotDone(QStringLiteral("the station directory ") + tool.ToolDirectory->DirectoryFile(),
                          QStringLiteral("could not be opened"));
            Close(QStringLiteral("Failed so finished"));
            return false;
        }
        // TerminateTool takes this registration back with the same code and program name, so the
        // two calls have to change together.
        tool.ToolDirectory->EventLog()->RegisterApplication(kToolApplicationCode, Application().ExeName);
        // From here the engine shares the directory object. TerminateTool breaks this link before
        // it closes the directory.
        tool.ToolEngine->SetHVDirectory(tool.ToolDirectory);
    }

    // Audio settings.
    Action(QStringLiteral("Creating Audio Settings interface"));
    Log(QStringLiteral("Creating Audio Settings Interface"));
    {
        // Its defaults and the profile, read as one state of the registry.
        const SettingsRead read;
        tool.ToolAudioSettings = std::make_shared<cAudioSettings>();
        tool.ToolAudioSettings->SetDebugMode(general.ProcessDebugLevel());
        Action(QStringLiteral("Loading Audio Settings Profile"));
        Log(QStringLiteral("Loading Profile '") + name + "' into Audio Settings Interface");
        tool.ToolAudioSettings->LoadProfile(name);
    }
    const QString players = GetParameter(general.StoredCommandLine(), QStringLiteral("/PLAYERS"), QStringLiteral("="),
                                         false, QStringLiteral(" "));
    // Without the switch the text is empty and the number 0, and no override takes place; negative
    // numbers are passed over too. "/PLAYERS=4" sets 4 players in the loaded settings object, and
    // the stored profile is not written here.
    const auto playerCount = platform::vb::CInt(platform::vb::Val(players));
    if (playerCount && *playerCount > 0 && *playerCount != tool.ToolAudioSettings->NumberPlayers) {
        Log(QStringLiteral("Overriding NumberPlayers to ") + QString::number(*playerCount));
        tool.ToolAudioSettings->NumberPlayers = *playerCount;
    }

    // Cartbank configuration, held for this step only.
    {
        Action(QStringLiteral("Creating Cartbank interface"));
        Log(QStringLiteral("Creating Cartbank Interface"));
        // A local object, used to check the locations and, if need be, to store them. The cart
        // store has a Cartbank of its own, which is told about the unattended run further down.
        cCartbank cartbank;
        // Set before CheckSettings, which must know that it may not make any folders.
        cartbank.Unattended = !attended;
        Action(QStringLiteral("Loading Cartbank Profile"));
        Log(QStringLiteral("Loading Profile '") + name + "' into Cartbank Interface");
        {
            const SettingsRead read;
            cartbank.LoadProfile(name);
        }
        Action(QStringLiteral("Checking Cartbank Settings"));
        Log(QStringLiteral("Cartbank Library - CheckSettings"));
        switch (cartbank.CheckSettings()) {
        case cstFailed:
            // As with the workstation settings, missing storage ends an unattended run before the
            // dialog is considered.
            if (cartbank.Unattended && !cartbank.MissingStorage().isEmpty())
                return EndForMissingStorage(QStringLiteral("Storage missing so finished"), cartbank.MissingStorage());
            Action(QStringLiteral("Displaying Cartbank Locations"));
            Log(QStringLiteral("Failed - Displaying Settings"));
            if (!MayShowSettingsDialog() || !cartbank.DisplayAudioLocations())
                return EndForSetup(QStringLiteral("Cancelled so finished"), CartbankSetupAdvice(name));
            // The first audio location is the primary one and has to be named. The profile is
            // saved only after this test.
            if (cartbank.AudioLocation(1).isEmpty())
                return EndForSetup(QStringLiteral("No primary Audio location so finished"), CartbankSetupAdvice(name));
            Log(QStringLiteral("Saving Profile"));
            cartbank.SaveProfile(name);
            break;
        case cstOK:
            Log(QStringLiteral("Settings OK"));
            break;
        case cstDiscovered:
            Log(QStringLiteral("Discovered - Saving Profile"));
            cartbank.SaveProfile(name);
            break;
        default:
            break;
        }
    }

    // The cart store behind its three interfaces.
    Action(QStringLiteral("Creating Playout Interfaces"));
    Log(QStringLiteral("Creating Playout Interface"));
    // The lambda is called on the spot, so the registry hold covers the factory's work and nothing
    // after it. With no factory set all three interfaces are null.
    const tyPlaySystem system = [] {
        // The store's interfaces load their default settings.
        const SettingsRead read;
        return Factory() ? Factory()() : tyPlaySystem{};
    }();
    Action(QStringLiteral("Creating Playout Interface (General)"));
    Log(QStringLiteral("Creating Playout Interface (General)"));
    tool.ToolPlaySysGeneral = system.General;
    if (tool.ToolPlaySysGeneral) {
        tool.ToolPlaySysGeneral->SetDebugMode(general.ProcessDebugLevel());
        // The general interface gets the engine only now, when its profile is loaded and its
        // settings have passed their check.
        tool.ToolPlaySysGeneral->SetOrvale3(tool.ToolEngine);
    }
    Action(QStringLiteral("Creating Playout Interface (Audio)"));
    Log(QStringLiteral("Creating Playout Interface (Audio)"));
    tool.ToolPlaySysAudio = system.Audio;
    bool initialised = false;
    if (tool.ToolPlaySysAudio) {
        tool.ToolPlaySysAudio->SetDebugMode(general.ProcessDebugLevel());
        tool.ToolPlaySysAudio->SetAudioSettings(tool.ToolAudioSettings);
        // Has to come before Initialise, so that the store's own Cartbank already knows whether it
        // may make missing parts. There may be no Cartbank at this point, hence the test.
        if (const auto bank = tool.ToolPlaySysAudio->CartBank()) bank->Unattended = !attended;
        initialised = tool.ToolPlaySysAudio->Initialise();
    }
    // Reached both when Initialise fails and when there is no audio interface at all. The Cartbank
    // is loaded once more just so that the advice can name the first audio location.
    if (!initialised) {
        cCartbank cartbank;
        cartbank.LoadProfile(name);
        return EndForSetup(QStringLiteral("Couldn't Initialise Playout System Audio interface so Finished"),
                           CartStoreAdvice(name, cartbank));
    }
    Action(QStringLiteral("Creating Playout Interface (Logging)"));
    Log(QStringLiteral("Creating Playout Interface (Logging)"));
    tool.ToolPlaySysPlayLog = system.PlayLog;
    if (tool.ToolPlaySysPlayLog) tool.ToolPlaySysPlayLog->SetDebugMode(general.ProcessDebugLevel());
    Icon(2, QStringLiteral("playouton"), QStringLiteral("Audio Systems"));

    if (logIn) {
        // Log-in is asked for only in mode 2, so the directory was opened above. It comes after
        // the cart store, which means that a refused user leaves the store open until
        // TerminateTool.
        if (tool.ToolDirectory->Login(kToolApplicationCode, Application().ProductName,
                                      settings->StartupAttemptAutoLogin, 0) != 0) {
            ReportLoginRefused(*tool.ToolDirectory);
            return false;
        }
    }

    if (Splash()) {
        Icon(3, QStringLiteral("securityon"), QStringLiteral("User Security"));
        Action(QStringLiteral("Finished Initialising Tool"));
        // Keeps the finished state on view for half a second. The splash itself stays up until
        // UnloadSplash.
        helpers::DateTime().WaitSeconds(0.5);
    }
    Close(QStringLiteral("Finished OK"));
    return true;
}

// Lets go of the parts from the users to the used: the playout interfaces before the settings and
// engine they were given, and the directory last. It also works after a start that ended early,
// since parts that were never made are null and are passed over.
void TerminateTool() {
    tyToolState& tool = Tool();
    Open(QStringLiteral("Start TerminateTool "));
    tool.ToolPlaySysAudio.reset();
    tool.ToolPlaySysGeneral.reset();
    tool.ToolPlaySysPlayLog.reset();
    tool.ToolAudioSettings.reset();
    if (tool.ToolEngine) {
        // Clears the engine's share of the directory explicitly. Resetting the pointer below drops
        // only this state's reference, and an engine held elsewhere would otherwise keep the
        // directory.
        tool.ToolEngine->SetHVDirectory(nullptr);
        tool.ToolEngine.reset();
    }
    if (tool.ToolDirectory) {
        // The user is logged out and the program unregistered while the directory is still open,
        // because the event log is reached through it. Closing comes after both.
        tool.ToolDirectory->Logout();
        if (tool.ToolDirectory->EventLog())
            tool.ToolDirectory->EventLog()->UnregisterApplication(kToolApplicationCode, Application().ExeName);
        tool.ToolDirectory->CloseDirectory();
        helpers::DateTime().WaitSeconds(0.3);
        tool.ToolDirectory.reset();
    }
    Close(QStringLiteral("Finished OK"));
}

// Finds the first reason against editing and shows that one only. The order is needed: the user is
// asked for only when there is an open directory, and the rights only when there is a user. A
// right below 0 refuses, so 0 is already enough to edit. With Silent set the caller gets the
// answer without a message.
bool CanEditCarts(bool Silent) {
    const tyToolState& tool = Tool();
    QString refusal;
    if (!tool.ToolDirectory || !tool.ToolDirectory->IsOpen())
        refusal = QStringLiteral("You cannot edit any Carts because the Halvern Directory has not been opened yet");
    else if (!tool.ToolDirectory->CurrentUser())
        refusal = QStringLiteral("You cannot edit any Carts because you are not Logged in to the Halvern Directory");
    else if (tool.ToolDirectory->CurrentUser()->Permissions().OverallCartRight() < 0)
        refusal = QStringLiteral("You do not have permissions to edit any carts on the Cartbank");
    if (refusal.isEmpty()) return true;
    if (!Silent) platform::Ui().MsgBox(refusal, platform::mb::Exclamation | platform::mb::OKOnly, Application().Title);
    return false;
}

void UnloadSplash() { Tool().Splash.reset(); }

void SplashCloser::operator()(frmSplash* splash) const {
    // Does nothing for a null splash or when the installed form has no Close function.
    if (splash && SplashForm().Close) SplashForm().Close(splash);
}

// Has to be called before InitialiseTool for a splash to appear. The form must stay installed
// while the splash is up, because closing goes through its Close function.
void SetSplashForm(const tySplashForm& form) { SplashForm() = form; }

} // namespace orvale
