// "Choose Computer": a drop-down list of the computer list's names, OK and
// Cancel.  The engine's default computer chooser.
#pragma once
#include "engine/core/iEngineDialogs.h"
#include "engine/export.h"
#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace orvale {

class HVORVALE3_EXPORT frmChooseComputer : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseComputer(QWidget* owner = nullptr);

    // Fills the list, each entry carrying its number, and selects `selected`
    // (the first entry when out of range).
    void SetComputers(const std::vector<ComputerChoice>& entries, int selected);
    // Shows the dialog modally: the chosen entry's index, or nullopt.
    std::optional<int> GetComputer(const std::vector<ComputerChoice>& entries, int selected);

    QComboBox* comboComputer;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// The chooser behind cOrvale3.ChooseComputer: the dialog above when there is
// a display; without one the choice is cancelled.
class HVORVALE3_EXPORT ComputerChooserDialog : public iComputerChooser {
public:
    std::optional<int> ChooseComputer(const std::vector<ComputerChoice>& entries, int selected) override;
};

} // namespace orvale
