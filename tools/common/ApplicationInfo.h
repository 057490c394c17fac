// What a tool program says of itself: its title, product name, company and
// version (the program's application object).
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvale {

// One switch of a tool's command line, with its slash ("/SILENT").  A flag
// stands alone, a value switch needs "=" and a value, an optional one takes
// either form.  A switch with Values takes only one of them (in any case).
struct tyToolSwitch {
    enum enKind { Flag, Value, FlagOrValue };
    QString Name;
    enKind Kind = Flag;
    QStringList Values = {};
};

struct tyApplicationInfo {
    QString Title;          // message-box title
    QString ProductName;
    QString CompanyName;
    QString ExeName;        // file name without extension
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Revision = 0;
    QString LegalCopyright; // the copyright line of the About box
    // What --help prints: the tool's own switches in one line, what the tool
    // does, and one line per switch or rule worth knowing (may be empty).
    QString Usage;
    QString Purpose;
    QStringList UsageNotes;
    // False for a tool that plays and records nothing: its start-up sees no
    // sound devices and never starts the audio library (PortAudio, JACK).
    // Such a tool must not save the audio settings it loaded.
    bool UsesSoundDevices = false;
    // False for a tool without windows of its own: without a display it runs
    // on a core application, without the widget platform and its fonts.
    bool HasWindows = false;
    // The tool's own switches.  Any other switch is refused before the tool
    // starts (exit status 2); "/Profile", "/DEBUG" and "/PLAYERS" belong to
    // every tool.
    std::vector<tyToolSwitch> Switches;
    // Pairs of switches of which the first is refused without the second
    // ({"/SILENT", "/FILES"}: an unattended run needs its files).
    std::vector<std::pair<QString, QString>> SwitchNeeds;
    // Pairs of switches that are alternatives: refused together
    // ({"/export", "/import"}).
    std::vector<std::pair<QString, QString>> SwitchConflicts;
    // The command lines that run the tool unattended: each entry lists the
    // switches that must all be there ({"/AUTO", "/QUIT"}).  Such a run never
    // waits on a box or a question, display or not.
    std::vector<QStringList> UnattendedForms;
};

} // namespace orvale
