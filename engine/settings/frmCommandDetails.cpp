/*
 * Edits one command: a name, a type and the values that belong to that type. SetCommandInfo
 * spreads a tyCommandInfo over the boxes, the user edits them, cmdOK_Click checks them, and
 * CommandInfo gathers them into a new tyCommandInfo. The type list decides which page of the stack
 * is shown, which checks apply and which boxes are read back. Values special to a type travel in
 * one text of name=value parameters, so reading and writing have to use the same names and
 * separators. A caller loads the command, runs the dialog and then asks for CommandInfo, which is
 * an empty command after Cancel.
 */
#include "engine/settings/frmCommandDetails.h"
#include "Common/General/ParameterText.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/ModuleName.h"
#include "engine/core/LocalisationFN.h"
#include "engine/core/controlsfn/CommandFiles.h"
#include "engine/settings/frmComputerDetails.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvale {
namespace {

namespace mb = platform::mb;

// One line of a drop-down list: the text the user sees and the number that is kept as the item's
// data and written to the command's settings.
struct Entry {
    const char* text;
    int value;
};

// The first entry becomes the default, so the order of the entries matters as well as their
// numbers.
void fill(QComboBox* list, std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) list->addItem(QString::fromLatin1(e.text), e.value);
    list->setCurrentIndex(0);
}

// Selects the entry for the leading number of a text; no entry keeps the list as it is.
void selectByNumber(QComboBox* list, const QString& text) {
    // A missing parameter comes in as an empty text and counts as 0. That selects "No handshaking"
    // or "TCP/IP", but matches no serial port or window style, so those lists keep their choice.
    const double number = platform::vb::Val(text);
    // A double outside the range of int cannot be converted with a defined result, so it is
    // dropped first. The test is written as a negated range so that a value that is not a number
    // fails it too.
    if (!(number >= INT32_MIN && number <= INT32_MAX)) return;
    const int index = list->findData(int(number));
    if (index >= 0) list->setCurrentIndex(index);
}

QString parameter(const QString& text, const QString& name) {
    return GetParameter(text, name, QStringLiteral("="), false, QStringLiteral(" "));
}

// The counterpart of parameter(): it must keep the same "=" and space, or SetCommandInfo could not
// read what CommandInfo wrote.
QString addParameter(const QString& text, const QString& name, const QString& value) {
    return helpers::General().AddParameter(text, name, value, QStringLiteral("="), false, QStringLiteral(" "));
}

QPlainTextEdit* commandBox(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of being typed into the command; Enter does start a
    // new line, see eventFilter.
    box->setTabChangesFocus(true);
    box->setFixedHeight(80);
    return box;
}

QLineEdit* lineBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox* dropDown(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

// A command name names one file of the commands folder: besides what a file
// name cannot hold, no ".." (pasted text is not filtered as it is typed).
bool isSafeName(const QString& name) { return IsSafeCommandReference(name); }

} // namespace

