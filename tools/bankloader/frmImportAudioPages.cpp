// The window's controls, page by page, placed as the pages are laid out in
// twips (15 to a pixel), and what the window does when it loads.
#include "tools/bankloader/frmImportAudio.h"
#include "Common/General/DebugLog.h"
#include "cartbank/cCartbank.h"
#include "cartbank/frmAudioFormat.h"
#include "components/cd/CDRipperX.h"
#include "components/wizard/WizardManager.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/common/frame/ToolFrame.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace orvale {
namespace {

constexpr int kTwips = 15;
// The list widths serve twice, for placing the lists and for sharing out their columns in
// makeListColumns, so both stay in step when a width is changed here.
constexpr int kListWidthFiles = 6675;
constexpr int kListWidthCD = 5895;
constexpr int kListWidthSummary = 6315;

// Turns a length in twips into whole pixels, rounded to the nearest: 6675 becomes 445.
int px(int twips) { return int(std::lround(double(twips) / kTwips)); }

// Sets position and size in twips and hands the widget back, so that creating and placing fit in
// one expression. The size counts only if both w and h are above zero; otherwise the widget takes
// its natural size for the text and font it has at that moment, and a later font change needs
// another adjustSize.
template <typename W>
W* place(W* widget, int x, int y, int w = 0, int h = 0) {
    if (w > 0 && h > 0) widget->setGeometry(px(x), px(y), px(w), px(h));
    else {
        widget->adjustSize();
        widget->move(px(x), px(y));
    }
    return widget;
}

// Works on a copy of the widget's font; the widget itself changes only when the caller passes the
// result to setFont.
QFont bold(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w = 0, int h = 0) {
    auto* l = new QLabel(text, parent);
    return place(l, x, y, w, h);
}

QRadioButton* option(QWidget* parent, const QString& text, int x, int y, int w = 0, int h = 0) {
    auto* o = new QRadioButton(text, parent);
    // The bold font has to be set before placing, because the natural size and the size hint are
    // measured with it.
    o->setFont(bold(o));
    place(o, x, y, w, h);
    // A given size is a minimum. A height of 195 twips is 13 pixels; if the text needs 17, the
    // button grows to 17 instead of cutting the letters.
    if (w > 0) o->resize(std::max(o->width(), o->sizeHint().width()), std::max(o->height(), o->sizeHint().height()));
    return o;
}

QCheckBox* check(QWidget* parent, const QString& text, int x, int y, bool isBold, int w = 0, int h = 0) {
    auto* c = new QCheckBox(text, parent);
    if (isBold) c->setFont(bold(c));
    place(c, x, y, w, h);
    // Grows the box to its size hint as option() does. After a natural size from place() this
    // changes little or nothing, so no test of w is needed.
    c->resize(std::max(c->width(), c->sizeHint().width()), std::max(c->height(), c->sizeHint().height()));
    return c;
}

QToolButton* pictureButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& tip, int x, int y,
                           int w = 375, int h = 375) {
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tip);
    place(b, x, y, w, h);
    return b;
}

// The range is 0 to 100, so callers set percentages. A thin bar shows no text, as its 135 twips
// are just 9 pixels high.
QProgressBar* bar(QWidget* parent, int x, int y, int w, int h, bool thin) {
    auto* p = new QProgressBar(parent);
    p->setRange(0, 100);
    p->setValue(0);
    p->setTextVisible(!thin);
    return place(p, x, y, w, h);
}

// The node the user expands or collapses becomes the selected one.
void selectExpandedNodes(QTreeWidget* tree) {
    // The tree is also the context object of both connections, so they end with it and the
    // captured pointer is not used after the tree is gone.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [tree](QTreeWidgetItem* node) { tree->setCurrentItem(node); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [tree](QTreeWidgetItem* node) { tree->setCurrentItem(node); });
}

// An editable separator box (element 1 or 2 of its pair) with the
// separators to choose from; "-" and "_" to start with.
QComboBox* separatorBox(QWidget* page, int element) {
    auto* combo = new QComboBox(page);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("-"), QStringLiteral("_"), QStringLiteral(","), QStringLiteral("{space}"),
                     QStringLiteral("/"), QStringLiteral("\\")});
    // On an editable box this sets the text but not the index. The second box shows "_" while its
    // index is still that of "-", so the separator has to be read with currentText, as
    // SplitFileTitles does.
    combo->setCurrentText(element == 1 ? QStringLiteral("-") : QStringLiteral("_"));
    return combo;
}

