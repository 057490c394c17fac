// The controls of the workstation settings dialog, tab by tab.
#include "cartbank/OleColour.h"
#include "cartbank/uListSettings.h"
#include "engine/settings/frmOrvaleSettings.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvale {
namespace {

// The tab control leaves Ctrl+Tab to the dialog, which switches tabs before
// the focused control sees the key.
class SettingsTabs : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    // QTabWidget answers true as soon as one page's layout trades height for width. With a fixed
    // answer of false, the dialog's layout takes the height from the size hint alone, so the fixed
    // size set in buildButtons doesn't depend on such a page.
    bool hasHeightForWidth() const override { return false; }

protected:
    // QTabWidget itself turns pages on Ctrl+Tab and Ctrl+Shift+Tab. Shift+Tab reaches a widget as
    // Key_Backtab, not as Key_Tab with a modifier, so both keys have to be tested to cover the two
    // directions.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            // An ignored key event is passed on to the parent widget, which is how the dialog
            // still gets a key that ends up here. The early return keeps the base class from
            // turning the page as well, which would move two tabs for one key press.
            event->ignore();
            return;
        }
        QTabWidget::keyPressEvent(event);
    }
};

// A report-style list view.
QTreeWidget* listView(QWidget* parent, const char* name) {
    // The view is made without columns or headers of its own. Rows are flat entries, such as the
    // folder rows that RefreshDataLocation adds with the name in column 0, the path in column 1
    // and the key under Qt::UserRole.
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    // Rows have no children, so the space for expand arrows would only indent the first column.
    view->setRootIsDecorated(false);
    // Qt then measures one row and uses its height for the whole list. This holds only while all
    // rows are equally high; a row with a larger font or icon would be cut off.
    view->setUniformRowHeights(true);
    // A list asks for no more room when rows are added, so this floor keeps a few rows visible
    // when the page's other controls compete for height.
    view->setMinimumHeight(110);
    return view;
}

// With no name given, the label keeps an empty object name and can't be found through findChild or
// a style sheet selector.
QLabel* label(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox* dropDown(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The boxes are empty when they are built. By default Qt sizes a box to its contents only at
    // the first show; with this policy the width also follows items added or replaced later, so
    // long entries aren't cut.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// For buttons that must not react to Enter unless they are the dialog's default. buildButtons
// makes the OK button without this helper for that reason.
QPushButton* button(const QString& text, QWidget* parent, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog, push buttons are auto-default: the one with the focus takes over Enter.
    // Switched off here, Enter keeps going to cmdOK even after the user has clicked, say, Change.
    b->setAutoDefault(false);
    return b;
}

// A button beside a list, with its tool tip.
QPushButton* toolButton(const QString& text, const QString& tip, QWidget* parent, const char* name) {
    // The button must have its parent before it is measured below, as it takes its font and style
    // from there.
    QPushButton* b = button(text, parent, name);
    b->setToolTip(tip);
    // Room for the caption, the style's margin on both sides and 16 pixels more. A caption 40
    // pixels wide with a margin of 6 gives 40 + 12 + 16 = 68. It is a minimum only, so in a button
    // column the layout still stretches the buttons to the same width.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) +
                       2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + 16);
    // Add buttons start disabled too, not only those that need a selected row, and none of the tab
    // builders enables one. Code that fills a list or follows its selection decides when they can
    // be used.
    b->setEnabled(false);
    return b;
}

// Tabs appear in the order in which the builders call this, so reordering those calls also changes
// the tab indexes.
QWidget* page(QTabWidget* tabs, const QString& caption) {
    auto* w = new QWidget;
    // The page paints its own background in the palette's window colour; otherwise the tab
    // control's pane would show through between the controls.
    w->setAutoFillBackground(true);
    // The page is made without a parent; addTab gives it one, and from then on the tab control
    // deletes it.
    tabs->addTab(w, caption);
    return w;
}

} // namespace

