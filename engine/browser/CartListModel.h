// CartListModel: the rows of the cart list that the browser's list display
// and the Cartbank search's results show: twelve columns (the cart, its
// titles, intro, length, hook and loop marks, ending, and three hidden
// columns of sortable texts), one row a cart.
//
// The model holds the rows itself, as plain texts, so that a pass over
// thousands of carts adds them without a widget item each: the rows are
// kept in the order they were added and a table of display positions says
// where each one shows.  Sorting by a clicked column reorders that table
// only; a column whose tag holds "~" sorts by its hidden twin (the column
// keyed with its key and "SORT").  A row added while the list is sorted goes
// to its sorted place, found by binary search, so nothing is sorted again.
#pragma once
#include "engine/browser/CartListColumns.h"
#include "engine/export.h"
#include <QAbstractItemModel>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace orvale {

class cHardDiskItem;

class HVORVALE3_EXPORT CartListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 12;
    // Roles of the header: the column's key and its tag.
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int TagRole = Qt::UserRole + 1;

    struct Row {
        QString key;   // "c" + the cart reference; empty for a row that is no cart
        std::array<QString, kColumns> texts;
    };
    // The row of one cart, its reference as the store's walk gave it.
    static Row CartRow(const cHardDiskItem& cart, const QString& reference);

    explicit CartListModel(CartListTags tags, QObject* parent = nullptr);

    // The list.
    int Count() const { return int(order_.size()); }
    const Row& RowAt(int position) const { return store_[size_t(order_[size_t(position)])]; }
    QString Text(int position, int column) const { return RowAt(position).texts[size_t(column)]; }
    // The row's cart reference: its key without the leading "c", trimmed.
    QString Reference(int position) const;
    QString ColumnKey(int column) const;
    QString ColumnTag(int column) const;
    void Clear();
    // Adds the rows in their order: at the end, or each at its sorted place
    // while the list is sorted.
    void Append(std::vector<Row> rows);
    void Add(Row row);

    // Sorting by a clicked column: the list starts unsorted and ascending;
    // a click on the sort column flips the order, another column keeps it.
    void ColumnClick(int column);
    bool Sorted() const { return sorted_; }
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder Order() const { return order_direction_; }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A row's cart may be copied or moved away.
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

private:
    // The display position a new row takes while the list is sorted: after
    // every row that does not sort after it.
    int sortedPlace(const Row& row) const;
    bool before(const Row& a, const Row& b) const;
    void insertAt(int position, Row row);

    CartListTags tags_;
    std::vector<Row> store_;          // in the order added
    std::vector<int32_t> order_;      // display position -> index into store_
    bool sorted_ = false;
    int sortColumn_ = 0;
    Qt::SortOrder order_direction_ = Qt::AscendingOrder;
};

} // namespace orvale
