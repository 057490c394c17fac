/*
 * Paints a table in which a day is a row and an hour a coloured cell, reading the database that
 * ToolStationDatabase() holds at that moment. The constructor just builds the widgets; Load hooks
 * the size limiter, forces the first width, lays out the grid, derives the column widths from it
 * and ends in DisplayHistory, which makes the day rows. StartDate and EndDate have to be set
 * before Load, and a later change of them or of the database shows after another call of
 * DisplayHistory.
 */
#include "tools/rundownoutput/frmLogHistory.h"
#include "cartbank/OleColour.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/rundownoutput/frmLogExport.h"
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <cmath>

namespace orvale {

namespace {

constexpr int32_t kWindowColour = 0x00FFC0C0;
const QColor kHourPresent(0x00, 0xFF, 0x00);
const QColor kHourMissing(0xFF, 0xFF, 0xFF);

QTableWidgetItem* newCell(const QString& text = {}) {
    auto* cell = new QTableWidgetItem(text);
    // Without the selectable and editable flags a click changes nothing in the cell. The table
    // takes ownership of the item when setItem receives it.
    cell->setFlags(Qt::ItemIsEnabled);
    return cell;
}

} // namespace

frmLogHistory::frmLogHistory(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogHistory"));
    setWindowTitle(QStringLiteral("Log Schedules"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColourToQColor(kWindowColour));
    setPalette(p);
    setAutoFillBackground(true);
    resize(px(9060), px(5415));

    picLog = new QFrame(this);
    picLog->setObjectName(QStringLiteral("picLog"));
    picLog->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picLog->setLineWidth(1);
    picLog->move(px(60), px(60));
    lblNoLog = new QLabel(QStringLiteral("No Station Log is open!"), picLog);
    lblNoLog->move(px(60), px(60));
    lblNoLog->adjustSize();
    lblNoLog->hide();
    grdLog = new QTableWidget(picLog);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    grdLog->horizontalHeader()->hide();
    grdLog->horizontalHeader()->setMinimumSectionSize(1);
    grdLog->verticalHeader()->hide();
    grdLog->setColumnCount(25);
    grdLog->setRowCount(1);
    grdLog->setSelectionMode(QAbstractItemView::NoSelection);
    grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLog->verticalHeader()->setDefaultSectionSize(px(240));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    grdLog->setFont(f);
}

frmLogHistory::~frmLogHistory() {
    // subclasser_ is null when Load never ran. Unhooking comes first because limiter_, declared
    // later, is destroyed before subclasser_, and Before uses it.
    if (subclasser_) subclasser_->UnSubclass();
}

// Takes 15 twips to the pixel and rounds to the nearest: 9060 gives 604, and 1250 gives 83 (83.3).
int frmLogHistory::px(int twips) const { return int(std::lround(twips / 15.0)); }

void frmLogHistory::Load() {
    if (loaded_) return;
    loaded_ = true;
    subclasser_ = std::make_unique<cSubclasser>();
    limiter_ = std::make_unique<WindowSizeLimiter>();
    limiter_->CorrectAfterSize = true;
    limiter_->LimitSize = true;
    limiter_->MinWidth = 9200;
    limiter_->MaxWidth = 9200;
    limiter_->MaxHeight = 6105;
    limiter_->AttachSubclasser(*subclasser_);
    // Messages can reach Before from here on, so the limiter has its limits by now.
    subclasser_->Subclass(this, this);
    // the designed width is corrected at once
    bool handled = false;
    // The size message is sent by hand because the window may still be hidden; the minimum of 9200
    // twips widens it from 604 to 613 pixels.
    limiter_->WindowProc(this, winmsg::WM_SIZE, winmsg::SIZE_RESTORED, 0, handled);
    // Qt holds back the resize event of a hidden widget until it is shown, and the column widths
    // below need the grid's real width now.
    LayoutGrid();

    grdLog->setItem(0, 0, newCell(QStringLiteral("Date")));
    const int gridTwips = grdLog->width() * 15;
    grdLog->setColumnWidth(0, px(1250));
    // With a grid of 603 pixels, 9045 twips, this is (9045 - 240 - 1250) / 24 = 314.8, so 315
    // twips or 21 pixels an hour.
    const int hourWidth = int(std::lround((gridTwips - 240 - 1250) / 24.0));
    for (int h = 0; h < 24; ++h) {
        QTableWidgetItem* cell = newCell(QString::number(h));
        cell->setTextAlignment(Qt::AlignCenter);
        grdLog->setItem(0, h + 1, cell);
        grdLog->setColumnWidth(h + 1, px(hourWidth));
    }
    // The date column takes what the rounded hour columns leave: 9045 - 240 - 7560 = 1245 twips.
    grdLog->setColumnWidth(0, px(int(std::lround(gridTwips - 240 - 24.0 * hourWidth))));
    for (int c = 0; c < 25; ++c) grdLog->item(0, c)->setBackground(OleColourToQColor(kColourButtonFace));
    DisplayHistory();
}

void frmLogHistory::Before(bool& bHandled, intptr_t& lReturn, QWidget* hWnd, uint32_t uMsg, intptr_t wParam,
                           intptr_t lParam) {
    lReturn = limiter_ ? limiter_->WindowProc(hWnd, uMsg, wParam, lParam, bHandled) : 0;
}

void frmLogHistory::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutGrid();
}

void frmLogHistory::LayoutGrid() {
    // A minimised or maximised window keeps the layout it had before.
    if (isMinimized() || isMaximized()) return;
    picLog->resize(width() - px(120), height() - picLog->y() - px(60));
    grdLog->setGeometry(1, 1, picLog->width() - 2, picLog->height() - 2);
}

void frmLogHistory::DisplayHistory() {
    const auto& database = ToolStationDatabase();
    if (!database || !database->dbDatabase()) {
        grdLog->setRowCount(1);
        grdLog->hide();
        lblNoLog->show();
        return;
    }
    lblNoLog->hide();
    grdLog->show();
    platform::Ui().SetWaitCursor(true);
    grdLog->setUpdatesEnabled(false);
    // Drops the day rows of an earlier call but keeps row 0, the header that Load made.
    grdLog->setRowCount(1);
    const QColor separator = OleColourToQColor(kColourButtonFace);
    // The 64-bit counter can step past the largest EndDate without overflow. An EndDate before
    // StartDate leaves the header alone.
    for (int64_t day = StartDate; day <= EndDate; ++day) {
        const int row = grdLog->rowCount();
        grdLog->insertRow(row);
        const QDate date = platform::vb::FromVbDate(double(day)).date();
        QTableWidgetItem* dateCell = newCell(QLocale::system().toString(date, QLocale::ShortFormat));
        dateCell->setBackground(separator);
        grdLog->setItem(row, 0, dateCell);
        for (int h = 0; h < 24; ++h) {
            const double reference = cStationDatabase::GetFirstReference(int32_t(day), float(h) * 3600.0f);
            QTableWidgetItem* cell = newCell();
            cell->setBackground(database->GetLogItem(reference, false) ? kHourPresent : kHourMissing);
            grdLog->setItem(row, h + 1, cell);
        }
        // The separator shifts the later days down by one, which is why a day's row comes from
        // rowCount and not from its distance to StartDate.
        if (date.dayOfWeek() == Qt::Sunday) {
            const int gap = grdLog->rowCount();
            grdLog->insertRow(gap);
            grdLog->setItem(gap, 0, newCell());
            for (int h = 1; h <= 24; ++h) {
                QTableWidgetItem* cell = newCell();
                cell->setBackground(separator);
                grdLog->setItem(gap, h, cell);
            }
        }
    }
    grdLog->setUpdatesEnabled(true);
    platform::Ui().SetWaitCursor(false);
}

} // namespace orvale
