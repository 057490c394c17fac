// The cart list shared by the browser's list view and the search control's
// results: twelve columns (the cart, its titles, intro, length, hook and
// loop marks, ending, and three hidden columns of sortable texts), the row
// of one cart, and sorting by a clicked column (a column whose tag holds
// "~" sorts by its hidden twin, the column keyed with its key and "SORT").
// Rows carry the key "c" + reference in column 0's user data.
#pragma once
#include "engine/export.h"
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace orvale {

class cHardDiskItem;

enum class CartListTags {
    Browser,   // Cart, Intro and Length sort by their twins
    Search,    // Cart sorts by its twin; Title, Artist and Description share the free width
};

// Replaces the list's columns with the twelve cart columns.
HVORVALE3_EXPORT void SetCartColumns(QTreeWidget* list, CartListTags tags);
// The column's key and tag, as SetCartColumns gave them.
HVORVALE3_EXPORT QString ColumnKey(const QTreeWidget* list, int column);
HVORVALE3_EXPORT QString ColumnTag(const QTreeWidget* list, int column);
// A new row for the cart (not yet in a list).
HVORVALE3_EXPORT QTreeWidgetItem* NewCartRow(const cHardDiskItem& cart, const QString& reference);
// The row's cart reference: its key without the leading "c", trimmed.
HVORVALE3_EXPORT QString RowReference(const QTreeWidgetItem* row);
// "00000000.#####": eight integer digits and up to five decimals.
HVORVALE3_EXPORT QString SortText(double value);

// Sorting by clicked columns: the list starts unsorted and ascending; a
// click on the sort column flips the order, another column keeps it.
class HVORVALE3_EXPORT CartListSorting {
public:
    void ColumnClick(QTreeWidget* list, int column);
    bool Sorted() const { return sorted_; }
    // Puts a row just added at its sorted place while the list is sorted.
    void Resort(QTreeWidget* list) const;

private:
    bool sorted_ = false;
    int sortColumn_ = 0;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

} // namespace orvale
