// The station settings dialog while it is open: what it prepares, the
// enabling rules between fields, the key filters and select-on-focus of the
// text boxes, the choosers, the sample file names, Cancel and closing.
#include "engine/stationdb/frmDatabaseSettings.h"
#include "cartbank/OleColour.h"
#include "cartbank/frmAudioFormat.h"
#include "cartbank/uListSettings.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/DialogHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/uPanel3.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace orvale {
namespace {

// Carries a settings dialog from construction to Unload. The constructor builds the pages, applies
// each enabling rule once, then connects the signals, installs the key filter and loads the
// starting values, in that order because the later steps use widgets the earlier ones made. After
// that the dialog runs on signals: a toggle re-runs its enabling rule, a chooser writes to a
// working member or widget and redraws, and a name edit rebuilds a sample. Entry colours live on
// their buttons, under the property named here, while the log font, log colours and audio format
// live in members.
constexpr const char* kButtonColourProperty = "OrvaleBackColour";

// Changes state and background together, so a field passed through here is never left greyed but
// editable, or window-coloured but disabled.
void setEnabledColoured(QWidget* field, bool enabled) {
    field->setEnabled(enabled);
    SetFieldBackColour(field, enabled ? kColourWindowBackground : kColourButtonFace);
}

} // namespace

// The colour of a log entry type: the face of its button and the back of its row.
void SetEntryColour(QPushButton* button, int32_t colour) {
    // Keeps the colour as the plain number, so ButtonColour can hand back exactly what was set
    // without converting it from the painted palette.
    button->setProperty(kButtonColourProperty, colour);
    // An OLE colour holds red in its lowest byte, so 255 is pure red and 16711680 pure blue; the
    // number must be converted before Qt can paint with it.
    const QColor paint = OleColourToQColor(colour);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, paint);
    button->setPalette(palette);
    // The cast gives null for a button with no parent or whose parent is not a QFrame; then only
    // the button is painted.
    if (auto* row = qobject_cast<QFrame*>(button->parentWidget())) {
        QPalette rowPalette = row->palette();
        rowPalette.setColor(QPalette::Window, paint);
        row->setPalette(rowPalette);
    }
}

// Builds a space, the trimmed prefix, the date written in the pattern, and ".LOG". A prefix of "
// MUS " with a blank pattern gives " MUS.LOG". The leading space is part of the result, so the
// value suits a label and is not a usable file name as it stands.
QString SampleLogFileName(const QString& prefix, const QString& pattern, double date) {
    QString name = QStringLiteral(" ") + prefix.trimmed();
    const QString trimmedPattern = pattern.trimmed();
    // A blank pattern skips the formatting altogether, so no date text gets into the name.
    if (!trimmedPattern.isEmpty()) name += platform::vb::FormatDate(date, trimmedPattern);
    return name + QStringLiteral(".LOG");
}

// Removes one trailing backslash at most: "D:\Logs\" becomes "D:\Logs", while text without one,
// the empty string included, comes back unchanged.
QString TidyLogFolder(const QString& folder) {
    if (!folder.endsWith(QLatin1Char('\\'))) return folder;
    // a drive root ("C:\") and the root of the current drive keep their separator
    const bool driveRoot = folder.size() == 3 && folder[1] == QLatin1Char(':') && folder[0].isLetter();
    // "C:\" has three characters and must stay whole, because "C:" alone means the current folder
    // on that drive. A lone "\" has size 1 and would otherwise become empty.
    if (driveRoot || folder.size() == 1) return folder;
    return folder.left(folder.size() - 1);
}

