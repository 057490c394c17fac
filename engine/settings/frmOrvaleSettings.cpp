// The workstation settings dialog: the lists filled when it opens, loading a
// profile's settings into the tabs, the changed indicator, Ctrl+Tab and Cancel.
#include "engine/settings/frmOrvaleSettings.h"
#include "Common/General/ParameterText.h"
#include "cartbank/OleColour.h"
#include "cartbank/uListSettings.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace orvale {

QTabWidget* makeSettingsTabs(QWidget* parent);

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;

// One row of a drop-down list: the Latin-1 caption shown and the number stored as its item data.
// Settings are matched to the number, so rows can be reordered without changing what is loaded,
// except where a default is picked by row index.
struct Entry {
    const char* text;
    int32_t value;
};

void fill(QComboBox* list, std::initializer_list<Entry> entries) {
    list->clear();
    for (const Entry& e : entries) list->addItem(QString::fromLatin1(e.text), e.value);
}

// Selects the first entry whose item data is the value; none found leaves
// the selection as it is.
void selectByValue(QComboBox* list, int32_t value) {
    const int index = list->findData(value);
    if (index >= 0) list->setCurrentIndex(index);
}

// Widths come in twips, one for each header in the same order. Clearing the view also drops its
// rows, so they have to be loaded after this.
void setColumns(QTreeWidget* view, const QStringList& headers, std::initializer_list<int> twips) {
    view->clear();
    view->setColumnCount(int(headers.size()));
    view->setHeaderLabels(headers);
    // the designed width, or the header's caption when that is wider
    int column = 0;
    for (int width : twips) {
        // The extra 16 pixels leave room around the caption. A width of 600 twips gives 600 / 15 =
        // 40 pixels, and the column grows past that only if the caption plus 16 needs more.
        const int caption = view->header()->fontMetrics().horizontalAdvance(headers.value(column)) + 16;
        view->setColumnWidth(column, std::max(width / kTwipsPerPixel, caption));
        ++column;
    }
}

// Adds one group with its settings below it. Each entry is a key, then the caption and the current
// state of the option as a nested pair.
void groupSettings(uListSettings* list, const QString& groupKey, const QString& caption,
                   std::initializer_list<std::pair<const char*, std::pair<const char*, bool>>> settings) {
    QTreeWidgetItem* group = list->AddGroup(groupKey, caption);
    for (const auto& s : settings)
        list->AddSetting(group, QString::fromLatin1(s.first), QString::fromLatin1(s.second.first), s.second.second);
}

} // namespace

