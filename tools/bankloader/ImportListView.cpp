/*
 * Keeps a keyed report list on top of QTreeWidget. A row's key, its map of sub-items and its
 * owner's value are item data of column 0, while the further cells show copies of the sub-items
 * whose key names a column. Columns therefore come first: AddRow aligns its cells from columns_,
 * and SetSubItem looks the key up there. Once a header click has set sorted_, AddRow sorts after
 * adding, so row numbers can shift with an added row as well as with a click.
 */
#include "tools/bankloader/ImportListView.h"
#include <QHeaderView>

namespace orvale {
namespace {

// Roles for data on column 0. Qt leaves the numbers from UserRole upwards to the application, and
// the three must differ because they share one cell.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kSubItemsRole = Qt::UserRole + 1;
constexpr int kRowDataRole = Qt::UserRole + 2;
constexpr int kTwipsPerPixel = 15;

} // namespace

ImportListView::ImportListView(QWidget* parent, bool checkBoxes) : QTreeWidget(parent), checkBoxes_(checkBoxes) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(header(), &QHeaderView::sectionClicked, this, &ImportListView::ColumnClick);
}

void ImportListView::ClearColumns() {
    // The rows go with the columns, as their cells and alignments were laid out for them.
    clear();
    columns_.clear();
    setColumnCount(0);
}

void ImportListView::AddColumn(const QString& key, const QString& caption, int widthTwips, Qt::Alignment alignment) {
    columns_.push_back({key, widthTwips, alignment});
    const int column = int(columns_.size()) - 1;
    setColumnCount(int(columns_.size()));
    QTreeWidgetItem* head = headerItem();
    head->setText(column, caption);
    head->setTextAlignment(column, alignment | Qt::AlignVCenter);
    // 1500 twips come out as 100 pixels. A width of 0 marks a column that can be looked up by key
    // but is hidden.
    setColumnWidth(column, widthTwips / kTwipsPerPixel);
    setColumnHidden(column, widthTwips == 0);
}

int ImportListView::ColumnOf(const QString& key) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].key == key) return int(i);
    return -1;
}

int ImportListView::ColumnWidthTwips(const QString& key) const {
    const int column = ColumnOf(key);
    // The width as given to AddColumn, whatever the user has dragged it to since; -1 for an
    // unknown key.
    return column < 0 ? -1 : columns_[size_t(column)].widthTwips;
}

QTreeWidgetItem* ImportListView::AddRow(const QString& key, const QString& text) {
    if (FindRow(key)) return nullptr;
    auto* row = new QTreeWidgetItem;
    row->setData(0, kKeyRole, key);
    row->setText(0, text);
    if (checkBoxes_) {
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
    for (size_t i = 0; i < columns_.size(); ++i) row->setTextAlignment(int(i), columns_[i].alignment | Qt::AlignVCenter);
    // The tree owns the row from here on.
    addTopLevelItem(row);
    if (sorted_) sortNow();
    return row;
}

QTreeWidgetItem* ImportListView::FindRow(const QString& key) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, kKeyRole).toString() == key) return topLevelItem(i);
    return nullptr;
}

// Deleting an item also takes it out of its tree, and null is harmless. Pointers to the row
// obtained earlier, from CheckedRows for instance, must not be used afterwards.
void ImportListView::RemoveRow(QTreeWidgetItem* row) { delete row; }

QString ImportListView::Key(const QTreeWidgetItem* row) { return row ? row->data(0, kKeyRole).toString() : QString(); }
QString ImportListView::Text(const QTreeWidgetItem* row) { return row ? row->text(0) : QString(); }
void ImportListView::SetText(QTreeWidgetItem* row, const QString& text) {
    if (row) row->setText(0, text);
}

QString ImportListView::SubItem(const QTreeWidgetItem* row, const QString& key) {
    if (!row) return {};
    return row->data(0, kSubItemsRole).toMap().value(key).toString();
}

void ImportListView::SetSubItem(QTreeWidgetItem* row, const QString& key, const QString& text) {
    if (!row) return;
    // data() gives a copy of the map, so the changed map has to be stored back.
    QVariantMap items = row->data(0, kSubItemsRole).toMap();
    items.insert(key, text);
    row->setData(0, kSubItemsRole, items);
    const int column = ColumnOf(key);
    // Column 0 holds the row's own text, so a sub-item keyed like the first column is stored
    // without overwriting it. A key without a column gives -1 and is skipped as well.
    if (column > 0) row->setText(column, text);
}

void ImportListView::SetSubItemStyle(QTreeWidgetItem* row, const QString& key, const QColor& colour, bool bold) {
    const int column = ColumnOf(key);
    if (!row || column < 0) return;
    row->setForeground(column, colour);
    QFont f = font();
    f.setBold(bold);
    row->setFont(column, f);
}

void ImportListView::SetSubItemToolTip(QTreeWidgetItem* row, const QString& key, const QString& tip) {
    const int column = ColumnOf(key);
    if (row && column >= 0) row->setToolTip(column, tip);
}

QVariant ImportListView::RowData(const QTreeWidgetItem* row) { return row ? row->data(0, kRowDataRole) : QVariant(); }
void ImportListView::SetRowData(QTreeWidgetItem* row, const QVariant& value) {
    if (row) row->setData(0, kRowDataRole, value);
}

bool ImportListView::Checked(const QTreeWidgetItem* row) const {
    return row && checkBoxes_ && row->checkState(0) == Qt::Checked;
}

void ImportListView::SetChecked(QTreeWidgetItem* row, bool on) {
    if (row && checkBoxes_) row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

std::vector<QTreeWidgetItem*> ImportListView::CheckedRows() const {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 1; i <= RowCount(); ++i)
        if (Checked(Row(i))) rows.push_back(Row(i));
    return rows;
}

void ImportListView::ColumnClick(int column) {
    const int key = column == 1 ? 0 : column;
    // Clicking column 0 and then column 1 gives key 0 both times and flips the order; going on to
    // column 2 changes the key and keeps the direction.
    if (sorted_ && key == sortKey_) descending_ = !descending_;
    sorted_ = true;
    sortKey_ = key;
    sortNow();
}

void ImportListView::sortNow() { sortItems(sortKey_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder); }

} // namespace orvale