// Like the other tab builders, this needs tbsSettings to exist already. RefreshDataLocation uses
// controls of several tabs and cmdOK as well, so it can run only after all the builders and
// buildButtons are done.
void frmOrvaleSettings::buildDataLocationsTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("Data Locations"));
    fraPaths = new QGroupBox(
        QStringLiteral("Location that the Orvale System files, Databases and other information is stored in:"), tab);
    lblDataLocationDesc = label(QStringLiteral("Path:"), fraPaths, "lblDataLocationDesc");
    // An edit here makes the paths in lvwPaths out of date, so txtDataLocation_Change empties that
    // list until RefreshDataLocation has tidied the text and filled it again.
    txtDataLocation = new QLineEdit(fraPaths);
    txtDataLocation->setObjectName(QStringLiteral("txtDataLocation"));
    cmdChangePath = button(QStringLiteral("Change"), fraPaths, "cmdChangePath");
    lblPathsDesc = label(QStringLiteral("Other:"), fraPaths, "lblPathsDesc");
    // More than a display: the station database code reads the scheduled-logs folder from its
    // rows. While the list is empty, showDatabaseTitle shows no title and
    // cmdStationChangeDatabase_Click returns without opening the chooser.
    lvwPaths = listView(fraPaths, "lvwPaths");
    auto* grid = new QGridLayout(fraPaths);
    grid->addWidget(lblDataLocationDesc, 0, 0);
    grid->addWidget(txtDataLocation, 0, 1);
    grid->addWidget(cmdChangePath, 0, 2);
    grid->addWidget(lblPathsDesc, 1, 0, Qt::AlignTop);
    // Spans columns 1 and 2, so the list reaches under the Change button and long paths get the
    // full width.
    grid->addWidget(lvwPaths, 1, 1, 1, 2);
    (new QVBoxLayout(tab))->addWidget(fraPaths);
}

// Only the frame and the list control are made here; this builder adds no options to it.
void frmOrvaleSettings::buildGeneralOptionsTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("General Options"));
    fraOptions = new QGroupBox(QStringLiteral("Options"), tab);
    ctlGeneralOptions = new uListSettings(fraOptions);
    ctlGeneralOptions->setObjectName(QStringLiteral("ctlGeneralOptions"));
    (new QVBoxLayout(fraOptions))->addWidget(ctlGeneralOptions);
    (new QVBoxLayout(tab))->addWidget(fraOptions);
}

