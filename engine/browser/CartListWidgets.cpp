/*
 * Shows the cart list and drags its carts, and keeps a search box's drop-down in step with the
 * user's history. The view owns its model and turns row numbers into model indexes for selecting,
 * scrolling and sorting; row arguments outside the list are ignored or answered with false. A drag
 * takes its text from the current row, by way of the same selection checks the rest of the view
 * uses.
 */
#include "engine/browser/CartListWidgets.h"
#include "components/directory/DirectoryObject.h"
#include "engine/controls/uHardDiskItem3.h"
#include "platform/VbText.h"
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <algorithm>

namespace orvale {
namespace {
constexpr int kTwipsPerPixel = 15;
} // namespace

CartListView::CartListView(CartListTags tags, QWidget* parent) : QTreeView(parent) {
    // The model has to be set before the column loop below, because the header has no sections to
    // size or hide until then.
    model_ = new CartListModel(tags, this);
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Every row is one line high: the view lays out thousands without
    // measuring each.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    header()->setSectionsClickable(true);
    for (int i = 0; i < CartListModel::kColumns; ++i) {
        const CartListColumn& column = CartListColumnAt(i);
        setColumnWidth(i, column.twips / kTwipsPerPixel);
        setColumnHidden(i, column.twips == 0);
    }
}

int CartListView::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool CartListView::IsRowSelected(int row) const {
    return row >= 0 && row < RowCount() && selectionModel()->isSelected(model_->index(row, 0));
}

QList<int> CartListView::SelectedRows() const {
    QList<int> rows;
    // The selection model gives the rows in no promised order, so they are sorted into list order.
    for (const QModelIndex& index : selectionModel()->selectedRows(0)) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CartListView::SelectedCount() const { return int(selectionModel()->selectedRows(0).size()); }

void CartListView::SelectOnly(int row) {
    if (row < 0 || row >= RowCount()) return;
    const QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void CartListView::SelectRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int CartListView::RowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QString CartListView::SelectedDragText() const {
    const int row = CurrentRow();
    // The current row may be unselected, after a Ctrl+click say, and may be -1; IsRowSelected()
    // turns both away before Text() is asked for the row.
    if (!IsRowSelected(row) || platform::vb::Val(model_->Text(row, 0)) <= 0) return {};
    return uHardDiskItem3::DragText(RowReference(row));
}

void CartListView::ColumnClick(int column) {
    model_->ColumnClick(column);
    // The current row is asked for after the sort, since its position from before may be out of
    // date.
    if (const int row = CurrentRow(); IsRowSelected(row)) scrollTo(model_->index(row, 0));
}

void CartListView::startDrag(Qt::DropActions supportedActions) {
    // QDrag takes over the mime data. Without a drag text the drag still runs, but carries no
    // data.
    auto* data = new QMimeData;
    if (const QString text = SelectedDragText(); !text.isEmpty()) data->setText(text);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(supportedActions, Qt::CopyAction);
}

SearchHistoryBox::SearchHistoryBox(QWidget* parent, UserSource user) : QComboBox(parent), user_(std::move(user)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void SearchHistoryBox::FillHistory() {
    // Clearing the box and adding the first entry both change the edit text, so it is saved here
    // and put back last.
    const QString kept = currentText();
    clear();
    addItem(QStringLiteral("<All Audio>"));
    if (const auto user = user_ ? user_() : nullptr) {
        const auto prefs = user->Preferences();
        for (int32_t i = 1; i <= prefs->SearchHistoryCount(); ++i) addItem(prefs->SearchHistoryItem(i));
    }
    setEditText(kept);
}

void SearchHistoryBox::showPopup() {
    FillHistory();
    QComboBox::showPopup();
}

} // namespace orvale
