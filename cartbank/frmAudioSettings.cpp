// The audio settings dialog: building the form, receiving the object, the
// playback, record/edit and advanced tabs, and OK and Cancel.  The players
// tab lives in frmAudioSettingsPlayers.cpp.
#include "cartbank/frmAudioSettings.h"
#include "cartbank/FormFields.h"
#include "cartbank/OleColour.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/frmAudioFormat.h"
#include "cartbank/frmGraphicsHolder.h"
#include "cartbank/uListSettings.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/ModuleName.h"
#include "platform/UiService.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvale {
namespace {

// Edits one audio settings object through a dialog of four tabs. The constructor builds the tabs
// and puts the fields into a starting state; SetSettings then copies the object's values into them
// and keeps the pointer in settings_. cmdOK_Click runs checksPass, writes the fields back through
// that pointer and saves the object's profile if it names one. The audio format is edited in
// workingFormat_, a copy that goes back to the object at the same moment. limitedMode_ decides
// which volume boxes are shown, checked and written, so it has to be set before OK is used.
const QString kLegacyCopyKey = QStringLiteral("LEGACYCOPY");
// The keys tie the entries that SetSettings adds to uAdvancedSettings to the values cmdOK_Click
// asks for, so both sides must use the same one.
const QString kLargeBuffersKey = QStringLiteral("LARGEBUFFERS");
const QString kEditorIdleKey = QStringLiteral("EDITORIDLE");

QLineEdit* percentageBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    // Three characters are just enough for 100. Larger numbers such as 999 can still be typed and
    // are dealt with when the box loses the focus.
    box->setMaxLength(3);
    box->setMaximumWidth(40);
    return box;
}

int16_t wholeNumber(const QLineEdit* box) {
    // The bounds are the ends of int16_t, so a number within them goes through the cast unchanged.
    // The percentage range is not applied here but in percentageLostFocus.
    return static_cast<int16_t>(forms::ClampedWholeNumber(box->text(), -32768, 32767));
}

void exclaim(const QString& text) {
    platform::Ui().MsgBox(text, platform::mb::Exclamation, helpers::ModuleName());
}

} // namespace