void frmOrvaleSettings::buildCartbankTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("Cartbank"));
    chkCBShowRecentPlays =
        new QCheckBox(QStringLiteral("Display an icon on Carts that have been played recently"), tab);
    chkCBShowRecentPlays->setObjectName(QStringLiteral("chkCBShowRecentPlays"));
    // Has no title because the check box placed above it serves as its heading. The frame is also
    // the common parent that makes the two radio buttons inside it exclude each other.
    fraCBRecentPlays = new QGroupBox(tab);
    fraCBRecentPlays->setObjectName(QStringLiteral("fraCBRecentPlays"));
    optCBRecentDuration = new QRadioButton(QStringLiteral("for"), fraCBRecentPlays);
    optCBRecentDuration->setObjectName(QStringLiteral("optCBRecentDuration"));
    mskCBRecentDuration = new QLineEdit(fraCBRecentPlays);
    mskCBRecentDuration->setObjectName(QStringLiteral("mskCBRecentDuration"));
    // Each 9 stands for a required digit and "_" marks an empty place. The colons are part of the
    // text, so an untouched field reads "::" rather than an empty string. The mask checks digits,
    // not ranges: "00:05:00" is accepted, but so is "99:99:99".
    mskCBRecentDuration->setInputMask(QStringLiteral("99:99:99;_"));
    mskCBRecentDuration->setMaximumWidth(80);
    lblCBRecentDuration = label(QStringLiteral("(hh:mm:ss)"), fraCBRecentPlays, "lblCBRecentDuration");
    optCBRecentMultiple =
        new QRadioButton(QStringLiteral("until it could have been played all the way through"), fraCBRecentPlays);
    optCBRecentMultiple->setObjectName(QStringLiteral("optCBRecentMultiple"));
    txtCBRecentMultiple = new QLineEdit(fraCBRecentPlays);
    txtCBRecentMultiple->setObjectName(QStringLiteral("txtCBRecentMultiple"));
    // Limits the length, so the largest whole number is 999, but not the kind of character: "abc"
    // or an empty field is possible, and code that reads the field must handle it.
    txtCBRecentMultiple->setMaxLength(3);
    txtCBRecentMultiple->setMaximumWidth(50);
    lblCBRecentMultiple = label(QStringLiteral("times"), fraCBRecentPlays, "lblCBRecentMultiple");
    auto* recent = new QGridLayout(fraCBRecentPlays);
    recent->addWidget(optCBRecentDuration, 0, 0);
    recent->addWidget(mskCBRecentDuration, 0, 1);
    recent->addWidget(lblCBRecentDuration, 0, 2);
    recent->addWidget(optCBRecentMultiple, 1, 0);
    recent->addWidget(txtCBRecentMultiple, 1, 1);
    recent->addWidget(lblCBRecentMultiple, 1, 2);
    // Column 3 holds nothing and takes all the spare width, which keeps the fields and their units
    // together on the left.
    recent->setColumnStretch(3, 1);

    fraCartbankOtherSettings = new QGroupBox(QStringLiteral("Other Settings:"), tab);
    chkCBRefreshInterval = new QCheckBox(QStringLiteral("Refresh the Cartbank display every:"), fraCartbankOtherSettings);
    chkCBRefreshInterval->setObjectName(QStringLiteral("chkCBRefreshInterval"));
    txtCBRefreshInterval = new QLineEdit(fraCartbankOtherSettings);
    txtCBRefreshInterval->setObjectName(QStringLiteral("txtCBRefreshInterval"));
    // As with the multiple above, three characters of any kind fit, so the value isn't certain to
    // be a number.
    txtCBRefreshInterval->setMaxLength(3);
    txtCBRefreshInterval->setMaximumWidth(50);
    lblCBRefreshIntervalSecs = label(QStringLiteral("seconds"), fraCartbankOtherSettings, "lblCBRefreshIntervalSecs");
    auto* other = new QHBoxLayout(fraCartbankOtherSettings);
    other->addWidget(chkCBRefreshInterval);
    other->addWidget(txtCBRefreshInterval);
    other->addWidget(lblCBRefreshIntervalSecs);
    other->addStretch();

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(chkCBShowRecentPlays);
    layout->addWidget(fraCBRecentPlays);
    layout->addWidget(fraCartbankOtherSettings);
    // Takes up the spare height; without it the frames would be pulled apart on a page that is as
    // high as the tallest tab.
    layout->addStretch();
}