// The build calls must come first: everything after them uses the widgets they create, and a
// connection or filter on a missing widget would fail.
frmDatabaseSettings::frmDatabaseSettings(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmDatabaseSettings"));
    setWindowTitle(QStringLiteral("Database Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    tbsROTALINE = new QTabWidget(this);
    tbsROTALINE->setObjectName(QStringLiteral("tbsROTALINE"));
    tbsROTALINE->setUsesScrollButtons(false);
    buildGeneralPage();
    buildRAEPage();
    buildLogEntriesPage();
    buildLogLayoutPage();
    buildHooksPage();
    buildBeaconRelayPage();
    buildLogImportPage();
    buildButtons();
    // The combo reports a rule by its position, counted from 0, so inserting or reordering lines
    // changes which index each rule has.
    comboFadeRules->addItems(
        {QStringLiteral("Only fade out songs that have 'Fade' endings and need to be trimmed to run to time."),
         QStringLiteral("When in 'A-Fade' mode, fade out all songs with 'Fade' endings when the next item starts."),
         QStringLiteral("When in 'A-Fade' mode, fade ALL songs once the next item starts."),
         QStringLiteral("Always fade songs with 'Fade' endings once the next item starts, in any playout mode."),
         QStringLiteral("Always fade ALL songs once the next item starts, in any playout mode.")});
    // the dependent fields start disabled, and greyed where their rule greys them
    chkAutoRestart_Click();
    // These rules are called directly because no signal is connected yet, and toggled fires only
    // on a change, so a box that starts unchecked would never announce its state.
    chkRemoveLogEntriesDays_Click();
    chkVCLevelTrigger_Click();
    optFade_Click();
    workingFont_ = QFont(QStringLiteral("Arial"));
    connectHandlers();
    installFilters();
    Form_Load();
}

frmDatabaseSettings::~frmDatabaseSettings() = default;

// Clears each list before filling it, so a further call does not double the entries.
void frmDatabaseSettings::Form_Load() {
    workingFormat_ = components::AudioFormatObject{};
    listSweeperStyle->clear();
    listSweeperStyle->addItems(
        {QStringLiteral("Timed to Intro End"), QStringLiteral("Start at Intro Start"), QStringLiteral("Dry")});
    comboOnAirControlPort->clear();
    // Port numbers start at 1 and list positions at 0: "Port 1" is index 0 and "Port 20" is index
    // 19.
    for (int port = 1; port <= 20; ++port) comboOnAirControlPort->addItem(QStringLiteral("Port %1").arg(port));
    comboOnAirControl->setCurrentIndex(0);
    // Called by hand because setCurrentIndex emits nothing when the index is already 0, and the
    // dependent fields must still be set.
    comboOnAirControl_Click();
    comboOnAirControlPort->setCurrentIndex(0);
}

void frmDatabaseSettings::connectHandlers() {
    connect(cmdOK, &QPushButton::clicked, this, &frmDatabaseSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDatabaseSettings::cmdCancel_Click);
    connect(chkAutoRestart, &QCheckBox::toggled, this, &frmDatabaseSettings::chkAutoRestart_Click);
    connect(chkRemoveLogEntriesDays, &QCheckBox::toggled, this, &frmDatabaseSettings::chkRemoveLogEntriesDays_Click);
    connect(chkVCLevelTrigger, &QCheckBox::toggled, this, &frmDatabaseSettings::chkVCLevelTrigger_Click);
    // Moving from one radio button to the other toggles both, so the handler runs twice; it reads
    // both buttons each time, and the last run leaves both fields right.
    connect(optFadeLast, &QRadioButton::toggled, this, &frmDatabaseSettings::optFade_Click);
    connect(optFadeEach, &QRadioButton::toggled, this, &frmDatabaseSettings::optFade_Click);
    connect(comboOnAirControl, &QComboBox::currentIndexChanged, this, &frmDatabaseSettings::comboOnAirControl_Click);
    connect(cmdSelectAudioFormat, &QPushButton::clicked, this, &frmDatabaseSettings::cmdSelectAudioFormat_Click);
    connect(cmdSelectLogFont, &QPushButton::clicked, this, &frmDatabaseSettings::cmdSelectLogFont_Click);
    connect(cmdLogTextColour, &QPushButton::clicked, this, &frmDatabaseSettings::cmdLogTextColour_Click);
    connect(cmdLogHighlightBackColour, &QPushButton::clicked, this,
            &frmDatabaseSettings::cmdLogHighlightBackColour_Click);
    connect(cmdLogHighlightTextColour, &QPushButton::clicked, this,
            &frmDatabaseSettings::cmdLogHighlightTextColour_Click);
    connect(cmdLogInfoFore, &QPushButton::clicked, this, &frmDatabaseSettings::cmdLogInfoFore_Click);
    // The lambda copies the pointer b, so each connection keeps its own button after the loop has
    // moved on.
    for (QPushButton* b : {cmdCartsColour, cmdSongsColour, cmdVoiceLinksColour, cmdAdvertsColour, cmdHourStartsColour,
                           cmdCommandsColour})
        connect(b, &QPushButton::clicked, this, [this, b] { cmdEntryColour_Click(b); });
    connect(cmdBrowseMusicLogsPath, &QPushButton::clicked, this, &frmDatabaseSettings::cmdBrowseMusicLogsPath_Click);
    connect(cmdBrowseAdvertsLogPath, &QPushButton::clicked, this, &frmDatabaseSettings::cmdBrowseAdvertsLogPath_Click);
    connect(txtMusicFilenamePrefix, &QLineEdit::textChanged, this, &frmDatabaseSettings::RefreshMusicSample);
    connect(comboMusicFilenameFormat, &QComboBox::editTextChanged, this, &frmDatabaseSettings::RefreshMusicSample);
    connect(txtAdvertFilenamePrefix, &QLineEdit::textChanged, this, &frmDatabaseSettings::RefreshAdvertSample);
    connect(comboAdvertFilenameFormat, &QComboBox::editTextChanged, this, &frmDatabaseSettings::RefreshAdvertSample);
    // activated also fires when the entry already selected is picked again, a case in which
    // editTextChanged stays silent.
    connect(comboAdvertFilenameFormat, &QComboBox::activated, this, &frmDatabaseSettings::RefreshAdvertSample);
}

// --------------------------------------------------------------- enabling rules

void frmDatabaseSettings::chkAutoRestart_Click() {
    // the box keeps the window-background colour in both states
    txtRestartSeconds->setEnabled(chkAutoRestart->isChecked());
}

void frmDatabaseSettings::chkRemoveLogEntriesDays_Click() {
    setEnabledColoured(txtRemoveLogEntriesDays, chkRemoveLogEntriesDays->isChecked());
}

void frmDatabaseSettings::chkVCLevelTrigger_Click() {
    const bool on = chkVCLevelTrigger->isChecked();
    setEnabledColoured(txtVCTriggerLevel, on);
    lblLevelTriggerPercDesc->setEnabled(on);
}

// Each time field follows its own button, so with neither button checked both fields and their
// labels are disabled.
void frmDatabaseSettings::optFade_Click() {
    setEnabledColoured(txtMaxFadeTime, optFadeLast->isChecked());
    lblMaxFadeTimeDesc->setEnabled(optFadeLast->isChecked());
    setEnabledColoured(txtFadeEachTime, optFadeEach->isChecked());
    lblFadeEachTimeDesc->setEnabled(optFadeEach->isChecked());
}

void frmDatabaseSettings::comboOnAirControl_Click() {
    const int controller = comboOnAirControl->currentIndex();
    // Index 1 enables the computer fields and the port, index 2 the computer fields without the
    // port. Index 0, or -1 for no selection, disables them all.
    const bool computer = controller == 1 || controller == 2;
    lblOnAirControlComputer->setEnabled(computer);
    setEnabledColoured(txtOnAirControlComputer, computer);
    lblOnAirShowNextItemsCount->setEnabled(computer);
    setEnabledColoured(txtOnAirShowNextItemsCount, computer);
    lblOnAirOptionsDesc->setEnabled(computer);
    ctlOnAirOptions->setEnabled(computer);
    // only the Beacon controller is reached through a port; the list keeps its
    // selection while disabled
    const bool beacon = controller == 1;
    lblOnAirControlPort->setEnabled(beacon);
    setEnabledColoured(comboOnAirControlPort, beacon);
}

// ------------------------------------------------------- key filters and focus

void frmDatabaseSettings::installFilters() {
    // The element type is spelled out because line edits and combo boxes share only a base class.
    // Being listed here gives a field select-on-focus; the key tests in eventFilter name their
    // fields separately, so a new numeric box has to be added in both places.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtRestartSeconds, txtPrecueTime, txtRAECalcRemainTime, txtGoFadeTime, txtCartFadeTime, txtMaxFadeTime,
             txtFadeEachTime, txtSegPreviewLength, txtVoiceLinkStartCart, txtVoiceLinkEndcart, txtVCTriggerLevel,
             txtOnAirShowNextItemsCount, txtOnAirControlComputer, txtHookStartCart, txtHookSeparatorCart,
             txtHookEndCart, txtHookNumberItems, txtRemoveLogEntriesDays, txtReportUnderrunMins, txtMusicLogPath,
             txtMusicFilenamePrefix, comboMusicFilenameFormat, txtMusicCartOffset, txtAdvertLogsPath,
             txtAdvertFilenamePrefix, comboAdvertFilenameFormat, txtAdvertCartOffset, txtAdvertFileTXChain})
        w->installEventFilter(this);
}

