// The players tab of the audio settings dialog: the number of players, the
// device allocation and the grid of player, edit and record devices and of
// the hook, instant and preview players, edited through a drop-down chooser
// laid over the clicked cell.
#include "cartbank/MultimediaDevices.h"
#include "cartbank/FormFields.h"
#include "cartbank/OleColour.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/frmAudioSettings.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/ModuleName.h"
#include "platform/UiService.h"
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvale {
namespace {

// The grid has three columns. The key column is hidden and holds, as text, the index into
// deviceTable_ that its row shows, so a click finds its entry without any arithmetic on row
// numbers.
constexpr int kCaptionColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kKeyColumn = 2;
constexpr int kGridMarginPixels = 6;        // 90 twips
// Holds the raw colour number beside the painted brush. gridMouseUp reads it back to tell whether
// a value cell may be changed, so the colour is working state and not just decoration.
constexpr int kBackColourRole = Qt::UserRole + 10;
// Player devices have their keys below the reserved keys 95 to 99.
constexpr int kHighestPlayerKey = frmAudioSettings::kRecordKey - 1;

// Makes the item on first use, since a fresh table, or one after clearContents, has none. The
// flags leave out editing, so text changes only through code; the table owns the item once it is
// set.
QTableWidgetItem* cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    return item;
}

void setCellColour(QTableWidget* grid, int row, int32_t colour) {
    QTableWidgetItem* item = cell(grid, row, kValueColumn);
    item->setData(kBackColourRole, colour);
    item->setBackground(OleColourToQColor(colour));
}

// The index counts from 0 but the fallback text counts from 1: index 2 without capabilities reads
// "Sound device 3 (not installed)". A stored number whose device is gone thus still shows
// something readable.
QString deviceName(const std::optional<components::WaveDeviceCaps>& caps, int index) {
    if (caps)
        return caps->Name;
    return QStringLiteral("Sound device ") + QString::number(index + 1) + QStringLiteral(" (not installed)");
}

} // namespace