// The three choices share the page as their parent, and that alone makes them exclusive. Moving
// one into a frame would let two be checked at once. RefreshDataLocation disables all three while
// no data location is given.
void frmOrvaleSettings::buildStationDatabaseTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("Station Database"));
    optStartupOpenStationDBNo = new QRadioButton(QStringLiteral("Do not open a Station Database when loading Orvale"), tab);
    optStartupOpenStationDBNo->setObjectName(QStringLiteral("optStartupOpenStationDBNo"));
    optStartupOpenStationDBAsk =
        new QRadioButton(QStringLiteral("Ask for which Station Database to open when loading Orvale"), tab);
    optStartupOpenStationDBAsk->setObjectName(QStringLiteral("optStartupOpenStationDBAsk"));
    optStartupOpenStationDBSpecified = new QRadioButton(QStringLiteral("Always open this Station Database at startup:"), tab);
    optStartupOpenStationDBSpecified->setObjectName(QStringLiteral("optStartupOpenStationDBSpecified"));
    // RefreshStartupDatabase enables this frame only while the "Always open" choice is both
    // checked and enabled. A checked choice that is disabled for lack of a data location therefore
    // leaves it disabled.
    fraStationDatabase = new QGroupBox(tab);
    fraStationDatabase->setObjectName(QStringLiteral("fraStationDatabase"));
    // Starts empty; showDatabaseTitle writes the title stored in the database here, not its file
    // name.
    lblStationDefaultDatabase = label(QString(), fraStationDatabase, "lblStationDefaultDatabase");
    // The sunken border shows the label as a field even while it has no title.
    lblStationDefaultDatabase->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblStationDefaultDatabase->setMinimumWidth(300);
    cmdStationChangeDatabase = button(QStringLiteral("&Change"), fraStationDatabase, "cmdStationChangeDatabase");
    auto* chosen = new QHBoxLayout(fraStationDatabase);
    chosen->addWidget(lblStationDefaultDatabase, 1);
    chosen->addWidget(cmdStationChangeDatabase);
    fraStationDatabaseOptions = new QGroupBox(QStringLiteral("Station Database Options:"), tab);
    ctlStationDBOptions = new uListSettings(fraStationDatabaseOptions);
    ctlStationDBOptions->setObjectName(QStringLiteral("ctlStationDBOptions"));
    (new QVBoxLayout(fraStationDatabaseOptions))->addWidget(ctlStationDBOptions);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(optStartupOpenStationDBNo);
    layout->addWidget(optStartupOpenStationDBAsk);
    layout->addWidget(optStartupOpenStationDBSpecified);
    layout->addWidget(fraStationDatabase);
    // The stretch factor gives all the spare height to the options, while the choices above keep
    // their natural height.
    layout->addWidget(fraStationDatabaseOptions, 1);
}

void frmOrvaleSettings::buildViewMenuTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("'View' Menu"));
    fraViewMenu = new QGroupBox(QStringLiteral("'View' menu Options:"), tab);
    lblViewMenuSourceDesc = label(QStringLiteral("Source:"), fraViewMenu, "lblViewMenuSourceDesc");
    comboViewMenuSource = dropDown(fraViewMenu, "comboViewMenuSource");
    lblViewItemsDesc = label(QStringLiteral("Views:"), fraViewMenu, "lblViewItemsDesc");
    lvwViewItems = listView(fraViewMenu, "lvwViewItems");
    cmdAddViewItem = toolButton(QStringLiteral("Add"), QStringLiteral("Add a new View"), fraViewMenu, "cmdAddViewItem");
    cmdEditViewItem = toolButton(QStringLiteral("Edit"), QStringLiteral("Edit the selected View"), fraViewMenu, "cmdEditViewItem");
    cmdDeleteViewItem =
        toolButton(QStringLiteral("Delete"), QStringLiteral("Delete the selected View"), fraViewMenu, "cmdDeleteViewItem");
    cmdMoveViewItemUp = toolButton(QStringLiteral("Move Up"), QStringLiteral("Move the selected Item up the list"),
                                   fraViewMenu, "cmdMoveViewItemUp");
    cmdMoveViewItemDown = toolButton(QStringLiteral("Move Down"), QStringLiteral("Move the selected Item down the list"),
                                     fraViewMenu, "cmdMoveViewItemDown");
    auto* buttons = new QVBoxLayout;
    // The order in this list is the order from top to bottom on the page.
    for (QPushButton* b : {cmdAddViewItem, cmdEditViewItem, cmdDeleteViewItem, cmdMoveViewItemUp, cmdMoveViewItemDown})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* grid = new QGridLayout(fraViewMenu);
    grid->addWidget(lblViewMenuSourceDesc, 0, 0);
    grid->addWidget(comboViewMenuSource, 0, 1, 1, 2);
    grid->addWidget(lblViewItemsDesc, 1, 0, Qt::AlignTop);
    grid->addWidget(lvwViewItems, 1, 1);
    // The button column is made without a parent and belongs to the grid from here on. Its buttons
    // are already children of fraViewMenu, the widget that the grid manages, so none has to change
    // its parent.
    grid->addLayout(buttons, 1, 2);
    (new QVBoxLayout(tab))->addWidget(fraViewMenu);
}

