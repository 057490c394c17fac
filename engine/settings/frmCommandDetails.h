// "Command Details": one command of the workstation's command files, its
// name, its type (an engine command, a text sent to a serial port or to a
// TCP or UDP peer, or an external program) and the type's settings.  The
// dialog touches no file: the command list writes what it returns.
#pragma once
#include "engine/core/tyCommandInfo.h"
#include "engine/export.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace orvale {

class HVORVALE3_EXPORT frmCommandDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmCommandDetails(QWidget* owner = nullptr);

    // The edited record, or the empty record (type ectNone) after Cancel.
    tyCommandInfo CommandInfo() const;
    // The record to edit: call before showing the dialog.
    void SetCommandInfo(const tyCommandInfo& info);

    void cmdOK_Click();
    void cmdCancel_Click();
    void comboCommandType_Change();

    QLineEdit* txtCommandName;
    QComboBox* comboCommandType;
    QStackedWidget* stkTypes;
    QGroupBox* fraOrvaleCommand;
    QPlainTextEdit* txtOrvaleCommand;
    QGroupBox* fraSerialCommand;
    QComboBox* comboSerialPort;
    QLineEdit* txtSerialSettings;
    QComboBox* comboSerialHandshaking;
    QPlainTextEdit* txtSerialCommand;
    QGroupBox* fraTCPIP;
    QLineEdit* txtTCPIPAddress;
    QLineEdit* txtTCPIPPort;
    QComboBox* comboTCPIPProtocol;
    QPlainTextEdit* txtTCPIPCommand;
    QGroupBox* fraExternal;
    QComboBox* comboExternalWindowStyle;
    QLineEdit* txtExternalCommand;
    QGroupBox* fraCommon;
    QCheckBox* chkLeaveOpen;
    QCheckBox* chkUseExisting;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrames();
    void connectHandlers();
    bool refuse(const QString& text, int icon, QWidget* focus);
    bool commandMayBeEmpty(QWidget* box, const QString& command);
    enCommandType chosenType() const;

    bool cancelled_ = false;
    tyCommandInfo info_;
};

} // namespace orvale
