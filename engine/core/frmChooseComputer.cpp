/*
 * Builds the computer selection dialog, fills it from the caller's entries and returns the
 * position of the chosen one. ComputerChooserDialog is the way in for the engine: it makes a new
 * dialog for each call, so no earlier choice carries over. GetComputer then fills the list, runs
 * the dialog and turns its result into an index or nullopt.
 */
#include "engine/core/frmChooseComputer.h"
#include "platform/UiService.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orvale {

frmChooseComputer::frmChooseComputer(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmChooseComputer"));
    setWindowTitle(QStringLiteral("Choose Computer"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("Select the Computer name from the list below and then click on OK:"), this);
    text->setWordWrap(true);
    auto* label = new QLabel(QStringLiteral("&Computer:"), this);
    comboComputer = new QComboBox(this);
    comboComputer->setObjectName(QStringLiteral("comboComputer"));
    comboComputer->setEditable(false);
    // The buddy makes the label's Alt+C shortcut move the focus to the list.
    label->setBuddy(comboComputer);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Both slots end exec(), and its result is how GetComputer tells a choice from a cancel.
    // Closing the window counts as a reject.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* choice = new QHBoxLayout;
    choice->addWidget(label);
    choice->addWidget(comboComputer, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choice);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(360);
}

void frmChooseComputer::SetComputers(const std::vector<ComputerChoice>& entries, int selected) {
    comboComputer->clear();
    for (const ComputerChoice& entry : entries) comboComputer->addItem(entry.Name, int(entry.ComputerID));
    // An empty list keeps index -1, which GetComputer reports as no choice even after OK. With
    // three entries, a `selected` of 3 or -1 falls back to 0.
    if (!entries.empty())
        comboComputer->setCurrentIndex(selected >= 0 && size_t(selected) < entries.size() ? selected : 0);
}

std::optional<int> frmChooseComputer::GetComputer(const std::vector<ComputerChoice>& entries, int selected) {
    SetComputers(entries, selected);
    if (exec() != QDialog::Accepted || comboComputer->currentIndex() < 0) return std::nullopt;
    // Items are added in the order of `entries` and not sorted, so this index also fits the
    // caller's vector.
    return comboComputer->currentIndex();
}

std::optional<int> ComputerChooserDialog::ChooseComputer(const std::vector<ComputerChoice>& entries, int selected) {
    // Has to come before the dialog is constructed, because Qt aborts when a widget is created
    // without a QApplication.
    if (!dynamic_cast<platform::QtUi*>(&platform::Ui())) return std::nullopt;
    frmChooseComputer dialog;
    return dialog.GetComputer(entries, selected);
}

namespace {
// The dialog is the library's computer chooser from the moment it loads.
[[maybe_unused]] const bool computerChooserInstalled =
    (SetDefaultComputerChooser(std::make_shared<ComputerChooserDialog>()), true);
} // namespace

} // namespace orvale
