/*
 * Prints a tree view's rows as a table scaled to the page width. The print first measures the
 * columns and works out one scale, then PrintHeading() records where each column starts, and the
 * rows are placed at those positions; a page break prints the heading again. Handlers may change
 * widths, rows and cell texts on the way. Errors travel as exceptions up to PrintListView(), which
 * abandons the document and keeps the message.
 */
#include "engine/browser/cPrinting.h"
#include "engine/browser/PrinterSurface.h"
#include "platform/VbText.h"
#include <QFont>
#include <QItemSelectionModel>
#include <QTreeView>
#include <cmath>

namespace orvale {
namespace {

int32_t WholeTwips(double value) { return int32_t(platform::vb::RoundHalfEven(value)); }

// The list's column widths are kept in twips (15 to a screen pixel);
// hidden columns have no width.
constexpr int kListTwipsPerPixel = 15;

// The handlers get row numbers in 16 bits, so a row past 32767 stops the print instead of wrapping
// to a negative number.
int16_t RowNumber(int row) {
    if (row > 32767) throw PrinterError(QStringLiteral("Overflow"));
    return int16_t(row);
}

} // namespace

cPrinting::cPrinting(PrinterSurface& printer) : printer_(printer) {}

int32_t cPrinting::columnWidthOf(int column) const {
    // A column 100 pixels wide counts as 1500 twips.
    return list_->isColumnHidden(column) ? 0 : list_->columnWidth(column) * kListTwipsPerPixel;
}

bool cPrinting::PrintListView(QTreeView* lvwItems, const QString& Caption, bool SelectedOnly) {
    if (!lvwItems) return false;
    list_ = lvwItems;
    lastError_.clear();
    try {
        printListView(lvwItems, Caption, SelectedOnly);
    } catch (const std::exception& error) {
        lastError_ = QString::fromStdString(error.what());
        // A failed document is given up, so the printer holds no half job.
        try {
            // Giving up may itself throw; the inner try keeps that from escaping and from hiding
            // the first message.
            printer_.Abort();
        } catch (...) {
            lastError_ += QStringLiteral(" (the document could not be given up)");
        }
        return false;
    }
    list_ = nullptr;
    lastError_.clear();
    return true;
}

void cPrinting::printListView(QTreeView* list, const QString& caption, bool selectedOnly) {
    const QAbstractItemModel* model = list->model();
    const QItemSelectionModel* selection = list->selectionModel();
    const int rows = model ? model->rowCount() : 0;
    PrinterSurface& p = printer_;
    p.FontBold = true;
    p.DrawWidth = 10;
    const double tx = p.TwipsPerPixelX(), ty = p.TwipsPerPixelY();
    leftMargin_ = WholeTwips(20 * tx);
    textStart_ = WholeTwips(leftMargin_ + 10 * ty);
    rightLimit_ = WholeTwips(p.PageWidth() - 20 * tx);

    p.CurrentY = 10 * ty;
    p.CurrentX = textStart_;
    p.FontSize = 14;
    p.FontUnderline = true;
    p.Print(caption, true);
    p.FontUnderline = false;

    p.CurrentY += 20 * ty;
    const int32_t headingTop = WholeTwips(p.CurrentY + 20 * ty);
    p.FontSize = 12;

    // Every position gets a start value, since PrintHeading() sets those of columns with a width
    // only.
    position_.fill(WholeTwips(p.CurrentX));
    width_.fill(0);
    totalWidth_ = 0;
    const int columns = model ? model->columnCount() : 0;
    for (int c = 1; c <= columns; ++c) {
        if (c >= kTableSize) throw PrinterError(QStringLiteral("Subscript out of range"));
        width_[size_t(c)] = columnWidthOf(c - 1);
        // The handler gets the width by reference and may change it; a width of 0 leaves the
        // column out of the heading, the rows and the total.
        if (CheckColWidth) CheckColWidth(list, int16_t(c), width_[size_t(c)]);
        if (width_[size_t(c)] >= 1) totalWidth_ += width_[size_t(c)] + ColumnSpacing;
    }
    if (totalWidth_ == 0) throw PrinterError(QStringLiteral("Division by zero"));
    // With columns of 1500 and 3000 and a spacing of 60 the total is 4620; on 9240 printable twips
    // the scale is 2, so the second column starts 3120 after the first.
    scale_ = float(rightLimit_ - textStart_) / float(totalWidth_);

    p.CurrentY = headingTop + 10 * ty;
    // The heading must come before the rows, which read position_.
    PrintHeading();

    int32_t printed = 0;
    for (int r = 1; r <= rows; ++r) {
        const int16_t rowNumber = RowNumber(r);
        const QModelIndex row = model->index(r - 1, 0);
        bool printIt = (selection && selection->isSelected(row)) || !selectedOnly;
        // The handler has the last word: it can drop a selected row or bring in an unselected one.
        if (CheckPrintRow) CheckPrintRow(list, rowNumber, printIt, printed);
        if (!printIt) continue;
        // The share is of all rows, not of those chosen: with 5 printed out of 200 it is 2
        // percent. The closing call after EndDoc() brings it to 100.
        if (PrintProgress)
            PrintProgress(list, int16_t(platform::vb::RoundHalfEven(double(printed) / rows * 100)), printed);
        p.CurrentY += ColumnSpacing;
        p.CurrentX = textStart_;
        for (int j = 1; j <= columns; ++j) {
            p.CurrentX = position_[size_t(j)];
            if (width_[size_t(j)] <= 0) continue;
            const QModelIndex cell = model->index(r - 1, j - 1);
            QString text = cell.data(Qt::DisplayRole).toString();
            const bool bold = cell.data(Qt::FontRole).value<QFont>().bold();
            if (CheckPrintCell) CheckPrintCell(list, rowNumber, int16_t(j), text, printed);
            // Tested after the handler, so a cell it blanks is skipped and one it fills is
            // printed.
            if (text.trimmed().isEmpty()) continue;
            p.FontBold = bold;
            // A row is one line high, so line breaks inside a cell become spaces.
            text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            p.Print(p.ShortenToWidth(text, WholeTwips(width_[size_t(j)] * scale_)), false);
        }
        // The cells were printed without a line end; this empty text moves down one line.
        p.Print(QString(), true);
        // Keeps 600 twips free at the foot of the page.
        if (p.PageHeight() < p.CurrentY + 600) NewPage();
        ++printed;
    }
    p.EndDoc();
    if (PrintProgress) PrintProgress(list, 100, printed);
}

void cPrinting::PrintHeading() {
    PrinterSurface& p = printer_;
    p.FontBold = true;
    p.CurrentX = textStart_;
    const QAbstractItemModel* model = list_->model();
    const int columns = model ? model->columnCount() : 0;
    for (int i = 1; i <= columns; ++i) {
        const double start = p.CurrentX;
        if (width_[size_t(i)] > 0) {
            position_[size_t(i)] = WholeTwips(p.CurrentX);
            p.Print(p.ShortenToWidth(model->headerData(i - 1, Qt::Horizontal).toString(), WholeTwips(width_[size_t(i)] * scale_)), false);
            // The next column starts from this one's start, not from the end of its title, so a
            // short title doesn't pull the later columns left.
            p.CurrentX = scale_ * (width_[size_t(i)] + ColumnSpacing) + start;
        }
    }
    // The table has no entry after a 100th column.
    if (columns + 1 >= kTableSize) throw PrinterError(QStringLiteral("Subscript out of range"));
    position_[size_t(columns + 1)] = WholeTwips(p.CurrentX);
    p.Print(QString(), true);
    const double y = WholeTwips(p.CurrentY + ColumnSpacing);
    // Line() leaves the current position on the rule, so the first row starts below it.
    p.Line(leftMargin_, y, rightLimit_, y, 0);
    p.FontBold = false;
}

void cPrinting::NewPage() {
    printer_.NewPage();
    if (list_) PrintHeading();
}

} // namespace orvale