frmAudioSettings::frmAudioSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAudioSettings"));
    setWindowTitle(QStringLiteral("Audio Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(CartbankIcon(QStringLiteral("audio")));

    tbsView = new forms::FixedTabWidget(this);
    tbsView->addTab(buildPlayersTab(), QStringLiteral("Cart Players"));
    tbsView->addTab(buildPlaybackTab(), QStringLiteral("Playback Settings"));
    tbsView->addTab(buildRecordEditTab(), QStringLiteral("Rec/Edit Settings"));
    tbsView->addTab(buildAdvancedTab(), QStringLiteral("Advanced"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmAudioSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAudioSettings::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsView);
    layout->addLayout(buttons);
    // A fixed border that the user does not resize, as large as the largest
    // tab's content needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Opening.
    Cancelled = false;
    tbsView->setCurrentIndex(0);
    comboPlayerDisplayAlignment->clear();
    // Index and item data run in opposite directions here: index 1, selected below, carries 0 for
    // the bottom edge. Code that stores the choice therefore has to read the data and not the
    // index.
    comboPlayerDisplayAlignment->addItem(QStringLiteral("Align the players along the top edge of the window"), 1);
    comboPlayerDisplayAlignment->addItem(QStringLiteral("Align the players along the bottom edge of the window"), 0);
    comboPlayerDisplayAlignment->setCurrentIndex(1);
    layOutGrid();
    SetLimitedMode(false);
    // The tick box starts unticked and has sent no toggled signal, so its handler is called
    // directly to grey the editor fields.
    chkAudioEditor_Click();
    platform::Ui().SetWaitCursor(false);
}

QWidget* frmAudioSettings::buildPlaybackTab() {
    // Made without a parent; addTab in the constructor hands it to the tab widget, which then owns
    // it.
    auto* page = new QWidget;
    fraPlaybackVol = new QGroupBox(QStringLiteral("Playback Volumes:"), page);

    // This frame and fraRelayCartVolumes are alternatives: SetLimitedMode shows one and hides the
    // other. SetSettings fills both, whichever is visible.
    fraNormaVolumes = new QFrame(fraPlaybackVol);
    lblGeneralVOl = new QLabel(QStringLiteral("Play normal carts at:"), fraNormaVolumes);
    txtGeneralVolume = percentageBox(fraNormaVolumes);
    lblGeneralVolDesc = new QLabel(QStringLiteral("% of maximum volume"), fraNormaVolumes);
    lblSweeperVolDesc = new QLabel(QStringLiteral("When playing a sweeper:"), fraNormaVolumes);
    optDucking = new QRadioButton(QStringLiteral("'Duck' the other cart to"), fraNormaVolumes);
    txtDuckVolume = percentageBox(fraNormaVolumes);
    lblDuckVolumePerc = new QLabel(QStringLiteral("% of maximum volume"), fraNormaVolumes);
    optSweeper = new QRadioButton(QStringLiteral("Play the sweeper at"), fraNormaVolumes);
    txtSweeperVol = percentageBox(fraNormaVolumes);
    lblSweepVolumePerc = new QLabel(QStringLiteral("% of maximum volume"), fraNormaVolumes);
    auto* normal = new QGridLayout(fraNormaVolumes);
    normal->addWidget(lblGeneralVOl, 0, 0);
    normal->addWidget(txtGeneralVolume, 0, 1);
    normal->addWidget(lblGeneralVolDesc, 0, 2);
    normal->addWidget(lblSweeperVolDesc, 1, 0, 1, 3);
    normal->addWidget(optDucking, 2, 0);
    normal->addWidget(txtDuckVolume, 2, 1);
    normal->addWidget(lblDuckVolumePerc, 2, 2);
    normal->addWidget(optSweeper, 3, 0);
    normal->addWidget(txtSweeperVol, 3, 1);
    normal->addWidget(lblSweepVolumePerc, 3, 2);
    normal->setColumnStretch(3, 1);
    normal->setContentsMargins(0, 0, 0, 0);

    fraRelayCartVolumes = new QFrame(fraPlaybackVol);
    lblCartVolume = new QLabel(QStringLiteral("Percentage of maximimum Volume to play General Carts at:"), fraRelayCartVolumes);
    txtCartVolume = percentageBox(fraRelayCartVolumes);
    lblAdvertVolume = new QLabel(QStringLiteral("Percentage of maximimum Volume to play Adverts at:"), fraRelayCartVolumes);
    txtAdvertVolume = percentageBox(fraRelayCartVolumes);
    lblCartGroupVolume = new QLabel(QStringLiteral("Percentage of maximimum Volume to play Cart Groups at:"), fraRelayCartVolumes);
    txtCartGroupVolume = percentageBox(fraRelayCartVolumes);
    auto* relay = new QGridLayout(fraRelayCartVolumes);
    relay->addWidget(lblCartVolume, 0, 0);
    relay->addWidget(txtCartVolume, 0, 1);
    relay->addWidget(lblAdvertVolume, 1, 0);
    relay->addWidget(txtAdvertVolume, 1, 1);
    relay->addWidget(lblCartGroupVolume, 2, 0);
    relay->addWidget(txtCartGroupVolume, 2, 1);
    relay->setColumnStretch(2, 1);
    relay->setContentsMargins(0, 0, 0, 0);

    // Placed outside the two volume frames, so it stays in view in both modes; limited mode greys
    // it instead.
    lblFadePercentDesc[0] = new QLabel(QStringLiteral("When segueing carts, fire the next when the current has faded to"), fraPlaybackVol);
    txtFadePercent = percentageBox(fraPlaybackVol);
    lblFadePercentDesc[1] = new QLabel(QStringLiteral("% of maximum volume."), fraPlaybackVol);
    auto* fade = new QHBoxLayout;
    fade->addWidget(lblFadePercentDesc[0]);
    fade->addWidget(txtFadePercent);
    fade->addWidget(lblFadePercentDesc[1]);
    fade->addStretch();
    auto* volumes = new QVBoxLayout(fraPlaybackVol);
    volumes->addWidget(fraNormaVolumes);
    volumes->addWidget(fraRelayCartVolumes);
    volumes->addLayout(fade);

    framePlayoutOrder = new QGroupBox(QStringLiteral("Cart Player Usage Order:"), page);
    lblFirstPlayerOrder = new QLabel(QStringLiteral("Play carts starting with"), framePlayoutOrder);
    listFirstPlayerOrder = new QComboBox(framePlayoutOrder);
    lblLastPlayerOrder = new QLabel(QStringLiteral("and finishing with"), framePlayoutOrder);
    listLastPlayerOrder = new QComboBox(framePlayoutOrder);
    for (QComboBox* list : {listFirstPlayerOrder, listLastPlayerOrder})
        list->setMinimumContentsLength(18);
    auto* order = new QHBoxLayout(framePlayoutOrder);
    order->addWidget(lblFirstPlayerOrder);
    order->addWidget(listFirstPlayerOrder);
    order->addWidget(lblLastPlayerOrder);
    order->addWidget(listLastPlayerOrder);
    order->addStretch();

    fraPlaybackOther = new QGroupBox(QStringLiteral("Other Options:"), page);
    lblAllowEjectCartsDesc = new QLabel(QStringLiteral("When should Carts be allowed to be ejected:"), fraPlaybackOther);
    cboAllowEject = new QComboBox(fraPlaybackOther);
    auto* other = new QHBoxLayout(fraPlaybackOther);
    other->addWidget(lblAllowEjectCartsDesc);
    other->addWidget(cboAllowEject, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraPlaybackVol);
    layout->addWidget(framePlayoutOrder);
    layout->addWidget(fraPlaybackOther);
    layout->addStretch();

    // optDucking and optSweeper share a parent, so Qt unticks one when the other is ticked. That
    // is why the signal of optDucking alone covers both directions.
    connect(optDucking, &QRadioButton::toggled, this, &frmAudioSettings::optDucking_Click);
    // eventFilter selects the text on entry, filters keys and clamps the number on leaving. A
    // percentage box left out of this list would get none of that.
    for (QLineEdit* box : {txtGeneralVolume, txtSweeperVol, txtDuckVolume, txtFadePercent, txtCartVolume,
                           txtAdvertVolume, txtCartGroupVolume})
        box->installEventFilter(this);
    return page;
}

QWidget* frmAudioSettings::buildRecordEditTab() {
    auto* page = new QWidget;
    fraRecordSettings = new QGroupBox(QStringLiteral("Record Audio Settings:"), page);
    lblAudioFormatDesc = new QLabel(QStringLiteral("New Audio will be recorded using the audio format:"), fraRecordSettings);
    lblAudioFormat = new QLabel(fraRecordSettings);
    lblAudioFormat->setFrameShape(QFrame::Panel);
    lblAudioFormat->setFrameShadow(QFrame::Sunken);
    cmdSelectAudioFormat = new QPushButton(QStringLiteral("Choose"), fraRecordSettings);
    cmdSelectAudioFormat->setAutoDefault(false);
    chkAllowDifferentFormat = new QCheckBox(QStringLiteral("Also allow users to choose a different format to record audio with"), fraRecordSettings);
    chkRecordLocal = new QCheckBox(QStringLiteral("Record files to the local disk, then transfer them to the network."), fraRecordSettings);
    auto* record = new QGridLayout(fraRecordSettings);
    record->addWidget(lblAudioFormatDesc, 0, 0, 1, 2);
    record->addWidget(lblAudioFormat, 1, 0);
    record->addWidget(cmdSelectAudioFormat, 1, 1);
    record->addWidget(chkAllowDifferentFormat, 2, 0, 1, 2);
    record->addWidget(chkRecordLocal, 3, 0, 1, 2);
    record->setColumnStretch(0, 1);

    chkAudioEditor = new QCheckBox(QStringLiteral("As well as VelvoEdit(TM), also allow an External Audio Editor used to edit audio:"), page);
    fraEditAudioSettings = new QGroupBox(page);
    txtAudioEditor = new QLineEdit(fraEditAudioSettings);
    cmdSelectAudioEditor = new QPushButton(QStringLiteral("Choose"), fraEditAudioSettings);
    cmdSelectAudioEditor->setAutoDefault(false);
    lblEditingPriorityDesc = new QLabel(QStringLiteral("Priority:"), fraEditAudioSettings);
    lblEditPriorityDescProduct = new QLabel(QStringLiteral("Halvern products run faster"), fraEditAudioSettings);
    sldEditPriority = new QSlider(Qt::Horizontal, fraEditAudioSettings);
    // setValue clamps to this range, so a stored priority of 30 would show as 20 and be written
    // back as 20.
    sldEditPriority->setRange(0, 20);
    sldEditPriority->setTickPosition(QSlider::TicksBelow);
    sldEditPriority->setToolTip(QStringLiteral("Adjusts how time is shared between this product and the Audio Editor during editing"));
    lblEditPriorityDescEditor = new QLabel(QStringLiteral("Editor runs faster"), fraEditAudioSettings);
    auto* edit = new QGridLayout(fraEditAudioSettings);
    edit->addWidget(txtAudioEditor, 0, 0, 1, 3);
    edit->addWidget(cmdSelectAudioEditor, 0, 3);
    edit->addWidget(lblEditingPriorityDesc, 1, 0, 1, 4);
    edit->addWidget(lblEditPriorityDescProduct, 2, 0);
    edit->addWidget(sldEditPriority, 2, 1, 1, 2);
    edit->addWidget(lblEditPriorityDescEditor, 2, 3);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraRecordSettings);
    layout->addWidget(chkAudioEditor);
    layout->addWidget(fraEditAudioSettings);
    layout->addStretch();

    connect(cmdSelectAudioFormat, &QPushButton::clicked, this, &frmAudioSettings::cmdSelectAudioFormat_Click);
    connect(cmdSelectAudioEditor, &QPushButton::clicked, this, &frmAudioSettings::cmdSelectAudioEditor_Click);
    connect(chkAudioEditor, &QCheckBox::toggled, this, &frmAudioSettings::chkAudioEditor_Click);
    txtAudioEditor->installEventFilter(this);
    return page;
}

QWidget* frmAudioSettings::buildAdvancedTab() {
    auto* page = new QWidget;
    lblAdvancedSettingsWarningDesc = new QLabel(
        QStringLiteral("Changing the following settings could result in losing information from your Cartbank. "
                       "You should consult Halvern Ltd. before continuing."),
        page);
    lblAdvancedSettingsWarningDesc->setWordWrap(true);
    uAdvancedSettings = new uListSettings(page);
    // The streaming tuning program does not exist on this platform.
    cmdVelvoTweak = new QPushButton(QStringLiteral("Advanced VelvoStream(TM) settings. Only change if directed to by Halvern."), page);
    cmdVelvoTweak->setEnabled(false);
    cmdVelvoTweak->setAutoDefault(false);
    lblDebugMode = new QLabel(QStringLiteral("Audio Debugging Mode:"), page);
    comboDebug = new QComboBox(page);
    // cmdOK_Click stores the position in this list as the debug mode, so moving or inserting an
    // entry changes what the stored numbers stand for.
    comboDebug->addItems({QStringLiteral("Play Normally"), QStringLiteral("Use Basic Debugging"),
                          QStringLiteral("Use Medium Debugging"), QStringLiteral("Use Full Debugging")});
    auto* debug = new QHBoxLayout;
    debug->addWidget(lblDebugMode);
    debug->addWidget(comboDebug, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblAdvancedSettingsWarningDesc);
    layout->addWidget(uAdvancedSettings, 1);
    layout->addWidget(cmdVelvoTweak);
    layout->addLayout(debug);
    return page;
}

// ------------------------------------------------------------ receiving the object

void frmAudioSettings::SetSettings(cAudioSettings* settings) {
    Cancelled = false;
    // A null object is ignored, which leaves the fields and settings_ of an earlier call as they
    // were.
    if (!settings)
        return;
    // The pointer is kept, not a copy, so the object has to outlive the dialog's use of it. It is
    // set before the helpers below, because fillUsageOrder and selectUsageEntry read it.
    settings_ = settings;
    // Starts afresh so that nothing of an earlier object's format remains when this one has none.
    workingFormat_ = components::AudioFormatObject();

    takePlayerValues();
    // Has to come before the selectUsageEntry calls further down, which pick an entry by its
    // position in the filled lists.
    fillUsageOrder();
    const int alignment = helpers::Controls().ListIndexByItemData(comboPlayerDisplayAlignment, settings->PlayerDisplayAlignment);
    if (alignment >= 0)
        comboPlayerDisplayAlignment->setCurrentIndex(alignment);

    txtSweeperVol->setText(QString::number(settings->SweptAudioVolume));
    txtGeneralVolume->setText(QString::number(settings->GeneralVolume));
    txtDuckVolume->setText(QString::number(settings->DuckAudioVolume));
    txtCartGroupVolume->setText(QString::number(settings->CartGroupVolume));
    // GeneralVolume goes into two boxes, this one for limited mode and txtGeneralVolume for normal
    // mode. cmdOK_Click reads back the one that belongs to the current mode.
    txtCartVolume->setText(QString::number(settings->GeneralVolume));
    txtAdvertVolume->setText(QString::number(settings->AdvertVolume));
    (settings->UsePlayerDucking != 0 ? optDucking : optSweeper)->setChecked(true);
    // Called directly because toggled is sent only on a change: with optSweeper chosen and
    // optDucking already off there is no signal, and the boxes would keep their earlier look.
    optDucking_Click();

    selectUsageEntry(listFirstPlayerOrder, settings->FirstPlayer);
    selectUsageEntry(listLastPlayerOrder, settings->LastPlayer);
    txtFadePercent->setText(QString::number(settings->FadeFirePercent));

    cboAllowEject->clear();
    cboAllowEject->addItem(QStringLiteral("Allow Carts to be ejected at any time."), 0);
    cboAllowEject->addItem(QStringLiteral("Only allow when paused or cued."), 1);
    cboAllowEject->addItem(QStringLiteral("Use the user's Directory Preferences"), 255);
    // A stored value that matches none of the three entries falls back to the first, so
    // cmdOK_Click finds valid item data later.
    const int eject = helpers::Controls().ListIndexByItemData(cboAllowEject, settings->OnlyAllowEjectStoppedCarts);
    cboAllowEject->setCurrentIndex(eject >= 0 ? eject : 0);

    if (settings->AudioEditor.isEmpty()) {
        txtAudioEditor->clear();
        chkAudioEditor->setChecked(false);
    } else {
        txtAudioEditor->setText(settings->AudioEditor.trimmed());
        chkAudioEditor->setChecked(true);
    }
    chkAudioEditor_Click();
    sldEditPriority->setValue(settings->AudioEditorPriority);

    // The format is carried over as text into workingFormat_, so choosing another format does not
    // touch the object's own until OK.
    if (settings->AudioFormat())
        cAudioSettings::SetFormatText(workingFormat_, cAudioSettings::FormatText(*settings->AudioFormat()));
    lblAudioFormat->setText(QStringLiteral(" ") + AudioFormatDescription(workingFormat_));

    // Cleared first, because a second call would otherwise add to the entries of the first.
    uAdvancedSettings->ClearSettings();
    uAdvancedSettings->AddSetting(uAdvancedSettings->AddGroup(QStringLiteral("AUDIO"), QStringLiteral("Audio Files:")),
                                  kLegacyCopyKey, QStringLiteral("Use 'Legacy' mode to copy/move carts."),
                                  settings->UseLegacyFileCopyMode != 0);
    uAdvancedSettings->AddSetting(uAdvancedSettings->AddGroup(QStringLiteral("VSTREAM"), QStringLiteral("VelvoStream:")),
                                  kLargeBuffersKey,
                                  QStringLiteral("Increase the size of the buffers that VelvoStream(TM) uses"),
                                  settings->VelvoStreamUseLargeBuffers != 0);
    uAdvancedSettings->AddSetting(uAdvancedSettings->AddGroup(QStringLiteral("EDITOR"), QStringLiteral("External Editor:")),
                                  kEditorIdleKey, QStringLiteral("Run the External Editor's process at 'Idle' priority"),
                                  settings->AudioEditorRunAtIdleSpeed != 0);

    chkAllowDifferentFormat->setChecked(settings->AudioAllowOtherFormat != 0);
    chkRecordLocal->setChecked(settings->AudioRecordLocal != 0);
    const int16_t debugMode = settings->VelvoStreamDebugMode;
    comboDebug->setCurrentIndex(debugMode == 0 ? 0 : (debugMode == 1 || debugMode == 5) ? 1 : 3);

    if (settings->NumberPlayers >= 1 && settings->NumberPlayers <= kDialogMaxPlayers)
        cmdSetNoPlayers_Click();
}

void frmAudioSettings::fillUsageOrder() {
    // Player i stands at index i - 1. With 4 players the list reads Player 1, Player 2, Player 3,
    // the last Cart Player; with 1 player it holds just that last text, and with 0 it is empty.
    for (QComboBox* list : {listFirstPlayerOrder, listLastPlayerOrder}) {
        list->clear();
        const int32_t count = settings_->NumberPlayers;
        for (int32_t i = 1; i <= count; ++i)
            list->addItem(i < count ? QStringLiteral("Player ") + QString::number(i) : QStringLiteral("the last Cart Player"));
    }
}

// Selects a usage order entry for the player, lowering the object's value
// when it lies beyond the number of players.
void frmAudioSettings::selectUsageEntry(QComboBox* list, int16_t& player) {
    // The code for the last player is tested before the range check, which could otherwise take it
    // for a number to be lowered.
    if (player == cAudioSettings::LastPlayerCode) {
        list->setCurrentIndex(list->count() - 1);
        return;
    }
    // player refers to the field in the settings object, so the lowered value is written at once
    // and not at OK. With 4 players a stored 6 becomes 4 and selects index 3.
    if (player > settings_->NumberPlayers)
        player = static_cast<int16_t>(settings_->NumberPlayers);
    // Player 0 gives index -1, which clears the selection; writeUsageOrder turns that back into 0.
    list->setCurrentIndex(player - 1 < list->count() ? player - 1 : -1);
}

// ------------------------------------------------------------ field behaviour

void frmAudioSettings::SetLimitedMode(bool limited) {
    // Remembered because checksPass and cmdOK_Click choose their volume boxes by it.
    limitedMode_ = limited;
    for (QLabel* label : lblFadePercentDesc)
        label->setEnabled(!limited);
    // The greyed box keeps its text, and cmdOK_Click stores FadeFirePercent from it in both modes.
    txtFadePercent->setEnabled(!limited);
    SetFieldBackColour(txtFadePercent, limited ? kColourButtonFace : kColourWindowBackground);
    fraNormaVolumes->setVisible(!limited);
    fraRelayCartVolumes->setVisible(limited);
}

void frmAudioSettings::optDucking_Click() {
    const bool ducking = optDucking->isChecked();
    // The volume of the option not chosen is greyed but keeps its number, and cmdOK_Click stores
    // both in normal mode.
    txtDuckVolume->setEnabled(ducking);
    lblDuckVolumePerc->setEnabled(ducking);
    SetFieldBackColour(txtDuckVolume, ducking ? kColourWindowBackground : kColourButtonFace);
    txtSweeperVol->setEnabled(!ducking);
    lblSweepVolumePerc->setEnabled(!ducking);
    SetFieldBackColour(txtSweeperVol, ducking ? kColourButtonFace : kColourWindowBackground);
}

void frmAudioSettings::chkAudioEditor_Click() {
    const bool on = chkAudioEditor->isChecked();
    // The casts give the elements one common type; a range for cannot deduce a braced list of
    // different pointer types.
    for (QWidget* field : {static_cast<QWidget*>(txtAudioEditor), static_cast<QWidget*>(cmdSelectAudioEditor),
                           static_cast<QWidget*>(lblEditingPriorityDesc), static_cast<QWidget*>(lblEditPriorityDescProduct),
                           static_cast<QWidget*>(lblEditPriorityDescEditor), static_cast<QWidget*>(sldEditPriority)})
        field->setEnabled(on);
    // Unticking leaves the path in the box, so ticking again brings it back, but cmdOK_Click
    // stores an empty name while the tick is off.
    SetFieldBackColour(txtAudioEditor, on ? kColourWindowBackground : kColourButtonFace);
}

void frmAudioSettings::percentageLostFocus(QLineEdit* box) {
    // The bounds are 1 to 100 for these two boxes and 0 to 100 for the others, txtCartVolume among
    // them.
    const double low = (box == txtGeneralVolume || box == txtSweeperVol) ? 1 : 0;
    box->setText(forms::ClampedWholeNumberText(box->text(), low, 100));
}

bool frmAudioSettings::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box) {
        // Every watched text box other than txtAudioEditor counts as a number box, so a new
        // free-text box with this filter needs an exception here.
        const bool percentage = box != txtAudioEditor;
        switch (event->type()) {
        case QEvent::FocusIn:
            helpers::Controls().SelectAllText(box);
            break;
        case QEvent::FocusOut:
            // Tested first, because this box also counts as a percentage above but has its own
            // range from 1 to kDialogMaxPlayers.
            if (box == txtNumberCartPlayers)
                box->setText(forms::ClampedWholeNumberText(box->text(), 1, kDialogMaxPlayers));
            else if (percentage)
                percentageLostFocus(box);
            break;
        case QEvent::KeyPress:
            // Returning true swallows the key before the box sees it. The focus cases do not
            // return, so those events still go on to the filters at the end.
            if (percentage && forms::FilterTypedKey(box, static_cast<QKeyEvent*>(event), 1))
                return true;
            break;
        default:
            break;
        }
    }
    return playersEventFilter(watched, event) || QDialog::eventFilter(watched, event);
}

