// The About box of the log tools: version, copyright, the support links, a
// warning text and a button that starts the system information program.  A
// non-empty "<program>.abt" sound beside the program plays when the logo is
// clicked.
#pragma once
#include "tools/common/ApplicationInfo.h"
#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace orvale {
namespace components {
class VelvoPlayer;
namespace audioengine { class AudioEngine; }
}

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // programFolder: where the program and its ".abt" sound lie.  engine:
    // the audio engine the sound plays through (the process's one when null).
    frmAbout(const tyApplicationInfo& info, const QString& programFolder, QWidget* parent = nullptr,
             std::shared_ptr<components::audioengine::AudioEngine> engine = nullptr);
    ~frmAbout() override;

    static inline const QString SupportWebsite = QStringLiteral("www.orvale.example");
    static inline const QString SupportEmail = QStringLiteral("help@orvale.example");

    // Starts the system information program, or says it is unavailable.
    void StartSysInfo();
    // One text value of the registry: true with its text when the key and
    // value exist, false with an empty text otherwise.
    static bool GetKeyValue(uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

    // The links as they are opened.
    QString SupportWebLink() const;
    QString SupportEmailLink() const;
    void OpenSupportWeb();
    void OpenSupportEmail();
    // A click on the logo: plays the ".abt" sound when there is one.
    void LogoClicked();
    bool SoundPlaying() const;
    // True when the logo reacts to clicks (a non-empty ".abt" file).
    bool LogoLive() const { return !soundFile_.isEmpty(); }

    QString VersionText() const;
    QString CopyrightText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void stopSound();

    tyApplicationInfo info_;
    QString soundFile_;
    std::shared_ptr<components::audioengine::AudioEngine> engine_;
    std::unique_ptr<components::VelvoPlayer> player_;
    QLabel* picLogo_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblCopyright_ = nullptr;
    QLabel* lblSupportWeb_ = nullptr;
    QLabel* lblSupportEmail_ = nullptr;
    QLabel* lblDisclaimer_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
};

} // namespace orvale
