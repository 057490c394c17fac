// The podcast tool's settings window: where to publish (an FTP server or a
// folder), the FTP port, login and secure connection, the published base
// address and the podcast audio format.  It edits the main window's
// publisher and format in place when OK is pressed and saves them.
//
// The password box is masked and starts empty: a stored password is never
// shown back.  Left untouched, the stored password stays; a new text
// replaces it; cleared after editing, it removes it.
#pragma once
#include "components/audio/AudioFormatObject.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class cFilePublisher;

class frmSettings : public QDialog {
    Q_OBJECT
public:
    frmSettings(cFilePublisher& publisher, components::AudioFormatObject& format, std::function<void()> saveSettings,
                QWidget* parent = nullptr);

    QComboBox* comboUploadType;
    QLineEdit* txtDestination;
    QPushButton* cmdBrowse;
    QLabel* lblPort;
    QLineEdit* txtPortNumber;
    QLabel* lblUsername;
    QLineEdit* txtUsername;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QCheckBox* chkSecure;
    QLineEdit* txtPublishedBaseLocation;
    QLabel* lblAudioFormat;
    QPushButton* cmdChoose;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The buttons' work (also reached by clicking them).
    void Browse();
    void Choose();
    // False when a check kept the window open.
    bool OK();

private:
    void uploadTypeChanged();
    void changed();

    cFilePublisher& publisher_;
    components::AudioFormatObject& mainFormat_;
    components::AudioFormatObject format_;
    std::function<void()> saveSettings_;
    bool passwordEdited_ = false;
};

} // namespace orvale
