/*
 * Converts typed preferences to texts and back, over a cache that sits in front of an optional
 * reader and writer. Reads go through stored, which asks the reader once per name; writes go
 * through store, which updates the cache, passes the text on and then tells the listener. Fonts
 * and the search history are texts under a name as well, so they take the same path.
 */
#include "components/directory/UserPreferences.h"

namespace orvale::components {
namespace {

const QString kHistoryKey = QStringLiteral("SearchHistory");
// The history's texts are kept in one value, one text a line.
const QChar kHistorySeparator = QLatin1Char('\n');

// QVariant would write a Boolean as "true" or "false"; here it becomes "1" or "0".
QString TextOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

} // namespace

// A miss is cached too, as nullopt, so the reader is not asked again for an unset name.
std::optional<QString> UserPreferences::stored(const QString& name) const {
    const QString key = name.toUpper();
    const auto found = values_.find(key);
    if (found != values_.end()) return found->second;
    std::optional<QString> value;
    if (reader_) value = reader_(name);
    values_[key] = value;
    return value;
}

void UserPreferences::store(const QString& name, const std::optional<QString>& value) {
    // The old value must be read before it is overwritten. Unset and empty compare as equal, so
    // clearing an unset preference notifies nobody.
    const bool changed = stored(name).value_or(QString()) != value.value_or(QString());
    values_[name.toUpper()] = value;
    // The backing store knows no removal: an empty text stands for "not set".
    if (writer_) writer_(name, value.value_or(QString()));
    if (changed && changed_) {
        const ChangeListener listener = changed_;   // the listener may replace itself
        listener(name);
    }
}

QVariant UserPreferences::GetPreference(const QString& name, const QVariant& fallback) const {
    const std::optional<QString> value = stored(name);
    if (!value || value->isEmpty()) return fallback;
    switch (fallback.typeId()) {
    case QMetaType::Bool: {
        bool ok = false;
        const int number = value->toInt(&ok);
        // "0" gives false, "7" and "TRUE" give true, other words give false.
        return ok ? QVariant(number != 0) : QVariant(value->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        bool ok = false;
        const double number = value->toDouble(&ok);
        if (!ok) return fallback;
        // Whole numbers are rounded: "2.6" with an integer default comes back as 3.
        return fallback.typeId() == QMetaType::Double ? QVariant(number) : QVariant(qRound64(number));
    }
    default:
        return *value;
    }
}

void UserPreferences::SetPreference(const QString& name, const QVariant& value, const QVariant& fallback) {
    const QString text = TextOf(value);
    // Compared as texts, so true equals a default of 1. Without a valid default the value is kept.
    if (fallback.isValid() && text == TextOf(fallback)) store(name, std::nullopt);
    else store(name, text);
}

QFont UserPreferences::font(const QString& name) const {
    QFont result(QStringLiteral("Arial"));
    result.setPointSizeF(9.75);
    const std::optional<QString> value = stored(name);
    if (value && !value->isEmpty()) result.fromString(*value);
    return result;
}

void UserPreferences::setFont(const QString& name, const QFont& value) { store(name, value.toString()); }

QStringList UserPreferences::history() const {
    const std::optional<QString> value = stored(kHistoryKey);
    if (!value || value->isEmpty()) return {};
    return value->split(kHistorySeparator, Qt::SkipEmptyParts);
}

QString UserPreferences::SearchHistoryItem(int32_t index) const {
    const QStringList items = history();
    return index >= 1 && index <= items.size() ? items.at(index - 1) : QString();
}

bool UserPreferences::AddSearchHistory(const QString& text) {
    QString item = text.trimmed();
    // A line break inside the text would otherwise split it into two entries on the next read.
    item.replace(kHistorySeparator, QLatin1Char(' '));
    if (item.isEmpty()) return false;
    QStringList items = history();
    // With "a", "b" remembered, adding "B" leaves "B", "a": the newest spelling wins.
    items.removeIf([&](const QString& old) { return old.compare(item, Qt::CaseInsensitive) == 0; });
    items.prepend(item);
    while (items.size() > kSearchHistoryLimit) items.removeLast();
    store(kHistoryKey, items.join(kHistorySeparator));
    return true;
}

} // namespace orvale::components
