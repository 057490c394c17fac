// "Choose Database:": the station-database chooser.  Every database file of
// the requested type in a folder is a panel with the type's picture, the
// database's title, when it was last used and its file name, three to a row;
// the user picks one with the mouse or the arrow keys.  When the caller
// allows edits, a New button and a pop-up menu offer the database file
// commands (new, copy, change title, change file name, delete).
#pragma once
#include "engine/core/iEngineDialogs.h"
#include "engine/export.h"
#include <QDialog>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace orvale {

class uPanel3;

class HVORVALE3_EXPORT frmChooseDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseDatabase(QWidget* owner = nullptr);
    ~frmChooseDatabase() override;

    // The whole choice: the chosen file name (with extension, without
    // folder), or empty.  Shown modally when edits are allowed or more than
    // one database is listed; otherwise the only database listed, if any.
    // ParentForm has no effect: the dialog centres itself on the screen.
    QString ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits, QWidget* ParentForm,
                           QObject* ReportHandler);
    // The steps before the modal show: true when the window is to be shown.
    bool PrepareChoice(const QString& Path, int32_t DatabaseType, bool AllowEdits, QObject* ReportHandler);

    // Builds the grid from the folder.
    void ListDatabases();

    QString ChosenFileName() const { return chosenFileName_; }
    int SelectedPanel() const { return selected_; }
    int NumberListed() const { return listed_; }
    QString TypeText() const { return typeText_; }

    // The type text and image key of a database type ("Invalid Database <n>"
    // and no key for a type outside the table); type 14 of structure version
    // 2.604 or more has the key "orvale3".
    static QString DatabaseTypeText(int32_t DatabaseType);
    static QString DatabaseImageKey(int32_t DatabaseType, float Version);

    // Element n (1-based) of the four control arrays, or null.
    uPanel3* pnlDatabase(int n) const;
    QLabel* picDatabaseIcon(int n) const;
    uPanel3* pnlLastUsed(int n) const;
    uPanel3* pnlDatabaseFileName(int n) const;

    // The database file commands.  NewDatabase returns the new file name
    // ("<name>.mdb") or empty; with `create` False it only asks and checks.
    QString NewDatabase(bool create);
    void cmdNew_Click();
    void mnuCopyDatabase_Click();
    void mnuChangeTitle_Click();
    void mnuChangeFilename_Click();
    void mnuDeleteDatabase_Click();

    QWidget* picDatabases = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNew = nullptr;
    uPanel3* pnlStatus = nullptr;
    QLabel* lblFirstLine = nullptr;
    QLabel* lblSecondLine = nullptr;
    QMap<QString, QPixmap> imgListIcons;
    QMenu* mnuPopupEdit = nullptr;
    QAction* mnuNewDatabase = nullptr;
    QAction* mnuCopyDatabase = nullptr;
    QAction* mnuChangeTitle = nullptr;
    QAction* mnuChangeFilename = nullptr;
    QAction* mnuDeleteDatabase = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Element {
        uPanel3* panel = nullptr;
        QLabel* icon = nullptr;
        uPanel3* lastUsed = nullptr;
        uPanel3* fileName = nullptr;
    };
    void createElement();
    void removeElement();
    void showElement(int n, bool visible);
    void placeLabel(uPanel3* label, int panelLeft, int panelTop, bool atBottom);
    void sizeWindow();
    void panelClicked(int n);
    void panelPressed(int n, bool pressed);
    void pressPanel(int n);
    void elementMouseUp(int16_t button);
    void cmdOK_Click();
    void cmdCancel_Click();
    bool arrowKey(int key);
    void watch(QWidget* widget);

    // Part of the file commands (frmChooseDatabaseCommands.cpp).
    QString selectedStem() const;
    QString selectedTitle() const;
    QString folderFile(const QString& name) const;
    void showCopyStatus(bool copying);
    void tellHandler(const char* method, const QString& first, const QString& second = {});

    QString path_;
    int32_t databaseType_ = 0;
    bool allowEdits_ = false;
    QPointer<QObject> reportHandler_;
    QString typeText_;
    QString imageKey_;
    int listed_ = 0;
    int selected_ = 0;
    QString chosenFileName_;
    std::vector<Element> elements_;   // element 1 first
    int buttonsBottom_ = 0;           // in twips
};

// The chooser behind cOrvale3.ChooseDatabase.  Without a display the window
// cannot be shown: the database it would open with selected is taken, as a
// console takes the default answer.
class HVORVALE3_EXPORT DatabaseChooserDialog : public iDatabaseChooser {
public:
    QString ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits, QWidget* ParentForm,
                           QObject* ReportHandler) override;
};

} // namespace orvale