// Builds the widgets, fills the lists and only then connects the signals, so the filling does not
// run any handler. The closing call to comboCommandType_Change makes up for that and shows the
// page of the first type.
frmCommandDetails::frmCommandDetails(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCommandDetails"));
    setWindowTitle(QStringLiteral("Command Details"));
    InitialiseLocaleInfo();
    txtCommandName = lineBox(this, "txtCommandName");
    comboCommandType = dropDown(this, "comboCommandType");
    // Has to come before the layout and the lists below, which use the stack, the common frame and
    // the drop-down lists it creates.
    buildFrames();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Otherwise Cancel would take over as the default button while it has the focus.
    cmdCancel->setAutoDefault(false);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Command Name:"), txtCommandName);
    top->addRow(QStringLiteral("Type:"), comboCommandType);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(stkTypes);
    layout->addWidget(fraCommon);
    layout->addLayout(buttons);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // the lists, "External" first
    for (enCommandType type : {ectExternal, ectOrvaleCommand, ectSerial, ectTCPIP})
        comboCommandType->addItem(GetCommandTypeName(type), int(type));
    comboCommandType->setCurrentIndex(0);
    // A stored ComPort outside 1 to 16 finds no entry here and leaves the list where it stands.
    for (int port = 1; port <= 16; ++port) comboSerialPort->addItem(QStringLiteral("Com Port %1").arg(port), port);
    comboSerialPort->setCurrentIndex(0);
    fill(comboTCPIPProtocol, {{"TCP/IP", 0}, {"UDP/IP", 1}});
    // The stored numbers do not follow the position in the list: the third entry is 3 but the
    // fourth is 2. Code must therefore go by the item data and not by the index.
    fill(comboExternalWindowStyle, {{"Normal with Focus", 1},
                                    {"Normal without Focus", 4},
                                    {"Maximized with Focus", 3},
                                    {"Minimized with Focus", 2},
                                    {"Minimized without Focus", 7}});
    fill(comboSerialHandshaking, {{"No handshaking", 0},
                                  {"XON/XOFF handshaking", 1},
                                  {"RTS/CTS handshaking", 2},
                                  {"RTS/CTS and XON/XOFF handshaking", 3}});
    // A starting value for a new serial command; SetCommandInfo replaces it when it loads one.
    txtSerialSettings->setText(QStringLiteral("9600,n,8,1"));
    connectHandlers();
    comboCommandType_Change();
}

// Creates one frame for each command type and the frame of connection options, but leaves the
// lists empty for the constructor to fill. Each widget gets a parent, so Qt deletes it together
// with the dialog.
void frmCommandDetails::buildFrames() {
    stkTypes = new QStackedWidget(this);
    fraOrvaleCommand = new QGroupBox(QStringLiteral("Orvale Command Details:"), stkTypes);
    fraOrvaleCommand->setObjectName(QStringLiteral("fraOrvaleCommand"));
    txtOrvaleCommand = commandBox(fraOrvaleCommand, "txtOrvaleCommand");
    auto* orvale = new QFormLayout(fraOrvaleCommand);
    orvale->addRow(QStringLiteral("Command:"), txtOrvaleCommand);

    fraSerialCommand = new QGroupBox(QStringLiteral("Serial Command Properties:"), stkTypes);
    fraSerialCommand->setObjectName(QStringLiteral("fraSerialCommand"));
    comboSerialPort = dropDown(fraSerialCommand, "comboSerialPort");
    txtSerialSettings = lineBox(fraSerialCommand, "txtSerialSettings");
    comboSerialHandshaking = dropDown(fraSerialCommand, "comboSerialHandshaking");
    txtSerialCommand = commandBox(fraSerialCommand, "txtSerialCommand");
    auto* serial = new QFormLayout(fraSerialCommand);
    serial->addRow(QStringLiteral("Serial Port:"), comboSerialPort);
    serial->addRow(QStringLiteral("Settings:"), txtSerialSettings);
    serial->addRow(QStringLiteral("Handshaking:"), comboSerialHandshaking);
    serial->addRow(QStringLiteral("Command:"), txtSerialCommand);

    fraTCPIP = new QGroupBox(QStringLiteral("TCP/IP Command Details:"), stkTypes);
    fraTCPIP->setObjectName(QStringLiteral("fraTCPIP"));
    txtTCPIPAddress = lineBox(fraTCPIP, "txtTCPIPAddress");
    txtTCPIPPort = lineBox(fraTCPIP, "txtTCPIPPort");
    comboTCPIPProtocol = dropDown(fraTCPIP, "comboTCPIPProtocol");
    txtTCPIPCommand = commandBox(fraTCPIP, "txtTCPIPCommand");
    auto* tcp = new QFormLayout(fraTCPIP);
    tcp->addRow(QStringLiteral("IP Address:"), txtTCPIPAddress);
    tcp->addRow(QStringLiteral("Port Number:"), txtTCPIPPort);
    tcp->addRow(QStringLiteral("Protocol:"), comboTCPIPProtocol);
    tcp->addRow(QStringLiteral("Command:"), txtTCPIPCommand);

    fraExternal = new QGroupBox(QStringLiteral("External Command Properties"), stkTypes);
    fraExternal->setObjectName(QStringLiteral("fraExternal"));
    comboExternalWindowStyle = dropDown(fraExternal, "comboExternalWindowStyle");
    txtExternalCommand = lineBox(fraExternal, "txtExternalCommand");
    auto* external = new QFormLayout(fraExternal);
    external->addRow(QStringLiteral("Window Style:"), comboExternalWindowStyle);
    external->addRow(QStringLiteral("Command:"), txtExternalCommand);

    // The pages are later chosen by their pointer, so their order in the stack does not matter.
    for (QGroupBox* frame : {fraOrvaleCommand, fraSerialCommand, fraTCPIP, fraExternal}) stkTypes->addWidget(frame);

    // This frame stands outside the stack, so it stays visible for each type and is only disabled
    // where there is no connection.
    fraCommon = new QGroupBox(QStringLiteral("Common Settings:"), this);
    fraCommon->setObjectName(QStringLiteral("fraCommon"));
    chkLeaveOpen = new QCheckBox(QStringLiteral("Leave the connection open at the end"), fraCommon);
    chkLeaveOpen->setObjectName(QStringLiteral("chkLeaveOpen"));
    chkUseExisting = new QCheckBox(QStringLiteral("Use existing connection if there is already one open"), fraCommon);
    chkUseExisting->setObjectName(QStringLiteral("chkUseExisting"));
    auto* common = new QVBoxLayout(fraCommon);
    common->addWidget(chkLeaveOpen);
    common->addWidget(chkUseExisting);
}

