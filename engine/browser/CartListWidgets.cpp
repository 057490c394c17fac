#include "engine/browser/CartListWidgets.h"
#include "components/directory/DirectoryObject.h"
#include "engine/browser/CartListColumns.h"
#include "engine/controls/uHardDiskItem3.h"
#include "platform/VbText.h"
#include <QLineEdit>
#include <QMimeData>

namespace orvale {

QString CartDragList::SelectedDragText() const {
    const QTreeWidgetItem* row = currentItem();
    if (!row || !row->isSelected() || platform::vb::Val(row->text(0)) <= 0) return {};
    return uHardDiskItem3::DragText(RowReference(row));
}

QMimeData* CartDragList::mimeData(const QList<QTreeWidgetItem*>&) const {
    auto* data = new QMimeData;
    const QString text = SelectedDragText();
    if (!text.isEmpty()) data->setText(text);
    return data;
}

SearchHistoryBox::SearchHistoryBox(QWidget* parent, UserSource user) : QComboBox(parent), user_(std::move(user)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void SearchHistoryBox::FillHistory() {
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
