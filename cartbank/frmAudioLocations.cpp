// The cart location dialog.
#include "cartbank/frmAudioLocations.h"
#include "cartbank/frmGraphicsHolder.h"
#include "cartbank/cCartbank.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/ModuleName.h"
#include "platform/UiService.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvale {
namespace {

// Edits the folders in which a cart store keeps its audio, and opens the settings of that store.
// SetCartbank fills the rows from the object and cmdOK_Click writes them back; in between, the
// edits live in the text boxes. A text change, typed or set by code, passes through
// rowTextChanged, which repeats row 1 in the other rows while the tick box is on and enables the
// settings button. Cancel and Escape set Cancelled, whereas the close box leaves it false and
// drops cartbank_. Rows count from 1 for the object and from 0 in the arrays.
constexpr const char* kRowCaptions[frmAudioLocations::kRows] = {
    "Carts 1 to 1000:",    "Carts 1001 to 2000:", "Carts 2001 to 3000:", "Carts 3001 to 4000:",
    "Carts 4001 to 5000:", "Carts 5001 to 6000:", "Carts 6001 to 7000:", "Carts 7001 to 8000:",
    "Carts 8001 to 9000:", "Carts 9001 to 10000:", "Carts 10001 to...",
};

void warn(const QString& text) {
    platform::Ui().MsgBox(text, platform::mb::Exclamation, helpers::ModuleName());
}

} // namespace