// Any edit enables OK, which SetCommandInfo leaves disabled after loading. The text and check box
// signals also fire when code changes the values, so loading a command enables OK for a moment
// until SetCommandInfo disables it again.
void frmCommandDetails::connectHandlers() {
    const auto enableOK = [this] { cmdOK->setEnabled(true); };
    connect(cmdOK, &QPushButton::clicked, this, &frmCommandDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCommandDetails::cmdCancel_Click);
    connect(comboCommandType, &QComboBox::currentIndexChanged, this, &frmCommandDetails::comboCommandType_Change);
    for (QLineEdit* box : {txtCommandName, txtSerialSettings, txtTCPIPAddress, txtTCPIPPort, txtExternalCommand}) {
        connect(box, &QLineEdit::textChanged, this, enableOK);
        // The filter selects the text on focus and, for the command name, looks at what is typed.
        box->installEventFilter(this);
    }
    for (QPlainTextEdit* box : {txtOrvaleCommand, txtSerialCommand, txtTCPIPCommand}) {
        connect(box, &QPlainTextEdit::textChanged, this, enableOK);
        box->installEventFilter(this);
    }
    for (QCheckBox* box : {chkLeaveOpen, chkUseExisting}) connect(box, &QCheckBox::toggled, this, enableOK);
    // activated is emitted for the user's choice only, so selectByNumber does not set it off.
    for (QComboBox* list : {comboSerialPort, comboSerialHandshaking, comboTCPIPProtocol, comboExternalWindowStyle})
        connect(list, &QComboBox::activated, this, enableOK);
}

// The constructor stored each type's number as item data, so the cast gives back one of those four
// types.
enCommandType frmCommandDetails::chosenType() const {
    return static_cast<enCommandType>(comboCommandType->currentData().toInt());
}

