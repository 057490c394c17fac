// Renders the engine's choosers, the status strip, the bevelled panel and the
// scheduled log progress window
// with demo data into PNG files: engine-screenshots <output folder>.
// Runs under a temporary machine root, so the workstation's own registry and
// drives are never touched.
#include "engine/controls/uPanel3.h"
#include "engine/controls/uStatus.h"
#include "engine/core/frmChooseDatabase.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/frmProfiles.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "engine/settings/frmProfileManagement.h"
#include "WorkstationDemo.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/frmPlayoutProgress.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/UiService.h"
#include "platform/dao/Dao.h"
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace orvale;

namespace {

// Draws each window with made-up data and writes it to a PNG, with save as the one path from
// widget to file. main first redirects the machine root and the UI object, then works through
// separate blocks that seed registry values, databases or settings, build a window on them and
// save it. The order matters: the profile windows read what demoProfiles wrote, and the database
// chooser and settings window follow demoDatabases. A failed save is printed and remembered but
// does not stop the run; it turns the exit code from 0 to 1.
bool save(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    // Delivers the events queued by show, and by a tab change on a window already visible, so that
    // the layout is settled before the grab.
    QApplication::processEvents();
    const bool ok = widget.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

void demoProfiles() {
    auto& store = platform::RegistryStore::Machine();
    // Both paths end in a backslash so the profile's id can be appended directly. Descriptions go
    // under the first, data locations under the second.
    const QString key = QStringLiteral("SOFTWARE\\Halvern\\Profiles\\");
    const QString data = QStringLiteral("Software\\Halvern\\Orvale v3\\Profiles\\");
    const char* profiles[][3] = {{"Studio1", "Studio One", "d:\\Orvale"},
                                 {"Studio2", "Studio Two", "\\\\fileserver\\orvale"},
                                 {"Newsroom", "Newsroom", ""},
                                 {"Production", "", ""}};
    for (const auto& p : profiles) {
        store.WriteString(platform::RegRoot::LocalMachine, key + QString::fromLatin1(p[0]),
                          QStringLiteral("ProfileDescription"), QString::fromLatin1(p[1]));
        // An empty location writes no value at all, so Newsroom and Production have no Data entry.
        // An empty description is still written, as Production's is.
        if (*p[2])
            store.WriteString(platform::RegRoot::LocalMachine,
                              data + QString::fromLatin1(p[0]) + QStringLiteral("\\FileLocations"),
                              QStringLiteral("Data"), QString::fromLatin1(p[2]));
    }
}

void demoDatabases(const QString& folder) {
    platform::fs::MakeFolder(folder);
    const char* databases[][2] = {{"Station", "Radio Halvern FM"}, {"Weekend", "Weekend Schedules"},
                                  {"Archive2019", "Archive 2019"}, {"Christmas", "Christmas Special"}};
    int i = 0;
    for (const auto& d : databases) {
        const QString file = folder + QStringLiteral("\\") + QString::fromLatin1(d[0]) + QStringLiteral(".mdb");
        QString title = QString::fromLatin1(d[1]);
        // Must come before OpenDatabase: in a fresh temporary root no other step here could have
        // put a file at this path.
        ValidateDatabase(file, 14, true, title);
        auto db = platform::dao::Workspace::Default().OpenDatabase(file);
        auto rs = db ? db->OpenRecordset(QStringLiteral("Description"), platform::dao::dbOpenTable) : nullptr;
        // DAO accepts new field values only between Edit and Update, and Update is what stores
        // them. If the database or its Description table did not open, rs is null and the record
        // is left alone.
        if (rs && rs->Edit()) {
            // The index picks the odd ones out: Archive2019 (i = 2) gets the lower version, and
            // Christmas (i = 3) gets no LastAccessed. For the others day and hour rise with i, so
            // i = 0 gives day 1 at 9:30 and i = 2 gives day 3 at 11:30.
            rs->SetValue(QStringLiteral("Version"), i == 2 ? 2.6f : 2.604f);
            if (i != 3)
                rs->SetValue(QStringLiteral("LastAccessed"),
                             DescriptionDateText(QDateTime(QDate(2026, 12, 1 + i), QTime(9 + i, 30, 0))));
            rs->Update();
        }
        // Outside the test above, so a database that fails to open does not shift the values meant
        // for the next ones.
        ++i;
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Checked after QApplication is built, because its constructor takes the options it recognises
    // out of argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine-screenshots <output folder>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // The folder is deleted when this object is destroyed, so it has to live until main returns.
    // The root must be set before demoProfiles, the first step that writes to the registry.
    QTemporaryDir root;
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ScriptedUi>());
    bool ok = true;

    demoProfiles();
    {
        frmProfiles form;
        form.BuildProfileList(QStringLiteral("Software\\Halvern\\Orvale v3\\Profiles"));
        ok &= save(form, out, QStringLiteral("frmProfiles"));
    }
    {
        // Written after the frmProfiles picture and before the management form exists, so only the
        // latter is built with this value set.
        platform::RegistryStore::Machine().WriteNumber(platform::RegRoot::LocalMachine,
                                                       QStringLiteral("SOFTWARE\\Halvern\\Profiles"),
                                                       QStringLiteral("EnableMultipleProfiles"), 1);
        frmProfileManagement form;
        form.DataLocationRegKey = QStringLiteral("Software\\Halvern\\Orvale v3\\Profiles");
        form.UpdateDisplay();
        // Needs UpdateDisplay to have filled the list with at least two rows; demoProfiles wrote
        // four profiles.
        form.lvwProfiles->topLevelItem(1)->setSelected(true);
        ok &= save(form, out, QStringLiteral("frmProfileManagement"));
    }

    demoDatabases(QStringLiteral("d:\\Logs"));
    {
        frmChooseDatabase form;
        form.PrepareChoice(QStringLiteral("d:\\Logs"), 14, true, nullptr);
        ok &= save(form, out, QStringLiteral("frmChooseDatabase"));
    }

    {
        // the workstation settings, one picture a tab, on a demo profile
        demoDatabases(QStringLiteral("d:\\Orvale\\Schedule"));
        cOrvale3Settings settings;
        settings.SetDataLocation(QStringLiteral("d:\\Orvale"));
        settings.StartupOpenStationDatabase = osdSpecified;
        // One of the files demoDatabases has just placed in the Schedule folder under this data
        // location.
        settings.DefaultStationDatabase = QStringLiteral("Station.mdb");
        settings.CartbankDisplayRecentPlaysMode = drpDurationFixed;
        settings.CartbankDisplayRecentPlaysDuration = 1800;
        settings.CartbankRefreshInterval = 30;
        settings.OnAirControlMode = oacAdvanced;
        settings.ProcessPriority = ppNormal;
        settings.EnableLegacyKeys = true;
        // the lists of the data location, the time source and the logon
        WorkstationDemoData(settings);
        // The form is given the address of settings, so it is declared after them and destroyed
        // first. The settings are fully filled in before it receives them.
        frmOrvaleSettings form;
        form.SetSettings(&settings);
        // One form serves for all tabs, and the tab index, from 0, keeps the file names apart.
        for (int tab = 0; tab < form.tbsSettings->count(); ++tab) {
            form.tbsSettings->setCurrentIndex(tab);
            ok &= save(form, out, QStringLiteral("frmOrvaleSettings-%1").arg(tab));
        }
        form.hide();
        // The lambda supplies the output folder, so these dialogs are saved and reported the same
        // way as the windows here.
        ok &= WorkstationDemoDialogs([&](QWidget& w, const QString& name) { return save(w, out, name); });
    }

    {
        uStatus strip;
        strip.resize(480, 48);
        tyStatusMessage message;
        message.Reference = cmrLog;
        message.Message = QStringLiteral("The log for 14:00 has not been scheduled");
        message.Status = cmtCaution;
        strip.AddStatusMessage(message);
        ok &= save(strip, out, QStringLiteral("uStatus-caution"));
        // The same message object is reused, so Reference stays cmrLog. The strip keeps running
        // too: the second picture is taken after both messages were added.
        message.Message = QStringLiteral("On-air computer not responding");
        message.Status = cmtCritical;
        strip.AddStatusMessage(message);
        ok &= save(strip, out, QStringLiteral("uStatus-critical"));
    }

    {
        QWidget panels;
        auto* layout = new QHBoxLayout(&panels);
        const struct {
            const char* caption;
            enPanel3Style style;
            int value;
            bool enabled;
        } faces[] = {{"Import Music and Adverts", p3sButton, 0, true},
                     {"Pressed option", p3sOption, 1, true},
                     {"Released", p3sOption, 0, true},
                     {"Disabled", p3sPanel, 0, false}};
        for (const auto& f : faces) {
            // Owned by its parent, so the panels go when the local widget does.
            auto* panel = new uPanel3(&panels);
            panel->setFixedSize(130, 60);
            panel->SetStyle(f.style);
            panel->SetCaption(QString::fromLatin1(f.caption));
            // Only "Pressed option" has a non-zero value; the others keep the value a new panel
            // starts with.
            if (f.value) panel->SetValue(f.value);
            panel->SetEnabled(f.enabled);
            layout->addWidget(panel);
        }
        ok &= save(panels, out, QStringLiteral("uPanel3"));
    }
    {
        frmPlayoutProgress& progress = PlayoutProgress();
        progress.SetCurrentTask(QStringLiteral("Removing from Scheduled Log"));
        progress.SetOverallProcess(42.5f);
        ok &= save(progress, out, QStringLiteral("frmPlayoutProgress"));
        progress.hide();
        // The window is obtained by reference from PlayoutProgress and not owned by this block. It
        // is released here, after which the reference must not be used.
        UnloadPlayoutProgress();
    }
    platform::SetUi(nullptr);
    return ok ? 0 : 1;
}