// Builds the page without a parent, so the caller must put it into a widget that owns it. It only
// creates and connects the controls; takePlayerValues fills the fields and fillGrid fills the
// table.
QWidget* frmAudioSettings::buildPlayersTab() {
    auto* page = new QWidget;
    fraPlayers = new QGroupBox(QStringLiteral("Cart Players and Sound devices:"), page);
    lblNumberCartPlayers = new QLabel(
        QStringLiteral("Number of Cart Players to use (normally the same as the number of sound devices) :"), fraPlayers);
    lblNumberCartPlayers->setWordWrap(true);
    txtNumberCartPlayers = new QLineEdit(QStringLiteral("1"), fraPlayers);
    txtNumberCartPlayers->setMaxLength(2);
    txtNumberCartPlayers->setMaximumWidth(40);
    cmdSetNoPlayers = new QPushButton(QStringLiteral("Set"), fraPlayers);
    cmdSetNoPlayers->setAutoDefault(false);
    lblDeviceAllocationDesc = new QLabel(QStringLiteral("Allocation of Sound Devices to Players:"), fraPlayers);
    cboPlayerAllocation = new QComboBox(fraPlayers);
    grdPlayers = new QTableWidget(fraPlayers);
    grdPlayers->setColumnCount(3);
    grdPlayers->horizontalHeader()->hide();
    grdPlayers->verticalHeader()->hide();
    // Rows one text line high, so that four players and the five other rows
    // are all in sight at once.
    grdPlayers->verticalHeader()->setMinimumSectionSize(0);
    grdPlayers->verticalHeader()->setDefaultSectionSize(grdPlayers->fontMetrics().height() + 6);
    grdPlayers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPlayers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPlayers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdPlayers->setMinimumHeight(200);
    grdPlayers->setWordWrap(false);
    // The chooser is a child of the page and stays out of the layouts, because openChooser places
    // it by hand over a grid cell in the page's coordinates.
    cboPlayer = new QComboBox(page);
    cboPlayer->hide();
    lblPlayerDisplayAlignmentDesc = new QLabel(QStringLiteral("Player Display Alignment:"), fraPlayers);
    comboPlayerDisplayAlignment = new QComboBox(fraPlayers);

    auto* grid = new QGridLayout(fraPlayers);
    grid->addWidget(lblNumberCartPlayers, 0, 0);
    grid->addWidget(txtNumberCartPlayers, 0, 1);
    grid->addWidget(cmdSetNoPlayers, 0, 2);
    grid->addWidget(lblDeviceAllocationDesc, 1, 0, 1, 3);
    grid->addWidget(cboPlayerAllocation, 2, 0, 1, 3);
    grid->addWidget(grdPlayers, 3, 0, 1, 3);
    grid->addWidget(lblPlayerDisplayAlignmentDesc, 4, 0, 1, 3);
    grid->addWidget(comboPlayerDisplayAlignment, 5, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraPlayers);

    connect(cmdSetNoPlayers, &QPushButton::clicked, this, &frmAudioSettings::cmdSetNoPlayers_Click);
    // The allocation mode decides which rows are greyed, so a change redraws the grid. While the
    // player count is still open there is nothing to redraw: the Set button fills the grid
    // afterwards.
    connect(cboPlayerAllocation, &QComboBox::currentIndexChanged, this, [this] {
        if (!fillingAllocation_ && playersLocked_)
            fillGrid();
    });
    connect(cboPlayer, &QComboBox::currentIndexChanged, this, [this] { chooserSelected(); });
    // The chooser does not move with the rows; left open during scrolling it would lie over a
    // different row from the one it edits.
    connect(grdPlayers->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideChooser(); });
    connect(grdPlayers, &QTableWidget::itemSelectionChanged, this, [this] {
        // The selection never spans more than the current cell.
        if (grdPlayers->selectedItems().size() > 1 && grdPlayers->currentItem()) {
            // Without the blocker, clearing and selecting again would raise the same signal and
            // run this handler inside itself.
            const QSignalBlocker block(grdPlayers);
            grdPlayers->clearSelection();
            grdPlayers->currentItem()->setSelected(true);
        }
    });
    txtNumberCartPlayers->installEventFilter(this);
    // Mouse releases in a table arrive at its viewport, while the resize that drives the column
    // widths is watched on the table itself, so both need the filter.
    grdPlayers->viewport()->installEventFilter(this);
    grdPlayers->installEventFilter(this);
    cboPlayer->installEventFilter(this);
    return page;
}

// Gives a third of the width to the captions and the rest to the values. At width 300 the captions
// get 100 and the values 194, or less if the viewport is narrower than 294. Row 0 is collapsed to
// no height, so player 1 sits in row 1 and row numbers equal player numbers.
void frmAudioSettings::layOutGrid() {
    const int width = grdPlayers->width();
    const int caption = static_cast<int>(std::lround(width / 3.0));
    grdPlayers->setColumnWidth(kCaptionColumn, caption);
    // The value column also stays inside the viewport (the grid's frame and
    // scroll bar take more than the margin here), so nothing scrolls sideways.
    const int value = std::min(width - kGridMarginPixels, grdPlayers->viewport()->width()) - caption;
    grdPlayers->setColumnWidth(kValueColumn, std::max(0, value));
    grdPlayers->setColumnWidth(kKeyColumn, 0);
    grdPlayers->setColumnHidden(kKeyColumn, true);
    // A resize can come before fillGrid has made any rows, so row 0 is created here for its height
    // to be set.
    if (grdPlayers->rowCount() < 1)
        grdPlayers->setRowCount(1);
    grdPlayers->setRowHeight(0, 0);
}

int16_t frmAudioSettings::DeviceTableValue(int key) const {
    return key >= 1 && key <= 99 ? deviceTable_[key] : 0;
}

