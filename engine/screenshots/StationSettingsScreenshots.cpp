// Renders the station settings dialog, one picture a page, with the settings
// of a demo station: station-settings-screenshots <output folder>.  Runs
// under a temporary machine root, so the workstation's own drives are never
// touched.
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/frmDatabaseSettings.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace orvale;

namespace {

// Shows the widget and processes events first, so that it is laid out and painted as on screen
// before it is grabbed. The result goes back to main, which goes on with the other pages either
// way.
bool save(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const bool ok = widget.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

// The settings of a new station database, then what a demo station changed.
void demoSettings(cStationDatabaseSettings& s) {
    const QString file = QStringLiteral("d:\\Orvale\\Schedule\\Station.mdb");
    platform::fs::MakeFolder(QStringLiteral("d:\\Orvale\\Schedule"));
    QString title = QStringLiteral("Radio Halvern FM");
    ValidateDatabase(file, 14, true, title);
    if (auto db = platform::dao::Workspace::Default().OpenDatabase(file)) {
        ValidateSettingsTable(*db, true);
        // The message needs both signs of failure: a false return, and a PreCueTime still at 0. As
        // with a database that does not open, it is only printed; the pages are still drawn, and
        // the exit code does not change.
        if (!s.ReadSettings(db.get(), false) && s.PreCueTime == 0)
            std::fprintf(stderr, "the demo station's settings could not be read\n");
    } else {
        std::fprintf(stderr, "the demo station database could not be opened\n");
    }
    s.OnAirComputerAddress = QStringLiteral("onair-pc");
    s.OnAirComputerPort = 3;
    s.OnAirShowNextItemsCount = 2;
    s.MusicLogPath = QStringLiteral("\\\\fileserver\\logs\\music");
    s.MusicSentBy = QStringLiteral("Music Scheduler");
    // A date serial counts days, so the time is added as a fraction of one: 16:45 is 16.75 / 24,
    // about 0.698.
    s.MusicLastSent = platform::vb::DateSerial(2026, 12, 18) + platform::vb::TimeSerial(16, 45, 0);
    s.AdsLogPath = QStringLiteral("\\\\fileserver\\logs\\traffic");
    s.AdsFilenamePrefix = QStringLiteral("TR");
    s.AdsTXChainCode = QStringLiteral("FM1");
    s.HookStartCart = 8101;
    s.HookSeparatorCart = 8102;
    s.HookEndCart = 8103;
    s.SongsLastPlayer = 4;
    s.AdsFirstPlayer = 3;
    // The format object belongs to the settings and is changed in place through the pointer it
    // hands out.
    s.SegueVoiceLinkAudioFormat()->Type = components::aftWave;
    s.SegueVoiceLinkAudioFormat()->SampleRate = 44100;
    s.SegueVoiceLinkAudioFormat()->Channels = 2;
    s.SegueVoiceLinkAudioFormat()->FormatTag = 1;
    s.SegueVoiceLinkAudioFormat()->BitsPerSample = 16;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: station-settings-screenshots <output folder>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir root;
    platform::paths::SetMachineRoot(root.path());
    // Installed before any settings code runs, so that messages go to the scripted service and do
    // not wait for someone at the desktop.
    platform::SetUi(std::make_shared<platform::ScriptedUi>());
    bool ok = true;
    {
        // The form works on this object through a plain pointer. Declared first, it is destroyed
        // last and so outlives the form.
        cStationDatabaseSettings settings;
        demoSettings(settings);
        frmDatabaseSettings form;
        form.SetSettings(&settings);
        for (int page = 0; page < form.tbsROTALINE->count(); ++page) {
            form.tbsROTALINE->setCurrentIndex(page);
            // Tab pages count from 0 and the file names from 1, so page 0 becomes
            // frmDatabaseSettings-1. A page added to the dialog gets its picture with no change
            // here.
            ok &= save(form, out, QStringLiteral("frmDatabaseSettings-%1").arg(page + 1));
        }
    }
    return ok ? 0 : 1;
}
