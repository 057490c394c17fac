// cPrinting: prints the rows of a list as a table: a caption line, a bold
// heading of the column titles with a rule under it, and one line per row,
// the columns shared out over the page width in proportion to the list's
// column widths; page breaks repeat the heading; optionally only the
// selected rows.  It reads the list's model: the header's texts, the
// view's column widths (hidden columns have none), each row's texts and
// bold flags, and the view's selection.  One object per print.
#pragma once
#include "engine/export.h"
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QTreeView;

namespace orvale {

class PrinterSurface;

class HVORVALE3_EXPORT cPrinting {
public:
    explicit cPrinting(PrinterSurface& printer);

    int32_t ColumnSpacing = 60;

    // True after the document was ended; false without a list or when the
    // print failed (GetLastError says why; the document is then given up).
    bool PrintListView(QTreeView* lvwItems, const QString& Caption, bool SelectedOnly);
    QString GetLastError() const { return lastError_; }
    // A new page and, while a list is held, its heading.
    void NewPage();

    // The events, each given the list first; a caller that handles none gets
    // every row and cell printed.
    std::function<void(QTreeView*, int16_t ColNumber, int32_t& ColWidth)> CheckColWidth;
    std::function<void(QTreeView*, int16_t ProgressPercent, int32_t LinesPrinted)> PrintProgress;
    std::function<void(QTreeView*, int16_t RowNumber, bool& PrintIt, int32_t LinesPrinted)> CheckPrintRow;
    std::function<void(QTreeView*, int16_t RowNumber, int16_t ColNumber, QString& strPrint, int32_t LinesPrinted)>
        CheckPrintCell;

private:
    static constexpr int kTableSize = 101;
    void printListView(QTreeView* list, const QString& caption, bool selectedOnly);
    void PrintHeading();
    int32_t columnWidthOf(int column) const;

    PrinterSurface& printer_;
    QTreeView* list_ = nullptr;
    QString lastError_;
    int32_t leftMargin_ = 0;
    int32_t textStart_ = 0;
    int32_t rightLimit_ = 0;
    std::array<int32_t, kTableSize> position_{};
    std::array<int32_t, kTableSize> width_{};
    int32_t totalWidth_ = 0;
    float scale_ = 0;
};

} // namespace orvale