// Row 0 has no items, and neither has a row index of -1, so both give 0. Callers take 0 as
// "nothing to edit here".
int frmAudioSettings::RowKey(int row) const {
    const QTableWidgetItem* item = grdPlayers->item(row, kKeyColumn);
    return item ? item->text().toInt() : 0;
}

// Loads the working copies from settings_, which must not be null. It ends with the player count
// open for editing and does not fill the grid; that happens when the count is confirmed with Set.
void frmAudioSettings::takePlayerValues() {
    cAudioSettings& settings = *settings_;
    // Clearing the list and adding its first entry change the current index. If the grid is still
    // locked from earlier use, the handler would otherwise refill it from half-loaded values.
    fillingAllocation_ = true;
    cboPlayerAllocation->clear();
    cboPlayerAllocation->addItem(QStringLiteral("Automatically assign suitable devices to players"), 1);
    cboPlayerAllocation->addItem(QStringLiteral("Manually assign each player a suitable device"), 0);
    cboPlayerAllocation->setCurrentIndex(settings.AutomaticPlayerAssignment ? 0 : 1);
    fillingAllocation_ = false;

    txtNumberCartPlayers->setMaxLength(2);
    txtNumberCartPlayers->setText(QString::number(settings.NumberPlayers));
    deviceTable_.fill(0);
    // Player numbers index the table directly, so the count is capped at 94: a stored count of 120
    // loads keys 1 to 94 and leaves 95 to 99 for the other rows.
    const int32_t players = std::min<int32_t>(settings.NumberPlayers, kHighestPlayerKey);
    for (int16_t key = 1; key <= players; ++key)
        deviceTable_[key] = settings.PlayerSoundCardNumber(key);
    deviceTable_[kRecordKey] = settings.RecordingSoundCardNumber;
    deviceTable_[kEditKey] = settings.EditSoundCardNumber;
    deviceTable_[kInstantKey] = settings.InstantPlayerNumber;
    deviceTable_[kHookKey] = settings.HookPlayer;
    deviceTable_[kPreviewKey] = settings.PreviewPlayer;
    setPlayersLocked(false);
}

// Locked refers to the number of players, not to the grid. The two are opposites: with the count
// fixed the grid can be used, and with the count open the grid is greyed and disabled, as its rows
// depend on that count.
void frmAudioSettings::setPlayersLocked(bool locked) {
    playersLocked_ = locked;
    cmdSetNoPlayers->setText(locked ? QStringLiteral("Change") : QStringLiteral("Set"));
    txtNumberCartPlayers->setReadOnly(locked);
    txtNumberCartPlayers->setEnabled(!locked);
    SetFieldBackColour(txtNumberCartPlayers, locked ? kColourButtonFace : kColourWindowBackground);
    SetFieldBackColour(grdPlayers, locked ? kColourWindowBackground : kColourButtonFace);
    grdPlayers->setEnabled(locked);
}

// One button serves both directions. When locked it only reopens the count, and the choices stay
// in deviceTable_. When open it checks the count first, and a rejected number leaves the dialog
// open for editing with the grid still disabled.
void frmAudioSettings::cmdSetNoPlayers_Click() {
    if (playersLocked_) {
        hideChooser();
        setPlayersLocked(false);
        return;
    }
    const double number = forms::LeadingNumber(txtNumberCartPlayers->text());
    // The range test is negated as a whole, so a value that is not a number would be refused as
    // well.
    if (!(number > 0 && number <= kDialogMaxPlayers)) {
        platform::Ui().MsgBox(QStringLiteral("You must enter a number of Players from 1 to ") +
                                  QString::number(kDialogMaxPlayers),
                              platform::mb::Exclamation, helpers::ModuleName());
        return;
    }
    setPlayersLocked(true);
    fillGrid();
    const bool any = number != 0;
    framePlayoutOrder->setEnabled(any);
    for (QWidget* field : {static_cast<QWidget*>(lblFirstPlayerOrder), static_cast<QWidget*>(lblLastPlayerOrder),
                           static_cast<QWidget*>(listFirstPlayerOrder), static_cast<QWidget*>(listLastPlayerOrder)})
        field->setEnabled(any);
    SetFieldBackColour(listFirstPlayerOrder, any ? kColourWindowBackground : kColourButtonFace);
    SetFieldBackColour(listLastPlayerOrder, any ? kColourWindowBackground : kColourButtonFace);
}