void frmAudioSettings::cmdSelectAudioEditor_Click() {
    const QString path = txtAudioEditor->text().trimmed();
    const std::optional<QString> chosen = platform::Ui().OpenFile(
        QStringLiteral("Select External Audio Editor Program"), helpers::Files().FolderPart(path, 0),
        QStringLiteral("Programs (*.EXE *.COM *.BAT *.PIF *.exe *.com *.bat *.pif);;All Files (*)"));
    if (chosen)
        txtAudioEditor->setText(chosen->trimmed());
}

void frmAudioSettings::cmdSelectAudioFormat_Click() {
    // The result is not needed: after Cancel workingFormat_ is unchanged and the label gets the
    // text it already had. WAV alone is offered, so updateFields greys the bit rate even though
    // its choice bit is passed.
    ChooseAudioFormat(this, workingFormat_, components::aftWave,
                      afcSampleRate | afcChannels | afcSampleSize | afcBitRate);
    lblAudioFormat->setText(QStringLiteral(" ") + AudioFormatDescription(workingFormat_));
}

// ------------------------------------------------------------ OK and Cancel

bool frmAudioSettings::checksPass() {
    // The checks stop at the first failure, so the user gets one message at a time and the dialog
    // stays open.
    if (forms::LeadingNumber(txtNumberCartPlayers->text()) > kDialogMaxPlayers) {
        exclaim(QStringLiteral("You cannot have more than ") + QString::number(kDialogMaxPlayers) +
                QStringLiteral(" Players in Orvale"));
        return false;
    }
    // The box of the visible frame is used, since the hidden one still holds the number that
    // SetSettings put there.
    const QLineEdit* volume = limitedMode_ ? txtCartVolume : txtGeneralVolume;
    if (forms::LeadingNumber(txtFadePercent->text()) >= forms::LeadingNumber(volume->text())) {
        exclaim(QStringLiteral("Your 'Fire When Faded to' percentage cannot be lower than the 'Play normal carts at' percentage"));
        return false;
    }
    if (chkAudioEditor->isChecked()) {
        const QString editor = txtAudioEditor->text().trimmed();
        if (editor.isEmpty()) {
            exclaim(QStringLiteral("You must enter the filename of an Audio Editor"));
            return false;
        }
        // The length must be above 0, so an empty file is refused too.
        if (!(helpers::Files().FileLength(editor) > 0)) {   // the path OK would store
            exclaim(QStringLiteral("The Audio Editor you have specified cannot be found"));
            return false;
        }
    }
    return true;
}

