// Start-up and shut-down of every tool program.  Start-up reads the debug level
// and the command-line switches, shows the splash, creates the engine root for
// a profile and checks its settings, opens the station directory, loads the
// audio settings, checks the Cartbank configuration and creates the file-based
// cart store behind its three playout-system interfaces.  The objects stay in
// the program-wide variables below until TerminateTool releases them.
#pragma once
#include "components/common/hvcomct3.h"
#include "tools/common/ApplicationInfo.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvale {

namespace components { class DirectoryObject; }
class cAudioSettings;
class cOrvale3;
class frmSplash;
class iPlaySysAudio;
class iPlaySysGeneral;
class iPlaySysPlayLog;

// One playout system seen through its three interfaces (one object).
struct tyPlaySystem {
    std::shared_ptr<iPlaySysGeneral> General;
    std::shared_ptr<iPlaySysAudio> Audio;
    std::shared_ptr<iPlaySysPlayLog> PlayLog;
};

template <typename T>
tyPlaySystem MakePlaySystem(const std::shared_ptr<T>& system) {
    return tyPlaySystem{system, system, system};
}

// Closes and deletes a splash form through the installed splash calls.
struct SplashCloser {
    void operator()(frmSplash* splash) const;
};

// The splash form's calls.  The window side of the tool program installs
// them; a program without windows (the console listing) has none and shows
// no splash, so the tool frame itself needs no widget code.
struct tySplashForm {
    // True when a splash can be seen: widgets on a platform that shows them.
    bool (*CanShow)() = nullptr;
    // A new splash of the program, its icon count set.
    frmSplash* (*Make)(const tyApplicationInfo& application, int16_t icons) = nullptr;
    void (*SetAction)(frmSplash* splash, const QString& text) = nullptr;
    void (*SetIcon)(frmSplash* splash, int16_t index, const QString& key, const QString& caption) = nullptr;
    void (*Show)(frmSplash* splash) = nullptr;
    // Closes the form and deletes it.
    void (*Close)(frmSplash* splash) = nullptr;
};
void SetSplashForm(const tySplashForm& form);

// The program-wide variables of a tool.
struct tyToolState {
    std::shared_ptr<components::DirectoryObject> ToolDirectory;
    std::shared_ptr<cOrvale3> ToolEngine;
    std::shared_ptr<cAudioSettings> ToolAudioSettings;
    std::shared_ptr<iPlaySysGeneral> ToolPlaySysGeneral;
    std::shared_ptr<iPlaySysAudio> ToolPlaySysAudio;
    std::shared_ptr<iPlaySysPlayLog> ToolPlaySysPlayLog;
    QString ToolProfileName;
    bool ToolDebugCommandLine = false;
    bool ToolSilent = false;
    std::unique_ptr<frmSplash, SplashCloser> Splash;   // stays loaded after InitialiseTool; the tool unloads it
};

tyToolState& Tool();

// The program's own description (title, product, version) and command line.
// The command line is argv after the program name, joined by blanks, each
// element that holds a blank in double quotes; values keep their case.
void SetToolApplication(const tyApplicationInfo& application);
const tyApplicationInfo& ToolApplication();
void SetToolCommandLine(const QStringList& arguments);
void SetToolCommandLine(int argc, char** argv);
QString ToolCommandLine();

// Makes the playout system a tool works with (the file-based cart store).
using PlaySystemFactory = std::function<tyPlaySystem()>;
void SetPlaySystemFactory(PlaySystemFactory factory);

// DirectoryMode: 0 no directory, any other value opens it (-1 acts as 1), 2
// also logs in.  False when start-up ended early.
bool InitialiseTool(int32_t DirectoryMode, bool ShowSplash, const QString& Profile);
void TerminateTool();
void ReadDebugMode();
bool CanEditCarts(bool Silent);
// Unloads the splash form when it is loaded.
void UnloadSplash();

// A switch's value from the kept command line ("/START=1001"); names match in
// any case, a quoted value may hold blanks.
QString ToolSwitchValue(const QString& name);
// True when a flag ("/SILENT") stands on the command line as a whole argument.
bool ToolHasFlag(const QString& flag);

} // namespace orvale