// The four modes are children of the page, so they exclude each other although frames lie between
// them in the layout. The check boxes inside the frames take no part in that.
void frmOrvaleSettings::buildOnAirTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("'On-Air' Control"));
    optNoOnAirControl = new QRadioButton(QStringLiteral("This computer will never be 'On-Air'"), tab);
    optNoOnAirControl->setObjectName(QStringLiteral("optNoOnAirControl"));
    optAlwaysOnAir = new QRadioButton(QStringLiteral("Always assume that this computer is 'On-Air'"), tab);
    optAlwaysOnAir->setObjectName(QStringLiteral("optAlwaysOnAir"));
    optSimpleOnAirControl = new QRadioButton(QStringLiteral("Use Simple 'On-Air' Control"), tab);
    optSimpleOnAirControl->setObjectName(QStringLiteral("optSimpleOnAirControl"));
    fraOnAirSimple = new QGroupBox(tab);
    fraOnAirSimple->setObjectName(QStringLiteral("fraOnAirSimple"));
    chkSimpleOnAirLock = new QCheckBox(
        QStringLiteral("'Lock' the 'On-Air' Control so it cannot be taken without this one releasing it first"),
        fraOnAirSimple);
    chkSimpleOnAirLock->setObjectName(QStringLiteral("chkSimpleOnAirLock"));
    // Both control modes offer this choice with the same caption, so there are two boxes: index 0
    // in the simple frame and index 1 in the advanced one. Their object names count from 1, so
    // index 0 is "chkSimpleOnAirTakeAtLogStart1".
    takeAtLogStart_[0] = new QCheckBox(QStringLiteral("Take Control when starting the scheduled Log"), fraOnAirSimple);
    takeAtLogStart_[0]->setObjectName(QStringLiteral("chkSimpleOnAirTakeAtLogStart1"));
    auto* simple = new QVBoxLayout(fraOnAirSimple);
    simple->addWidget(chkSimpleOnAirLock);
    simple->addWidget(takeAtLogStart_[0]);

    optAdvancedOnAirControl = new QRadioButton(QStringLiteral("Use Advanced 'On-Air' Control"), tab);
    optAdvancedOnAirControl->setObjectName(QStringLiteral("optAdvancedOnAirControl"));
    fraOnAirAdvanced = new QGroupBox(tab);
    fraOnAirAdvanced->setObjectName(QStringLiteral("fraOnAirAdvanced"));
    lblOnAirAdvancedWhenHasControlDesc =
        label(QStringLiteral("When this computer has control:"), fraOnAirAdvanced, "lblOnAirAdvancedWhenHasControlDesc");
    lblOnAirAdvancedReleaseDesc =
        label(QStringLiteral("and another computer requests control:"), fraOnAirAdvanced, "lblOnAirAdvancedReleaseDesc");
    comboOnAirAdvancedRelease = dropDown(fraOnAirAdvanced, "comboOnAirAdvancedRelease");
    lblOnAirAdvancedReleaseTimeoutDesc = label(QStringLiteral("Number of secs to wait before releasing:"),
                                               fraOnAirAdvanced, "lblOnAirAdvancedReleaseTimeoutDesc");
    txtOnAirAdvancedReleaseDuration = new QLineEdit(fraOnAirAdvanced);
    txtOnAirAdvancedReleaseDuration->setObjectName(QStringLiteral("txtOnAirAdvancedReleaseDuration"));
    txtOnAirAdvancedReleaseDuration->setMaxLength(4);
    // the release delay belongs to a release mode this dialog does not offer
    lblOnAirAdvancedReleaseTimeoutDesc->hide();
    // Neither of the two is added to the grid below. Without an explicit hide they would be shown
    // along with their frame, unplaced in its top left corner and over other controls.
    txtOnAirAdvancedReleaseDuration->hide();
    lblOnAirAdvancedNeedsControlDesc =
        label(QStringLiteral("When this computer needs control:"), fraOnAirAdvanced, "lblOnAirAdvancedNeedsControlDesc");
    lblOnAirAdvancedRequestDesc = label(QStringLiteral("this computer should:"), fraOnAirAdvanced, "lblOnAirAdvancedRequestDesc");
    comboOnAirAdvancedRequest = dropDown(fraOnAirAdvanced, "comboOnAirAdvancedRequest");
    takeAtLogStart_[1] = new QCheckBox(QStringLiteral("Take Control when starting the scheduled Log"), fraOnAirAdvanced);
    takeAtLogStart_[1]->setObjectName(QStringLiteral("chkSimpleOnAirTakeAtLogStart2"));
    auto* advanced = new QGridLayout(fraOnAirAdvanced);
    advanced->addWidget(lblOnAirAdvancedWhenHasControlDesc, 0, 0, 1, 2);
    advanced->addWidget(lblOnAirAdvancedReleaseDesc, 1, 0);
    advanced->addWidget(comboOnAirAdvancedRelease, 1, 1);
    advanced->addWidget(lblOnAirAdvancedNeedsControlDesc, 2, 0, 1, 2);
    advanced->addWidget(lblOnAirAdvancedRequestDesc, 3, 0);
    advanced->addWidget(comboOnAirAdvancedRequest, 3, 1);
    // This row follows directly on the request row; the hidden delay field and its caption have no
    // row of their own in the grid.
    advanced->addWidget(takeAtLogStart_[1], 4, 0, 1, 2);
    advanced->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(optNoOnAirControl);
    layout->addWidget(optAlwaysOnAir);
    layout->addWidget(optSimpleOnAirControl);
    layout->addWidget(fraOnAirSimple);
    layout->addWidget(optAdvancedOnAirControl);
    layout->addWidget(fraOnAirAdvanced);
    layout->addStretch();
}

