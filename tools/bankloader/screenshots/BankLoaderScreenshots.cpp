// Renders every page of the cart import wizard into PNG files in the folder
// given as the first argument: the welcome page, the seven pages with demo
// files (the results page after a real import into a temporary station) and
// the finish page.  It runs under its own temporary machine root with a
// scripted UI (every question takes its default answer).
#include "cartbank/cHardDiskItem.h"
#include "components/cd/CDImageWriter.h"
#include "components/cd/CDRipperX.h"
#include "components/directory/DirectoryObject.h"
#include "components/wizard/WizardManager.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/screenshots/ScreenshotProgram.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "tools/bankloader/CBLoader.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/bankloader/frmImportAudio.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace orvale;

namespace {

// Set once by main's callback before the first page is saved; save() reads it for every picture.
QString outputFolder;
// Raised by save() and by the page functions when a step goes wrong; the run counts as good only
// if it is still 0 at the end.
int failures = 0;

// A picture that cannot be written is counted and the run goes on, so one bad page does not cost
// the pages after it.
void save(QWidget& widget, const QString& name) {
    if (!screenshots::SaveWidget(widget, outputFolder, name)) ++failures;
}

// The && chain stops at the first file that fails. The ident's WAV has to be written before
// WriteCartTitles is given its path. old.wav is not added to the wizard's list: existingCarts()
// imports it as the audio of its two carts.
bool makeFiles() {
    const QString in = QStringLiteral("e:\\Incoming\\");
    return demo::WriteToneMp3(in + "Sunrise Song.mp3", 3.0, 440.0, "Sunrise Song", "The Early Birds", "Morning Album") &&
           demo::WriteToneWav(in + "0042 Station Ident.wav", 2.0, 880.0) &&
           demo::WriteCartTitles(in + "0042 Station Ident.wav", "Station Ident", "Studio Voices") &&
           demo::WriteToneWav(in + "Traffic_Bed - Library Music.wav", 2.5, 220.0) &&
           demo::WriteToneWav(in + "old.wav", 1.0, 330.0);
}

// Two carts already in the store, for the search to find.
bool existingCarts() {
    // Needs InitialiseTool to have succeeded, because the store is reached through the tool's
    // state.
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    const struct { const char* cart; const char* title; const char* artist; } carts[] = {
        {"5", "Sunrise Song (Radio Edit)", "The Early Birds"}, {"7", "Station Ident Long", "Studio Voices"}};
    for (const auto& c : carts) {
        // The import comes first so that the cart has a record to read back; title and artist are
        // then changed in that record and saved over it. Both carts share the same audio and
        // differ only in these texts.
        if (!store.ImportAudioFile(0, QLatin1String(c.cart), QStringLiteral("e:\\Incoming\\old.wav"), false, false))
            return false;
        enHDInfoLevel level = hiilBasic;
        auto record = store.GetHDItem(QLatin1String(c.cart), level);
        if (!record) return false;
        record->ItemTitle = QLatin1String(c.title);
        record->SetArtistName(1, QLatin1String(c.artist));
        // SaveHDItem returns 0 for success, so any other value ends the set-up.
        if (store.SaveHDItem(QLatin1String(c.cart), *record, hiilBasic, false, false) != 0) return false;
    }
    return true;
}

// A disc image of eight tracks (the last a data track) in the CD drive, read
// by the page's poll, with titles as an online lookup leaves them.
void cdTracks(frmImportAudio& wizard) {
    std::vector<components::tyCDImageTrack> tracks;
    // The first value runs from 150 for i = 0 to 675 for i = 7, and the flag is false only for i =
    // 7, which makes track 8 the data track.
    for (int i = 0; i < 8; ++i) tracks.push_back({75 * (2 + i), i < 7, 220.0 + 55 * i});
    const QString cue = components::WriteCueImage(QStringLiteral("c:\\CD"), QStringLiteral("disc"), tracks);
    std::vector<std::unique_ptr<components::CDDrive>> drives;
    drives.push_back(std::make_unique<components::CueImageDrive>(cue));
    // The drives are handed over before the poll below, which would otherwise not find this disc.
    wizard.CDRipperX1->SetDrives(std::move(drives));
    // The timer's handler is called directly, so the track rows are there for the titles below
    // without waiting for the event loop.
    wizard.tmrCD_Timer();
    const char* titles[] = {"The Early Birds - Sunrise Song", "Studio Voices - Morning Ident",
                            "The Early Birds - Daybreak", "Ann Lee - First Light",
                            "Bo Day - Second Wind", "Ann Lee - Night_Song", "Studio Voices - Closing Theme"};
    // Tracks count from 1 and titles from 0, so row CD1 takes titles[0] and CD7 takes titles[6].
    // The data track gets no title, and a row that is not found is skipped.
    for (int t = 1; t <= 7; ++t) {
        QTreeWidgetItem* row = wizard.lvwCDTracks->FindRow(QStringLiteral("CD%1").arg(t));
        if (row) wizard.lvwCDTracks->SetText(row, QStringLiteral(" Title=\"%1\"").arg(QLatin1String(titles[t - 1])));
    }
    // Has to follow the loop, since it works on the title texts just put into the rows.
    wizard.SplitCDTrackTitles();
    for (int t : {1, 2, 4}) wizard.lvwCDTracks->SetChecked(wizard.lvwCDTracks->FindRow(QStringLiteral("CD%1").arg(t)), true);
}

// Two tracks of the disc ripped into the station through the whole wizard;
// the results page as the run left it.
void cdRip() {
    frmImportAudio wizard;
    if (!wizard.PrepareWizard(1, QStringLiteral("150"), QString(), nullptr)) {
        std::fprintf(stderr, "the wizard did not open for the CD\n");
        ++failures;
        return;
    }
    cdTracks(wizard);
    // Next is pressed only on the page expected at that step. If page 4 refuses to move on, the
    // steps for 5 and 6 do nothing and the check below reports it; if the wizard skips a page,
    // that page's step is passed over.
    for (int page : {3, 4, 5, 6})
        if (wizard.ctlWizard->CurrentPageNumber() == page) wizard.ctlWizard->PressNext();
    if (wizard.ctlWizard->CurrentPageNumber() != components::WizardManager::kFinishPage) {
        std::fprintf(stderr, "the CD rip did not finish:\n%s\n", qPrintable(wizard.ResultsText()));
        ++failures;
    }
    wizard.tmrCD->stop();
    // Done after a failed rip too, so the picture shows what the results page held.
    wizard.ctlWizard->SetCurrentPage(wizard.ctlWizard->FindPage(QString(), 7));
    save(wizard, QStringLiteral("frmImportAudio-7-results-cd"));
}

void pages() {
    // One wizard serves all these pictures, so each shows the state left by the steps before it
    // and their order matters.
    frmImportAudio wizard;
    const QString in = QStringLiteral("e:\\Incoming\\");
    if (!wizard.PrepareWizard(0, QString(), QString(), nullptr)) {
        std::fprintf(stderr, "the wizard did not open\n");
        ++failures;
        return;
    }
    save(wizard, QStringLiteral("frmImportAudio-welcome"));
    wizard.ctlWizard->PressNext();
    save(wizard, QStringLiteral("frmImportAudio-1-source"));
    wizard.ctlWizard->PressNext();
    for (const char* name : {"Sunrise Song.mp3", "0042 Station Ident.wav", "Traffic_Bed - Library Music.wav"})
        wizard.AddFileToList(in + QLatin1String(name));
    save(wizard, QStringLiteral("frmImportAudio-2-files"));
    // The search runs against the two carts made by existingCarts(), whose titles resemble those
    // of the files just added.
    wizard.cmdSearchForMatches_Click(0);
    save(wizard, QStringLiteral("frmImportAudio-2-files-search"));
    wizard.optRipCD->setChecked(true);
    wizard.ctlWizard->SetCurrentPage(wizard.ctlWizard->FindPage(QString(), 3));
    cdTracks(wizard);
    save(wizard, QStringLiteral("frmImportAudio-3-cd"));
    // Stops the poll so that it cannot change the page while the status panel is set up by hand;
    // no lookup is made.
    wizard.tmrCD->stop();
    // The status panel as an online lookup shows it while it connects.
    wizard.imgCD->hide();
    wizard.imgFreeDB->show();
    wizard.lblCDQueryStatus->setText(QStringLiteral("Connecting..."));
    wizard.cmdCDQueryCancel->show();
    wizard.pnlCDQueryStatus->show();
    wizard.pnlCDQueryStatus->raise();
    save(wizard, QStringLiteral("frmImportAudio-3-cd-lookup"));
    wizard.cmdCDQueryCancel->hide();
    wizard.pnlCDQueryStatus->hide();
    // Switched back before Next is pressed on page 2, so that the wizard goes on to numbering (4)
    // and not to the CD page (3). The files added earlier are still what gets imported.
    wizard.optImportFiles->setChecked(true);
    wizard.ctlWizard->SetCurrentPage(wizard.ctlWizard->FindPage(QString(), 2));
    wizard.ctlWizard->PressNext();
    save(wizard, QStringLiteral("frmImportAudio-4-numbering"));
    wizard.ctlWizard->PressNext();
    save(wizard, QStringLiteral("frmImportAudio-5-format"));
    wizard.ctlWizard->PressNext();
    save(wizard, QStringLiteral("frmImportAudio-6-summary"));
    // The scripted UI answers "Are you sure..." with its default button, Yes.
    wizard.ctlWizard->PressNext();
    // Goes to the results page by number, wherever the import left the wizard.
    wizard.ctlWizard->SetCurrentPage(wizard.ctlWizard->FindPage(QString(), 7));
    save(wizard, QStringLiteral("frmImportAudio-7-results"));
    wizard.ctlWizard->SetCurrentPage(wizard.ctlWizard->FinishPage());
    save(wizard, QStringLiteral("frmImportAudio-finish"));
}

} // namespace

