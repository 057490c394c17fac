// Two small widgets that the browser and the Cartbank search control share:
// the cart list that drags its selected row's cart, and the search box whose
// drop-down list shows the user's search history.
#pragma once
#include "engine/export.h"
#include <QComboBox>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace orvale {

namespace components { class DirectoryUser; }

// A cart list whose drag carries the cart drag text of the list's selected
// row (its current row, when that is selected) and nothing else, however
// many rows are selected.  A row whose cart text is not a number above 0
// (the search's "No carts found." row) offers no data.
class HVORVALE3_EXPORT CartDragList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // The drag text of the selected row; empty when no row is selected.
    QString SelectedDragText() const;

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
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
