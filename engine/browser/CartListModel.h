// CartListModel: the rows of the cart list that the browser's list display
// and the Cartbank search's results show: twelve columns (the cart, its
// titles, intro, length, hook and loop marks, ending, and three hidden
// columns of sortable texts), one row a cart.
//
// The model holds the rows itself, each as the few fields of its cart that
// the columns show, so that a pass over thousands of carts adds them without
// a widget item or a dozen texts each (a text is made when it is shown,
// printed or exported): the rows are kept in the order they were added and
// a table of display positions says where each one shows.  Sorting by a clicked column reorders that table
// only; a column whose tag holds "~" sorts by its hidden twin (the column
// keyed with its key and "SORT").  A row added while the list is sorted goes
// to its sorted place, found by binary search, so nothing is sorted again.
#pragma once
#include "engine/browser/CartListColumns.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/export.h"
#include <QAbstractItemModel>
#include <QString>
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

    // One row: what the columns are made of, kept as the cart gave it; the
    // shown and sortable texts are made when they are asked for, so that a
    // list of thousands of carts costs a few shared strings a row.
    struct Row {
        QString reference;        // the cart reference as the store's walk gave it
        QString title, artist, description;
        float intro = 0, extro = 0;
        bool hook = false, loop = false;
        int16_t endType = 0;
        // False for a row that is no cart (the search's "No carts found."):
        // no key, and only the texts above.
        bool cart = true;
    };
    // The row of one cart, its reference as the store's walk gave it.
    static Row CartRow(const cHardDiskItem& cart, const QString& reference);
    static Row ListRow(tyHDListItem item, const QString& reference);
    // The texts of a row's twelve columns.
    static QString TextOf(const Row& row, int column);

    explicit CartListModel(CartListTags tags, QObject* parent = nullptr);

    // The list.
    int Count() const { return int(order_.size()); }
    const Row& RowAt(int position) const { return store_[size_t(order_[size_t(position)])]; }
    QString Text(int position, int column) const { return TextOf(RowAt(position), column); }
    // "c" + the cart reference; empty for a row that is no cart.
    QString Key(int position) const;
    // The row's cart reference: its key without the leading "c", trimmed.
    QString Reference(int position) const;
    QString ColumnKey(int column) const;
    QString ColumnTag(int column) const;
    void Clear();
    // Adds the rows in their order: at the end, or each at its sorted place
    // while the list is sorted.  The rows are moved out of `rows`, which is
    // left empty with its room kept for the next block.
    void Append(std::vector<Row>& rows);
    void Append(std::vector<Row>&& rows) { Append(rows); }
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
    // Whether sort key a goes before b in the current order.
    bool before(const QString& a, const QString& b) const;
    // A row's sort key: its text of the sort column, or (for the padded
    // references) the reference, which before() compares as padded.
    QString sortKeyOf(const Row& row) const;
    // Puts the rows (with their sort keys) in at the display positions
    // given, each the position among the rows there before.
    void insertRows(std::vector<Row>& rows, std::vector<QString>& keys, const std::vector<int>& places);
    // Where a row with this sort key goes among the rows there.
    int placeOf(const QString& key) const;

    CartListTags tags_;
    std::vector<Row> store_;          // in the order added
    std::vector<int32_t> order_;      // display position -> index into store_
    std::vector<QString> sortKeys_;   // while sorted: each stored row's sort key
    // Room for one block's keys and places, kept from block to block.
    std::vector<QString> blockKeys_;
    std::vector<int> blockPlaces_;
    bool sorted_ = false;
    int sortColumn_ = 0;
    Qt::SortOrder order_direction_ = Qt::AscendingOrder;
};

} // namespace orvale
