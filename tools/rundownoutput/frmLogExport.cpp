// The log export window: its summary, the two tab pages with their controls,
// the menus, the action buttons, the file dialogs' settings and the
// shut-down.
#include "tools/rundownoutput/frmLogExport.h"
#include "cartbank/OleColour.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/FileHelper.h"
#include "engine/controls/uDateRange.h"
#include "engine/controls/uPanel3.h"
#include "engine/controls/uTabStrip3.h"
#include "engine/core/cOrvale3.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/UiService.h"
#include "tools/common/controls/uDatePicker.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/common/forms/frmAbout.h"
#include "tools/common/forms/frmPrintPreview.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/rundownoutput/frmLogHistory.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <iterator>
#include <cmath>

namespace orvale {

namespace {

// These are OLE colours, with red in the lowest byte and blue in the third: 0x00FFC0C0 is red C0,
// green C0 and blue FF, a pale blue.
constexpr int32_t kWindowColour = 0x00FFC0C0;
constexpr int32_t kFrameColour = 0x00D1A89F;
constexpr int32_t kWhite = 0x00FFFFFF;

void paintBack(QWidget* w, int32_t back, int32_t fore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, OleColourToQColor(back));
    p.setColor(QPalette::WindowText, OleColourToQColor(fore));
    w->setPalette(p);
    // A child widget leaves its own background unpainted by default, so without this the Window
    // colour set above would not show.
    w->setAutoFillBackground(true);
}

QFont frameFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

QGroupBox* newFrame(const QString& caption, const char* name, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFont(frameFont());
    paintBack(frame, kFrameColour, kWhite);
    return frame;
}

QLabel* newLabel(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    label->setFont(f);
    label->setAlignment(align);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, OleColourToQColor(kWhite));
    label->setPalette(p);
    return label;
}

uPanel3* newPanel(QWidget* parent, const char* name) {
    auto* panel = new uPanel3(parent);
    panel->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    panel->SetFont(f);
    return panel;
}

// Both return the first pixel past the widget, one more than QRect's bottom() and right(), so
// adding a gap to the result leaves exactly that many free pixels.
int bottom(const QWidget* w) { return w->y() + w->height(); }
int right(const QWidget* w) { return w->x() + w->width(); }

} // namespace

// Returns the shared slot itself, so OpenDatabase can assign to it and Unload can reset it. It is
// null before the database is created and after the unload, so callers test it first. OpenDatabase
// fills it before opening the file, so a non-null pointer does not prove that the open succeeded.
std::shared_ptr<cStationDatabase>& ToolStationDatabase() {
    static std::shared_ptr<cStationDatabase> database;
    return database;
}

// Uses a fixed 15 twips to the pixel, which is 1440 twips per inch at 96 dpi: px(90) is 6 and
// px(5430) is 362. The screen's real scaling is not consulted.
int frmLogExport::px(int twips) const { return int(std::lround(twips / 15.0)); }