void frmOrvaleSettings::buildOtherSettingsTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("Other Settings"));
    fraCommands = new QGroupBox(QStringLiteral("Command Information:"), tab);
    // Has no text until the commands are listed; it spans the list and the button column so that a
    // long path fits.
    lblCommandsPath = label(QString(), fraCommands, "lblCommandsPath");
    lvwCommands = listView(fraCommands, "lvwCommands");
    cmdAddCommand = toolButton(QStringLiteral("Add"), QStringLiteral("Add a new Command"), fraCommands, "cmdAddCommand");
    cmdEditCommand = toolButton(QStringLiteral("Edit"), QStringLiteral("Edit the selected Command"), fraCommands, "cmdEditCommand");
    cmdDeleteCommand =
        toolButton(QStringLiteral("Delete"), QStringLiteral("Delete the selected Command"), fraCommands, "cmdDeleteCommand");
    auto* commandButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdAddCommand, cmdEditCommand, cmdDeleteCommand}) commandButtons->addWidget(b);
    commandButtons->addStretch();
    auto* commands = new QGridLayout(fraCommands);
    commands->addWidget(lblCommandsPath, 0, 0, 1, 2);
    commands->addWidget(lvwCommands, 1, 0);
    commands->addLayout(commandButtons, 1, 1);

    fraComputers = new QGroupBox(QStringLiteral("Computer Details:"), tab);
    lvwComputers = listView(fraComputers, "lvwComputers");
    lblComputersNote =
        label(QStringLiteral("Note: The tick shows which Computer ID this computer will use"), fraComputers, "lblComputersNote");
    // font() gives a copy, so the change to italic has no effect until the font is set on the
    // label again.
    QFont italic = lblComputersNote->font();
    italic.setItalic(true);
    lblComputersNote->setFont(italic);
    cmdAddComputer = toolButton(QStringLiteral("Add"), QStringLiteral("Add a new Computer"), fraComputers, "cmdAddComputer");
    cmdRenameComputer = toolButton(QStringLiteral("Rename"), QStringLiteral("Change the Name of the selected Computer"),
                                   fraComputers, "cmdRenameComputer");
    cmdDeleteComputer =
        toolButton(QStringLiteral("Delete"), QStringLiteral("Delete the selected Computer"), fraComputers, "cmdDeleteComputer");
    auto* computerButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdAddComputer, cmdRenameComputer, cmdDeleteComputer}) computerButtons->addWidget(b);
    computerButtons->addStretch();
    auto* computers = new QGridLayout(fraComputers);
    computers->addWidget(lvwComputers, 0, 0);
    computers->addLayout(computerButtons, 0, 1);
    computers->addWidget(lblComputersNote, 1, 0, 1, 2);
    // No stretch at the end, unlike on most pages: the two groups share the spare height, so their
    // lists grow with it.
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraCommands);
    layout->addWidget(fraComputers);
}