QString frmAudioSettings::waveOutName(int deviceNumber) const {
    // Device number 0 (and the constants helper's identifiers below it) is
    // the wave mapper.
    const int index = deviceNumber <= 0 ? -1 : deviceNumber - 1;
    auto table = WaveDevices();
    return table ? deviceName(table->OutCaps(index), index) : QString();
}

QString frmAudioSettings::waveInName(int deviceNumber) const {
    // The same numbering as for output devices, but looked up among the input devices, since the
    // record row needs a device to capture from.
    const int index = deviceNumber <= 0 ? -1 : deviceNumber - 1;
    auto table = WaveDevices();
    return table ? deviceName(table->InCaps(index), index) : QString();
}

// The order of the tests matters: the two last-player codes must be caught before the final line,
// or they would be shown as "Player" followed by the raw code.
QString frmAudioSettings::playerValueText(int value) {
    if (value < 0)
        return QStringLiteral("< Unassigned >");
    if (value == 0)
        return QStringLiteral("Any Player");
    if (value == cAudioSettings::LastPlayerCode || value == cAudioSettings::OldLastPlayerCode)
        return QStringLiteral("Last Player");
    return QStringLiteral("Player ") + QString::number(value);
}

// Rebuilds the whole grid from deviceTable_, so earlier choices survive a change of count or mode.
// With 4 players there are 10 rows: the collapsed row 0, players in 1 to 4, then edit, record,
// hook, instant and preview in 5 to 9.
void frmAudioSettings::fillGrid() {
    hideChooser();
    grdPlayers->setUpdatesEnabled(false);
    layOutGrid();
    // A number beyond the player keys would reach the reserved keys: the
    // grid shows only the players the table can hold.
    const int players = std::min<int32_t>(
        helpers::General().MaximumOfLong(0, static_cast<int32_t>(forms::LeadingNumber(txtNumberCartPlayers->text()))),
        kHighestPlayerKey);
    // This also drops the stored colours. Going from 4 players to 2 in automatic mode, row 5 turns
    // from the edit row into the hook row; an old grey mark left there would make it refuse
    // clicks.
    grdPlayers->clearContents();
    grdPlayers->setRowCount(players + 6);
    grdPlayers->setRowHeight(0, 0);
    const bool automatic = cboPlayerAllocation->currentData().toInt() == 1;
    // The button-face colour is what blocks a cell in gridMouseUp, so in automatic mode the
    // player, edit and record devices cannot be picked by hand.
    const int32_t deviceColour = automatic ? kColourButtonFace : kColourWindowBackground;
    auto fillRow = [this](int row, const QString& caption, const QString& value, int key) {
        cell(grdPlayers, row, kCaptionColumn)->setText(caption);
        cell(grdPlayers, row, kValueColumn)->setText(value);
        cell(grdPlayers, row, kKeyColumn)->setText(QString::number(key));
    };
    for (int i = 1; i <= players; ++i) {
        setCellColour(grdPlayers, i, deviceColour);
        fillRow(i, QStringLiteral("Player ") + QString::number(i), waveOutName(deviceTable_[i]), i);
    }
    setCellColour(grdPlayers, players + 1, deviceColour);
    fillRow(players + 1, QStringLiteral("Edit Soundcard"), waveOutName(deviceTable_[kEditKey]), kEditKey);
    setCellColour(grdPlayers, players + 2, deviceColour);
    fillRow(players + 2, QStringLiteral("Record Soundcard"), waveInName(deviceTable_[kRecordKey]), kRecordKey);
    // This row and the two after it get no colour mark, because they name a player rather than a
    // device and stay editable in automatic mode too.
    fillRow(players + 3, QStringLiteral("Hook Player"), playerValueText(deviceTable_[kHookKey]), kHookKey);
    fillRow(players + 4, QStringLiteral("Instant Cart Player"), playerValueText(deviceTable_[kInstantKey]), kInstantKey);
    fillRow(players + 5, QStringLiteral("Preview Player"), playerValueText(deviceTable_[kPreviewKey]), kPreviewKey);
    grdPlayers->scrollToTop();
    grdPlayers->setCurrentCell(1, kValueColumn);
    grdPlayers->setUpdatesEnabled(true);
}

