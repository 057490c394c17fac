// What a tool program says of itself: its title, product name, company and
// version (the program's application object).
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvale {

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
};

} // namespace orvale
