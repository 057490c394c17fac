// Two small widgets that the browser and the Cartbank search control share:
// the cart list view over its list model, which drags its selected row's
// cart, and the search box whose drop-down list shows the user's search
// history.
#pragma once
#include "engine/browser/CartListModel.h"
#include "engine/export.h"
#include <QComboBox>
#include <QList>
#include <QTreeView>
#include <functional>
#include <memory>

namespace orvale {

namespace components { class DirectoryUser; }

// The cart list: a view of its own CartListModel with the twelve columns at
// their widths (the hidden ones hidden), whole rows selected.  Its drag
// carries the cart drag text of the list's selected row (its current row,
// when that is selected) and nothing else, however many rows are selected;
// a row whose cart text is not a number above 0 (the search's "No carts
// found." row) offers no data.
class HVORVALE3_EXPORT CartListView : public QTreeView {
    Q_OBJECT
public:
    CartListView(CartListTags tags, QWidget* parent);
    CartListModel* Model() const { return model_; }

    int RowCount() const { return model_->Count(); }
    // The current row, -1 for none.
    int CurrentRow() const;
    bool IsRowSelected(int row) const;
    // The selected rows in list order.
    QList<int> SelectedRows() const;
    int SelectedCount() const;
    // Makes the row the only selected one and the current one, in view.
    void SelectOnly(int row);
    // Selects the row (keeping the others) and makes it current.
    void SelectRow(int row);
    // The row under a point of the viewport, -1 for none.
    int RowAt(const QPoint& point) const;
    // The row's cart reference: its key without the leading "c", trimmed.
    QString RowReference(int row) const { return model_->Reference(row); }
    // The drag text of the selected row; empty when no row is selected.
    QString SelectedDragText() const;
    // Sorts by the clicked column and keeps the selected row in view.
    void ColumnClick(int column);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CartListModel* model_ = nullptr;
};

// The search box: each time its list drops down it is refilled with
// "<All Audio>" and the current user's search history, newest first, and
// the text typed in the box is kept.
class HVORVALE3_EXPORT SearchHistoryBox : public QComboBox {
public:
    using UserSource = std::function<std::shared_ptr<components::DirectoryUser>()>;
    SearchHistoryBox(QWidget* parent, UserSource user);
    void FillHistory();
    void showPopup() override;

private:
    UserSource user_;
};

} // namespace orvale
