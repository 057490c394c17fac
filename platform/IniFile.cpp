// INI files read and written with the Windows private-profile rules.  The
// document keeps every line of the file as it was read, so a rewrite changes
// only the line of the key that was set and leaves comments, blank lines and
// lines it does not understand where they were.
#include "platform/IniFile.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <QtEndian>

namespace orvale::platform::ini {
namespace {

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;    // section name or key, trimmed
    QString value;   // key value, trimmed, quotes still on
};

// One line by the reader's rules: "[name]" opens a section (text after the
// "]" is ignored), "key=value" is a key when the key is not empty, ";" starts
// a comment; anything else is kept but means nothing.
ParsedLine parseLine(const QString& line) {
    ParsedLine out;
    const QString text = line.trimmed();
    if (text.isEmpty() || text.front() == u';') return out;
    if (text.front() == u'[') {
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            out.kind = LineKind::Section;
            out.name = text.mid(1, close - 1).trimmed();
            return out;
        }
    }
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0) return out;
    out.name = text.left(eq).trimmed();
    if (out.name.isEmpty()) return out;
    out.kind = LineKind::Key;
    out.value = text.mid(eq + 1).trimmed();
    return out;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString unquote(const QString& value) {
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        return value.mid(1, value.size() - 2);
    return value;
}

// A value written on one line: line breaks would split it into lines of
// their own, so they become blanks.
QString oneLine(const QString& value) {
    QString out = value;
    for (QChar& c : out)
        if (c == u'\r' || c == u'\n') c = u' ';
    return out;
}

QString decodeUtf16Le(const QByteArray& bytes, qsizetype from) {
    QString out;
    out.reserve((bytes.size() - from) / 2);
    for (qsizetype i = from; i + 1 < bytes.size(); i += 2)
        out.append(QChar(qFromLittleEndian<quint16>(bytes.constData() + i)));
    return out;
}

QByteArray encodeUtf16Le(const QString& text) {
    QByteArray out;
    out.reserve(2 + text.size() * 2);
    out.append('\xFF').append('\xFE');
    for (QChar c : text) {
        const quint16 u = c.unicode();
        out.append(char(u & 0xFF)).append(char(u >> 8));
    }
    return out;
}

} // namespace

bool IsWritableName(const QString& name, bool isSection) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return false;
    if (trimmed.contains(u'\r') || trimmed.contains(u'\n')) return false;
    if (isSection) return !trimmed.contains(u']');
    return !trimmed.contains(u'=') && trimmed.front() != u';' && trimmed.front() != u'[';
}

// ---- IniDocument ---------------------------------------------------------

IniDocument IniDocument::Parse(const QByteArray& bytes) {
    IniDocument doc;
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        doc.unicode_ = true;
        text = decodeUtf16Le(bytes, 2);
    } else {
        text = codepage::FromAnsi(bytes);
    }
    if (text.isEmpty()) return doc;
    doc.lines_ = text.split(u'\n');
    if (doc.lines_.back().isEmpty()) doc.lines_.removeLast();   // the final line end
    for (QString& line : doc.lines_)
        if (line.endsWith(u'\r')) line.chop(1);
    return doc;
}

std::optional<IniDocument> IniDocument::Load(const QString& file) {
    const auto bytes = fs::ReadAll(file);
    if (!bytes) return std::nullopt;
    return Parse(*bytes);
}

QByteArray IniDocument::Serialize() const {
    QString text;
    for (const QString& line : lines_) text += line + QStringLiteral("\r\n");
    return unicode_ ? encodeUtf16Le(text) : codepage::ToAnsi(text);
}

bool IniDocument::Save(const QString& file, QString* error) const { return fs::WriteAllAtomic(file, Serialize(), error); }

qsizetype IniDocument::findSection(const QString& section, qsizetype* end) const {
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine line = parseLine(lines_[i]);
        if (line.kind != LineKind::Section || !sameName(line.name, wanted)) continue;
        qsizetype j = i + 1;
        while (j < lines_.size() && parseLine(lines_[j]).kind != LineKind::Section) ++j;
        if (end) *end = j;
        return i;
    }
    return -1;
}