// Half of what the list's width leaves after its fixed columns, rounded half to even.
int halfRest(int listWidth, int fixed) {
    // The files list gives (6675 - 2885 - 315) / 2 = 1737.5, rounded to 1738; the CD list gives
    // 1972.5, rounded to 1972; the summary list gives exactly 1650.
    return int(std::nearbyint((listWidth - fixed - 225 - 90) / 2.0));
}

} // namespace

// The four options share one parent, which makes Qt treat them as a group where checking one
// clears the others. An option placed in a frame of its own would drop out of that group.
void frmImportAudio::buildChoosePage() {
    QWidget* page = fraChoose;
    optImportFiles = option(page, QStringLiteral("&Import Audio files"), 480, 480);
    lblImportFilesSummary = label(page,
                                  QStringLiteral("Imports all the \"WAV\" or \"Transport\" files that are in one or "
                                                 "more specified folders."),
                                  780, 750);
    optRipCD = option(page, QStringLiteral("&Rip audio tracks from CD"), 480, 1200);
    lblRipCDSummary = label(page, QStringLiteral("'Rip' one or more tracks from a CD and lookup the title information Online."),
                            780, 1470);
    optCopyCartbank = option(page, QStringLiteral("&Copy from another Halvern CartBank"), 480, 1860);
    lblCopyCartbankSummary = label(
        page, QStringLiteral("Import one or more carts (and associated information) from another CartBank."), 780, 2130);
    optDownloadAudio = option(page, QStringLiteral("&Download Audio from an Online CartBank Server"), 480, 2520);
    lblDownloadSummary = label(
        page, QStringLiteral("Download audio files (and associated information) from an Online Server."), 780, 2790);
    // Copying from another CartBank stays visible but greyed, while downloading is hidden further
    // down. Their widgets are created all the same, so the members point to real objects.
    optCopyCartbank->setEnabled(false);
    lblCopyCartbankSummary->setEnabled(false);
    // The labels were placed at the natural width of one long line. Here they keep their corner
    // but get a fixed 417 by 28 pixels, with wrapping so that the longer texts run on to a second
    // line.
    for (QLabel* l : {lblImportFilesSummary, lblRipCDSummary, lblCopyCartbankSummary, lblDownloadSummary}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(l->x(), l->y(), px(7275 - 780 - 240), px(420));
    }
    optDownloadAudio->hide();
    lblDownloadSummary->hide();
}

