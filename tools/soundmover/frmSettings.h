// The look-ahead copy tool's settings dialog: the source and destination
// profiles (each chosen through the engine's profile chooser), the hours of
// the log a check walks and the automatic check.  It writes the registry
// only on OK.
#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class cOrvale3;

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

    // The dialog's own engine root, which serves the profile chooser.
    cOrvale3& Engine() const { return *engine_; }

    QLabel* lblSourceProfileDesc;
    QLabel* lblSourceProfile;
    QPushButton* cmdChangeSource;
    QLabel* lblDestProfileDesc;
    QLabel* lblDestProfile;
    QPushButton* cmdChangeDest;
    QLabel* lblNoHoursDesc;
    QLineEdit* txtNumberHours;
    QCheckBox* chkCheckAutomatically;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Change(QLabel* profile);
    void Ok();

    std::unique_ptr<cOrvale3> engine_;
};

} // namespace orvale