void frmAudioSettings::cmdOK_Click() {
    if (!checksPass())
        return;
    // Without an object there is nothing to write, but the checks above still have to pass before
    // the dialog closes.
    if (!settings_) {
        done(QDialog::Accepted);
        return;
    }
    cAudioSettings& settings = *settings_;
    platform::Ui().SetWaitCursor(true);
    // Just the boxes of the current mode are written. Writing both sets would let the hidden box
    // overwrite the GeneralVolume typed in the visible one.
    if (limitedMode_) {
        settings.CartGroupVolume = wholeNumber(txtCartGroupVolume);
        settings.GeneralVolume = wholeNumber(txtCartVolume);
        settings.AdvertVolume = wholeNumber(txtAdvertVolume);
    } else {
        settings.DuckAudioVolume = wholeNumber(txtDuckVolume);
        settings.SweptAudioVolume = wholeNumber(txtSweeperVol);
        settings.GeneralVolume = wholeNumber(txtGeneralVolume);
    }
    // Stored as -1 for true here and as 1 for the two recording flags below; SetSettings tests for
    // nonzero, which accepts both.
    settings.UsePlayerDucking = optDucking->isChecked() ? -1 : 0;
    settings.AudioEditor = chkAudioEditor->isChecked() ? txtAudioEditor->text().trimmed() : QString();
    settings.AudioEditorPriority = static_cast<int16_t>(sldEditPriority->value());
    writePlayerValues();
    // Comes after writePlayerValues because it measures the choices against
    // settings.NumberPlayers.
    writeUsageOrder();
    settings.PlayerDisplayAlignment =
        static_cast<enPlayerDisplayAlignment>(comboPlayerDisplayAlignment->currentData().toInt());
    settings.UseLegacyFileCopyMode = uAdvancedSettings->SettingValue(kLegacyCopyKey) ? -1 : 0;
    settings.VelvoStreamUseLargeBuffers = uAdvancedSettings->SettingValue(kLargeBuffersKey) ? -1 : 0;
    settings.AudioEditorRunAtIdleSpeed = uAdvancedSettings->SettingValue(kEditorIdleKey) ? -1 : 0;
    settings.VelvoStreamDebugMode = static_cast<int16_t>(comboDebug->currentIndex());
    if (settings.AudioFormat())
        cAudioSettings::SetFormatText(*settings.AudioFormat(), cAudioSettings::FormatText(workingFormat_));
    settings.AudioAllowOtherFormat = chkAllowDifferentFormat->isChecked() ? 1 : 0;
    settings.AudioRecordLocal = chkRecordLocal->isChecked() ? 1 : 0;
    settings.FadeFirePercent = wholeNumber(txtFadePercent);
    settings.OnlyAllowEjectStoppedCarts = static_cast<enSettingOrPreference>(cboAllowEject->currentData().toInt());

    // An object without a profile keeps its new values unsaved; a profile
    // that could not be written is said so rather than passed over.
    const bool saved = settings.ProfileName.isEmpty() || settings.SaveProfile(settings.ProfileName);
    // Restored before a message appears, so the user does not answer it under a wait cursor.
    platform::Ui().SetWaitCursor(false);
    if (!saved) {
        exclaim(QStringLiteral("The audio settings could not be saved to the profile '") + settings.ProfileName +
                QStringLiteral("'"));
    } else if (limitedMode_) {
        platform::Ui().MsgBox(QStringLiteral("You will have to restart ") + platform::ApplicationTitle() +
                                  QStringLiteral(" for these changes to take effect"),
                              platform::mb::Information, helpers::ModuleName());
    }
    // Reached after a failed save too: the object already holds the new values, so the dialog ends
    // as accepted.
    done(QDialog::Accepted);
}