frmAudioLocations::frmAudioLocations(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAudioLocations"));
    setWindowTitle(QStringLiteral("Cartbank Locations:"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(CartbankIcon(QStringLiteral("folder")));

    // Made in reading order, which is the order the Tab key visits them.
    auto* grid = new QGridLayout;
    // gridRow runs one ahead of i after the first pass, since the tick box takes grid row 1: rows
    // 1, 2 and 11 land in grid rows 0, 2 and 11.
    int gridRow = 0;
    for (int i = 0; i < kRows; ++i) {
        Label2[i] = new QLabel(QLatin1String(kRowCaptions[i]), this);
        txtCartLocations[i] = new QLineEdit(this);
        txtCartLocations[i]->setMaxLength(255);
        txtCartLocations[i]->setMinimumWidth(300);
        txtCartLocations[i]->installEventFilter(this);
        cmdChangeCartLocation[i] = new QToolButton(this);
        cmdChangeCartLocation[i]->setIcon(CartbankIcon(QStringLiteral("folder")));
        cmdChangeCartLocation[i]->setToolTip(QStringLiteral("Select the Folder that this part of the Cartbank is stored in"));
        grid->addWidget(Label2[i], gridRow, 0);
        grid->addWidget(txtCartLocations[i], gridRow, 1);
        grid->addWidget(cmdChangeCartLocation[i], gridRow, 2);
        ++gridRow;
        if (i == 0) {
            chkUseOneCartLocation = new QCheckBox(QStringLiteral("Store all carts in the same location"), this);
            grid->addWidget(chkUseOneCartLocation, gridRow++, 1);
        }
        connect(txtCartLocations[i], &QLineEdit::textChanged, this, [this] { rowTextChanged(); });
        connect(cmdChangeCartLocation[i], &QToolButton::clicked, this, [this, i] { cmdChangeCartLocation_Click(i + 1); });
    }
    connect(chkUseOneCartLocation, &QCheckBox::toggled, this, [this] { chkUseOneCartLocation_Click(); });

    cmdSettings = new QPushButton(CartbankIcon(QStringLiteral("settings")), QStringLiteral("Global Cartbank Settings"), this);
    cmdSettings->setToolTip(QStringLiteral("Global Cartbank Settings"));
    cmdSettings->setEnabled(false);
    // Without this the button would take over Enter from OK while it has the focus.
    cmdSettings->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    connect(cmdSettings, &QPushButton::clicked, this, &frmAudioLocations::cmdSettings_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAudioLocations::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAudioLocations::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSettings);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAudioLocations::showEvent(QShowEvent* event) {
    // A dialog shown a second time must not report the Cancel of its last use.
    Cancelled = false;
    platform::Ui().SetWaitCursor(false);
    QDialog::showEvent(event);
}

void frmAudioLocations::SetCartbank(cCartbank* cartbank) {
    Cancelled = false;
    // A null object leaves the object and row texts of an earlier call in place.
    if (!cartbank)
        return;
    cartbank_ = cartbank;
    for (int i = 0; i < kRows; ++i)
        txtCartLocations[i]->setText(cartbank->AudioLocation(static_cast<int16_t>(i + 1)).trimmed());
    // Compared as exact text after trimming, so folders that differ in letter case count as
    // different, while eleven blank rows count as the same and tick the box.
    bool allTheSame = true;
    for (int i = 1; i < kRows && allTheSame; ++i)
        allTheSame = txtCartLocations[i]->text() == txtCartLocations[0]->text();
    if (allTheSame) {
        chkUseOneCartLocation->setChecked(true);
        applySingleLocation();   // also when it was ticked already
    }
}

void frmAudioLocations::chkUseOneCartLocation_Click() { applySingleLocation(); }

void frmAudioLocations::applySingleLocation() {
    const bool single = chkUseOneCartLocation->isChecked();
    // Starts at the second row, because row 1 stays editable as the source of the copies.
    // Unticking enables the other rows but leaves the copied text in them.
    for (int i = 1; i < kRows; ++i) {
        if (single)
            txtCartLocations[i]->setText(txtCartLocations[0]->text());
        Label2[i]->setEnabled(!single);
        txtCartLocations[i]->setEnabled(!single);
        cmdChangeCartLocation[i]->setEnabled(!single);
    }
}

void frmAudioLocations::rowTextChanged() {
    // Copying into rows 2 to 11 changes their texts too; those changes copy
    // row 1's text again, which is already theirs.
    if (chkUseOneCartLocation->isChecked()) {
        for (int i = 1; i < kRows; ++i) {
            // The nested calls set off by setText find fewer rows that differ, and they end once
            // the rows match row 1.
            if (txtCartLocations[i]->text() != txtCartLocations[0]->text())
                txtCartLocations[i]->setText(txtCartLocations[0]->text());
        }
    }
    cmdSettings->setEnabled(!txtCartLocations[0]->text().trimmed().isEmpty());
}

bool frmAudioLocations::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            helpers::Controls().SelectAllText(box);
    }
    return QDialog::eventFilter(watched, event);
}

void frmAudioLocations::cmdChangeCartLocation_Click(int row) {
    // The slot is public, so the row is checked before it becomes an index.
    if (row < 1 || row > kRows)
        return;
    QLineEdit* box = txtCartLocations[row - 1];
    const std::optional<QString> folder =
        platform::Ui().ChooseFolder(QStringLiteral("Select the directory that the audio is stored in"), box->text());
    // Setting the text runs rowTextChanged, so a folder picked for row 1 reaches the other rows
    // while the tick box is on. An empty or blank result leaves the row alone.
    if (folder && !folder->trimmed().isEmpty())
        box->setText(folder->trimmed());
}

void frmAudioLocations::cmdOK_Click() {
    platform::Ui().SetWaitCursor(true);
    if (cartbank_) {
        // The object's own count sets the end: with 5 locations, rows 6 to 11 are not stored.
        for (int16_t i = 1; i <= cartbank_->NumberAudioLocations(); ++i) {
            if (i > kRows)
                break;   // the dialog has no row for a location beyond the eleventh
            QString folder = txtCartLocations[i - 1]->text().trimmed();
            if (folder.endsWith(QLatin1Char('\\')))
                folder.chop(1);
            cartbank_->SetAudioLocation(i, folder);
        }
    }
    Cancelled = false;
    done(QDialog::Accepted);
    platform::Ui().SetWaitCursor(false);
}

void frmAudioLocations::cmdCancel_Click() {
    // Set before the dialog finishes, so the caller finds it when the modal call returns. done is
    // used because reject leads back here.
    Cancelled = true;
    done(QDialog::Rejected);
}

void frmAudioLocations::reject() { cmdCancel_Click(); }

void frmAudioLocations::closeEvent(QCloseEvent* event) {
    // The close box: the caller goes on as after OK, with the old locations.
    Cancelled = false;
    // The base class's closeEvent is not called, since it would run reject and so set Cancelled.
    // With cartbank_ cleared, Cartbank() returns null, which sets this ending apart from OK.
    cartbank_ = nullptr;
    event->accept();
    done(QDialog::Rejected);
}

void frmAudioLocations::cmdSettings_Click() {
    const QString first = txtCartLocations[0]->text().trimmed();
    if (first.isEmpty()) {
        warn(QStringLiteral("You must enter a valid location for Carts 1 to 1000 before you can adjust the Cartbank's Settings"));
        return;
    }
    if (!helpers::Files().FolderExists(first)) {   // the folder OK would store
        warn(QStringLiteral("The location entered for Carts 1 to 1000 must be created before you can adjust the Cartbank's Settings"));
        return;
    }
    cCartbank store;   // the store the rows name, shown with the edited object's dialogs
    if (cartbank_)
        store.SetDialogs(cartbank_->Dialogs());
    // Without an object the count is the eleven rows. The rows go into the local store, not into
    // cartbank_, so opening the settings does not commit edits that Cancel may still drop.
    const int16_t count = cartbank_ ? cartbank_->NumberAudioLocations() : static_cast<int16_t>(kRows);
    store.SetNumberAudioLocations(count);
    // A count of 20 still reads 11 rows, the length of txtCartLocations.
    const int32_t rows = helpers::General().MinimumOf(count, kRows);
    for (int32_t i = 1; i <= rows; ++i)
        store.SetAudioLocation(static_cast<int16_t>(i), txtCartLocations[i - 1]->text().trimmed());
    store.GetCartbankSettings(store.AudioLocation(1));
    store.DisplaySettings();
}

} // namespace orvale