frmOrvaleSettings::frmOrvaleSettings(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmOrvaleSettings"));
    setWindowTitle(QStringLiteral("Orvale Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette back = palette();
    // OLE colours keep blue in the highest of the three colour bytes and red in the lowest, so
    // this value is a pale blue, not a pink.
    back.setColor(QPalette::Window, OleColourToQColor(0x00FFC0C0));
    setPalette(back);

    tbsSettings = makeSettingsTabs(this);
    buildDataLocationsTab();
    buildGeneralOptionsTab();
    buildCartbankTab();
    buildStationDatabaseTab();
    buildViewMenuTab();
    buildOnAirTab();
    buildOtherSettingsTab();
    buildAdvancedTab();
    buildButtons();
    fillLists();
    ShowAutoLogonState();
    // Connected only after the lists are filled, so the default values do not run the handlers.
    // The dependent states are therefore set by the direct calls that follow.
    connectHandlers();
    // the designed state: the frames of the choices disabled until chosen
    chkCBRefreshInterval_Click();
    chkCBShowRecentPlays_Click();
    optOnAir_Click();
    optTimeSync_Click();
    RefreshStartupDatabase();
    tbsSettings->setCurrentIndex(tabDataLocations);
    // Kept after the handler calls, which may flag a change; a newly built dialog has nothing to
    // save.
    cmdOK->setEnabled(false);
    // key preview: the dialog sees every key before the focused control
    qApp->installEventFilter(this);
}

// The filter sits on the application object, so it is taken off before the child widgets are torn
// down and send their last events.
frmOrvaleSettings::~frmOrvaleSettings() { qApp->removeEventFilter(this); }

// Index 1 is the box of the simple on-air mode and 2 that of the advanced mode, stored at
// positions 0 and 1. Other indexes give null, which callers have to expect.
QCheckBox* frmOrvaleSettings::chkSimpleOnAirTakeAtLogStart(int index) const {
    return index == 1 || index == 2 ? takeAtLogStart_[size_t(index - 1)] : nullptr;
}

void frmOrvaleSettings::fillLists() {
    Cancelled = false;
    fill(comboTimeSync, {{"Galleon PC Serial Time/Date", 1}});
    comboTimeSync->setCurrentIndex(0);
    comboRadioClockPort->clear();
    // The port number itself is the item data, so "Com Port 3" is row 2 with value 3, and a stored
    // port is looked up by number rather than by row.
    for (int port = 1; port <= 16; ++port) comboRadioClockPort->addItem(QStringLiteral("Com Port %1").arg(port), port);
    comboRadioClockPort->setCurrentIndex(0);
    fill(comboOnAirAdvancedRelease, {{"release control immediately.", 1}, {"never release control.", 2}});
    // Row index, not item data: row 1 is "never release control.", whose value is 2.
    comboOnAirAdvancedRelease->setCurrentIndex(1);
    fill(comboOnAirAdvancedRequest, {{"only request control when told to by the user.", 0},
                                     {"constantly request control silently.", 1},
                                     {"attempt to gain control anyway.", 2}});
    comboOnAirAdvancedRequest->setCurrentIndex(0);
    txtOnAirAdvancedReleaseDuration->setText(QStringLiteral("10"));
    fill(comboViewMenuSource, {{"Store a local list of Views on this computer", vmsLocal},
                               {"Use a shared list of Views stored in the main 'Data' Location", vmsShared}});
    comboViewMenuSource->setCurrentIndex(1);

    // The viewport width is turned into twips so that the sum below stays in one unit. A viewport
    // of 400 pixels is 6000 twips, which leaves 6000 - 60 - 1600 = 4340 for the path column; a
    // narrow one of 100 pixels would give -160, so the minimum of 1500 applies.
    const int pathsWidth = lvwPaths->viewport()->width() * kTwipsPerPixel;
    setColumns(lvwPaths, {QStringLiteral("Name"), QStringLiteral("Path")}, {1600, std::max(1500, pathsWidth - 60 - 1600)});
    setColumns(lvwComputers,
               {QStringLiteral("Computer Name"), QStringLiteral("ID"), QStringLiteral("Network Name"), QStringLiteral("Last Used")},
               {1750, 600, 1300, 1900});
    setColumns(lvwCommands,
               {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Leave Active?"), QStringLiteral("Use Existing?")},
               {1100, 1100, 1250, 1150});
    setColumns(lvwViewItems, {QStringLiteral("Name"), QStringLiteral("Location")}, {2000, 2850});

    fill(comboProcessPriority, {{"Below Normal Priority", ppBelowNormal},
                                {"Normal Priority", ppNormal},
                                {"Above Normal Priority", ppAboveNormal},
                                {"High Priority", ppHigh}});
    comboProcessPriority->setCurrentIndex(helpers::Controls().ListIndexByItemData(comboProcessPriority, ppNormal));

    fill(comboDebugMode, {{"No debugging information will be generated", 0},
                          {"Create 'Normal' amounts of debugging information", 5},
                          {"Create 'Maximum' amounts of debugging information", 10}});
    comboDebugMode->setCurrentIndex(
        helpers::Controls().ListIndexByItemData(comboDebugMode, helpers::General().ProcessDebugLevel()));
    // A debug mode given on the command line cannot be changed here: the list still shows the
    // level in force, but is disabled and painted in the button colour.
    const bool fromCommandLine = cOrvale3::DebugCommandLine();
    comboDebugMode->setEnabled(!fromCommandLine);
    lblDebugModeDesc->setEnabled(!fromCommandLine);
    SetFieldBackColour(comboDebugMode, fromCommandLine ? kColourButtonFace : kColourWindowBackground);

    // Starting values for both kinds of recent-plays limit. Loading a profile overwrites at most
    // the one its mode uses, so the other box still holds something sensible if the user switches
    // to it.
    mskCBRecentDuration->setText(QStringLiteral("00:30:00"));
    txtCBRecentMultiple->setText(QStringLiteral("10"));
}

// Loads a profile into the tabs. The pointer is kept, not copied, so the settings object must stay
// alive while the dialog uses it. Null leaves the dialog and the earlier settings untouched.
void frmOrvaleSettings::SetSettings(cOrvale3Settings* settings) {
    if (!settings) return;
    settings_ = settings;
    txtDataLocation->setText(settings->DataLocation());
    RefreshDataLocation();
    loadOptionLists(*settings);
    loadCartbankDisplay(*settings);
    loadTimeSource(*settings);
    loadOnAirControl(*settings);
    selectByValue(comboViewMenuSource, settings->ViewMenuSource);
    LoadViewItemList();   // the list of the source chosen
    loadStartupDatabase(*settings);
    comboProcessPriority->setCurrentIndex(
        helpers::Controls().ListIndexByItemData(comboProcessPriority, settings->ProcessPriority));
    tbsSettings->setCurrentIndex(tabDataLocations);
    // Must stay at the end: setText and setChecked fire the connected change signals while
    // loading, and those enable OK although the user has edited nothing.
    cmdOK->setEnabled(false);
}

void frmOrvaleSettings::loadOptionLists(const cOrvale3Settings& s) {
    // Emptied first so that loading a second profile does not add every group again.
    ctlGeneralOptions->ClearSettings();
    groupSettings(ctlGeneralOptions, QStringLiteral("STARTUP"), QStringLiteral("Orvale startup options:"),
                  {{"Startup.AttemptAutoLogin",
                    {"Attempt to Login to the 'Directory' with the Windows(TM) Login Name", s.StartupAttemptAutoLogin}}});
    groupSettings(ctlGeneralOptions, QStringLiteral("LOGIN"), QStringLiteral("Login/User options:"),
                  {{"Users.OnlyLoggedInUsersCanQuit",
                    {"If the Log is running, only allow Orvale to be closed if a user is logged in", s.OnlyLoggedInUsersCanQuit}},
                   {"Users.AllowUsersToCustomise",
                    {"Allow Users to customise Orvale for their Login Name", s.AllowUsersToCustomise}},
                   {"Users.AllowLoginBySecurityKey",
                    {"Allow Users to Login using physical 'Security Keys'", s.AllowLoginBySecurityKey}}});
    groupSettings(ctlGeneralOptions, QStringLiteral("CARTBANK"), QStringLiteral("Cartbank options:"),
                  {{"Cartbank.CartbankSingleClickPlay",
                    {"Start carts playing with only a single left mouse click (i.e. Touchscreen)", s.CartbankSingleClickPlay}}});
    groupSettings(ctlGeneralOptions, QStringLiteral("DISPLAY"), QStringLiteral("Display options:"),
                  {{"Display.DualOnSingleScreen",
                    {"Display in 'Dual Screen' mode even when only on a single screen", s.DisplayDualOnSingleScreen}}});
    groupSettings(ctlGeneralOptions, QStringLiteral("SEGUEEDITOR"), QStringLiteral("Segue-Editor options:"),
                  {{"SegueEditor.WarnBeforePlayInSegEditMiniMode",
                    {"In mini-mode, warn the user before playing carts", s.WarnBeforePlayInSegEditMiniMode}}});
    groupSettings(ctlGeneralOptions, QStringLiteral("OTHER"), QStringLiteral("Other options:"),
                  {{"Other.EnableLegacyKeys", {"Enable limited 'Orvale v2' keyboard shortcuts", s.EnableLegacyKeys}}});
    // Tree groups start collapsed, so without this the options would be hidden until each group is
    // opened.
    ctlGeneralOptions->expandAll();

    ctlStationDBOptions->ClearSettings();
    groupSettings(ctlStationDBOptions, QStringLiteral("LOGEDITING"), QStringLiteral("Log-Editing options:"),
                  {{"LogEditing.OnlyAllowEditCurrentHourWhenOnAir",
                    {"Only allow the 'Current' hour to be edited if 'On-Air'", s.OnlyAllowEditCurrentHourWhenOnAir}}});
    groupSettings(ctlStationDBOptions, QStringLiteral("LOGS"), QStringLiteral("Play Logs:"),
                  {{"Logs.CreateAdvertRecLogs", {"Create Advert Reconciliation Logs when 'On-Air'", s.CreateAdvertRecLogs}}});
    ctlStationDBOptions->expandAll();
}

void frmOrvaleSettings::loadCartbankDisplay(const cOrvale3Settings& s) {
    // One number holds both the switch and the interval: zero or less means no refresh. The box
    // then shows 20 as a starting value, so a stored 0 appears as an unticked option with 20
    // beside it.
    const bool refresh = s.CartbankRefreshInterval > 0;
    chkCBRefreshInterval->setChecked(refresh);
    txtCBRefreshInterval->setText(refresh ? QString::number(s.CartbankRefreshInterval) : QStringLiteral("20"));
    // Run by hand because toggled is emitted only when the state really changes. If the box
    // already had the right state, nothing else would bring the dependent controls into line. The
    // other load methods end in the same way.
    chkCBRefreshInterval_Click();
    switch (s.CartbankDisplayRecentPlaysMode) {
    case drpDurationMultiple:
        chkCBShowRecentPlays->setChecked(true);
        optCBRecentMultiple->setChecked(true);
        // The same stored field is a multiple in this mode and a number of seconds in the fixed
        // mode, so it has to be read together with the mode.
        txtCBRecentMultiple->setText(QString::number(s.CartbankDisplayRecentPlaysDuration));
        break;
    case drpDurationFixed: {
        chkCBShowRecentPlays->setChecked(true);
        optCBRecentDuration->setChecked(true);
        // a duration of a day or more has no time-of-day form: the box keeps its text
        const int32_t seconds = s.CartbankDisplayRecentPlaysDuration;
        // 86400 is the number of seconds in a day. A stored 1800 is shown as half an hour, while
        // 90000 or a negative number leaves the box alone.
        if (seconds >= 0 && seconds < 86400)
            mskCBRecentDuration->setText(helpers::DateTime().FormatSeconds(seconds, helpers::fsTimeOfDay));
        break;
    }
    default:
        chkCBShowRecentPlays->setChecked(false);
        break;
    }
    chkCBShowRecentPlays_Click();
}

void frmOrvaleSettings::loadTimeSource(const cOrvale3Settings& s) {
    if (s.TimeSourceType != tstNone) {
        optTimeSync->setChecked(true);
        selectByValue(comboTimeSync, s.TimeSourceType);
        const double port = platform::vb::Val(
            GetParameter(s.TimeSourceConfiguration, QStringLiteral("Port"), QStringLiteral("="), false, QStringLiteral(" ")));
        // The range is tested while the port is still a double, because converting a double
        // outside the int32_t range is undefined behaviour. A number in range but not in the list,
        // such as 17, leaves the selected port as it was.
        if (s.TimeSourceType == tstGalleonBar && port >= INT32_MIN && port <= INT32_MAX)
            selectByValue(comboRadioClockPort, int32_t(port));
    } else {
        optNoTimeSync->setChecked(true);
    }
    optTimeSync_Click();
}

// Selects the stored mode and loads only the options belonging to it; the controls of the other
// modes keep what they held. An unknown mode leaves the selected choice alone.
void frmOrvaleSettings::loadOnAirControl(const cOrvale3Settings& s) {
    switch (s.OnAirControlMode) {
    case oacNone: optNoOnAirControl->setChecked(true); break;
    case oacSimple:
        optSimpleOnAirControl->setChecked(true);
        chkSimpleOnAirLock->setChecked(s.OnAirControlSimpleLock);
        // The take-at-log-start setting is stored once but has a box in both the simple and the
        // advanced frame, so it goes to the box of the active mode.
        takeAtLogStart_[0]->setChecked(s.OnAirControlTakeAtLogStart);
        break;
    case oacAdvanced:
        optAdvancedOnAirControl->setChecked(true);
        selectByValue(comboOnAirAdvancedRelease, s.OnAirControlAdvancedReleaseMode);
        txtOnAirAdvancedReleaseDuration->setText(QString::number(s.OnAirControlAdvancedReleaseDuration));
        selectByValue(comboOnAirAdvancedRequest, s.OnAirControlAdvancedRequestMode);
        takeAtLogStart_[1]->setChecked(s.OnAirControlTakeAtLogStart);
        break;
    case oacAlways: optAlwaysOnAir->setChecked(true); break;
    default: break;
    }
    optOnAir_Click();
}

void frmOrvaleSettings::loadStartupDatabase(const cOrvale3Settings& s) {
    switch (s.StartupOpenStationDatabase) {
    case osdNo: optStartupOpenStationDBNo->setChecked(true); break;
    case osdAsk: optStartupOpenStationDBAsk->setChecked(true); break;
    case osdSpecified:
        optStartupOpenStationDBSpecified->setChecked(true);
        // The file name is taken over only in this mode; with the other two, the name set earlier
        // in the dialog stays as it is.
        SetStationDBFileName(s.DefaultStationDatabase);
        break;
    default: break;
    }
    RefreshStartupDatabase();
}

// The changed indicator is simply the enabled state of OK. Controls with no dependent state are
// connected straight to this.
void frmOrvaleSettings::changed() { cmdOK->setEnabled(true); }

// To be called once, after the widgets are built: a second call would connect each signal twice
// and run the handlers twice.
void frmOrvaleSettings::connectHandlers() {
    connect(cmdOK, &QPushButton::clicked, this, &frmOrvaleSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOrvaleSettings::cmdCancel_Click);
    connect(cmdChangePath, &QPushButton::clicked, this, &frmOrvaleSettings::cmdChangePath_Click);
    connect(cmdStationChangeDatabase, &QPushButton::clicked, this, &frmOrvaleSettings::cmdStationChangeDatabase_Click);
    connect(cmdProfileManagement, &QPushButton::clicked, this, &frmOrvaleSettings::cmdProfileManagement_Click);
    connect(txtDataLocation, &QLineEdit::textChanged, this, &frmOrvaleSettings::txtDataLocation_Change);
    for (uListSettings* list : {ctlGeneralOptions, ctlStationDBOptions})
        connect(list, &uListSettings::SettingChanged, this, &frmOrvaleSettings::changed);
    // activated is emitted only for a choice made by the user, so selecting an entry from code
    // does not count as a change. The toggled and textChanged signals used elsewhere here do fire
    // for changes made from code.
    for (QComboBox* list : {comboDebugMode, comboProcessPriority, comboOnAirAdvancedRequest})
        connect(list, &QComboBox::activated, this, &frmOrvaleSettings::changed);
    connect(comboOnAirAdvancedRelease, &QComboBox::activated, this, &frmOrvaleSettings::comboOnAirAdvancedRelease_Click);
    connect(chkCBRefreshInterval, &QCheckBox::toggled, this, &frmOrvaleSettings::chkCBRefreshInterval_Click);
    connect(chkCBShowRecentPlays, &QCheckBox::toggled, this, &frmOrvaleSettings::chkCBShowRecentPlays_Click);
    // toggled fires for the button switched off as well as the one switched on, so moving between
    // two choices runs the handler twice. It has to give the same result when repeated.
    for (QRadioButton* choice : {optCBRecentDuration, optCBRecentMultiple})
        connect(choice, &QRadioButton::toggled, this, &frmOrvaleSettings::optCBRecent_Click);
    for (QRadioButton* choice : {optNoOnAirControl, optAlwaysOnAir, optSimpleOnAirControl, optAdvancedOnAirControl})
        connect(choice, &QRadioButton::toggled, this, &frmOrvaleSettings::optOnAir_Click);
    connect(chkSimpleOnAirLock, &QCheckBox::toggled, this, &frmOrvaleSettings::changed);
    connect(takeAtLogStart_[0], &QCheckBox::toggled, this, [this] { chkTakeAtLogStart_Click(1); });
    connect(takeAtLogStart_[1], &QCheckBox::toggled, this, [this] { chkTakeAtLogStart_Click(2); });
    for (QLineEdit* box : {txtCBRefreshInterval, txtOnAirAdvancedReleaseDuration})
        connect(box, &QLineEdit::textChanged, this, &frmOrvaleSettings::changed);
    for (QRadioButton* choice : {optNoTimeSync, optTimeSync})
        connect(choice, &QRadioButton::toggled, this, &frmOrvaleSettings::optTimeSync_Click);
    connect(comboTimeSync, &QComboBox::activated, this, &frmOrvaleSettings::comboTimeSync_Click);
    connect(comboRadioClockPort, &QComboBox::activated, this, &frmOrvaleSettings::changed);
    connect(cmdTestRadioClock, &QPushButton::clicked, this, &frmOrvaleSettings::cmdTestRadioClock_Click);
    connect(cmdAutoLogon, &QPushButton::clicked, this, &frmOrvaleSettings::cmdAutoLogon_Click);
    connectListHandlers();
    for (QRadioButton* choice : {optStartupOpenStationDBNo, optStartupOpenStationDBAsk, optStartupOpenStationDBSpecified})
        connect(choice, &QRadioButton::toggled, this, &frmOrvaleSettings::RefreshStartupDatabase);
}

void frmOrvaleSettings::switchTab(int step) {
    const int count = tbsSettings->count();
    // Adding the count before the remainder keeps the sum from going negative. With 8 tabs,
    // stepping back from tab 0 gives (0 - 1 + 8) % 8 = 7, and stepping on from tab 7 gives 16 % 8
    // = 0. There must be at least one tab.
    tbsSettings->setCurrentIndex((tbsSettings->currentIndex() + step + count) % count);
}

// Installed on the application, this is called for events of objects in other windows too, so each
// branch has to check what is being watched before it acts.
bool frmOrvaleSettings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // the first receiver of the key in this window: its focus widget, or the window itself
        QWidget* first = focusWidget() ? focusWidget() : this;
        // A key that a widget ignores is offered to its parents in turn, and the filter sees each
        // of those deliveries. Accepting just the first receiver keeps one press from calling
        // switchTab several times; the window test leaves out other dialogs.
        if (widget == first && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            // Tab pressed with Shift can arrive as Key_Backtab, so both codes are accepted and the
            // modifiers alone decide the direction.
            const bool tabKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tabKey && mods == Qt::ControlModifier)
                switchTab(1);
            else if (tabKey && mods == (Qt::ControlModifier | Qt::ShiftModifier))
                switchTab(-1);
        }
    }
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
        (watched == txtDataLocation || watched == txtCBRefreshInterval || watched == txtCBRecentMultiple ||
         watched == mskCBRecentDuration || watched == txtOnAirAdvancedReleaseDuration))
        helpers::Controls().SelectAllText(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::FocusOut && watched == txtDataLocation) RefreshDataLocation();
    // Mouse presses in a tree widget are delivered to its viewport, so that is what is compared.
    // The event is not swallowed, and the list still handles the press itself.
    if (event->type() == QEvent::MouseButtonPress)
        for (QTreeWidget* list : {lvwComputers, lvwCommands, lvwViewItems})
            if (watched == list->viewport()) listMousePress(list, event);
    if (event->type() == QEvent::KeyPress &&
        (watched == txtCBRefreshInterval || watched == txtCBRecentMultiple || watched == txtOnAirAdvancedReleaseDuration)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Codes below 32 are control characters such as Backspace, Tab and Enter; they skip the
        // digit filter so that editing keys keep working. The recent-duration box is not covered
        // here, as its text contains colons.
        if (text.size() == 1 && text[0].unicode() >= 32 &&
            helpers::General().FilterKey(int16_t(text[0].unicode()), 1) == 0)
            return true;   // only digits reach these boxes
    }
    return QDialog::eventFilter(watched, event);
}

// Goes through reject() so that the button sets the same flag as Escape.
void frmOrvaleSettings::cmdCancel_Click() { reject(); }

// Cancel, Escape and the title bar's close box all report the dialog cancelled.
void frmOrvaleSettings::reject() {
    // Set before the base call, because that closes the dialog and emits its signals, and whoever
    // reacts to them should already find the flag set.
    Cancelled = true;
    QDialog::reject();
}

} // namespace orvale