void frmAudioSettings::writeUsageOrder() {
    cAudioSettings& settings = *settings_;
    const int32_t players = settings.NumberPlayers;
    if (players < 1) {
        settings.FirstPlayer = 0;
        settings.LastPlayer = cAudioSettings::LastPlayerCode;
        return;
    }
    // Index plus 1 is the player number, the reverse of selectUsageEntry. Of 4 players, index 1
    // gives player 2, while index 3 gives 4, which the next test turns into LastPlayerCode.
    int32_t first = listFirstPlayerOrder->currentIndex() + 1;
    // A single player stays player 1 as the first, although its entry is the last one in the list.
    if (players > 1 && first >= players)
        first = cAudioSettings::LastPlayerCode;
    if (first < 1)
        first = 0;
    int32_t last = listLastPlayerOrder->currentIndex() + 1;
    // The last entry of the list means the last player. The test after it also catches a number
    // beyond the player count, as when the list was filled for 6 players and the count is now 4.
    if (last >= listLastPlayerOrder->count())
        last = cAudioSettings::LastPlayerCode;
    if (last >= players)
        last = cAudioSettings::LastPlayerCode;
    if (last < 1)
        last = 0;
    settings.FirstPlayer = static_cast<int16_t>(first);
    settings.LastPlayer = static_cast<int16_t>(last);
}

void frmAudioSettings::cmdCancel_Click() {
    Cancelled = true;
    done(QDialog::Rejected);
}

void frmAudioSettings::reject() { cmdCancel_Click(); }

void frmAudioSettings::closeEvent(QCloseEvent* event) {
    // The close box sets Cancelled just as the button does, so a caller cannot tell the two apart.
    // The base class's closeEvent is left out, since its call of reject would reach the same
    // method.
    event->accept();
    cmdCancel_Click();
}

} // namespace orvale