// The order of the steps matters. The build methods read centralWidget(), so it is set first;
// buildPages places pnlOuter below the panel made by buildSummary; and the menus must exist before
// the menu bar's height is measured.
frmLogExport::frmLogExport(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmLogExport"));
    setWindowTitle(QStringLiteral("Orvale Rundown Output"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    paintBack(client, kWindowColour, kWhite);
    setCentralWidget(client);
    buildSummary();
    buildPages();
    buildMenus();
    tabStrip->SetTabs(2);
    tabStrip->SetTabCaption(1, QStringLiteral("Export"));
    tabStrip->SetTabCaption(2, QStringLiteral("Import"));
    tabStrip->SetSelectedTab(1);
    LayoutPages();
    // Names the import tab as the previous one, so its controls are hidden and those of the
    // selected export tab are shown. Until then both pages lie over each other on the strip.
    TabClick(2);
    // the designed 5430 x 6825 twips, without the title bar and borders
    const int menuHeight = menuBar()->sizeHint().height();
    // Gives a width of 362 - 8 = 354 pixels. The summary panel ends at 6 + 90 = 96 and pnlOuter
    // runs from 102 to 406, so the height is 412 plus the menu bar, which a QMainWindow counts in
    // its own size.
    setFixedSize(px(5430) - 8, bottom(pnlOuter) + px(90) + menuHeight);
}

// The controls are children of the window and are destroyed with it. Closing the database and the
// tool frame is left to Unload, which this destructor does not call.
frmLogExport::~frmLogExport() = default;

// Fills the upper panel with two pairs of rows, a fixed caption above a centred value. Just the
// value labels are kept as members, because their text changes later.
void frmLogExport::buildSummary() {
    QWidget* client = centralWidget();
    pnlImportRange = newPanel(client, "pnlImportRange");
    pnlImportRange->setGeometry(px(90), px(90), px(5430) - 8 - 2 * px(90), px(1350));
    fraCurrentInfo = newFrame(QStringLiteral("Current Log Information:"), "fraCurrentInfo", pnlImportRange);
    fraCurrentInfo->setGeometry(px(60), px(45), pnlImportRange->width() - 2 * px(60), pnlImportRange->height() - px(90));
    const int w = fraCurrentInfo->width() - 2 * px(90);
    // Captures w by reference, so the lambda must stay within this method. Tops are in twips from
    // the frame's upper edge, and each row is 15 pixels high.
    auto place = [&](QLabel* label, int top) { label->setGeometry(px(90), px(top), w, px(225)); };
    place(newLabel(QStringLiteral("'Hours' are in the Scheduled Log for:"), fraCurrentInfo), 240);
    lblMusicScheduled = newLabel(QString(), fraCurrentInfo, Qt::AlignCenter);
    lblMusicScheduled->setObjectName(QStringLiteral("lblMusicScheduled"));
    place(lblMusicScheduled, 480);
    place(newLabel(QStringLiteral("'Adverts' are in the Scheduled Log until:"), fraCurrentInfo), 750);
    lblAdvertsScheduled = newLabel(QStringLiteral("(No Adverts Scheduled)"), fraCurrentInfo, Qt::AlignCenter);
    lblAdvertsScheduled->setObjectName(QStringLiteral("lblAdvertsScheduled"));
    place(lblAdvertsScheduled, 990);
}

// Nests pnlOuter, pnlInner and the tab strip, then puts the panels of both pages directly on the
// strip as overlapping siblings. Widths and most heights are set here, positions come from
// LayoutPages, and TabClick decides which page is visible.
void frmLogExport::buildPages() {
    QWidget* client = centralWidget();
    pnlOuter = newPanel(client, "pnlOuter");
    pnlOuter->setGeometry(pnlImportRange->x(), bottom(pnlImportRange) + px(90), pnlImportRange->width(), px(4560));
    pnlInner = newPanel(pnlOuter, "pnlInner");
    pnlInner->SetValue(1);
    // The number is 0x00FFC0C0 in decimal, the same value as kWindowColour; a change to one needs
    // the same change to the other if they are to keep matching.
    pnlInner->SetPressedInnerColour(16761024);
    pnlInner->setGeometry(px(45), px(45), pnlOuter->width() - 2 * px(45), pnlOuter->height() - 2 * px(45));
    tabStrip = new uTabStrip3(pnlInner);
    tabStrip->setObjectName(QStringLiteral("uTabStrip3"));
    tabStrip->SetTabOrientation(tsoRight);
    tabStrip->SetTextColour(0x00800000);   // dark captions read on the pale selected tab
    tabStrip->setGeometry(px(45), px(45), pnlInner->width() - 2 * px(45), pnlInner->height() - 2 * px(45));
    connect(tabStrip, &uTabStrip3::Click, this, &frmLogExport::TabClick);

    // the page: the strip less its tabs on the right and a margin each side
    const int pageWidth = tabStrip->width() - uTabStrip3::kMinimumWidth / 4 - 2 * px(120);
    const int buttonWidth = px(1380);
    // Index 0 is the export page and 1 the import page in all four arrays. Tab numbers and action
    // numbers start at 1, hence the i + 1 passed to ActionClick.
    for (int i = 0; i < 2; ++i) {
        const bool exportPage = i == 0;
        pnlDates[i] = newPanel(tabStrip, exportPage ? "pnlDates1" : "pnlDates2");
        uFilename[i] = newPanel(tabStrip, exportPage ? "uFilename1" : "uFilename2");
        pnlToolInfo[i] = newPanel(tabStrip, exportPage ? "pnlToolInfo1" : "pnlToolInfo2");
        cmdImport[i] = newPanel(tabStrip, exportPage ? "cmdImport1" : "cmdImport2");
        cmdImport[i]->SetStyle(p3sButton);
        cmdImport[i]->SetCaption(exportPage ? QStringLiteral("Export Hour Range") : QStringLiteral("Import Hours from File"));
        // i is captured by value because the loop variable is gone by the time the button is
        // pressed.
        connect(cmdImport[i], &uPanel3::Click, this, [this, i] { ActionClick(int16_t(i + 1)); });
        // Fixes the width and leaves the height alone: SizeDatePanels sets the height of the date
        // panels later and keeps this width, while the file panels get theirs a few lines below.
        for (uPanel3* p : {pnlDates[i], uFilename[i]}) p->resize(pageWidth, p->height());
        // The information panel and the button share a row. With the 6 pixel gap that LayoutPages
        // leaves between them, their widths add up to exactly pageWidth.
        pnlToolInfo[i]->resize(pageWidth - buttonWidth - px(90), px(1680));
        cmdImport[i]->resize(buttonWidth, px(1680));

        QGroupBox* fileFrame = newFrame(exportPage ? QStringLiteral("Export to File: ") : QStringLiteral("Import from File: "),
                                        exportPage ? "fraExportFile" : "fraImportFile", uFilename[i]);
        auto* browse = new uFilePathBrowse(fileFrame);
        browse->setObjectName(exportPage ? QStringLiteral("uExportBrowse") : QStringLiteral("uImportFileBrowse"));
        browse->SetOrientation(0);
        browse->SetCaption(QStringLiteral("File:"));
        browse->SetBackColour(kFrameColour);
        browse->SetForeColour(kWhite);
        uFilename[i]->resize(pageWidth, px(795));
        fileFrame->setGeometry(px(60), px(45), pageWidth - 2 * px(60), uFilename[i]->height() - px(90));
        browse->setGeometry(px(90), px(270), fileFrame->width() - 2 * px(90), px(375));
        // The handler answers by writing into the signal's reference arguments, so it must run
        // before the emit returns; a queued connection could not hand the values back. The second
        // argument is left as the control supplied it. exportPage is copied because it is local to
        // one pass of the loop.
        connect(browse, &uFilePathBrowse::GetFileBrowserInfo, this,
                [this, exportPage](QString& InitDir, QString&, int32_t& Flags, QString& Filter, QString& DefExt,
                                   QString& DiagTitle) { BrowseInfo(exportPage, InitDir, Flags, Filter, DefExt, DiagTitle); },
                Qt::DirectConnection);

        QGroupBox* info = newFrame(QStringLiteral("Tool Information"), exportPage ? "fraToolInfo1" : "fraToolInfo2",
                                   pnlToolInfo[i]);
        info->setGeometry(px(60), px(45), pnlToolInfo[i]->width() - 2 * px(60), pnlToolInfo[i]->height() - px(90));
        QLabel* text = newLabel(
            exportPage ? QStringLiteral("Exporting a Log range will take every log item within the range specified above "
                                        "and write it out in a text format so that it can be transferred to another hour "
                                        "or even log.")
                       : QStringLiteral("Importing a log file will fill in hours starting with the hour specified above.  "
                                        "The entire range needs to be empty."),
            info, Qt::AlignLeft | Qt::AlignTop);
        text->setWordWrap(true);
        text->setGeometry(px(90), px(270), info->width() - 2 * px(90), info->height() - px(330));
        if (exportPage) {
            fraExportFile = fileFrame;
            uExportBrowse = browse;
        } else {
            fraImportFile = fileFrame;
            uImportFileBrowse = browse;
        }
    }

    // Made after the loop because its parent panel is created there. Changing either end of the
    // range runs UpdateButton.
    dtExportRange = new uDateRange(pnlDates[0]);
    dtExportRange->SetBackColour(kFrameColour);
    dtExportRange->SetForeColour(kWhite);
    dtExportRange->move(px(60), px(90));
    connect(dtExportRange, &uDateRange::StartChanged, this, &frmLogExport::UpdateButton);
    connect(dtExportRange, &uDateRange::EndChanged, this, &frmLogExport::UpdateButton);
    connect(dtExportRange, &uDateRange::Resize, this, &frmLogExport::SizeDatePanels);

    fraImportRange = newFrame(QStringLiteral("Import Hours to: "), "fraImportRange", pnlDates[1]);
    fraImportRange->setGeometry(px(60), px(45), pnlDates[1]->width() - 2 * px(60), px(900));
    QLabel* sequential = newLabel(QStringLiteral("Hours will be imported sequentially from this time: "), fraImportRange);
    sequential->setGeometry(px(90), px(270), fraImportRange->width() - 2 * px(90), px(225));
    dtImport = new uDatePicker(fraImportRange);
    dtImport->SetBackColour(kFrameColour);
    dtImport->SetForeColour(kWhite);
    dtImport->move(px(90), bottom(sequential) + px(45));
    connect(dtImport, &uDatePicker::Resize, this, &frmLogExport::SizeDatePanels);
    // Run once by hand so that the panels have their closed height before the constructor calls
    // LayoutPages, which stacks the controls by their heights.
    SizeDatePanels();

    // the Tab key reads each page from the top: on the export page the range
    // before the file, on the import page the file before the first hour
    const QWidget* order[] = {dtExportRange->chkStartDate, dtExportRange->txtStartDate, dtExportRange->txtStartHour,
                              dtExportRange->txtStartMinutes, dtExportRange->chkEndDate, dtExportRange->txtEndDate,
                              dtExportRange->txtEndHour, dtExportRange->txtEndMinutes, uExportBrowse->PathBox(),
                              uExportBrowse->BrowseButton(), uImportFileBrowse->PathBox(),
                              uImportFileBrowse->BrowseButton(), dtImport->chkDate, dtImport->txtDate, dtImport->txtHour,
                              dtImport->txtMinutes};
    // Each call links one neighbour to the next, so the pairs must be set from front to back. The
    // 16 controls form one chain across both pages; Qt skips the hidden page's controls when Tab
    // is pressed.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

void frmLogExport::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&Refresh 'Current Log Information'")), &QAction::triggered, this,
            &frmLogExport::ReadLogDetails);
    file->addSeparator();
    // Goes through close() and so through closeEvent, which means that Exit is refused during a
    // run just like the title bar's close button.
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu* schedule = menuBar()->addMenu(QStringLiteral("&Schedule Log"));
    connect(schedule->addAction(QStringLiteral("&View Log History")), &QAction::triggered, this,
            &frmLogExport::ShowLogHistory);

    // Kept as a member because Load hides the whole menu from users who may not administer
    // settings and databases. mnuOrvaleSettings is kept for the same reason and is enabled by a
    // separate right.
    mnuSettings = menuBar()->addMenu(QStringLiteral("Settin&gs"));
    connect(mnuSettings->addAction(QStringLiteral("&Station Database Settings")), &QAction::triggered, this, [] {
        // The menu exists from construction on, before OpenDatabase has run, so the pointer may
        // still be null; the entry then does nothing.
        if (ToolStationDatabase()) ToolStationDatabase()->DisplaySettings();
    });
    mnuSettings->addSeparator();
    mnuOrvaleSettings = mnuSettings->addAction(QStringLiteral("&Orvale Settings"));
    connect(mnuOrvaleSettings, &QAction::triggered, this, [] {
        if (Tool().ToolEngine) Tool().ToolEngine->DisplaySettings();
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    // This entry and the separator after it start hidden, which leaves About alone in the menu.
    mnuUpdateInfo = help->addAction(QStringLiteral("&Update Information"));
    mnuUpdateInfo->setVisible(false);
    help->addSeparator()->setVisible(false);
    connect(mnuUpdateInfo, &QAction::triggered, this, [this] {
        platform::Ui().SetWaitCursor(true);
        frmPrintPreview preview(this);
        const QString folder = QCoreApplication::applicationDirPath();
        platform::Ui().SetWaitCursor(false);
        preview.DisplayFile(folder + QStringLiteral("/Updates.rtf"), QStringLiteral("Update Information"), 1, false);
    });
    connect(help->addAction(QStringLiteral("&About")), &QAction::triggered, this, [this] {
        frmAbout about(ToolApplication(), QCoreApplication::applicationDirPath(), this);
        about.exec();
    });
    QAction* resize = menuBar()->addAction(QStringLiteral("Resize"));
    resize->setVisible(false);
    connect(resize, &QAction::triggered, this, &frmLogExport::LayoutPages);
}

// ------------------------------------------------------------ pages

void frmLogExport::LayoutPages() {
    // Each control is placed from the bottom of the one above, so heights must be final and the
    // moves must run from top to bottom. On the import page the file panel starts at 8 and is 53
    // high, so the date panel goes to 61 + 6 = 67.
    const int left = px(120), gap = px(90);
    uFilename[1]->move(left, px(120));
    pnlDates[1]->move(left, bottom(uFilename[1]) + gap);
    pnlToolInfo[1]->move(left, bottom(pnlDates[1]) + gap);
    cmdImport[1]->move(right(pnlToolInfo[1]) + gap, pnlToolInfo[1]->y());

    // The export page has the date range above the file, the reverse of the import page. The
    // button again takes its top from the information panel beside it.
    pnlDates[0]->move(left, px(120));
    uFilename[0]->move(left, bottom(pnlDates[0]) + gap);
    pnlToolInfo[0]->move(left, bottom(uFilename[0]) + gap);
    cmdImport[0]->move(right(pnlToolInfo[0]) + gap, pnlToolInfo[0]->y());
}

// The date controls grow while their calendars are open: their panels (and
// the import frame) follow and come to the front.
void frmLogExport::SizeDatePanels() {
    // LayoutPages is not run again when a calendar opens, so the grown panel overlaps the controls
    // below it and has to be raised above them. Raising does not show a hidden panel, so the other
    // page is unaffected.
    pnlDates[0]->raise();
    // The range control sits 6 pixels down in its panel, and adding 12 to its height leaves the
    // same 6 below it.
    pnlDates[0]->resize(pnlDates[0]->width(), dtExportRange->height() + px(180));
    // The frame must be sized before its panel, whose height is derived from it. The picker stands
    // at 36, so for a picker of height h the frame becomes h + 44 and the panel h + 50, which
    // leaves 3 pixels above and below the frame.
    fraImportRange->resize(fraImportRange->width(), dtImport->y() + dtImport->height() + px(120));
    pnlDates[1]->raise();
    pnlDates[1]->resize(pnlDates[1]->width(), fraImportRange->height() + px(180) - px(90));
    fraImportRange->move(px(60), px(45));
}

// Swaps the visible page. The strip reports the tab that was left, and the new one is read from
// the strip itself, so the selection must already have changed when this is called. TabClick(2)
// with tab 1 selected gives previous = 1 and selected = 0: import is hidden, export shown.
void frmLogExport::TabClick(int16_t PreviousTab) {
    const int previous = PreviousTab - 1;
    const int selected = tabStrip->SelectedTab() - 1;
    // Hiding comes before showing, so if both numbers name the same tab its page still ends up
    // visible. A previous tab outside 1 and 2 hides nothing.
    if (previous >= 0 && previous < 2)
        for (QWidget* w : std::initializer_list<QWidget*>{pnlDates[previous], pnlToolInfo[previous], cmdImport[previous],
                                                          uFilename[previous]})
            w->hide();
    if (selected < 0 || selected > 1) return;
    for (QWidget* w : std::initializer_list<QWidget*>{pnlDates[selected], pnlToolInfo[selected], cmdImport[selected],
                                                      uFilename[selected]}) {
        w->show();
        // The file panel is raised last and ends on top; SizeDatePanels lifts the date panel over
        // it when a calendar opens.
        w->raise();
    }
    // the window may not be visible yet: a focus that cannot be given is ignored
    if (selected == 0) dtExportRange->setFocus(Qt::OtherFocusReason);
    else uImportFileBrowse->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------ actions

void frmLogExport::ActionClick(int16_t Index) {
    // A second press during a run is dropped, not queued. closeEvent tests the same flag.
    if (running_) return;
    running_ = true;
    // Events are handled during the run, so the window could be destroyed before RunAction
    // returns. The QPointer then turns null, and the flag of a deleted object is not written.
    const QPointer<frmLogExport> self(this);
    RunAction(Index);
    if (self) running_ = false;
}

void frmLogExport::RunAction(int16_t Index) {
    // Cleared first, so each early return below, and any Index other than 1 or 2, counts as not
    // done. Load turns the flag into the exit status of a command-line run.
    actionDone_ = false;
    // Does not look at SilentRun. For a silent command-line run Load has already replaced the Qt
    // message boxes with console output before it calls ActionClick.
    auto warn = [](const char* text) {
        platform::Ui().MsgBox(QLatin1String(text), platform::mb::Exclamation | platform::mb::OKOnly,
                              ToolApplication().Title);
    };
    const auto& files = helpers::Files();
    if (Index == 1) {
        const QString path = uExportBrowse->FilePath();
        if (path.isEmpty()) {
            // The reason is reported before the message box opens, so it is already out while the
            // box waits for an answer.
            ReportNotDone(QStringLiteral("the export"), QStringLiteral("no file to export to was given"));
            return warn("You must specify a log file to export to!");
        }
        // An export may create its file, so just the folder has to exist; the import below needs
        // the file itself.
        if (!files.FolderExists(files.FolderPart(path))) {
            ReportNotDone(path, QStringLiteral("not exported: its folder does not exist"));
            return warn("The specified file's folder does not exist!");
        }
        actionDone_ = ExportLog(path, dtExportRange->GetStartDate(), dtExportRange->GetEndDate(), SilentRun);
        // The folder is remembered whether or not the export succeeded, since the path had already
        // passed the checks. The import does the same.
        StoreFolder(true, path);
    } else if (Index == 2) {
        const QString path = uImportFileBrowse->FilePath();
        if (!files.FileExists(path)) {
            ReportNotDone(path.isEmpty() ? QStringLiteral("the import") : path,
                          QStringLiteral("not imported: the file does not exist"));
            return warn("You must specify an existing log file to import!");
        }
        // Overwriting applies to the import alone. ApplySwitches sets OverwriteHours from the
        // /overwrite switch.
        actionDone_ = ImportLog(path, dtImport->GetDate(), SilentRun, OverwriteHours);
        StoreFolder(false, path);
    }
}

void frmLogExport::StoreFolder(bool exportBox, const QString& path) {
    const auto& directory = Tool().ToolDirectory;
    // Without a directory or a logged-in user there is nowhere to keep the setting, so it is
    // dropped without a message.
    if (!directory || !directory->CurrentUser()) return;
    // BrowseInfo reads the same two names back; a name changed here must be changed there too.
    directory->SetUserSetting(exportBox ? QStringLiteral("LastExportFolder") : QStringLiteral("LastImportFolder"),
                              helpers::Files().FolderPart(path));
}

void frmLogExport::BrowseInfo(bool exportBox, QString& InitDir, int32_t& Flags, QString& Filter, QString& DefExt,
                              QString& DiagTitle) {
    // The fallback for the starting folder, used when no folder has been stored for this user and
    // page.
    const QString documents = helpers::Files().SpecialFolder(5);
    const auto& directory = Tool().ToolDirectory;
    const auto stored = directory && directory->CurrentUser()
                            ? directory->UserSetting(exportBox ? QStringLiteral("LastExportFolder")
                                                               : QStringLiteral("LastImportFolder"))
                            : std::nullopt;
    // A stored but empty folder is treated like a missing one, so the dialog gets the fallback
    // instead of an empty path.
    InitDir = stored && !stored->isEmpty() ? *stored : documents;
    const QChar nul(u'\0');
    // Uses the Win32 file dialog layout: a description, then its pattern, each ended by a null
    // character. The nulls are part of the string, so it must not pass through code that stops at
    // the first one.
    Filter = QStringLiteral("Log Files (*.Log)") + nul + QStringLiteral("*.LOG") + nul + QStringLiteral("All Files (*.*)") +
             nul + QStringLiteral("*.*") + nul;
    // The two values differ just in the bit 0x1000, which is set for the import.
    Flags = exportBox ? 0x80802 : 0x81802;
    DefExt = QStringLiteral("log");
    DiagTitle = exportBox ? QStringLiteral("Select a filename to export to") : QStringLiteral("Select a filename to import from");
}

void frmLogExport::ShowLogHistory() {
    // An open history window is brought to the front as it is, without reloading. Closing it
    // deletes it, the QPointer turns null, and the next call builds a new one with the log's
    // limits as they stand then.
    if (!history_) {
        history_ = new frmLogHistory(this);
        history_->setAttribute(Qt::WA_DeleteOnClose);
        // The dates are set before Load is called so that they are in place when it runs.
        history_->StartDate = FirstLogHour.SerialDate;
        history_->EndDate = LastLogHourEnd.SerialDate;
        history_->Load();
    }
    history_->show();
    history_->raise();
    history_->activateWindow();
}

// ------------------------------------------------------------ shut-down

void frmLogExport::closeEvent(QCloseEvent* event) {
    // the run in progress works on the station database the unload closes
    if (running_) return event->ignore();
    // Runs before the event is accepted, so the database and the tool frame are already shut down
    // when the window goes away.
    Unload();
    event->accept();
}

void frmLogExport::Unload() {
    // The flag is set before any work is done, so a second call, even one made while the windows
    // below are closing, returns at once.
    if (unloaded_) return;
    unloaded_ = true;
    // the program's other windows, the last opened first
    const QWidgetList windows = QApplication::topLevelWidgets();
    // This window is left out because its own closeEvent calls Unload. The others go first, while
    // the database is still open for them.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != this && (*it)->isVisible()) (*it)->close();
    if (ToolStationDatabase()) {
        // Closed explicitly because reset() drops just this reference, and another holder of the
        // shared pointer would keep the object alive. After the reset the menu handlers find null
        // and do nothing.
        ToolStationDatabase()->CloseStationDatabase();
        ToolStationDatabase().reset();
    }
    // Comes last because OpenDatabase gave the database the tool's engine and audio objects, so
    // the database is closed while the frame that supplied them is still up.
    TerminateTool();
}

} // namespace orvale
