#include "engine/browser/CartListModel.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include <algorithm>
#include <numeric>

namespace orvale {

CartListModel::Row CartListModel::CartRow(const cHardDiskItem& cart, const QString& reference) {
    return ListRow(iPlaySysAudio::ListItemOf(cart), reference);
}

CartListModel::Row CartListModel::ListRow(tyHDListItem item, const QString& reference) {
    Row row;
    row.reference = reference;
    row.title = std::move(item.ItemTitle);
    row.artist = std::move(item.ArtistName);
    row.description = std::move(item.Description);
    row.intro = item.IntroEnd;
    row.extro = item.Extro;
    row.hook = item.HookEnd > 0;
    row.loop = item.LoopEnd > 0;
    row.endType = int16_t(item.EndType);
    return row;
}

QString CartListModel::TextOf(const Row& row, int column) {
    switch (column) {
    case 0: return row.reference;
    case 1: return row.title;
    case 2: return row.artist;
    case 3: return row.description;
    default: break;
    }
    if (!row.cart) return {};
    switch (column) {
    case 4: return helpers::DateTime().FormatSeconds(row.intro, helpers::fsShort).trimmed();
    case 5: return helpers::DateTime().FormatSeconds(row.extro, helpers::fsShort).trimmed();
    case 6: return row.hook ? QStringLiteral("H") : QString();
    case 7: return row.loop ? QStringLiteral("L") : QString();
    case 8: {
        cHardDiskItem ending;
        ending.EndType = enHDEND(row.endType);
        return ending.EndTypeDescription(false);
    }
    case 9: {
        // The reference filled on the left with blanks to 16 characters (a
        // longer one keeps its first 16), as the general helper pads.
        const qsizetype n = row.reference.size();
        if (n >= 16) return row.reference.left(16);
        QString padded(16, Qt::Uninitialized);
        QChar* out = padded.data();
        std::fill(out, out + (16 - n), QLatin1Char(' '));
        std::copy(row.reference.constData(), row.reference.constData() + n, out + (16 - n));
        return padded;
    }
    case 10: return SortText(row.intro);
    case 11: return SortText(row.extro);
    default: return {};
    }
}

CartListModel::CartListModel(CartListTags tags, QObject* parent) : QAbstractItemModel(parent), tags_(tags) {}

QString CartListModel::Reference(int position) const {
    if (position < 0 || position >= Count()) return {};
    return Key(position).mid(1).trimmed();
}

QString CartListModel::Key(int position) const {
    if (position < 0 || position >= Count()) return {};
    const Row& row = RowAt(position);
    return row.cart ? QStringLiteral("c") + row.reference : QString();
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
    sortKeys_.clear();
    endResetModel();
}

namespace {

// The hidden column of padded cart references (the Cart column's twin).
constexpr int kPaddedReferenceColumn = 9;

// Compares two references as their padded texts compare (filled on the left
// with blanks to 16 characters, a longer one cut to its first 16), without
// making those texts.
int comparePadded(QStringView a, QStringView b) {
    a = a.left(16);
    b = b.left(16);
    if (a.size() == b.size()) {
        // The same padding (as for neighbouring carts): only the texts differ.
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return a[i].unicode() < b[i].unicode() ? -1 : 1;
        return 0;
    }
    const qsizetype padA = 16 - a.size(), padB = 16 - b.size();
    for (qsizetype i = 0; i < 16; ++i) {
        const char16_t ca = i < padA ? u' ' : a[i - padA].unicode();
        const char16_t cb = i < padB ? u' ' : b[i - padB].unicode();
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

} // namespace

QString CartListModel::sortKeyOf(const Row& row) const {
    // Sorted by the padded references, a row's key is its reference itself
    // (shared, nothing made): before() compares them as padded.
    return sortColumn_ == kPaddedReferenceColumn ? row.reference : TextOf(row, sortColumn_);
}

bool CartListModel::before(const QString& a, const QString& b) const {
    const int c = sortColumn_ == kPaddedReferenceColumn ? comparePadded(a, b) : QString::compare(a, b, Qt::CaseSensitive);
    return order_direction_ == Qt::AscendingOrder ? c < 0 : c > 0;
}

void CartListModel::Add(Row row) {
    std::vector<Row> one;
    one.push_back(std::move(row));
    Append(one);
}

int CartListModel::placeOf(const QString& key) const {
    // After every row that does not sort after it: a row that sorts last
    // (as the walk's carts do when the list is sorted by cart) is told by
    // one comparison with the last row, the others by binary search over
    // the display order.
    if (order_.empty() || !before(key, sortKeys_[size_t(order_.back())])) return Count();
    const auto at = std::upper_bound(order_.begin(), order_.end(), key,
                                     [this](const QString& k, int32_t s) { return before(k, sortKeys_[size_t(s)]); });
    return int(at - order_.begin());
}

void CartListModel::Append(std::vector<Row>& rows) {
    if (rows.empty()) return;
    std::vector<QString>& keys = blockKeys_;
    std::vector<int>& places = blockPlaces_;
    keys.clear();
    places.assign(rows.size(), Count());
    if (sorted_) {
        for (size_t i = 0; i < rows.size(); ++i) {
            keys.push_back(sortKeyOf(rows[i]));
            places[i] = placeOf(keys[i]);
        }
        // Rows of one block that take the same place sort among themselves
        // (keeping their order where equal); a block that comes in order, as
        // the walk's carts do when the list is sorted by cart, goes as it is.
        bool inOrder = true;
        for (size_t i = 1; i < rows.size() && inOrder; ++i)
            inOrder = places[i - 1] < places[i] || (places[i - 1] == places[i] && !before(keys[i], keys[i - 1]));
        if (!inOrder) {
            std::vector<size_t> byPlace(rows.size());
            for (size_t i = 0; i < byPlace.size(); ++i) byPlace[i] = i;
            std::stable_sort(byPlace.begin(), byPlace.end(), [&](size_t a, size_t b) {
                if (places[a] != places[b]) return places[a] < places[b];
                return before(keys[a], keys[b]);
            });
            std::vector<Row> sortedRows;
            std::vector<QString> sortedKeys;
            std::vector<int> sortedPlaces;
            for (size_t i : byPlace) {
                sortedRows.push_back(std::move(rows[i]));
                sortedKeys.push_back(std::move(keys[i]));
                sortedPlaces.push_back(places[i]);
            }
            insertRows(sortedRows, sortedKeys, sortedPlaces);
            rows.clear();
            keys.clear();
            return;
        }
    }
    insertRows(rows, keys, places);
    rows.clear();
    keys.clear();
}

void CartListModel::insertRows(std::vector<Row>& rows, std::vector<QString>& keys, const std::vector<int>& places) {
    // The rows go in run by run: each run of rows taking one place is one
    // insertion, so a block added at the end is one.
    size_t i = 0;
    int added = 0;
    while (i < rows.size()) {
        size_t end = i + 1;
        while (end < rows.size() && places[end] == places[i]) ++end;
        const int at = places[i] + added;
        const int n = int(end - i);
        beginInsertRows(QModelIndex(), at, at + n - 1);
        const int32_t first = int32_t(store_.size());
        for (size_t k = i; k < end; ++k) {
            store_.push_back(std::move(rows[k]));
            if (sorted_) sortKeys_.push_back(std::move(keys[k]));
        }
        if (at == Count()) {
            for (int32_t s = first; s < int32_t(store_.size()); ++s) order_.push_back(s);
        } else {
            order_.insert(order_.begin() + at, size_t(n), 0);
            std::iota(order_.begin() + at, order_.begin() + at + n, first);
        }
        endInsertRows();
        added += n;
        i = end;
    }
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
    // Each row's text of the sort column, made once for the sort and kept
    // for the rows added later.
    sortKeys_.clear();
    sortKeys_.reserve(store_.size());
    for (const Row& row : store_) sortKeys_.push_back(sortKeyOf(row));
    std::stable_sort(order_.begin(), order_.end(),
                     [this](int32_t a, int32_t b) { return before(sortKeys_[size_t(a)], sortKeys_[size_t(b)]); });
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
        return index.column() == 0 ? Key(index.row()) : ColumnKey(index.column());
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