// Handles the events of the grid and the chooser. Just one case returns true: Escape in the
// chooser is swallowed so that it closes the chooser and does not go on to cancel the dialog.
bool frmAudioSettings::playersEventFilter(QObject* watched, QEvent* event) {
    if (watched == grdPlayers && event->type() == QEvent::Resize) {
        hideChooser();
        layOutGrid();   // the columns follow the grid's width
        return false;
    }
    if (watched == grdPlayers->viewport() && event->type() == QEvent::MouseButtonRelease) {
        gridMouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == cboPlayer) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hideChooser();
            return true;
        }
        // Opening the drop-down list can itself take the focus from the box; hiding the chooser
        // then would close the list the user has just opened.
        if (event->type() == QEvent::FocusOut && !cboPlayer->view()->isVisible())
            hideChooser();
    }
    return false;
}

// Sets the current row from the mouse height, then leaves early for caption clicks, greyed cells
// and rows without a key. The current row must be right before openChooser runs, as both the
// placing and the later storing of the choice rely on it.
void frmAudioSettings::gridMouseUp(const QPoint& position) {
    helpers::Controls().SetGridRowFromMouse(grdPlayers, position.y());
    const int row = grdPlayers->currentRow();
    if (grdPlayers->currentColumn() == kCaptionColumn || position.x() < grdPlayers->columnWidth(kCaptionColumn))
        return;
    const QTableWidgetItem* value = grdPlayers->item(row, kValueColumn);
    if (value && value->data(kBackColourRole).isValid() && value->data(kBackColourRole).toInt() == kColourButtonFace)
        return;
    const int key = RowKey(row);
    if (key == 0)
        return;
    openChooser(key);
}

// The key decides what is offered: input devices for the record row, player numbers for the hook,
// instant and preview rows, and output devices for the players and the edit row. Call it only with
// the key of the current row.
void frmAudioSettings::openChooser(int key) {
    // Filling the list changes its index. Unguarded, chooserSelected would store the first entry
    // in deviceTable_ before the old value is read below to preselect it.
    fillingChooser_ = true;
    cboPlayer->clear();
    auto table = WaveDevices();
    if (key == kRecordKey) {
        const int count = table ? table->InCount() : 0;
        // The loop starts at -1 so the wave mapper heads the list. Each entry carries its index
        // plus one, giving 0 for the mapper and 3 for index 2, as waveInName expects.
        for (int d = -1; d < count; ++d)
            cboPlayer->addItem(deviceName(table->InCaps(d), d), d + 1);
    } else if (key < kInstantKey || key > kPreviewKey) {
        const int count = table ? table->OutCount() : 0;
        for (int d = -1; d < count; ++d)
            cboPlayer->addItem(deviceName(table->OutCaps(d), d), d + 1);
    } else {
        cboPlayer->addItem(QStringLiteral("Any Player"), 0);
        const int players = static_cast<int>(forms::LeadingNumber(txtNumberCartPlayers->text()));
        for (int i = 1; i <= players; ++i)
            cboPlayer->addItem(QStringLiteral("Player ") + QString::number(i), i);
    }
    cboPlayer->setCurrentIndex(helpers::Controls().ListIndexByItemData(cboPlayer, deviceTable_[key]));
    fillingChooser_ = false;

    const int row = grdPlayers->currentRow();
    const int column = grdPlayers->currentColumn();
    const QRect cellRect = grdPlayers->visualRect(grdPlayers->model()->index(row, column));
    // The cell's rectangle is relative to the viewport, but the chooser is placed relative to the
    // page, so the corner must be converted first.
    const QPoint topLeft = grdPlayers->viewport()->mapTo(cboPlayer->parentWidget(), cellRect.topLeft());
    cboPlayer->setGeometry(topLeft.x(), topLeft.y(), cellRect.width(), cboPlayer->sizeHint().height());
    cboPlayer->show();
    cboPlayer->raise();
    // The chooser needs the focus so that losing it later triggers the filter that hides it.
    cboPlayer->setFocus();
    cboPlayer->showPopup();
}