void frmImportAudio::buildFilesPage() {
    QWidget* page = fraImportFiles;
    // The list reaches from 120 down to 3795 twips. The match tree, created later and so stacked
    // above it, ends at the same edge and covers the list's lower part from 2040 on whenever it is
    // shown.
    lvwFiles = place(new ImportListView(page), 120, 120, kListWidthFiles, 3675);
    cmdFilesAddFiles = pictureButton(page, QStyle::SP_FileIcon, QStringLiteral("Add a single file"), 6840, 120);
    cmdFilesAddFolder = pictureButton(page, QStyle::SP_DirOpenIcon, QStringLiteral("Add all the files in a folder"), 6840, 540);
    cmdFileRemove = pictureButton(page, QStyle::SP_TrashIcon, QStringLiteral("Remove the selected files"), 6840, 960);
    cmdFileRemove->setEnabled(false);
    // Element 0 of the search buttons, match trees and progress bars belongs to this page and
    // element 1 to the CD page. The same number goes to cmdSearchForMatches_Click, so the three
    // arrays must keep matching positions.
    cmdSearchForMatches[0] = pictureButton(page, QStyle::SP_FileDialogContentsView,
                                           QStringLiteral("Search for matching items on the Cartbank"), 6840, 2040);
    cmdSearchForMatches[0]->setEnabled(false);
    treeMatches[0] = place(new QTreeWidget(page), 120, 2040, 6675, 1755);
    progScanForMatch[0] = bar(page, 120, 3780, 6675, 135, true);
    lblFileTitleHandlingDesc = label(page, QStringLiteral("Item Titling:"), 120, 3960);
    comboFilesTitleProcessing = place(new QComboBox(page), 1320, 3960 - 30, 2655, 315);
    lblFileNameSeparatorsDesc = label(page, QStringLiteral("Separators:"), 120, 4380);
    // The elements are counted from 1 here and in SplitFileTitles; element 0 of the array is not
    // set.
    for (int i : {1, 2}) {
        QComboBox* combo = separatorBox(page, i);
        comboFileNameSeparator[size_t(i)] = place(combo, i == 1 ? 1320 : 2880, 4320, 1095, 315);
        // The activated signal comes from the user's choice, not from text set by code. The 0 asks
        // for the whole list to be split again with the new separator.
        connect(combo, &QComboBox::activated, this, [this] { SplitFileTitles(0); });
    }
    lblFileNameSeparatorOrDesc = label(page, QStringLiteral("or"), 2535, 4380);
    chkFilesCreateLink = check(page, QStringLiteral("Only Create a link to the file"), 4080, 3960, false);
    // Stays hidden until loadWindow has seen whether the Cartbank allows linked files.
    chkFilesCreateLink->hide();
    chkFilesDeleteOriginal = check(page, QStringLiteral("&Delete the file after import"), 4080, 4320, false);
    for (QWidget* w : {static_cast<QWidget*>(treeMatches[0]), static_cast<QWidget*>(progScanForMatch[0])}) w->hide();
    treeMatches[0]->setHeaderHidden(true);
    selectExpandedNodes(treeMatches[0]);

    connect(cmdFilesAddFiles, &QToolButton::clicked, this, &frmImportAudio::cmdFilesAddFiles_Click);
    connect(cmdFilesAddFolder, &QToolButton::clicked, this, &frmImportAudio::cmdFilesAddFolder_Click);
    connect(cmdFileRemove, &QToolButton::clicked, this, &frmImportAudio::cmdFileRemove_Click);
    // A click and a change of selection often come together, so the refresh can run twice; it just
    // reads the list, which makes the repeat harmless.
    connect(lvwFiles, &QTreeWidget::itemClicked, this, [this] { RefreshFileButtons(); });
    connect(lvwFiles, &QTreeWidget::itemSelectionChanged, this, [this] { RefreshFileButtons(); });
    // Unlike activated, this signal also fires when code changes the index. loadWindow counts on
    // that to run the handler for the first mode, and blocks the signal while it fills the box.
    connect(comboFilesTitleProcessing, &QComboBox::currentIndexChanged, this,
            &frmImportAudio::comboFilesTitleProcessing_Click);
    connect(chkFilesCreateLink, &QCheckBox::toggled, this, &frmImportAudio::chkFilesCreateLink_Click);
    connect(cmdSearchForMatches[0], &QToolButton::clicked, this, [this] { cmdSearchForMatches_Click(0); });
    lvwFiles->installEventFilter(this);
}

