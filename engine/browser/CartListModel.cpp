#include "engine/browser/CartListModel.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include <algorithm>
#include <numeric>

namespace orvale {

CartListModel::Row CartListModel::CartRow(const cHardDiskItem& cart, const QString& reference) {
    const auto& dates = helpers::DateTime();
    Row row;
    row.key = QStringLiteral("c") + reference;
    row.texts = {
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
    return row;
}

CartListModel::CartListModel(CartListTags tags, QObject* parent) : QAbstractItemModel(parent), tags_(tags) {}

QString CartListModel::Reference(int position) const {
    if (position < 0 || position >= Count()) return {};
    return RowAt(position).key.mid(1).trimmed();
}

QString CartListModel::ColumnKey(int column) const {
    return column >= 0 && column < kColumns ? QLatin1String(CartListColumnAt(column).key) : QString();
}

QString CartListModel::ColumnTag(int column) const {
    return column >= 0 && column < kColumns ? CartListColumnTag(tags_, column) : QString();
}

void CartListModel::Clear() {
    if (store_.empty()) return;
    beginResetModel();
    store_.clear();
    order_.clear();
    endResetModel();
}

bool CartListModel::before(const Row& a, const Row& b) const {
    const int c = QString::compare(a.texts[size_t(sortColumn_)], b.texts[size_t(sortColumn_)], Qt::CaseSensitive);
    return order_direction_ == Qt::AscendingOrder ? c < 0 : c > 0;
}

int CartListModel::sortedPlace(const Row& row) const {
    const auto at = std::upper_bound(order_.begin(), order_.end(), row, [this](const Row& r, int32_t i) {
        return before(r, store_[size_t(i)]);
    });
    return int(at - order_.begin());
}

void CartListModel::insertAt(int position, Row row) {
    beginInsertRows(QModelIndex(), position, position);
    store_.push_back(std::move(row));
    order_.insert(order_.begin() + position, int32_t(store_.size() - 1));
    endInsertRows();
}

void CartListModel::Add(Row row) {
    const int position = sorted_ ? sortedPlace(row) : Count();
    insertAt(position, std::move(row));
}

void CartListModel::Append(std::vector<Row> rows) {
    if (rows.empty()) return;
    if (sorted_) {
        for (Row& row : rows) Add(std::move(row));
        return;
    }
    const int first = Count();
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    store_.reserve(store_.size() + rows.size());
    for (Row& row : rows) {
        store_.push_back(std::move(row));
        order_.push_back(int32_t(store_.size() - 1));
    }
    endInsertRows();
}

void CartListModel::ColumnClick(int column) {
    if (column < 0 || column >= kColumns) return;
    int sortColumn = column;
    if (ColumnTag(column).contains(QLatin1Char('~'))) {
        const QString twin = ColumnKey(column) + QStringLiteral("SORT");
        for (int i = 0; i < kColumns; ++i)
            if (ColumnKey(i) == twin) sortColumn = i;
    }
    if (sorted_ && sortColumn == sortColumn_)
        order_direction_ = order_direction_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sorted_ = true;
    sortColumn_ = sortColumn;

    // The rows keep their place in the store; only the display order moves,
    // and the view's selection and current row move with their rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int32_t> stored;
    stored.reserve(size_t(persistent.size()));
    for (const QModelIndex& index : persistent) stored.push_back(order_[size_t(index.row())]);
    std::stable_sort(order_.begin(), order_.end(),
                     [this](int32_t a, int32_t b) { return before(store_[size_t(a)], store_[size_t(b)]); });
    std::vector<int32_t> positionOf(store_.size());
    for (size_t p = 0; p < order_.size(); ++p) positionOf[size_t(order_[p])] = int32_t(p);
    for (qsizetype i = 0; i < persistent.size(); ++i)
        changePersistentIndex(persistent[i], index(positionOf[size_t(stored[size_t(i)])], persistent[i].column()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex CartListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= Count() || column < 0 || column >= kColumns) return {};
    return createIndex(row, column);
}

QModelIndex CartListModel::parent(const QModelIndex&) const { return {}; }

int CartListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int CartListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CartListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CartListColumnAt(index.column()).alignment | Qt::AlignVCenter);
    case KeyRole:
        // The row's key on the cart column, each column's key on its cells.
        return index.column() == 0 ? RowAt(index.row()).key : ColumnKey(index.column());
    default:
        return {};
    }
}

QVariant CartListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLatin1(CartListColumnAt(section).caption);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CartListColumnAt(section).alignment | Qt::AlignVCenter);
    case KeyRole:
        return ColumnKey(section);
    case TagRole:
        return ColumnTag(section);
    default:
        return {};
    }
}

Qt::ItemFlags CartListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

} // namespace orvale
