// "Profile Management": the workstation's configuration profiles.  Lists
// every profile with its description and an icon for where its data lies,
// creates a profile, changes a description in place, deletes a profile, and
// switches the workstation between one profile and several.  Every profile
// change goes to the registry at once; only the one-or-several switch waits
// for OK.
#pragma once
#include "engine/export.h"
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvale {

class HVORVALE3_EXPORT frmProfileManagement : public QDialog {
    Q_OBJECT
public:
    explicit frmProfileManagement(QWidget* owner = nullptr);

    // The key under which each profile's "\FileLocations" data location is
    // looked up (HKLM).
    QString DataLocationRegKey;
    // Fills the list again from the registry.
    void UpdateDisplay();

    // The profile list key and the keys of one profile (HKLM).
    static QString ProfileListKey();

    void cmdAddProfile_Click();
    void cmdRename_Click();
    void cmdDeleteProfile_Click();
    void cmdOK_Click();
    void optProfiles_Click();
    // The row with that profile name, or null.
    QTreeWidgetItem* ProfileRow(const QString& name) const;

    QRadioButton* optSingleProfiles = nullptr;
    QRadioButton* optAllowMultipleProfiles = nullptr;
    QGroupBox* fraMultipleProfiles = nullptr;
    QTreeWidget* lvwProfiles = nullptr;
    QPushButton* cmdAddProfile = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdDeleteProfile = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(const QString& name);
    void selectionChanged();
    void descriptionEdited(QTreeWidgetItem* row, int column);

    bool filling_ = false;
};

} // namespace orvale