// Sees an event before the field does. Returning true swallows a key; anything else goes on to the
// base class and then to the field.
bool frmDatabaseSettings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        helpers::Controls().SelectAllText(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress) {
        // Only typed characters are judged; editing and control keys (and so
        // Backspace, Escape and the clipboard keys) always pass.  Pasted text
        // is judged by OK.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Control keys arrive as codes below 32, such as 8 for Backspace and 3 for Ctrl+C, and
        // arrow keys carry no text, so neither kind reaches the tests.
        if (text.size() == 1 && text[0].unicode() >= 32) {
            const bool characterTest =
                watched == txtRestartSeconds || watched == txtPrecueTime || watched == txtRAECalcRemainTime ||
                watched == txtGoFadeTime || watched == txtCartFadeTime || watched == txtMaxFadeTime ||
                watched == txtFadeEachTime || watched == txtSegPreviewLength || watched == txtVoiceLinkStartCart ||
                watched == txtVoiceLinkEndcart || watched == txtVCTriggerLevel ||
                watched == txtOnAirShowNextItemsCount;
            // The two groups share no field, so at most one test applies to a key. Paths,
            // prefixes, patterns, cart offsets and the computer name are in neither group and take
            // any character.
            const bool keyFilter = watched == txtHookStartCart || watched == txtHookSeparatorCart ||
                                   watched == txtHookEndCart || watched == txtHookNumberItems ||
                                   watched == txtRemoveLogEntriesDays || watched == txtReportUnderrunMins;
            if (characterTest && !helpers::General().IsCharacterOfClass(text, 1)) return true;
            if (keyFilter && helpers::General().FilterKey(int16_t(text[0].unicode()), 1) == 0) return true;
        }
        // a key in the advert pattern list shows the sample of the text before it
        if (watched == comboAdvertFilenameFormat) RefreshAdvertSample();
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------- choosers

int32_t frmDatabaseSettings::ButtonColour(const QPushButton* button) {
    // A null button gives 0, and so does one whose colour was never set, because a missing
    // property converts to 0.
    return button ? button->property(kButtonColourProperty).toInt() : 0;
}

void frmDatabaseSettings::cmdEntryColour_Click(QPushButton* button) {
    // The current colour is both the chooser's starting point and the fallback, so an empty result
    // paints the same colour again.
    const int32_t start = ButtonColour(button);
    SetEntryColour(button, platform::Ui().ChooseColour(start).value_or(start));
}

// Like the two highlight choosers, this changes a member that the preview is then redrawn from; an
// empty result leaves the member as it was.
void frmDatabaseSettings::cmdLogTextColour_Click() {
    logTextColour_ = platform::Ui().ChooseColour(logTextColour_).value_or(logTextColour_);
    DrawLogPreview();
}

void frmDatabaseSettings::cmdLogHighlightBackColour_Click() {
    highlightBackColour_ = platform::Ui().ChooseColour(highlightBackColour_).value_or(highlightBackColour_);
    DrawLogPreview();
}

void frmDatabaseSettings::cmdLogHighlightTextColour_Click() {
    highlightTextColour_ = platform::Ui().ChooseColour(highlightTextColour_).value_or(highlightTextColour_);
    DrawLogPreview();
}

void frmDatabaseSettings::cmdLogInfoFore_Click() {
    // The panel itself holds this colour, so it is read from there and written back, with no
    // member to keep in step.
    const int32_t start = pnlLogInfo->TextColour();
    pnlLogInfo->SetTextColour(platform::Ui().ChooseColour(start).value_or(start));
}

void frmDatabaseSettings::cmdSelectLogFont_Click() {
    // bold, italic, face and size go to the chooser and come back; underline,
    // strikeout and colour chosen there are not taken
    QFont start(workingFont_.family());
    start.setBold(workingFont_.bold());
    start.setItalic(workingFont_.italic());
    // pointSizeF returns -1 for a font sized in pixels, and Qt rejects sizes that are not
    // positive, so 12 points stands in.
    start.setPointSizeF(workingFont_.pointSizeF() > 0 ? workingFont_.pointSizeF() : 12);
    const QFont chosen = platform::Ui().ChooseFont(start).value_or(start);
    // Copying attribute by attribute leaves the working font's own underline and strikeout alone.
    // The copy runs even when nothing was chosen, so a pixel-sized font then becomes 12 points.
    workingFont_.setBold(chosen.bold());
    workingFont_.setItalic(chosen.italic());
    workingFont_.setFamily(chosen.family());
    workingFont_.setPointSizeF(float(chosen.pointSizeF()));
    DrawLogPreview();
}

// The label is rewritten only when the chooser returns true; otherwise it keeps describing the
// earlier format.
void frmDatabaseSettings::cmdSelectAudioFormat_Click() {
    if (ChooseAudioFormat(this, workingFormat_, components::aftWave, afcSampleRate | afcChannels | afcSampleSize))
        lblAudioFormat->setText(QStringLiteral(" ") + AudioFormatDescription(workingFormat_));
}

void frmDatabaseSettings::cmdBrowseMusicLogsPath_Click() {
    const QString folder = helpers::Dialogs().BrowseForFolder(
        this, QStringLiteral("Select the folder to use for Songs Log files:"), txtMusicLogPath->text(), 0, 0);
    // An empty result leaves the typed path in place.
    if (!folder.isEmpty()) txtMusicLogPath->setText(folder.trimmed());
}

void frmDatabaseSettings::cmdBrowseAdvertsLogPath_Click() {
    const QString folder = helpers::Dialogs().BrowseForFolder(
        this, QStringLiteral("Select the folder to use for Adverts Log files:"), txtAdvertLogsPath->text(), 0, 0);
    if (!folder.isEmpty()) txtAdvertLogsPath->setText(folder.trimmed());
}

// -------------------------------------------------------------- sample names

void frmDatabaseSettings::RefreshMusicSample() {
    // Uses today's date, so a dialog left open past midnight shows the old day until the next
    // edit.
    lblMusicSampleFilename->setText(SampleLogFileName(txtMusicFilenamePrefix->text(),
                                                      comboMusicFilenameFormat->currentText(), platform::vb::Date()));
}

// Typing in the pattern list can run this twice: the key filter calls it before the combo has
// taken the key, then editTextChanged calls it with the new text. Adding "d" to "yymm" formats
// "yymm" first, then "yymmd".
void frmDatabaseSettings::RefreshAdvertSample() {
    lblAdvertSampleFilename->setText(SampleLogFileName(
        txtAdvertFilenamePrefix->text(), comboAdvertFilenameFormat->currentText(), platform::vb::Date()));
}

// ------------------------------------------------------------ Cancel and closing

void frmDatabaseSettings::cmdCancel_Click() { reject(); }

// Cancel, Escape and the title bar's close box hide the dialog as cancelled;
// it stays loaded until the caller unloads it.
void frmDatabaseSettings::reject() {
    // Both flags are set before the base call, because that call hides the dialog and emits its
    // finished signals, and whoever is waiting may read them at once.
    Cancelled = true;
    accepted_ = false;
    QDialog::reject();
}

void frmDatabaseSettings::showEvent(QShowEvent* event) {
    unsetCursor();   // the pointer is the arrow again once the dialog is up
    QDialog::showEvent(event);
}

// Clears Cancelled, so a caller must read the outcome before unloading. It uses hide rather than
// close, since closing a visible dialog goes through reject and would mark it cancelled. The
// widgets and working values survive, and accepted_ is left as it was.
void frmDatabaseSettings::Unload() {
    hide();
    settings_ = nullptr;
    Cancelled = false;
}

} // namespace orvale
