// The per-user preferences of a directory user: named values with a default,
// the browser's and search control's switches, the cart fonts and the search
// history.  Values are kept as texts; without a backing store they live in
// memory for the user object's life, with one (the directory's per-user
// settings of the logged-in user) every write is passed on and every first
// read is taken from it.
#pragma once
#include "platform/export.h"
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace orvale::components {

class ORVALE_VISIBLE UserPreferences {
public:
    using Reader = std::function<std::optional<QString>(const QString& key)>;
    using Writer = std::function<bool(const QString& key, const QString& value)>;

    UserPreferences() = default;
    UserPreferences(Reader reader, Writer writer) : reader_(std::move(reader)), writer_(std::move(writer)) {}

    // Told the name of every preference whose value a write changed (the
    // directory user passes it on as its PreferencesChanged event).
    using ChangeListener = std::function<void(const QString& name)>;
    void SetChangeListener(ChangeListener listener) { changed_ = std::move(listener); }

    // The stored value, or the default when the preference was never set.
    // A stored value comes back in the default's type (Boolean, number or
    // text); with an invalid default it comes back as text.
    QVariant GetPreference(const QString& name, const QVariant& fallback) const;
    // Stores the value; a value equal to the default removes the stored one,
    // so the default is read back either way.
    void SetPreference(const QString& name, const QVariant& value, const QVariant& fallback);

    bool ShowEmptyCarts() const { return GetPreference(QStringLiteral("ShowEmptyCarts"), false).toBool(); }
    void SetShowEmptyCarts(bool value) { SetPreference(QStringLiteral("ShowEmptyCarts"), value, false); }
    bool SearchNotes() const { return GetPreference(QStringLiteral("SearchNotes"), false).toBool(); }
    void SetSearchNotes(bool value) { SetPreference(QStringLiteral("SearchNotes"), value, false); }
    bool SearchCopyright() const { return GetPreference(QStringLiteral("SearchCopyright"), false).toBool(); }
    void SetSearchCopyright(bool value) { SetPreference(QStringLiteral("SearchCopyright"), value, false); }

    // The fonts of the cart buttons in the single-row (CartFont) and the
    // grid (CartbankFont) displays; Arial 9.75 until set.
    QFont CartFont() const { return font(QStringLiteral("CartFont")); }
    void SetCartFont(const QFont& value) { setFont(QStringLiteral("CartFont"), value); }
    QFont CartbankFont() const { return font(QStringLiteral("CartbankFont")); }
    void SetCartbankFont(const QFont& value) { setFont(QStringLiteral("CartbankFont"), value); }

    // The remembered search texts, newest first, at most kSearchHistoryLimit;
    // a text given again moves to the front (compared without regard to
    // case) instead of being kept twice.  Items are numbered from 1.
    static constexpr int32_t kSearchHistoryLimit = 20;
    int32_t SearchHistoryCount() const { return int32_t(history().size()); }
    QString SearchHistoryItem(int32_t index) const;
    // False for an empty text (nothing is added).
    bool AddSearchHistory(const QString& text);

private:
    std::optional<QString> stored(const QString& name) const;
    void store(const QString& name, const std::optional<QString>& value);
    QFont font(const QString& name) const;
    void setFont(const QString& name, const QFont& value);
    QStringList history() const;

    Reader reader_;
    Writer writer_;
    ChangeListener changed_;
    // Values read or written so far, by upper-cased name; nullopt: not set.
    mutable std::map<QString, std::optional<QString>> values_;
};

} // namespace orvale::components
