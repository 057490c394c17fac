// The check-list settings control on a tree of check items.
#include "cartbank/uListSettings.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace orvale {
namespace {
// Both item roles start at Qt::UserRole, the range Qt leaves to the application, so they never
// collide with text, font or check state.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kIsSettingRole = Qt::UserRole + 1;
constexpr int kRowGap = 4;   // pixels between two rows' check boxes

// Rows a little taller than their text, so that neighbouring check boxes
// stand apart.
class SpacedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height grows. The width stays the base class's, so the column is still measured
    // from the captions.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, kRowGap);
    }
};
} // namespace

uListSettings::uListSettings(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    // Captions are never cut short: the column is as wide as its longest
    // caption, and the list scrolls sideways when it is narrower.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setTextElideMode(Qt::ElideNone);
    // Groups are always open: no arrows to fold them away.
    setRootIsDecorated(false);
    // This stops the user from folding groups by double click or key. Calls to setExpanded in code
    // still work, and the Add methods rely on that.
    setItemsExpandable(false);
    // A view does not own its delegate, so the list is made its parent to have it deleted along
    // with the list.
    setItemDelegate(new SpacedRows(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    // Qt sends itemChanged for every data change of an item in the tree, be it text, font, tooltip
    // or tick. The filling_ flag silences the changes made while rows are built, and the role test
    // drops groups.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (filling_ || !item->data(0, kIsSettingRole).toBool())
            return;
        emit SettingChanged(item->data(0, kKeyRole).toString(), item->checkState(0) == Qt::Checked);
    });
}

void uListSettings::ClearSettings() {
    filling_ = true;
    clear();
    filling_ = false;
    // The size hint depends on the captions, so an enclosing layout has to be told to ask for it
    // again.
    updateGeometry();
}

QTreeWidgetItem* uListSettings::AddGroup(const QString& Key, const QString& Caption) {
    // The item joins the tree in its constructor, so each setter below would otherwise reach the
    // itemChanged handler.
    filling_ = true;
    auto* group = new QTreeWidgetItem(this, QStringList{Caption});
    group->setData(0, kKeyRole, Key);
    group->setData(0, kIsSettingRole, false);
    // Without the user-checkable flag, and with no check state set, a group row shows no check
    // box.
    group->setFlags(Qt::ItemIsEnabled);
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    group->setExpanded(true);
    filling_ = false;
    updateGeometry();
    return group;
}

QTreeWidgetItem* uListSettings::AddSetting(QTreeWidgetItem* Group, const QString& Key, const QString& Caption,
                                           bool Value) {
    filling_ = true;
    // Either parent takes ownership of the new item, so the returned pointer is valid only until
    // ClearSettings or the list's destruction.
    auto* item = Group ? new QTreeWidgetItem(Group, QStringList{Caption}) : new QTreeWidgetItem(this, QStringList{Caption});
    item->setData(0, kKeyRole, Key);
    item->setData(0, kIsSettingRole, true);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Value ? Qt::Checked : Qt::Unchecked);
    // The whole caption stays readable as a tooltip when the list is scrolled sideways.
    item->setToolTip(0, Caption);
    if (Group)
        Group->setExpanded(true);
    filling_ = false;
    updateGeometry();
    return item;
}

QSize uListSettings::sizeHint() const {
    const QSize hint = QTreeWidget::sizeHint();
    // The vertical scroll bar's width is counted even while the bar is hidden, so its appearance
    // does not cover the end of the longest caption.
    const int content = sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return {std::max(hint.width(), content), hint.height()};
}

bool uListSettings::SettingValue(const QString& Key) const {
    const QTreeWidgetItem* item = findSetting(Key);
    return item && item->checkState(0) == Qt::Checked;
}

void uListSettings::SetSettingValue(const QString& Key, bool Value) {
    // An unknown key, or the key of a group, is ignored without notice.
    if (QTreeWidgetItem* item = findSetting(Key))
        item->setCheckState(0, Value ? Qt::Checked : Qt::Unchecked);
}

QString uListSettings::Caption(const QString& Key) const {
    const QTreeWidgetItem* item = findAny(Key);
    return item ? item->text(0) : QString();
}

// Groups and settings share one set of keys. The first match decides, so a group standing earlier
// under the same key makes this return null even if a setting follows.
QTreeWidgetItem* uListSettings::findSetting(const QString& key) const {
    QTreeWidgetItem* item = findAny(key);
    return item && item->data(0, kIsSettingRole).toBool() ? item : nullptr;
}

QTreeWidgetItem* uListSettings::findAny(const QString& key) const {
    // The iterator takes only a non-const tree, hence the cast; the walk itself changes nothing.
    // It visits a group before its children, and with duplicate keys the topmost row wins.
    for (QTreeWidgetItemIterator it(const_cast<uListSettings*>(this)); *it; ++it) {
        if ((*it)->data(0, kKeyRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

} // namespace orvale
