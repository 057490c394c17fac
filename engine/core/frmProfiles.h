// "Choose Profile:": the profile chooser.  Every profile of the machine is a
// large option panel with its description and an icon for where its data
// folder lies (local disk, mapped network drive, network path), five to a
// row; the arrow keys move through the grid.  With fewer than two profiles
// the dialog is not shown and the answer is "Profile1".
#pragma once
#include "engine/core/iEngineDialogs.h"
#include "engine/export.h"
#include <QDialog>
#include <QMap>
#include <QPixmap>
#include <vector>

class QPushButton;

namespace orvale {

class uPanel3;

class HVORVALE3_EXPORT frmProfiles : public QDialog {
    Q_OBJECT
public:
    explicit frmProfiles(QWidget* owner = nullptr);
    ~frmProfiles() override;

    // The whole choice: builds the list and, with two profiles or more, shows
    // the dialog modally.  "Profile1" with fewer; empty when cancelled.
    QString GetProfileName(const QString& DataLocationRegKey);

    // Builds the panels from the registry; the number of profiles listed.
    // The first profile is the chosen one afterwards.
    int BuildProfileList(const QString& DataLocationRegKey);

    int NumberOfProfiles() const { return int(pnlProfile.size()); }
    int ChosenIndex() const { return chosenIndex_; }
    QString ChosenProfile() const { return chosenName_; }
    // Panel `index` (1-based), or null.
    uPanel3* Profile(int index) const;

    // The icon key for a profile's data folder: "network" for a path that
    // begins with two backslashes, "networkdrive" for a folder on a remote
    // drive, else "localdrive".
    static QString IconKeyFor(const QString& dataFolder);

    QWidget* picProfiles = nullptr;
    std::vector<uPanel3*> pnlProfile;   // element 1 first
    QMap<QString, QPixmap> imgListIcons;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void choose(int index);
    void pressProfile(int index);
    void cmdOK_Click();
    bool arrowKey(int key);
    void sizeDialog();

    int chosenIndex_ = 0;
    QString chosenName_;
    int buttonsBottom_ = 0;   // in twips
};

// The chooser behind cOrvale3.GetProfileName.  Without a display the first
// profile is taken, as a console takes the default answer.
class HVORVALE3_EXPORT ProfileChooserDialog : public iProfileChooser {
public:
    QString ChooseProfile(const QString& profilesKey) override;
};

} // namespace orvale