int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "bankloader-screenshots", [](const QString& out, platform::ScriptedUi& ui) {
        outputFolder = out;
        screenshots::MakeDrives({"c", "d", "e"});
        SetToolApplication(BankLoaderApplication());
        UseFileBasedCartStore();
        demo::tyImportStation station;
        station.NumberCarts = 200;
        station.NormalisePercent = 90;
        station.OnlineTitles = true;
        // The steps run in this order and stop at the first failure, whose name is kept; nullptr
        // means all succeeded. If makeFiles() fails, for example, the tool is never started. The
        // station must exist before the tool starts, and existingCarts() needs both old.wav and
        // the running tool.
        const char* failed = !demo::MakeImportStation(station)        ? "the demo station"
                             : !makeFiles()                            ? "the demo files"
                             : !InitialiseTool(2, false, QString())    ? "the tool's start-up"
                             : !existingCarts()                        ? "the existing carts"
                                                                       : nullptr;
        if (failed) {
            std::fprintf(stderr, "could not make %s\n", failed);
            // The tool may not have started, so its directory and event log are tested before the
            // last events are printed.
            if (Tool().ToolDirectory && Tool().ToolDirectory->EventLog())
                for (const auto& e : Tool().ToolDirectory->EventLog()->Events(10))
                    std::fprintf(stderr, "  event %s: %s\n", qPrintable(e.Title), qPrintable(e.Message));
            for (const QString& shown : ui.Prompts())
                std::fprintf(stderr, "  %s\n", qPrintable(shown));
            return false;
        }
        // The file import runs first, so the CD rip works on a station that already holds the
        // imported files.
        pages();
        cdRip();
        TerminateTool();
        return failures == 0;
    });
}
