/*
 * Prints small tree lists through cPrinting onto a recording printer, then reads the record back
 * to check the drawn texts, positions, fonts, rules and pages. The List helper builds the input
 * and one PrintListView call makes one whole document, which finishes as ended or, after a
 * failure, as aborted. Positions are in twips, so the expected values follow from the column
 * widths by plain arithmetic.
 */
#include "engine/browser/cPrinting.h"
#include "testsupport/RecordingPrinter.h"
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::RecordingPrinter;

namespace {

// A list of the given columns (widths in screen pixels, 15 twips each) and rows.
std::unique_ptr<QTreeWidget> List(const std::vector<int>& widths, int rows) {
    auto list = std::make_unique<QTreeWidget>();
    list->setColumnCount(int(widths.size()));
    QStringList titles;
    for (size_t c = 0; c < widths.size(); ++c) titles << QStringLiteral("Col%1").arg(c + 1);
    list->setHeaderLabels(titles);
    for (size_t c = 0; c < widths.size(); ++c) {
        list->setColumnWidth(int(c), widths[c]);
        // A width of 0 stands for a hidden column. Its cells are still filled, so with {40, 0, 80}
        // the third column keeps index 2 and the text "r1c3".
        list->setColumnHidden(int(c), widths[c] == 0);
    }
    for (int r = 1; r <= rows; ++r) {
        QStringList texts;
        for (size_t c = 0; c < widths.size(); ++c) texts << QStringLiteral("r%1c%2").arg(r).arg(c + 1);
        list->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    return list;
}

TEST(Printing, NoSelectedRowPrintsCaptionHeadingAndRule) {
    RecordingPrinter printer;
    auto list = List({40, 80}, 3);
    cPrinting printing(printer);
    std::vector<std::pair<int, int>> progress;
    printing.PrintProgress = [&](QTreeView*, int16_t percent, int32_t lines) { progress.emplace_back(percent, lines); };
    EXPECT_TRUE(printing.PrintListView(list.get(), QStringLiteral("Audio Browser"), true));
    EXPECT_EQ(printer.Printed(), QStringList({"Audio Browser", "Col1", "Col2"}));
    EXPECT_TRUE(printer.Texts[0].underline);
    EXPECT_EQ(printer.Texts[0].size, 14);
    EXPECT_TRUE(printer.Texts[1].bold);
    EXPECT_EQ(printer.Lines.size(), 1u);
    EXPECT_TRUE(printer.Ended);
    // A single report of 100 percent and 0 lines: the last argument limits the printing to
    // selected rows, and none of the three is selected.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{100, 0}}));
    EXPECT_TRUE(printing.GetLastError().isEmpty());
}

TEST(Printing, ColumnsShareThePageInProportionAndCellsFitTheirWidth) {
    RecordingPrinter printer;   // 12000 twips wide
    auto list = List({40, 0, 80}, 1);
    list->topLevelItem(0)->setText(2, QStringLiteral("a very long cell text\nwith a break"));
    list->topLevelItem(0)->setText(0, QStringLiteral("   "));
    cPrinting printing(printer);
    ASSERT_TRUE(printing.PrintListView(list.get(), QStringLiteral("Caption\nkept"), false));
    // Left margin 300, text start 450, right limit 11700; widths 600 and 1200
    // twips, each with 60 of spacing: a scale of 11250 / 1920.
    const double scale = 11250.0 / 1920.0;
    // Caption, two visible headings and one cell. The hidden column and the cell that holds only
    // blanks draw nothing, so Texts[3] is the long text.
    ASSERT_EQ(printer.Printed().size(), 4);
    EXPECT_EQ(printer.Texts[0].text, QStringLiteral("Caption\nkept"));   // the caption is not fitted
    EXPECT_EQ(printer.Texts[1].x, 450);
    // The first column takes 600 + 60 twips, so the next visible heading starts near 450 + 5.859 *
    // 660 = 4317; one twip is left for rounding.
    EXPECT_NEAR(printer.Texts[2].x, 450 + scale * 660, 1);
    const QString cell = printer.Texts[3].text;
    EXPECT_FALSE(cell.contains(QLatin1Char('\n')));
    EXPECT_LE(cell.size() * 100.0, 1200 * scale + 1);
    EXPECT_TRUE(QStringLiteral("a very long cell text with a break").startsWith(cell));
    EXPECT_FALSE(printer.Texts[3].bold);
    EXPECT_EQ(printer.Lines[0].x1, 300);
    EXPECT_EQ(printer.Lines[0].x2, 11700);
}

TEST(Printing, RowsGoOnANewPageUnderARepeatedHeading) {
    RecordingPrinter printer;
    // Low enough that 12 rows cannot share one page with the caption and heading.
    printer.Height = 3000;
    auto list = List({40}, 12);
    cPrinting printing(printer);
    ASSERT_TRUE(printing.PrintListView(list.get(), QStringLiteral("Log"), false));
    EXPECT_GT(printer.Pages, 1);
    int headings = 0;
    for (const auto& t : printer.Texts) headings += t.text == QLatin1String("Col1");
    EXPECT_EQ(headings, printer.Pages);
    for (const auto& t : printer.Texts) EXPECT_LT(t.y, printer.Height);
    // The last row is printed once: a page break neither drops nor repeats it.
    EXPECT_EQ(printer.Printed().count(QStringLiteral("r12c1")), 1);
}

TEST(Printing, FailuresGiveUpTheDocumentWithTheirDescription) {
    struct Case {
        std::vector<int> widths;
        int failAt;
        const char* error;
    };
    const std::vector<int> many99(99, 10), many100(100, 10);
    // Two hidden columns leave a total width of 0 to divide by. The 99 and 100 column lists mark
    // both sides of the limit: 99 still print at the end of this test.
    const Case cases[] = {
        {{0, 0}, 0, "Division by zero"},
        {many100, 0, "Subscript out of range"},
        {{40}, 2, "Printer out of paper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        RecordingPrinter printer;
        printer.FailAtText = c.failAt;
        auto list = List(c.widths, 2);
        cPrinting printing(printer);
        EXPECT_FALSE(printing.PrintListView(list.get(), QStringLiteral("X"), false));
        EXPECT_EQ(printing.GetLastError(), QLatin1String(c.error));
        EXPECT_TRUE(printer.Aborted);
        EXPECT_FALSE(printer.Ended);
    }
    RecordingPrinter printer;
    auto list = List(many99, 1);
    cPrinting printing(printer);
    EXPECT_TRUE(printing.PrintListView(list.get(), QStringLiteral("X"), false));
    // A null list is answered with false, even on an object that has just printed successfully.
    EXPECT_FALSE(printing.PrintListView(nullptr, QStringLiteral("X"), false));
}

} // namespace