// Shows the page of the chosen type. Only serial and TCP/IP commands hold a connection, so the
// options to leave it open or to share it are disabled for the other two. It also enables OK,
// since a change of type is an edit.
void frmCommandDetails::comboCommandType_Change() {
    const enCommandType type = chosenType();
    const bool connection = type == ectSerial || type == ectTCPIP;
    // The list's type is spelled out because the frame and the check boxes have different pointer
    // types, from which the compiler cannot deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{fraCommon, chkLeaveOpen, chkUseExisting}) w->setEnabled(connection);
    switch (type) {
    case ectOrvaleCommand: stkTypes->setCurrentWidget(fraOrvaleCommand); break;
    case ectSerial: stkTypes->setCurrentWidget(fraSerialCommand); break;
    case ectTCPIP: stkTypes->setCurrentWidget(fraTCPIP); break;
    default: stkTypes->setCurrentWidget(fraExternal); break;
    }
    cmdOK->setEnabled(true);
}

// Loads a command into the dialog and clears an earlier Cancel, so that CommandInfo answers with
// the fields again. Only the boxes of the command's own type are filled; those of the other types
// keep their content.
void frmCommandDetails::SetCommandInfo(const tyCommandInfo& info) {
    cancelled_ = false;
    // The whole command is kept because CommandInfo starts from it and replaces only what the
    // dialog edits.
    info_ = info;
    txtCommandName->setText(info.CommandName);
    chkLeaveOpen->setChecked(info.LeaveActive);
    chkUseExisting->setChecked(info.UseExisting);
    const int index = comboCommandType->findData(int(info.CommandType));
    // A type that is not in the list gives index -1 and leaves the choice alone; the switch below
    // then reports it.
    if (index >= 0) comboCommandType->setCurrentIndex(index);
    // Called by hand because the signal is emitted only when the index really changes. Loading an
    // external command into a new dialog, for example, stays at index 0.
    comboCommandType_Change();
    const QString& settings = info.AdditionalSettings;
    switch (info.CommandType) {
    case ectOrvaleCommand: txtOrvaleCommand->setPlainText(info.Information); break;
    case ectSerial:
        txtSerialSettings->setText(parameter(settings, QStringLiteral("Settings")));
        selectByNumber(comboSerialPort, parameter(settings, QStringLiteral("ComPort")));
        selectByNumber(comboSerialHandshaking, parameter(settings, QStringLiteral("Handshaking")));
        txtSerialCommand->setPlainText(info.Information);
        break;
    case ectTCPIP:
        txtTCPIPAddress->setText(parameter(settings, QStringLiteral("IPAddress")));
        txtTCPIPPort->setText(parameter(settings, QStringLiteral("IPPort")));
        selectByNumber(comboTCPIPProtocol, parameter(settings, QStringLiteral("IPProtocol")));
        txtTCPIPCommand->setPlainText(info.Information);
        break;
    case ectExternal:
        selectByNumber(comboExternalWindowStyle, parameter(settings, QStringLiteral("WindowStyle")));
        txtExternalCommand->setText(info.Information);
        break;
    default:
        platform::Ui().MsgBox(QStringLiteral("The command type (") + QString::number(int(info.CommandType)) +
                                  QStringLiteral(") was not recognised. Please contact Halvern Ltd."),
                              mb::Exclamation | mb::OKOnly, helpers::ModuleName());
        return;   // OK stays enabled: a valid OK returns an external command
    }
    // Comes last because filling the boxes and comboCommandType_Change have enabled OK: nothing is
    // edited yet, so there is nothing to confirm.
    cmdOK->setEnabled(false);
}