void frmOrvaleSettings::buildAdvancedTab() {
    QWidget* tab = page(tbsSettings, QStringLiteral("Advanced"));
    fraTimeSource = new QGroupBox(QStringLiteral("Time Source:"), tab);
    // The object name differs from the member's name. "fraTimeSync" belongs to the inner frame, so
    // a lookup by name must use "fraTimeSyncTab" to find this outer one.
    fraTimeSource->setObjectName(QStringLiteral("fraTimeSyncTab"));
    optNoTimeSync = new QRadioButton(QStringLiteral("Orvale will not update the date and time of the computer"), fraTimeSource);
    optNoTimeSync->setObjectName(QStringLiteral("optNoTimeSync"));
    optTimeSync =
        new QRadioButton(QStringLiteral("Orvale should automatically update the date and time using:"), fraTimeSource);
    optTimeSync->setObjectName(QStringLiteral("optTimeSync"));
    // Nested so that the source and its options can be enabled or disabled as one, while the two
    // radio buttons outside it remain usable.
    fraTimeSync = new QGroupBox(fraTimeSource);
    fraTimeSync->setObjectName(QStringLiteral("fraTimeSync"));
    lblTimeSourceDesc = label(QStringLiteral("Time Source:"), fraTimeSync, "lblTimeSourceDesc");
    comboTimeSync = dropDown(fraTimeSync, "comboTimeSync");
    // borderless: the options of the chosen source
    fraRadioClockOptions = new QWidget(fraTimeSync);
    fraRadioClockOptions->setObjectName(QStringLiteral("fraRadioClockOptions"));
    lblRadioClockOptionsDesc = label(QStringLiteral("Options:"), fraRadioClockOptions, "lblRadioClockOptionsDesc");
    lblRadioClockPortDesc = label(QStringLiteral("Connected to:"), fraRadioClockOptions, "lblRadioClockPortDesc");
    comboRadioClockPort = dropDown(fraRadioClockOptions, "comboRadioClockPort");
    cmdTestRadioClock = button(QStringLiteral("Test"), fraRadioClockOptions, "cmdTestRadioClock");
    auto* options = new QGridLayout(fraRadioClockOptions);
    // The container has no border, so the usual layout margins would only push its row out of line
    // with the source row above.
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(lblRadioClockOptionsDesc, 0, 0);
    options->addWidget(lblRadioClockPortDesc, 0, 1);
    options->addWidget(comboRadioClockPort, 0, 2);
    options->addWidget(cmdTestRadioClock, 0, 3);
    options->setColumnStretch(4, 1);
    auto* source = new QGridLayout(fraTimeSync);
    source->addWidget(lblTimeSourceDesc, 0, 0);
    // Without the alignment the box would be stretched to the width of its column; this way it
    // keeps the width of its entries.
    source->addWidget(comboTimeSync, 0, 1, Qt::AlignLeft);
    source->addWidget(fraRadioClockOptions, 1, 0, 1, 3);
    source->setColumnStretch(2, 1);
    auto* time = new QVBoxLayout(fraTimeSource);
    time->addWidget(optNoTimeSync);
    time->addWidget(optTimeSync);
    time->addWidget(fraTimeSync);

    fraAdvancedOther = new QGroupBox(QStringLiteral("Other Settings:"), tab);
    lblProcessPriorityDesc = label(QStringLiteral("Application Process Priority:"), fraAdvancedOther, "lblProcessPriorityDesc");
    comboProcessPriority = dropDown(fraAdvancedOther, "comboProcessPriority");
    lblProfileManagementDesc = label(QStringLiteral("Configuration Profiles:"), fraAdvancedOther, "lblProfileManagementDesc");
    cmdProfileManagement = button(QStringLiteral("Manage"), fraAdvancedOther, "cmdProfileManagement");
    auto* other = new QGridLayout(fraAdvancedOther);
    other->addWidget(lblProcessPriorityDesc, 0, 0);
    other->addWidget(comboProcessPriority, 0, 1, Qt::AlignLeft);
    other->addWidget(lblProfileManagementDesc, 1, 0);
    other->addWidget(cmdProfileManagement, 1, 1, Qt::AlignLeft);
    other->setColumnStretch(2, 1);

    fraAutomaticLogin = new QGroupBox(QStringLiteral("Automatic Logon Settings:"), tab);
    // A starting text that states the case without automatic logon; it has to be replaced when
    // logon is configured.
    lblAutoLogon = label(QStringLiteral("This computer is not configured to automatically Logon to Windows"),
                         fraAutomaticLogin, "lblAutoLogon");
    cmdAutoLogon = button(QStringLiteral("Change"), fraAutomaticLogin, "cmdAutoLogon");
    auto* logon = new QHBoxLayout(fraAutomaticLogin);
    logon->addWidget(lblAutoLogon, 1);
    logon->addWidget(cmdAutoLogon);

    fraGlobalSettings = new QGroupBox(QStringLiteral("Global Settings (Not profile specific):"), tab);
    lblDebugModeDesc = label(QStringLiteral("Debugging Level:"), fraGlobalSettings, "lblDebugModeDesc");
    comboDebugMode = dropDown(fraGlobalSettings, "comboDebugMode");
    auto* global = new QHBoxLayout(fraGlobalSettings);
    global->addWidget(lblDebugModeDesc);
    global->addWidget(comboDebugMode);
    global->addStretch();

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraTimeSource);
    layout->addWidget(fraAdvancedOther);
    layout->addWidget(fraAutomaticLogin);
    layout->addWidget(fraGlobalSettings);
    layout->addStretch();
}

