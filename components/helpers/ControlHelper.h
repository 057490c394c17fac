// The control helper: select-all on focus, the list index of an item-data
// value, and moving a grid's current cell to the row under the mouse.  One
// instance per program or library, through Controls().
#pragma once
#include <cstdint>

class QWidget;
class QTableWidget;
class QTreeView;
class QString;

namespace orvale::helpers {

class ControlHelper {
public:
    // Selects the whole text of a QLineEdit, or of an editable QComboBox.
    void SelectAllText(QWidget* box) const;
    // The position of the first entry of a QComboBox or QListWidget whose item
    // data (Qt::UserRole) equals the value; -1 when there is none.
    int32_t ListIndexByItemData(QWidget* list, int32_t itemData) const;
    // Makes the row under the vertical mouse position (pixels in the grid's
    // viewport) the current row, keeping the current column (the first one
    // when none is current).  Gives that row, or -1 when the position is on no row.
    int32_t SetGridRowFromMouse(QTableWidget* grid, int32_t y) const;
    // Writes the list's rows to a CSV file in the code page: a heading line of
    // the shown columns' titles, then one line per row (only the selected
    // rows when asked), every field in double quotes.  The file is replaced
    // whole or not at all; false when it could not be written.
    bool ListViewToCSV(QTreeView* list, const QString& fileName, const QString& separator,
                       bool selectedOnly) const;
};

ControlHelper& Controls();

} // namespace orvale::helpers