// Builds the command from the boxes as they stand now, without checking them; the checks are made
// in cmdOK_Click. After Cancel it returns a default command, so callers must not take that for the
// user's input.
tyCommandInfo frmCommandDetails::CommandInfo() const {
    if (cancelled_) return {};
    // For an Orvale or external command the two connection flags are not read from the check boxes
    // and keep their loaded values.
    tyCommandInfo info = info_;
    info.CommandName = txtCommandName->text().trimmed();
    info.CommandType = chosenType();
    // Starts from nothing so that only parameters of the chosen type remain: a serial command
    // changed to an external one loses ComPort and keeps just WindowStyle.
    info.AdditionalSettings.clear();
    switch (info.CommandType) {
    case ectOrvaleCommand: info.Information = txtOrvaleCommand->toPlainText().trimmed(); break;
    case ectSerial:
        info.LeaveActive = chkLeaveOpen->isChecked();
        info.UseExisting = chkUseExisting->isChecked();
        info.AdditionalSettings = addParameter(info.AdditionalSettings, QStringLiteral("Settings"), txtSerialSettings->text().trimmed());
        info.AdditionalSettings = addParameter(info.AdditionalSettings, QStringLiteral("ComPort"),
                                               QString::number(comboSerialPort->currentData().toInt()));
        info.AdditionalSettings = addParameter(info.AdditionalSettings, QStringLiteral("Handshaking"),
                                               QString::number(comboSerialHandshaking->currentData().toInt()));
        // Not trimmed, unlike an Orvale command: blanks and line ends around the text may be part
        // of what the device expects. The TCP/IP command is treated in the same way.
        info.Information = txtSerialCommand->toPlainText();
        break;
    case ectTCPIP:
        info.LeaveActive = chkLeaveOpen->isChecked();
        info.UseExisting = chkUseExisting->isChecked();
        info.AdditionalSettings = addParameter(info.AdditionalSettings, QStringLiteral("IPAddress"), txtTCPIPAddress->text().trimmed());
        info.AdditionalSettings = addParameter(info.AdditionalSettings, QStringLiteral("IPPort"), txtTCPIPPort->text().trimmed());
        info.AdditionalSettings = addParameter(info.AdditionalSettings, QStringLiteral("IPProtocol"),
                                               QString::number(comboTCPIPProtocol->currentData().toInt()));
        info.Information = txtTCPIPCommand->toPlainText();
        break;
    // Stands for the external command, the only other type the list offers.
    default:
        info.AdditionalSettings = addParameter(info.AdditionalSettings, QStringLiteral("WindowStyle"),
                                               QString::number(comboExternalWindowStyle->currentData().toInt()));
        info.Information = txtExternalCommand->text().trimmed();
        break;
    }
    return info;
}

// Tells the user what is wrong and puts the focus on the field to correct. It does not stop
// anything by itself: cmdOK_Click has to return after it, which keeps the dialog open.
bool frmCommandDetails::refuse(const QString& text, int icon, QWidget* focus) {
    platform::Ui().MsgBox(text, icon | mb::OKOnly, helpers::ModuleName());
    focus->setFocus();
    return false;
}

// An empty command is asked about; No goes back to its box.
bool frmCommandDetails::commandMayBeEmpty(QWidget* box, const QString& command) {
    // Blanks and line ends alone count as empty here, but the text in the box is left as it is. If
    // the user answers Yes, CommandInfo returns it with those blanks.
    if (!command.trimmed().isEmpty()) return true;
    if (platform::Ui().MsgBox(QStringLiteral("You have not entered a command to send. Is this OK?"),
                              mb::Question | mb::YesNo | mb::DefaultButton1, helpers::ModuleName()) == mb::Yes)
        return true;
    box->setFocus();
    return false;
}