// The CD page: the track list with its buttons on the right, the title
// options below it, the status panel shown over the list while the drive is
// scanned or titles are looked up, and the poll timer.
void frmImportAudio::buildCDPage() {
    QWidget* page = fraRipCD;
    lvwCDTracks = place(new ImportListView(page), 120, 120, kListWidthCD, 2535);
    cmdCDQueryCDDB = place(new QPushButton(QStringLiteral("&Get Titles"), page), 6060, 120, 1155, 375);
    cmdCDSelectAll = place(new QPushButton(QStringLiteral("Select All"), page), 6060, 600, 1155, 375);
    cmdCDDeselectAll = place(new QPushButton(QStringLiteral("De-Select All"), page), 6060, 1020, 1155, 375);
    cmdSearchForMatches[1] = pictureButton(page, QStyle::SP_FileDialogContentsView,
                                           QStringLiteral("Search for matching items on the Cartbank"), 6060, 2280,
                                           1155, 375);
    // Covers the lower edge of the track list and, below it, the rows with the title options while
    // it is shown: it reaches from 2280 to 3615 twips.
    treeMatches[1] = place(new QTreeWidget(page), 120, 2280, 5895, 1335);
    treeMatches[1]->setHeaderHidden(true);
    selectExpandedNodes(treeMatches[1]);
    progScanForMatch[1] = bar(page, 120, 3600, 5895, 135, true);
    treeMatches[1]->hide();
    progScanForMatch[1]->hide();

    // The extra 45 twips, 3 pixels, bring the label's text level with the text inside the box
    // beside it.
    lblCDTitleHandlingDesc = label(page, QStringLiteral("Item Title Order:"), 120, 2820 + 45);
    comboCDTitleOrder = place(new QComboBox(page), 1440, 2820, 1455, 315);
    comboCDTitleOrder->addItems({QStringLiteral("Normal"), QStringLiteral("Reversed")});
    lblCDTitleSeparatorDesc = label(page, QStringLiteral("Separators:"), 3060, 2820 + 45);
    for (int i : {1, 2}) {
        QComboBox* combo = separatorBox(page, i);
        comboCdTitleSeparator[size_t(i)] = place(combo, i == 1 ? 4080 : 5400, 2820, 975, 315);
        connect(combo, &QComboBox::activated, this, [this] { SplitCDTrackTitles(); });
    }
    lblSeperatorDescOr = label(page, QStringLiteral("or"), 5130, 2820 + 45);
    chkCDTitle = check(page, QStringLiteral("Force Title:"), 120, 3270, false);
    comboCDTitle = place(new QComboBox(page), 1440, 3240, 2055, 315);
    chkCDArtist = check(page, QStringLiteral("Artists:"), 3660, 3270, false);
    comboCDArtist = place(new QComboBox(page), 4560, 3240, 2655, 315);
    // Both boxes take typed text as well as list entries. They feed the same split as the
    // separators, so a choice in either one rebuilds the title lines of the tracks.
    for (QComboBox* combo : {comboCDTitle, comboCDArtist}) {
        combo->setEditable(true);
        connect(combo, &QComboBox::activated, this, [this] { SplitCDTrackTitles(); });
        combo->installEventFilter(this);
    }
    chkCDAutoTop = check(page, QStringLiteral("Automatically trim the silence from the start of the Audio ('Top')"), 120,
                         3720, false);

    // Created after the track list, so it lies above it. The filled background is needed because a
    // child widget otherwise lets what is beneath it show through.
    pnlCDQueryStatus = place(new QFrame(page), 1560, 720, 3615, 615);
    pnlCDQueryStatus->setFrameShape(QFrame::Panel);
    pnlCDQueryStatus->setFrameShadow(QFrame::Raised);
    pnlCDQueryStatus->setAutoFillBackground(true);
    imgCD = place(new QLabel(pnlCDQueryStatus), 120, 120, 375, 375);
    imgCD->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(px(375), px(375)));
    // Lies in exactly the same place as imgCD and above it, so imgCD can be seen only while this
    // picture is hidden.
    imgFreeDB = place(new QLabel(pnlCDQueryStatus), 120, 120, 375, 375);
    imgFreeDB->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(px(375), px(375)));
    lblCDQueryStatus = place(new QLabel(pnlCDQueryStatus), 660, 120, 1860, 375);
    lblCDQueryStatus->setFont(bold(lblCDQueryStatus));
    lblCDQueryStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmdCDQueryCancel = place(new QPushButton(QStringLiteral("Cancel"), pnlCDQueryStatus), 2580, 120, 915, 375);
    cmdCDQueryCancel->setObjectName(QStringLiteral("cmdCDQueryCancel"));
    cmdCDQueryCancel->hide();
    connect(cmdCDQueryCancel, &QPushButton::clicked, this, [this] {
        // Disabled before the cancel is passed on, so that a second click can't send another one.
        // The button stays disabled until it is enabled again, which a later query needs.
        cmdCDQueryCancel->setEnabled(false);
        uFREEDB1.Cancel();
    });
    pnlCDQueryStatus->hide();

    // These controls work on tracks, and the list has none yet. Being disabled does not stop code
    // from setting them: loadWindow still checks or clears chkCDAutoTop.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCDQueryCDDB, cmdCDSelectAll, cmdCDDeselectAll,
                                                      cmdSearchForMatches[1], lblCDTitleHandlingDesc, comboCDTitleOrder,
                                                      lblCDTitleSeparatorDesc, comboCdTitleSeparator[1],
                                                      comboCdTitleSeparator[2], lblSeperatorDescOr, chkCDTitle,
                                                      comboCDTitle, chkCDArtist, comboCDArtist, chkCDAutoTop})
        w->setEnabled(false);

    connect(cmdSearchForMatches[1], &QToolButton::clicked, this, [this] { cmdSearchForMatches_Click(1); });
    connect(cmdCDSelectAll, &QPushButton::clicked, this, &frmImportAudio::cmdCDSelectAll_Click);
    connect(cmdCDDeselectAll, &QPushButton::clicked, this, &frmImportAudio::cmdCDDeselectAll_Click);
    connect(cmdCDQueryCDDB, &QPushButton::clicked, this, &frmImportAudio::cmdCDQueryCDDB_Click);
    // The clicked signal is used for these two boxes, so the handlers answer the user alone;
    // setting the check mark from code does not run them.
    connect(chkCDTitle, &QCheckBox::clicked, this, &frmImportAudio::chkCDTitle_Click);
    connect(chkCDArtist, &QCheckBox::clicked, this, &frmImportAudio::chkCDArtist_Click);
    connect(comboCDTitleOrder, &QComboBox::activated, this, [this] { SplitCDTrackTitles(); });
    // The timer is only prepared here, for a tick every 200 milliseconds, and does not run until
    // it is started.
    tmrCD = new QTimer(this);
    tmrCD->setInterval(200);
    tmrCD->setProperty("tag", QStringLiteral("0"));
    connect(tmrCD, &QTimer::timeout, this, &frmImportAudio::tmrCD_Timer);
    // The ripper's signals are connected as soon as it exists, well before loadWindow opens the
    // drive through it. This page therefore has to be built before the window loads.
    CDRipperX1 = new components::CDRipperX(this);
    connect(CDRipperX1, &components::CDRipperX::RipStarted, this, &frmImportAudio::onRipStarted);
    connect(CDRipperX1, &components::CDRipperX::RipStatus, this, &frmImportAudio::onRipStatus);
    connect(CDRipperX1, &components::CDRipperX::RipFinished, this, &frmImportAudio::onRipFinished);
}

void frmImportAudio::buildNumberingPage() {
    QWidget* page = fraHDRefs;
    optAssignHDRefs = option(page, QStringLiteral("Automatically assign each file a cart number in sequence"), 480, 480,
                             5145, 195);
    lblHDRefStartDesc = label(page, QStringLiteral("Starting from Cart:"), 780, 780 + 45);
    txtInitialHDRef = place(new QLineEdit(page), 2160, 780, 675, 315);
    optReadHDRefs = option(page, QStringLiteral("Use the number in the filename as the cart number"), 480, 1200, 5145, 195);
    auto* options = label(page, QStringLiteral("Options:"), 480, 1740);
    // The label was sized for the plain font, so it is measured again after turning bold; without
    // that the end of the wider text could be cut off.
    options->setFont(bold(options));
    options->adjustSize();
    lblHDRefOptionsDesc = options;
    chkOverwriteHDItems = check(page, QStringLiteral("If a cart already exists, overwrite it with the new file."), 780,
                                2100, true, 4800, 195);
    // Both buttons report to one handler. Switching from one to the other toggles each of them, so
    // the handler runs twice and has to go by the present state rather than count its calls.
    connect(optAssignHDRefs, &QRadioButton::toggled, this, &frmImportAudio::optHDRefs_Click);
    connect(optReadHDRefs, &QRadioButton::toggled, this, &frmImportAudio::optHDRefs_Click);
    txtInitialHDRef->installEventFilter(this);
}

void frmImportAudio::buildFormatPage() {
    QWidget* page = fraAudioFormat;
    optAudioFormatDefault = option(page, QStringLiteral("Convert the Audio to match the Cartbank's Format"), 480, 480, 4680, 195);
    lblAudioFormatDefaultDesc = label(
        page, QStringLiteral("Automatically convert the audio to match the main format used for the Cartbank"), 780, 750,
        6315, 255);
    optAudioFormatLeave = option(page, QStringLiteral("Import the Audio in it's current Audio Format"), 480, 1200, 4260, 195);
    lblAudioFormatLeaveDesc = label(
        page, QStringLiteral("Leaves the audio in the original format even if this is incompatible with the Cartbank"),
        780, 1470, 6315, 255);
    // Positions inside this panel count from its own corner: the format label at 300, 420 appears
    // at 660, 2280 on the page.
    fraAudioFormatConvert = place(new QWidget(page), 360, 1860, 6540, 1635);
    // The button is a child of the page although it sits over the panel. That keeps it in one
    // group with the other two options, and leaves it usable while the panel is disabled.
    optAudioFormatConvert = option(page, QStringLiteral("Convert the audio to a specified format:"), 480, 1860, 3735, 255);
    lblAudioFormatConvert = new QLabel(fraAudioFormatConvert);
    lblAudioFormatConvert->setFrameShape(QFrame::Box);
    lblAudioFormatConvert->setWordWrap(true);
    lblAudioFormatConvert->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblAudioFormatConvert, 300, 420, 5955, 675);
    cmdAudioFormatConvert = place(new QPushButton(QStringLiteral("Select"), fraAudioFormatConvert), 5460, 1140, 795, 315);
    fraNormalise = place(new QFrame(page), 300, 3600, 6540, 915);
    fraNormalise->setFrameShape(QFrame::StyledPanel);
    // Belongs to the page and not to the frame it is drawn on, since a disabled frame would
    // disable the box too and normalising could never be switched on.
    chkNormalise = check(page, QStringLiteral("Normalise the Audio after it's imported"), 480, 3540, true, 3615, 315);
    lblNormaliseDesc = label(fraNormalise, QStringLiteral("Percentage to Normalise to:"), 300, 360 + 45);
    txtNormalise = place(new QLineEdit(fraNormalise), 2400, 360, 375, 315);
    txtNormalise->setMaxLength(3);
    // Lets digits through and nothing else, up to three of them. The field can still be empty or
    // hold a number such as 999, so whoever reads it must check the range.
    txtNormalise->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtNormalise));
    cmdNormaliseDefault = place(new QPushButton(QStringLiteral("Cartbank Default"), fraNormalise), 2820, 360, 1515, 315);
    // Keeps the two panels behind the option and the check box that overlap them; otherwise a
    // panel could cover the control and take its clicks.
    fraAudioFormatConvert->lower();
    fraNormalise->lower();
    fraAudioFormatConvert->setEnabled(false);
    lblAudioFormatConvert->setEnabled(false);
    cmdAudioFormatConvert->setEnabled(false);
    fraNormalise->setEnabled(false);

    for (QRadioButton* o : {optAudioFormatDefault, optAudioFormatLeave, optAudioFormatConvert})
        connect(o, &QRadioButton::toggled, this, &frmImportAudio::optAudioFormat_Click);
    connect(cmdAudioFormatConvert, &QPushButton::clicked, this, &frmImportAudio::cmdAudioFormatConvert_Click);
    connect(chkNormalise, &QCheckBox::toggled, this, &frmImportAudio::chkNormalise_Click);
    connect(cmdNormaliseDefault, &QPushButton::clicked, this, &frmImportAudio::cmdNormaliseDefault_Click);
    txtNormalise->installEventFilter(this);
}