// Stores the choice in the working table and shows its text in the cell; settings_ is untouched
// until writePlayerValues. The key is read again from the current row, so that row must not change
// while the chooser is open.
void frmAudioSettings::chooserSelected() {
    if (fillingChooser_ || cboPlayer->currentIndex() < 0)
        return;
    const int row = grdPlayers->currentRow();
    const int key = RowKey(row);
    if (key < 1 || key > 99)
        return;
    deviceTable_[key] = static_cast<int16_t>(cboPlayer->currentData().toInt());
    cell(grdPlayers, row, kValueColumn)->setText(cboPlayer->currentText());
}

void frmAudioSettings::hideChooser() {
    if (cboPlayer->isVisible()) {
        cboPlayer->hidePopup();
        cboPlayer->hide();
    }
}

// Copies the tab's working values into settings_, which must not be null. The count is written
// first, because the warning, the device loop and the player limits below depend on it.
void frmAudioSettings::writePlayerValues() {
    cAudioSettings& settings = *settings_;
    settings.NumberPlayers = forms::ClampedWholeNumber(txtNumberCartPlayers->text(), -2147483647.0, 2147483647.0);
    const int16_t suitable = CountSuitableWaveOutDevices(44100, 1);
    // The message appears when at least one player is wanted and no suitable device exists. It
    // only informs: the values are written all the same.
    if (suitable < settings.NumberPlayers && suitable == 0)
        platform::Ui().MsgBox(QStringLiteral("Warning : There are no suitable sound devices installed!"),
                              platform::mb::Exclamation, helpers::ModuleName());
    settings.AutomaticPlayerAssignment = cboPlayerAllocation->currentData().toInt() != 0;
    const int32_t players = settings.NumberPlayers;
    // In automatic mode the devices stored for each player are left as they were, so they are
    // there again when the user returns to manual allocation.
    if (!settings.AutomaticPlayerAssignment) {
        for (int32_t i = 1; i <= std::min<int32_t>(players, kHighestPlayerKey); ++i)
            settings.SetPlayerSoundCardNumber(static_cast<int16_t>(i), deviceTable_[i]);
    }
    if (players < 1) {
        settings.InstantPlayerNumber = 0;
        settings.EditSoundCardNumber = 0;
        settings.RecordingSoundCardNumber = 0;
        return;
    }
    // Keeps a player choice within the final count. If the hook player was 6 and the count is now
    // 4, it becomes 4; 0, meaning any player, stays 0.
    auto clampPlayer = [players](int16_t value) {
        return static_cast<int16_t>(helpers::General().ClampLong(value, 0, players));
    };
    settings.InstantPlayerNumber = clampPlayer(deviceTable_[kInstantKey]);
    settings.HookPlayer = clampPlayer(deviceTable_[kHookKey]);
    settings.PreviewPlayer = clampPlayer(deviceTable_[kPreviewKey]);
    // These two are device numbers, not player numbers, so the player count sets no limit on them.
    settings.RecordingSoundCardNumber = deviceTable_[kRecordKey];
    settings.EditSoundCardNumber = deviceTable_[kEditKey];
}

} // namespace orvale
