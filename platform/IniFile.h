// INI files with the Windows private-profile semantics: sections and keys are
// case-insensitive, the first match wins, unknown and comment lines are kept,
// values are trimmed (one pair of surrounding double quotes is removed on
// reading), numbers read like the Windows integer reader (leading digits,
// optional sign, "0x" hex), a missing file reads as empty.  Files are bytes
// in the ANSI code page.  Writes rewrite the whole file safely (temporary file
// renamed over the old one).
#pragma once
#include "platform/export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace orvale::platform::ini {

ORVALE_PLATFORM_EXPORT QString GetPrivateProfileString(const QString& section, const QString& key,
                                                       const QString& defaultValue,
                                                       const QString& file);
ORVALE_PLATFORM_EXPORT int32_t GetPrivateProfileInt(const QString& section, const QString& key,
                                                    int32_t defaultValue, const QString& file);
// value nullopt removes the key; returns false when the file cannot be written.
ORVALE_PLATFORM_EXPORT bool WritePrivateProfileString(const QString& section, const QString& key,
                                                      const std::optional<QString>& value,
                                                      const QString& file);
ORVALE_PLATFORM_EXPORT bool DeleteSection(const QString& section, const QString& file);
ORVALE_PLATFORM_EXPORT QStringList SectionNames(const QString& file);
ORVALE_PLATFORM_EXPORT QStringList KeyNames(const QString& section, const QString& file);

// An INI document in memory, for parsers and many reads of one file.
class ORVALE_PLATFORM_EXPORT IniDocument {
public:
    IniDocument() = default;
    static IniDocument Parse(const QByteArray& ansiBytes);
    static std::optional<IniDocument> Load(const QString& file);   // nullopt when unreadable
    QByteArray Serialize() const;
    // The safe whole-file rewrite; `error` (when given) receives the
    // system's reason for a failure.
    bool Save(const QString& file, QString* error = nullptr) const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    // What GetPrivateProfileString and GetPrivateProfileInt read, from the
    // document: for several keys of one file read once.
    QString Text(const QString& section, const QString& key, const QString& defaultValue) const;
    int32_t Number(const QString& section, const QString& key, int32_t defaultValue) const;
    // The document of a file; an empty one when the file is missing or
    // cannot be read, as the single-key readers take it.
    static IniDocument LoadOrEmpty(const QString& file);
    void SetValue(const QString& section, const QString& key, const QString& value);
    void RemoveKey(const QString& section, const QString& key);
    void RemoveSection(const QString& section);
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

private:
    // Where section `section` (first match) starts and ends: the header line
    // and one past its last line; -1 when there is none.
    qsizetype findSection(const QString& section, qsizetype* end) const;
    qsizetype findKey(const QString& section, const QString& key) const;

    QStringList lines_;     // the file's lines, kept as read
    bool unicode_ = false;  // the file was UTF-16 LE with a byte-order mark
};

// True when a section name or key can be written without changing the
// file's structure (not empty, no line break, no "]" in a section name, no
// "=" in a key).
ORVALE_PLATFORM_EXPORT bool IsWritableName(const QString& name, bool isSection);

} // namespace orvale::platform::ini
