#include "engine/browser/CartListColumns.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/VbText.h"
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvale {
namespace {

constexpr int kTwipsPerPixel = 15;

struct Column {
    const char* key;
    const char* caption;
    int twips;
    Qt::Alignment alignment;
};

const Column kColumns[] = {
    {"HDREFERENCE", "Cart", 700, Qt::AlignLeft},   {"ITEMTITLE", "Title", 2000, Qt::AlignLeft},
    {"ARTIST", "Artist", 2000, Qt::AlignLeft},      {"DESCRIPTION", "Description", 2000, Qt::AlignLeft},
    {"INTRO", "Intro", 900, Qt::AlignRight},        {"LENGTH", "Length", 900, Qt::AlignRight},
    {"HOOK", "H", 300, Qt::AlignHCenter},           {"LOOP", "L", 300, Qt::AlignHCenter},
    {"ENDING", "Ending", 900, Qt::AlignLeft},       {"HDREFERENCESORT", "", 0, Qt::AlignLeft},
    {"INTROSORT", "", 0, Qt::AlignRight},           {"LENGTHSORT", "", 0, Qt::AlignRight},
};

QString TagOf(CartListTags tags, int column) {
    if (tags == CartListTags::Browser) return column == 0 || column == 4 || column == 5 ? QStringLiteral("~") : QString();
    if (column == 0) return QStringLiteral("~");
    return column >= 1 && column <= 3 ? QStringLiteral(":") : QString();
}

} // namespace

void SetCartColumns(QTreeWidget* list, CartListTags tags) {
    list->clear();
    list->setColumnCount(int(std::size(kColumns)));
    auto* header = new QTreeWidgetItem;
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        header->setText(i, QLatin1String(kColumns[i].caption));
        header->setData(i, Qt::UserRole, QLatin1String(kColumns[i].key));
        header->setData(i, Qt::UserRole + 1, TagOf(tags, i));
        header->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    }
    list->setHeaderItem(header);
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        list->setColumnWidth(i, kColumns[i].twips / kTwipsPerPixel);
        list->setColumnHidden(i, kColumns[i].twips == 0);
    }
}

QString ColumnKey(const QTreeWidget* list, int column) {
    return list->headerItem()->data(column, Qt::UserRole).toString();
}
QString ColumnTag(const QTreeWidget* list, int column) {
    return list->headerItem()->data(column, Qt::UserRole + 1).toString();
}

QString SortText(double value) {
    const bool negative = value < 0;
    const double rounded = platform::vb::RoundHalfEven(std::fabs(value), 5);
    const double whole = std::floor(rounded);
    // The fraction as "0.ddddd": its digits, trailing zeros dropped.
    char fraction[32];
    std::snprintf(fraction, sizeof fraction, "%.5f", rounded - whole);
    int end = int(std::strlen(fraction));
    while (end > 2 && fraction[end - 1] == '0') --end;
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%s%08lld.%.*s", negative ? "-" : "", static_cast<long long>(whole),
                                std::max(0, end - 2), fraction + 2);
    return QString::fromLatin1(text, std::clamp(n, 0, int(sizeof text) - 1));
}

QTreeWidgetItem* NewCartRow(const cHardDiskItem& cart, const QString& reference) {
    const auto& dates = helpers::DateTime();
    auto* row = new QTreeWidgetItem;
    row->setData(0, Qt::UserRole, QStringLiteral("c") + reference);
    const QString texts[] = {
        reference,
        cart.ItemTitle.trimmed(),
        cart.ArtistName(1).trimmed(),
        cart.description(1).trimmed(),
        dates.FormatSeconds(cart.IntroEnd(), helpers::fsShort).trimmed(),
        dates.FormatSeconds(cart.Extro(), helpers::fsShort).trimmed(),
        cart.HookEnd > 0 ? QStringLiteral("H") : QString(),
        cart.LoopEnd > 0 ? QStringLiteral("L") : QString(),
        cart.EndTypeDescription(false),
        helpers::General().PadLeft(reference, 16, QStringLiteral(" ")),
        SortText(cart.IntroEnd()),
        SortText(cart.Extro()),
    };
    // A list shows thousands of rows: an empty cell and the view's own
    // alignment (left, centred vertically) cost no stored value.
    for (int i = 0; i < int(std::size(texts)); ++i) {
        if (!texts[i].isEmpty()) row->setText(i, texts[i]);
        if (kColumns[i].twips > 0 && kColumns[i].alignment != Qt::AlignLeft)
            row->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    }
    return row;
}

QString RowReference(const QTreeWidgetItem* row) {
    return row ? row->data(0, Qt::UserRole).toString().mid(1).trimmed() : QString();
}

void CartListSorting::ColumnClick(QTreeWidget* list, int column) {
    int sortColumn = column;
    if (ColumnTag(list, column).contains(QLatin1Char('~'))) {
        const QString twin = ColumnKey(list, column) + QStringLiteral("SORT");
        for (int i = 0; i < list->columnCount(); ++i)
            if (ColumnKey(list, i) == twin) sortColumn = i;
    }
    if (sorted_ && sortColumn == sortColumn_)
        order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sorted_ = true;
    sortColumn_ = sortColumn;
    list->sortItems(sortColumn_, order_);
    if (QTreeWidgetItem* selected = list->currentItem(); selected && selected->isSelected()) list->scrollToItem(selected);
}

void CartListSorting::Resort(QTreeWidget* list) const {
    if (sorted_) list->sortItems(sortColumn_, order_);
}

} // namespace orvale