qsizetype IniDocument::findKey(const QString& section, const QString& key) const {
    qsizetype end = 0;
    const qsizetype start = findSection(section, &end);
    if (start < 0) return -1;
    const QString wanted = key.trimmed();
    for (qsizetype i = start + 1; i < end; ++i) {
        const ParsedLine line = parseLine(lines_[i]);
        if (line.kind == LineKind::Key && sameName(line.name, wanted)) return i;
    }
    return -1;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
    const qsizetype i = findKey(section, key);
    if (i < 0) return std::nullopt;
    return unquote(parseLine(lines_[i]).value);
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    if (!IsWritableName(section, true) || !IsWritableName(key, false)) return;
    const QString written = oneLine(value);
    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        // The key keeps the spelling it has in the file.
        lines_[existing] = parseLine(lines_[existing]).name + u'=' + written;
        return;
    }
    const QString line = key.trimmed() + u'=' + written;
    qsizetype end = 0;
    const qsizetype start = findSection(section, &end);
    if (start < 0) {
        lines_.append(u'[' + section.trimmed() + u']');
        lines_.append(line);
        return;
    }
    // After the section's last non-blank line, so that a blank line before
    // the next section stays where it is.
    qsizetype at = end;
    while (at > start + 1 && lines_[at - 1].trimmed().isEmpty()) --at;
    lines_.insert(at, line);
}

void IniDocument::RemoveKey(const QString& section, const QString& key) {
    const qsizetype i = findKey(section, key);
    if (i >= 0) lines_.removeAt(i);
}

void IniDocument::RemoveSection(const QString& section) {
    qsizetype end = 0;
    const qsizetype start = findSection(section, &end);
    if (start >= 0) lines_.remove(start, end - start);
}

QStringList IniDocument::Sections() const {
    QStringList out;
    for (const QString& text : lines_) {
        const ParsedLine line = parseLine(text);
        if (line.kind == LineKind::Section && !out.contains(line.name, Qt::CaseInsensitive))
            out.append(line.name);
    }
    return out;
}

QStringList IniDocument::Keys(const QString& section) const {
    QStringList out;
    qsizetype end = 0;
    const qsizetype start = findSection(section, &end);
    if (start < 0) return out;
    for (qsizetype i = start + 1; i < end; ++i) {
        const ParsedLine line = parseLine(lines_[i]);
        if (line.kind == LineKind::Key && !out.contains(line.name, Qt::CaseInsensitive))
            out.append(line.name);
    }
    return out;
}

// ---- the private-profile functions --------------------------------------

namespace {

// The integer reader of GetPrivateProfileInt: an optional sign, then decimal
// digits or "0x" and hex digits, up to the first other character; the value
// wraps to 32 bits.  A text without digits gives 0.
int32_t readProfileInt(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    uint32_t base = 10;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = text[i].unicode() < 128 ? QChar(text[i]).digitValue() : -1;
        int d = digit;
        if (base == 16 && d < 0) {
            const char16_t c = text[i].toLower().unicode();
            if (c >= u'a' && c <= u'f') d = 10 + (c - u'a');
        }
        if (d < 0 || uint32_t(d) >= base) break;
        value = value * base + uint32_t(d);
    }
    if (negative) value = 0u - value;
    return int32_t(value);
}

} // namespace

// A missing or unreadable file reads as an empty one.
IniDocument IniDocument::LoadOrEmpty(const QString& file) {
    auto doc = Load(file);
    return doc ? std::move(*doc) : IniDocument();
}

QString IniDocument::Text(const QString& section, const QString& key, const QString& defaultValue) const {
    const auto value = Value(section, key);
    return value ? *value : defaultValue;
}

int32_t IniDocument::Number(const QString& section, const QString& key, int32_t defaultValue) const {
    const auto value = Value(section, key);
    if (!value || value->trimmed().isEmpty()) return defaultValue;
    return readProfileInt(value->trimmed());
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file) {
    return IniDocument::LoadOrEmpty(file).Text(section, key, defaultValue);
}

int32_t GetPrivateProfileInt(const QString& section, const QString& key, int32_t defaultValue,
                             const QString& file) {
    return IniDocument::LoadOrEmpty(file).Number(section, key, defaultValue);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const std::optional<QString>& value,
                               const QString& file) {
    if (!IsWritableName(section, true) || !IsWritableName(key, false)) return false;
    IniDocument doc;
    if (fs::FileExists(file)) {
        // An existing file that cannot be read is not replaced by one that
        // holds only this key.
        auto loaded = IniDocument::Load(file);
        if (!loaded) return false;
        doc = std::move(*loaded);
    } else if (!value) {
        return true;   // nothing to remove
    }
    if (value) doc.SetValue(section, key, *value);
    else doc.RemoveKey(section, key);
    return doc.Save(file);
}

bool DeleteSection(const QString& section, const QString& file) {
    if (!fs::FileExists(file)) return true;
    auto doc = IniDocument::Load(file);
    if (!doc) return false;
    doc->RemoveSection(section);
    return doc->Save(file);
}

QStringList SectionNames(const QString& file) { return IniDocument::LoadOrEmpty(file).Sections(); }

QStringList KeyNames(const QString& section, const QString& file) { return IniDocument::LoadOrEmpty(file).Keys(section); }

} // namespace orvale::platform::ini