void frmOrvaleSettings::buildButtons() {
    // Made directly rather than with the helper, which would switch auto-default off. As the
    // default button it answers Enter from fields that don't use the key themselves.
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = button(QStringLiteral("Cancel"), this, "cmdCancel");
    auto* buttons = new QHBoxLayout;
    // The stretch comes first and so pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    // Adding the tab control to the dialog's layout also makes it a child of the dialog, if it
    // wasn't one already. It must have been created by this time.
    layout->addWidget(tbsSettings);
    layout->addLayout(buttons);
    // The user can't resize the dialog: its size is the layout's size hint, and it is set anew
    // when that hint changes, for example when a drop-down gets wider entries. The tab control's
    // hint covers its largest page, so changing tabs doesn't change the size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The tab control itself, made before any tab is built.
QTabWidget* makeSettingsTabs(QWidget* parent) {
    // SettingsTabs is known only in this file, so other code gets the control from here as a plain
    // QTabWidget. The key handling still applies because it overrides virtual methods.
    auto* tabs = new SettingsTabs(parent);
    tabs->setObjectName(QStringLiteral("tbsSettings"));
    // With scroll buttons Qt limits the width that the tab bar asks for and hides the tabs that
    // don't fit. Without them the bar asks for the width of all its tabs, and the fixed-size
    // dialog becomes wide enough to show them.
    tabs->setUsesScrollButtons(false);
    return tabs;
}

} // namespace orvale
