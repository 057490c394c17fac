// The report-view list of the cart import wizard: columns with keys, rows
// with a key, their own text in the first column and keyed sub-items (a
// sub-item without a column is kept but not shown), a check box per row,
// and sorting by a column-header click.
#pragma once
#include <QColor>
#include <QString>
#include <QTreeWidget>
#include <vector>

namespace orvale {

class ImportListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ImportListView(QWidget* parent = nullptr, bool checkBoxes = true);

    void ClearColumns();
    // Width in twips.
    void AddColumn(const QString& key, const QString& caption, int widthTwips, Qt::Alignment alignment);
    int ColumnOf(const QString& key) const;
    int ColumnWidthTwips(const QString& key) const;

    // Nullptr when a row of that key is already there.
    QTreeWidgetItem* AddRow(const QString& key, const QString& text);
    QTreeWidgetItem* FindRow(const QString& key) const;
    // Rows are numbered from 1, in the order shown.
    int RowCount() const { return topLevelItemCount(); }
    QTreeWidgetItem* Row(int index) const { return topLevelItem(index - 1); }
    void RemoveRow(QTreeWidgetItem* row);

    static QString Key(const QTreeWidgetItem* row);
    static QString Text(const QTreeWidgetItem* row);
    void SetText(QTreeWidgetItem* row, const QString& text);
    static QString SubItem(const QTreeWidgetItem* row, const QString& key);
    void SetSubItem(QTreeWidgetItem* row, const QString& key, const QString& text);
    void SetSubItemStyle(QTreeWidgetItem* row, const QString& key, const QColor& colour, bool bold);
    void SetSubItemToolTip(QTreeWidgetItem* row, const QString& key, const QString& tip);
    // A value the row carries for its owner.
    static QVariant RowData(const QTreeWidgetItem* row);
    static void SetRowData(QTreeWidgetItem* row, const QVariant& value);
    bool Checked(const QTreeWidgetItem* row) const;
    void SetChecked(QTreeWidgetItem* row, bool on);
    std::vector<QTreeWidgetItem*> CheckedRows() const;

    // The column-header click: the second column sorts by the row's own
    // text, any other by its own; a second click on the same key flips the order.
    void ColumnClick(int column);
    int SortKey() const { return sortKey_; }
    bool SortDescending() const { return descending_; }

private:
    void sortNow();

    struct Column {
        QString key;
        int widthTwips;
        Qt::Alignment alignment;
    };
    std::vector<Column> columns_;
    bool checkBoxes_;
    bool sorted_ = false;
    int sortKey_ = 0;
    bool descending_ = false;
};

} // namespace orvale
