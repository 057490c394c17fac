// The cart list's model: rows added while the list is sorted take their
// sorted place without the list being sorted again, and a sort keeps the
// view's selection and current row on their rows.
#include "engine/browser/CartListModel.h"
#include "engine/browser/CartListWidgets.h"
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace orvale {
namespace {

CartListModel::Row RowOf(const QString& reference, const QString& title) {
    CartListModel::Row row;
    row.reference = reference;
    row.title = title;
    return row;
}

QStringList Column(const CartListModel& model, int column) {
    QStringList texts;
    for (int i = 0; i < model.Count(); ++i) texts << model.Text(i, column);
    return texts;
}

TEST(CartListModel, RowsAddedWhileSortedTakeTheirPlaceWithoutAResort) {
    CartListModel model(CartListTags::Search);
    model.Append({RowOf("10", "Morning"), RowOf("2", "Evening"), RowOf("33", "Noon")});
    EXPECT_EQ(Column(model, 0), QStringList({"10", "2", "33"}));   // unsorted: as added
    model.ColumnClick(0);   // Cart: by the padded reference
    EXPECT_EQ(Column(model, 0), QStringList({"2", "10", "33"}));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy relaid(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    struct Case {
        const char* reference;
        int place;
    };
    for (const Case& c : {Case{"5", 1}, Case{"1", 0}, Case{"99", 5}, Case{"10", 4}, Case{"99", 7}}) {
        model.Add(RowOf(QLatin1String(c.reference), QStringLiteral("Added")));
        ASSERT_FALSE(inserted.isEmpty());
        EXPECT_EQ(inserted.takeLast().at(1).toInt(), c.place) << c.reference;   // equal keys: after the ones there
    }
    EXPECT_EQ(Column(model, 0), QStringList({"1", "2", "5", "10", "10", "33", "99", "99"}));
    EXPECT_EQ(model.Text(3, 1), QStringLiteral("Morning"));
    // Descending: a block goes in row by row, each at its place.
    model.ColumnClick(0);
    model.Append({RowOf("7", "Seven"), RowOf("100", "Hundred"), RowOf("0", "Zero")});
    EXPECT_EQ(Column(model, 0), QStringList({"100", "99", "99", "33", "10", "10", "7", "5", "2", "1", "0"}));
    EXPECT_EQ(relaid.size(), 1);   // the click's sort, nothing else
    EXPECT_EQ(reset.size(), 0);
}

TEST(CartListModel, TheCartColumnSortsAsItsPaddedTwinTexts) {
    // Numbers of different lengths, a fraction, references longer than 16
    // (compared by their first 16) and equal ones, in both orders.
    const QStringList references = {"12.5", "9", "12345678901234567", "1234567890123456", "12345678901234560",
                                    "100", "9", "1.5", "99999"};
    CartListModel model(CartListTags::Search);
    for (const QString& reference : references) model.Add(RowOf(reference, QStringLiteral("Title")));
    for (int click = 1; click <= 2; ++click) {
        model.ColumnClick(0);
        QStringList expected = Column(model, 9);
        std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
            return model.Order() == Qt::AscendingOrder ? a < b : b < a;
        });
        EXPECT_EQ(Column(model, 9), expected) << click;
        // A row added now goes where the padded texts put it.
        model.Add(RowOf(QStringLiteral("50"), QStringLiteral("Added")));
        expected = Column(model, 9);
        std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
            return model.Order() == Qt::AscendingOrder ? a < b : b < a;
        });
        EXPECT_EQ(Column(model, 9), expected) << click;
    }
}

TEST(CartListModel, ASortKeepsTheSelectionOnItsRows) {
    CartListView view(CartListTags::Browser, nullptr);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.Model()->Append({RowOf("3", "Charlie"), RowOf("1", "Alpha"), RowOf("2", "Bravo"), RowOf("4", "Delta")});
    view.SelectRow(0);   // cart 3
    view.SelectRow(3);   // cart 4, current
    view.ColumnClick(1);   // Title
    EXPECT_EQ(Column(*view.Model(), 1), QStringList({"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(view.SelectedRows(), QList<int>({2, 3}));
    EXPECT_EQ(view.RowReference(view.CurrentRow()), QStringLiteral("4"));
    view.ColumnClick(1);
    EXPECT_EQ(view.SelectedRows(), QList<int>({0, 1}));
    EXPECT_EQ(view.RowReference(view.CurrentRow()), QStringLiteral("4"));
    EXPECT_EQ(view.SelectedDragText(), QStringLiteral("!HVHardDiskItem Reference=\"4\""));
}

} // namespace
} // namespace orvale