void frmImportAudio::buildSummaryPage() {
    QWidget* page = fraSummary;
    lvwSummary = place(new ImportListView(page, false), 480, 480, kListWidthSummary, 3435);
    lblSummaryNotes = label(page,
                            QStringLiteral("Note: This Wizard will not overwrite carts that already have audio in them - "
                                           "if the destination cart for an item above is no longer empty when the "
                                           "Wizard checks it just prior to importing the item, then that item will be "
                                           "skipped."),
                            480, 4020, 6315, 675);
    // The label has a fixed width of 421 pixels, so the long note has to wrap to be readable.
    lblSummaryNotes->setWordWrap(true);
    QFont italic = lblSummaryNotes->font();
    italic.setItalic(true);
    lblSummaryNotes->setFont(italic);
    lblSummaryNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmImportAudio::buildResultsPage() {
    QWidget* page = fraResults;
    // Makes a bold caption: label() measures the text in the plain font, so the size is taken
    // again once the bold font is set.
    const auto boldLabel = [&](const QString& text, int x, int y) {
        QLabel* l = label(page, text, x, y);
        l->setFont(bold(l));
        l->adjustSize();
        return l;
    };
    lblCurrentStatusDesc = boldLabel(QStringLiteral("Current Status:"), 480, 480 + 45);
    // Gets an explicit size because it starts without text, and a natural size would leave next to
    // nothing to see of its box.
    lblCurrentStatus = label(page, QString(), 2100, 480, 4695, 315);
    lblCurrentStatus->setFrameShape(QFrame::Box);
    lblCurrentProgressDesc = boldLabel(QStringLiteral("Current Progress:"), 480, 900 + 45);
    prgCurrent = bar(page, 2100, 900, 4695, 315, false);
    lblOverallProgressDesc = boldLabel(QStringLiteral("Overall Progress:"), 480, 1320 + 45);
    prgOverall = bar(page, 2100, 1320, 4695, 315, false);
    lblResultsDesc = boldLabel(QStringLiteral("Import Results:"), 480, 1740);
    txtResults = place(new QPlainTextEdit(page), 480, 2040, 6315, 1875);
    // Stops the user from typing into the results; code can still add lines, and the text can be
    // selected and copied.
    txtResults->setReadOnly(true);
    txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdStopImport = place(new QPushButton(QStringLiteral("Stop Importing Audio "), page), 480, 3960, 6315, 375);
    connect(cmdStopImport, &QPushButton::clicked, this, &frmImportAudio::cmdStopImport_Click);
}

// Clears each list before adding its columns, so a repeated call does not double them. Title and
// artist get equal shares of the width the fixed columns leave.
void frmImportAudio::makeListColumns() {
    lvwCDTracks->ClearColumns();
    const int cdHalf = halfRest(kListWidthCD, 285 + 450 + 900);
    lvwCDTracks->AddColumn(QStringLiteral("RAW"), QString(), 285, Qt::AlignLeft);
    lvwCDTracks->AddColumn(QStringLiteral("TRACK"), QStringLiteral("#"), 450, Qt::AlignHCenter);
    lvwCDTracks->AddColumn(QStringLiteral("TITLE"), QStringLiteral("Title"), cdHalf, Qt::AlignLeft);
    lvwCDTracks->AddColumn(QStringLiteral("ARTIST"), QStringLiteral("Artist"), cdHalf, Qt::AlignLeft);
    lvwCDTracks->AddColumn(QStringLiteral("DESC"), QStringLiteral("Desc"), 0, Qt::AlignLeft);
    lvwCDTracks->AddColumn(QStringLiteral("LENGTH"), QStringLiteral("Length"), 900, Qt::AlignRight);

    lvwFiles->ClearColumns();
    const int filesHalf = halfRest(kListWidthFiles, 285 + 1700 + 900);
    lvwFiles->AddColumn(QStringLiteral("RAW"), QString(), 285, Qt::AlignLeft);
    lvwFiles->AddColumn(QStringLiteral("FILENAME"), QStringLiteral("FileName"), 1700, Qt::AlignLeft);
    lvwFiles->AddColumn(QStringLiteral("TITLE"), QStringLiteral("Title"), filesHalf, Qt::AlignLeft);
    lvwFiles->AddColumn(QStringLiteral("ARTIST"), QStringLiteral("Artist"), filesHalf, Qt::AlignLeft);
    // The third title line has a column of no width: it takes no room, yet SplitFileTitles can
    // store its text under "DESC". The keys used here must match those passed to SetSubItem.
    lvwFiles->AddColumn(QStringLiteral("DESC"), QStringLiteral("Desc"), 0, Qt::AlignLeft);
    lvwFiles->AddColumn(QStringLiteral("LENGTH"), QStringLiteral("Length"), 900, Qt::AlignRight);

    lvwSummary->ClearColumns();
    const int summaryHalf = halfRest(kListWidthSummary, 1000 + 800 + 900);
    lvwSummary->AddColumn(QStringLiteral("SOURCE"), QStringLiteral("Source"), 1000, Qt::AlignLeft);
    lvwSummary->AddColumn(QStringLiteral("DEST"), QStringLiteral("Dest."), 800, Qt::AlignLeft);
    lvwSummary->AddColumn(QStringLiteral("TITLE"), QStringLiteral("Title"), summaryHalf, Qt::AlignLeft);
    lvwSummary->AddColumn(QStringLiteral("ARTIST"), QStringLiteral("Artist"), summaryHalf, Qt::AlignLeft);
    lvwSummary->AddColumn(QStringLiteral("DESC"), QStringLiteral("Desc"), 0, Qt::AlignLeft);
    lvwSummary->AddColumn(QStringLiteral("LENGTH"), QStringLiteral("Length"), 900, Qt::AlignRight);
}

void frmImportAudio::loadWindow() {
    if (loaded_) return;
    // Set before the Cartbank is looked for, so a failed load is not tried again: a second call
    // returns at once and does not repeat the message.
    loaded_ = true;
    bWizardClosing = false;
    const std::shared_ptr<cCartbank> cartbank = Tool().ToolPlaySysAudio ? Tool().ToolPlaySysAudio->CartBank() : nullptr;
    // Without a Cartbank the method ends here, leaving the lists without columns, the options
    // without their starting values and the CD drive unopened.
    if (!cartbank) {
        platform::Ui().MsgBox(QStringLiteral("The Cartbank Information has not been correctly initialised - Please "
                                             "contact Halvern for more information about any updates that are "
                                             "available for this software"),
                              platform::mb::Critical, ToolApplication().Title);
        return;
    }
    WriteDebugLog(QStringLiteral("Audio Import Wizard Loaded"), -1, dmNone);
    makeListColumns();
    // Clearing and filling the box changes its index, which would run the title mode handler
    // before the entries are complete.
    comboFilesTitleProcessing->blockSignals(true);
    comboFilesTitleProcessing->clear();
    comboFilesTitleProcessing->addItems({QStringLiteral("Don't interpret the file's name"),
                                         QStringLiteral("Use embedded information"),
                                         QStringLiteral("\"Line 1\"-\"Line 2\"-\"Line 3\""),
                                         QStringLiteral("\"Line 2\"-\"Line 1\"-\"Line 3\"")});
    // Having no entry chosen makes the later step to 1 a real change, so the handler runs once,
    // for "Use embedded information". The entries must keep their order, because SplitFileTitles
    // passes the index on as the mode.
    comboFilesTitleProcessing->setCurrentIndex(-1);
    comboFilesTitleProcessing->blockSignals(false);
    comboFilesTitleProcessing->setCurrentIndex(1);
    optAssignHDRefs->setChecked(true);
    // Called directly because setChecked sends no signal if the button is already checked. The
    // handler may thus run more than once, as it may for the audio format below.
    optHDRefs_Click();
    txtInitialHDRef->setText(store().GetFirstEmptyHDReference(QString()));
    optAudioFormatDefault->setChecked(true);
    optAudioFormat_Click();
    comboCDTitleOrder->setCurrentIndex(0);
    chkFilesCreateLink->setVisible(cartbank->AllowAudioFileLinking != 0);
    // A percentage below 1 means no normalising: 0 leaves the box unchecked with 63 waiting in the
    // field, while 80 checks it and shows 80.
    if (cartbank->CDRipNormalisePercent < 1) {
        chkNormalise->setChecked(false);
        txtNormalise->setText(QStringLiteral("63"));
    } else {
        chkNormalise->setChecked(true);
        txtNormalise->setText(QString::number(cartbank->CDRipNormalisePercent));
    }
    // Needed when the box was unchecked and stays so: no toggled signal is sent then, and the
    // handler would not run.
    chkNormalise_Click();
    chkCDAutoTop->setChecked(cartbank->CDRipAutoTop != 0);
    cmdCDQueryCDDB->setVisible(cartbank->CDDBEnabled != 0);
    // Comes last, when the track list has its columns and the CD options hold the Cartbank's
    // settings.
    CDRipperX1->OpenDrive(0);
}

} // namespace orvale
