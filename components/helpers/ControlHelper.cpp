/*
 * Works on list, text and grid widgets: selects their text, finds an entry by its number, moves a
 * grid's current cell and writes a tree view's top-level rows as CSV. The methods keep no state
 * and act only on the widget handed to them, so Controls() can give everyone the same instance.
 * The CSV text is built up completely in memory through AppendField and then written in one call.
 */
#include "components/helpers/ControlHelper.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QItemSelectionModel>
#include <QTreeView>
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include <QVariant>
#include <vector>

namespace orvale::helpers {

void ControlHelper::SelectAllText(QWidget* box) const {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
        // A combo box has a line edit only while it is editable, so the pointer is checked first.
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    }
}

int32_t ControlHelper::ListIndexByItemData(QWidget* list, int32_t itemData) const {
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        for (int i = 0; i < combo->count(); ++i) {
            bool ok = false;
            // Data that is not a number converts to 0, so without ok a search for 0 would stop at
            // an entry that has no data. Comparing as 64 bits keeps a larger number from being cut
            // down to a false match.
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
    // Qt gives -1 as the current column while no cell is current, and the first column is used
    // then.
    const int column = grid->currentColumn() >= 0 ? grid->currentColumn() : 0;
    grid->setCurrentCell(row, column);
    return row;
}

ControlHelper& Controls() {
    static ControlHelper helper;
    return helper;
}

namespace {
void AppendField(QByteArray& line, const QString& text, const QString& separator, bool first) {
    if (!first) orvale::platform::codepage::AppendAnsi(line, separator);
    QString quoted = text;
    // A quote inside the text is doubled so that it does not end the field: 5" disc is written as
    // "5"" disc".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    orvale::platform::codepage::AppendAnsi(line, QLatin1Char('"') + quoted + QLatin1Char('"'));
}
} // namespace

bool ControlHelper::ListViewToCSV(QTreeView* list, const QString& fileName, const QString& separator,
                                  bool selectedOnly) const {
    if (!list || !list->model() || fileName.isEmpty()) return false;
    const QAbstractItemModel* model = list->model();
    const QItemSelectionModel* selection = list->selectionModel();
    QByteArray out;
    std::vector<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!list->isColumnHidden(c) && list->columnWidth(c) > 0) columns.push_back(c);
    bool first = true;
    for (int c : columns) {
        AppendField(out, model->headerData(c, Qt::Horizontal).toString(), separator, first);
        first = false;
    }
    out += "\r\n";
    for (int r = 0; r < model->rowCount(); ++r) {
        // A row counts as selected when its first column's cell is, even if that column is hidden
        // and not written. Without a selection model no row qualifies.
        if (selectedOnly && !(selection && selection->isSelected(model->index(r, 0)))) continue;
        first = true;
        for (int c : columns) {
            AppendField(out, model->index(r, c).data().toString(), separator, first);
            first = false;
        }
        out += "\r\n";
    }
    return orvale::platform::fs::WriteAllAtomic(fileName, out);
}

} // namespace orvale::helpers