// Checks the name first and then the fields of the chosen type, and stops at the first problem, so
// the user sees one message at a time. The boxes of the other types are not looked at, since
// CommandInfo does not read them either. Only when everything passes does the dialog close.
void frmCommandDetails::cmdOK_Click() {
    const QString name = txtCommandName->text().trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("You must enter a name for this Command"), mb::Information, txtCommandName);
        return;
    }
    // Checks the trimmed name, the same text that CommandInfo returns.
    if (!isSafeName(name)) {
        refuse(QStringLiteral("A Command name cannot hold \\ / : * ? \" < > |, a control character or \"..\""),
               mb::Exclamation, txtCommandName);
        return;
    }
    switch (chosenType()) {
    // The braces are needed because the case declares a variable with an initial value, and C++
    // does not allow jumping past that to a later case.
    case ectSerial: {
        const QString settings = txtSerialSettings->text();
        if (settings.trimmed().isEmpty()) {
            refuse(QStringLiteral("You must enter Settings for the Serial Port (such as 9600,n,8,1)"), mb::Exclamation,
                   txtSerialSettings);
            return;
        }
        // The settings are four parts divided by three commas: "9600,n,8,1" passes, while
        // "9600,n,8" has only two commas and is refused.
        if (settings.count(QLatin1Char(',')) != 3) {
            refuse(QStringLiteral("The Serial Port Settings that you have entered are invalid"), mb::Exclamation,
                   txtSerialSettings);
            return;
        }
        if (!commandMayBeEmpty(txtSerialCommand, txtSerialCommand->toPlainText())) return;
        break;
    }
    case ectTCPIP:
        if (txtTCPIPAddress->text().trimmed().isEmpty()) {
            refuse(QStringLiteral("You must enter an IP Name or address to connect to"), mb::Exclamation, txtTCPIPAddress);
            return;
        }
        // Goes by the leading number: "7000" passes, while an empty text or plain letters read as
        // 0 and are refused. The negated form also refuses a value that is not a number.
        if (!(platform::vb::Val(txtTCPIPPort->text()) > 0)) {
            refuse(QStringLiteral("You must enter an IP Port to connect to"), mb::Exclamation, txtTCPIPPort);
            return;
        }
        if (!commandMayBeEmpty(txtTCPIPCommand, txtTCPIPCommand->toPlainText())) return;
        break;
    case ectExternal:
        if (txtExternalCommand->text().trimmed().isEmpty()) {
            refuse(QStringLiteral("You must enter an external command to execute"), mb::Exclamation, txtExternalCommand);
            return;
        }
        break;
    // An Orvale command needs only a name; an empty command text is accepted without a question.
    default: break;
    }
    // CommandInfo looks at this flag and not at the dialog's result code, so it has to be right
    // before the dialog ends.
    cancelled_ = false;
    hide();
    done(QDialog::Accepted);
}

// Sets the flag that makes CommandInfo return an empty command. The fields keep their text, but
// they are no longer read until SetCommandInfo or a valid OK clears the flag.
void frmCommandDetails::cmdCancel_Click() {
    cancelled_ = true;
    hide();
    // Ends through done() because reject() is overridden to call this method, and calling it here
    // would recurse without end.
    done(QDialog::Rejected);
}

// Escape presses Cancel.
void frmCommandDetails::reject() { cmdCancel_Click(); }

// The close box is refused: the dialog ends only through OK or Cancel.
void frmCommandDetails::closeEvent(QCloseEvent* event) { event->ignore(); }

// Serves all the text boxes that connectHandlers registered. Line boxes get their text selected on
// focus, the three command boxes switch the default button, and the name box has its typing
// filtered. Everything but a refused character goes on to the base class.
bool frmCommandDetails::eventFilter(QObject* watched, QEvent* event) {
    const bool commandText = watched == txtOrvaleCommand || watched == txtSerialCommand || watched == txtTCPIPCommand;
    if (event->type() == QEvent::FocusIn) {
        if (commandText)
            cmdOK->setDefault(false);   // Enter starts a new line
        else
            helpers::Controls().SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::FocusOut && commandText) {
        // Leaving a command box makes OK the default again, so Enter confirms the dialog from the
        // other fields.
        cmdOK->setDefault(true);
    } else if (watched == txtCommandName && LocaleCharset() == 0 && FilterTypedCharacter(watched, event, 4)) {
        // Returning true ends the event here, so the refused character never reaches the name box.
        // Under another charset nothing is filtered while typing, and the name check in
        // cmdOK_Click has to catch it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvale
