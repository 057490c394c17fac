#include "components/helpers/ControlHelper.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QVariant>

namespace orvale::helpers {

void ControlHelper::SelectAllText(QWidget* box) const {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    }
}

int32_t ControlHelper::ListIndexByItemData(QWidget* list, int32_t itemData) const {
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i) {
            bool ok = false;
            if (combo->itemData(i).toLongLong(&ok) == itemData && ok) return i;
        }
    } else if (auto* listWidget = qobject_cast<QListWidget*>(list)) {
        for (int i = 0; i < listWidget->count(); ++i) {
            bool ok = false;
            if (listWidget->item(i)->data(Qt::UserRole).toLongLong(&ok) == itemData && ok) return i;
        }
    }
    return -1;
}

int32_t ControlHelper::SetGridRowFromMouse(QTableWidget* grid, int32_t y) const {
    if (!grid) return -1;
    const int row = grid->rowAt(y);
    if (row < 0) return -1;
    const int column = grid->currentColumn() >= 0 ? grid->currentColumn() : 0;
    grid->setCurrentCell(row, column);
    return row;
}

ControlHelper& Controls() {
    static ControlHelper helper;
    return helper;
}

} // namespace orvale::helpers
