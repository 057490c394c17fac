// The check-list settings control: captioned groups, each holding settings
// shown as check boxes; every group and setting is known by a key.  Dialogs
// fill it with the Boolean settings they edit and read the ticks back by key.
#pragma once
#include "cartbank/export.h"
#include <QTreeWidget>

namespace orvale {

class HVCARTBANK2_EXPORT uListSettings : public QTreeWidget {
    Q_OBJECT
public:
    explicit uListSettings(QWidget* parent = nullptr);

    // Removes every group and setting.
    void ClearSettings();
    // Adds a group at the end; returns its node.
    QTreeWidgetItem* AddGroup(const QString& Key, const QString& Caption);
    // Adds a ticked (Value true) or clear setting under the group node; a null
    // group puts the setting at the top level.
    QTreeWidgetItem* AddSetting(QTreeWidgetItem* Group, const QString& Key, const QString& Caption, bool Value);
    // The tick of the setting with that key (compared without regard to
    // case); false when there is none.
    bool SettingValue(const QString& Key) const;
    void SetSettingValue(const QString& Key, bool Value);
    bool HasSetting(const QString& Key) const { return findSetting(Key) != nullptr; }
    // The caption of a group or setting; empty when there is none.
    QString Caption(const QString& Key) const;

    // Wide enough for the longest caption at its indentation, so that a
    // dialog laid out around the list shows every caption whole.
    QSize sizeHint() const override;

signals:
    // The user ticked or cleared a setting.
    void SettingChanged(const QString& Key, bool Value);

private:
    QTreeWidgetItem* findSetting(const QString& key) const;
    QTreeWidgetItem* findAny(const QString& key) const;
    bool filling_ = false;
};

} // namespace orvale
