// The registry stand-in on SQLite, and its .reg text import and export.
//
// Store layout (one file, $ORVALE_ROOT/registry.db):
//   reg_keys(id, parent, name, folded)   one row per key; the four roots are
//                                        rows with parent 0; `folded` is the
//                                        case-folded name that lookups use,
//                                        `name` the spelling it was made with
//   reg_values(id, key, name, folded, type, data)
//                                        type is the Windows type code:
//                                        1 text, 2 expandable text, 3 binary,
//                                        4 32-bit number
// Every statement binds its values as parameters.  Writes take the write lock
// up front (BEGIN IMMEDIATE) and the connection waits for other processes
// that hold it, so several programs can share the file.
#include "platform/Registry.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace orvale::platform {
namespace {

constexpr int kRegSz = 1;
constexpr int kRegExpandSz = 2;
constexpr int kRegBinary = 3;
constexpr int kRegDword = 4;

int typeCode(RegType type) {
    switch (type) {
    case RegType::String: return kRegSz;
    case RegType::ExpandString: return kRegExpandSz;
    case RegType::Binary: return kRegBinary;
    case RegType::Number: return kRegDword;
    }
    return kRegSz;
}

std::optional<RegType> typeOfCode(int code) {
    switch (code) {
    case kRegSz: return RegType::String;
    case kRegExpandSz: return RegType::ExpandString;
    case kRegBinary: return RegType::Binary;
    case kRegDword: return RegType::Number;
    default: return std::nullopt;
    }
}

QString fold(const QString& name) { return name.toCaseFolded(); }

QStringList splitKey(const QString& key) { return key.split(u'\\', Qt::SkipEmptyParts); }

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    "  id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    "  UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS reg_values("
    "  id INTEGER PRIMARY KEY, key INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    "  type INTEGER NOT NULL, data BLOB, UNIQUE(key, folded));";

using Statement = SqliteStatement;

// One parsed line of a .reg file, applied only once the whole file parsed.
struct RegOp {
    enum Kind { DeleteKey, CreateKey, SetValue, DeleteValue } kind = CreateKey;
    RegRoot root = RegRoot::LocalMachine;
    QString key;
    RegValue value;
};

} // namespace

struct RegistryStore::Impl {
    QString file;
    bool madeTheFile = false;
    SqliteDatabase db;
    QString error;
    std::recursive_mutex mutex;
    int transactionDepth = 0;

    void fail(const QString& what) {
        // A full drive or an I/O error carries the system's own reason.
        const QString detail = db.errorWithSystemReason();
        error = QStringLiteral("Registry file '%1': %2").arg(file, what);
        if (!detail.isEmpty() && detail != u"not an error") error += QStringLiteral(" (") + detail + u')';
    }

    // The last error is the storage's (a full drive, an I/O error, a file or
    // side file that cannot be made or opened), not the file's content.
    bool storageFault() const { return db.storageFault(); }

    bool exec(const char* sql) { return db.exec(sql); }

    // Key rows already found, by root and case-folded path.  A tool's
    // start-up reads a few hundred values from a few dozen keys, and walking
    // each path part by part, one query a part, was most of every read.  A
    // row found holds only while the file is unchanged: every write through
    // this store ends by forgetting them all (a deleted key's row number is
    // given to the next key made, and a rolled-back write may have found
    // rows that are gone again), and a change by another process is seen
    // through the file's data version, read inside the read's own snapshot
    // before any row kept is used.
    // `keyRows` holds every leading part of the paths walked, case-folded;
    // `spelledRows` (one map per root) the paths as the callers spelt them,
    // so that a key read again costs no folding and no walk, with -1 for a
    // key that is not there (most keys a start-up reads are missing and
    // give their defaults), forgotten too as soon as this store makes a key.
    std::unordered_map<QString, int64_t> keyRows;
    std::unordered_map<QString, int64_t> spelledRows[4];
    int64_t keyRowsVersion = -1;
    void forgetKeyRows() {
        keyRows.clear();
        for (auto& rows : spelledRows) rows.clear();
        keyRowsVersion = -1;
        holdVersionChecked = false;
    }

    // After a deletion: the write-ahead log still holds the pages as they
    // were; a checkpoint that empties it takes those bytes out of it too.
    // Busy (another process reading) leaves it to the next one.
    void forgetRemovedBytes(bool removed) {
        if (removed && transactionDepth == 0) exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    // A write transaction; nested ones join the outermost.  An open read
    // hold ends first: the write then starts from the file as it is now
    // (a read transaction cannot become a write once another process has
    // written), and no hold is ever open across this process's writes.
    bool begin() {
        if (transactionDepth++ > 0) return true;
        endHold();
        if (exec("BEGIN IMMEDIATE")) return true;
        transactionDepth = 0;
        fail(QStringLiteral("cannot start a write"));
        return false;
    }
    bool finish(bool ok) {
        if (--transactionDepth > 0) return ok;
        forgetKeyRows();
        if (ok && exec("COMMIT")) return true;
        if (ok) fail(QStringLiteral("cannot commit a write"));
        exec("ROLLBACK");
        return false;
    }

    // A read of several statements (a key path walked part by part, then its
    // value) runs as one read transaction: the statements see one state of
    // the file, and the file's shared lock is taken once instead of once
    // per statement (a tool's start-up reads a few hundred values, each
    // through six or eight statements).  Inside a write it joins that.
    // Inside a read hold it joins the hold's transaction.
    struct ReadSnapshot {
        Impl& impl;
        bool began = false;
        explicit ReadSnapshot(Impl& i) : impl(i) {
            if (impl.transactionDepth == 0 && !impl.holding && impl.db)
                began = impl.runPrepared(impl.beginRead, "BEGIN");
        }
        ~ReadSnapshot() {
            if (began && !impl.runPrepared(impl.commitRead, "COMMIT")) impl.exec("ROLLBACK");
        }
        ReadSnapshot(const ReadSnapshot&) = delete;
        ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    };

    // The read holds (RegistryStore::ReadHold) open, nested, and whether the
    // outermost one's read transaction is open: it is not when the hold was
    // taken inside a write, or after a write of this store ended it.
    // `holdVersionChecked`: the file's data version was compared with the
    // kept key rows inside the hold's transaction, whose snapshot cannot
    // change, so the reads after the first need not ask again.
    int holdDepth = 0;
    bool holding = false;
    bool holdVersionChecked = false;
    void startHold() {
        if (holdDepth++ > 0 || transactionDepth > 0 || !db) return;
        holding = runPrepared(beginRead, "BEGIN");
        holdVersionChecked = false;
    }
    void stopHold() {
        if (holdDepth > 0 && --holdDepth == 0) endHold();
    }
    void endHold() {
        if (!holding) return;
        holding = false;
        holdVersionChecked = false;
        if (!runPrepared(commitRead, "COMMIT")) exec("ROLLBACK");
    }

    // The two statements of every look-up, prepared once: a tool's start-up
    // reads a few hundred values, and preparing each query anew was most of
    // that time.  Each is reset as soon as its row is read, so no read stays
    // open between calls (an open read would hold off other writers).
    Statement childQuery;
    Statement valueQuery;
    Statement versionQuery;
    Statement beginRead;
    Statement commitRead;
    Statement& prepared(Statement& statement, const char* sql) {
        if (!statement) statement = Statement(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT);
        return statement;
    }
    // A statement without parameters or rows (the read snapshot's BEGIN and
    // COMMIT), prepared once instead of parsed at every read.
    bool runPrepared(Statement& statement, const char* sql) {
        Statement& q = prepared(statement, sql);
        const bool done = q.run();
        q.reset();
        return done;
    }

    // The file's data version inside the current transaction (the pragma
    // starts the read, so it is the version of the snapshot being read);
    // -1 when it cannot be read.
    int64_t dataVersion() {
        Statement& q = prepared(versionQuery, "PRAGMA data_version");
        const int64_t version = q.row() ? q.integer(0) : -1;
        q.reset();
        return version;
    }

    std::optional<int64_t> child(int64_t parent, const QString& name) { return foldedChild(parent, fold(name)); }
    std::optional<int64_t> foldedChild(int64_t parent, const QString& folded) {
        Statement& q = prepared(childQuery, "SELECT id FROM reg_keys WHERE parent = ?1 AND folded = ?2");
        q.bind(1, parent).bind(2, folded);
        std::optional<int64_t> id;
        if (q.row()) id = q.integer(0);
        q.reset();
        return id;
    }

    std::optional<int64_t> makeChild(int64_t parent, const QString& name) {
        if (auto id = child(parent, name)) return id;
        forgetKeyRows();
        Statement q(db.get(), "INSERT INTO reg_keys(parent, name, folded) VALUES (?1, ?2, ?3)");
        if (!q.bind(1, parent).bind(2, name).bind(3, fold(name)).run()) return std::nullopt;
        return db.lastInsertRowid();
    }

    // The key's row, walking from the root; nullopt when any part is missing.
    std::optional<int64_t> findKey(RegRoot root, const QString& key) {
        if (!db) return std::nullopt;
        const int64_t version = holdVersionChecked ? keyRowsVersion : dataVersion();
        if (version < 0 || version != keyRowsVersion) {
            forgetKeyRows();
            keyRowsVersion = version;
        }
        holdVersionChecked = holding;
        const uint32_t rootIndex = uint32_t(root) - uint32_t(RegRoot::ClassesRoot);
        auto* spelled = rootIndex < 4 ? &spelledRows[rootIndex] : nullptr;
        if (spelled)
            if (const auto kept = spelled->find(key); kept != spelled->end())
                return kept->second < 0 ? std::nullopt : std::optional<int64_t>(kept->second);
        // Each leading part of the path in turn (the keys a start-up reads
        // share most of theirs): its row kept, or looked up and kept.
        const QStringList parts = splitKey(fold(key));
        QString path = QString::number(uint32_t(root));
        std::optional<int64_t> id;
        for (qsizetype i = -1; i < parts.size(); ++i) {
            if (i >= 0) path += u'\\' + parts[i];
            if (const auto kept = keyRows.find(path); kept != keyRows.end()) {
                id = kept->second;
                continue;
            }
            id = i < 0 ? child(0, RootName(root)) : foldedChild(*id, parts[i]);
            if (!id) break;
            if (version >= 0) keyRows.emplace(path, *id);
        }
        if (spelled && version >= 0) spelled->emplace(key, id.value_or(-1));
        return id;
    }

    // Same, creating what is missing (inside a write transaction).
    std::optional<int64_t> ensureKey(RegRoot root, const QString& key) {
        auto id = makeChild(0, RootName(root));
        for (const QString& part : splitKey(key)) {
            if (!id) break;
            id = makeChild(*id, part);
        }
        return id;
    }

    // The stored spelling of a key path below its root.
    QString storedPath(RegRoot root, const QString& key) {
        QStringList out;
        auto id = child(0, RootName(root));
        for (const QString& part : splitKey(key)) {
            if (!id) break;
            Statement q(db.get(), "SELECT id, name FROM reg_keys WHERE parent = ?1 AND folded = ?2");
            q.bind(1, *id).bind(2, fold(part));
            if (!q.row()) break;
            id = q.integer(0);
            out.append(q.text(1));
        }
        return out.join(u'\\');
    }

    bool deleteKeyTree(int64_t id) {
        forgetKeyRows();
        Statement values(db.get(),
                         "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
                         " SELECT k.id FROM reg_keys k JOIN sub ON k.parent = sub.id)"
                         " DELETE FROM reg_values WHERE key IN (SELECT id FROM sub)");
        if (!values.bind(1, id).run()) return false;
        Statement keys(db.get(),
                       "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
                       " SELECT k.id FROM reg_keys k JOIN sub ON k.parent = sub.id)"
                       " DELETE FROM reg_keys WHERE id IN (SELECT id FROM sub)");
        return keys.bind(1, id).run();
    }

    bool writeValue(int64_t key, const RegValue& value) {
        Statement q(db.get(),
                    "INSERT INTO reg_values(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
                    " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
        q.bind(1, key).bind(2, value.name).bind(3, fold(value.name)).bind(4, int64_t(typeCode(value.type)));
        switch (value.type) {
        case RegType::String:
        case RegType::ExpandString: q.bind(5, value.text); break;
        case RegType::Number: q.bind(5, int64_t(value.number)); break;
        case RegType::Binary: q.bindBlob(5, value.binary); break;
        }
        return q.run();
    }

    bool removeValue(int64_t key, const QString& name) {
        Statement q(db.get(), "DELETE FROM reg_values WHERE key = ?1 AND folded = ?2");
        return q.bind(1, key).bind(2, fold(name)).run();
    }

    std::optional<RegValue> readValue(Statement& q, int first) {
        const auto type = typeOfCode(int(q.integer(first + 1)));
        if (!type) return std::nullopt;
        RegValue v;
        v.name = q.text(first);
        v.type = *type;
        switch (*type) {
        case RegType::String:
        case RegType::ExpandString: v.text = q.text(first + 2); break;
        case RegType::Number: v.number = uint32_t(q.integer(first + 2)); break;
        case RegType::Binary: v.binary = q.blob(first + 2); break;
        }
        return v;
    }

    std::vector<RegValue> values(int64_t key) {
        std::vector<RegValue> out;
        Statement q(db.get(), "SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY id");
        q.bind(1, key);
        while (q.row())
            if (auto v = readValue(q, 0)) out.push_back(std::move(*v));
        return out;
    }

    std::vector<std::pair<int64_t, QString>> children(int64_t key) {
        std::vector<std::pair<int64_t, QString>> out;
        Statement q(db.get(), "SELECT id, name FROM reg_keys WHERE parent = ?1");
        q.bind(1, key);
        while (q.row()) out.emplace_back(q.integer(0), q.text(1));
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            const int c = a.second.compare(b.second, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a.second < b.second;
        });
        return out;
    }

    bool apply(const RegOp& op) {
        switch (op.kind) {
        case RegOp::DeleteKey: {
            const auto id = findKey(op.root, op.key);
            return !id || deleteKeyTree(*id);
        }
        case RegOp::CreateKey: return ensureKey(op.root, op.key).has_value();
        case RegOp::SetValue: {
            const auto id = ensureKey(op.root, op.key);
            return id && writeValue(*id, op.value);
        }
        case RegOp::DeleteValue: {
            const auto id = findKey(op.root, op.key);
            return !id || removeValue(*id, op.value.name);
        }
        }
        return false;
    }
};

// ---- the .reg text format -------------------------------------------------

namespace {

constexpr auto kVersion5 = u"Windows Registry Editor Version 5.00";
constexpr auto kVersion4 = u"REGEDIT4";

QString escapeQuoted(const QString& text) {
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    return u'"' + out + u'"';
}

// Reads a quoted text at `pos` (which holds the opening quote) with the
// escapes \\ and \"; `pos` ends after the closing quote.
std::optional<QString> readQuoted(const QString& s, qsizetype& pos, QString* why) {
    QString out;
    for (qsizetype i = pos + 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            pos = i + 1;
            return out;
        }
        if (c == u'\\') {
            if (i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"')) {
                out += s[++i];
                continue;
            }
            *why = QStringLiteral("a backslash in a quoted text must be written as \\\\");
            return std::nullopt;
        }
        out += c;
    }
    *why = QStringLiteral("the quoted text has no closing quote");
    return std::nullopt;
}

std::optional<QByteArray> readHexBytes(const QString& list, QString* why) {
    QByteArray out;
    const QStringList parts = list.split(u',');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty() && i == parts.size() - 1) break;   // "hex:" or a trailing comma
        bool ok = false;
        const uint byte = part.toUInt(&ok, 16);
        if (!ok || part.size() > 2 || byte > 0xFF) {
            *why = QStringLiteral("'%1' is not a hex byte").arg(part);
            return std::nullopt;
        }
        out.append(char(byte));
    }
    return out;
}

QString textOfBytes(const QByteArray& bytes, bool unicode) {
    QString out;
    if (unicode) {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            out.append(QChar(qFromLittleEndian<quint16>(bytes.constData() + i)));
    } else {
        out = codepage::FromAnsi(bytes);
    }
    while (out.endsWith(QChar(0))) out.chop(1);   // the terminating zero
    return out;
}

QByteArray utf16Bytes(const QString& text, bool withTerminator) {
    QByteArray out;
    for (QChar c : text) out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    if (withTerminator) out.append(2, '\0');
    return out;
}

// The data after "=": a quoted text, dword:, hex: / hex(n):, or "-".
bool readData(const QString& data, bool unicode, RegOp* op, QString* why) {
    if (data == u"-") {
        op->kind = RegOp::DeleteValue;
        return true;
    }
    op->kind = RegOp::SetValue;
    RegValue& v = op->value;
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        auto text = readQuoted(data, pos, why);
        if (!text) return false;
        if (!data.mid(pos).trimmed().isEmpty()) {
            *why = QStringLiteral("unexpected text after the closing quote");
            return false;
        }
        v.type = RegType::String;
        v.text = *text;
        return true;
    }
    if (data.startsWith(QStringLiteral("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') || digits.startsWith(u'-')) {
            *why = QStringLiteral("'%1' is not a dword value").arg(data);
            return false;
        }
        v.type = RegType::Number;
        v.number = number;
        return true;
    }
    if (data.startsWith(QStringLiteral("hex"), Qt::CaseInsensitive)) {
        qsizetype colon = data.indexOf(u':');
        int code = kRegBinary;
        const QString kind = data.mid(3, colon < 0 ? -1 : colon - 3).trimmed();
        if (colon < 0 || (!kind.isEmpty() && !(kind.startsWith(u'(') && kind.endsWith(u')')))) {
            *why = QStringLiteral("'%1' is not a hex value").arg(data.left(12));
            return false;
        }
        if (!kind.isEmpty()) {
            bool ok = false;
            code = kind.mid(1, kind.size() - 2).toInt(&ok, 16);
            if (!ok) {
                *why = QStringLiteral("'%1' is not a value type").arg(kind);
                return false;
            }
        }
        auto bytes = readHexBytes(data.mid(colon + 1), why);
        if (!bytes) return false;
        switch (code) {
        case kRegSz:
        case kRegExpandSz:
            if (unicode && bytes->size() % 2 != 0) {
                *why = QStringLiteral("a text value needs an even number of bytes");
                return false;
            }
            v.type = code == kRegSz ? RegType::String : RegType::ExpandString;
            v.text = textOfBytes(*bytes, unicode);
            return true;
        case kRegBinary:
            v.type = RegType::Binary;
            v.binary = *bytes;
            return true;
        case kRegDword:
            if (bytes->size() != 4) {
                *why = QStringLiteral("a hex(4) value needs 4 bytes");
                return false;
            }
            v.type = RegType::Number;
            v.number = qFromLittleEndian<quint32>(bytes->constData());
            return true;
        default:
            *why = QStringLiteral("value type hex(%1) is not supported").arg(code, 0, 16);
            return false;
        }
    }
    *why = QStringLiteral("'%1' is not a registry value").arg(data.left(20));
    return false;
}

// Physical lines, with "\" continuations joined (hex lists run over several
// lines); each logical line keeps the number of its first physical line.
std::vector<std::pair<int, QString>> logicalLines(const QString& text) {
    std::vector<std::pair<int, QString>> out;
    QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        QString line = lines[i].trimmed();
        while (line.endsWith(u'\\') && !line.startsWith(u';') && !line.startsWith(u'[') && i + 1 < lines.size()) {
            line.chop(1);
            line += lines[++i].trimmed();
        }
        out.emplace_back(number, line);
    }
    return out;
}

bool parseRegText(const QString& rawText, const QString& source, std::vector<RegOp>* ops, QString* error) {
    QString text = rawText;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const auto lines = logicalLines(text);
    auto failAt = [&](int line, const QString& why) {
        if (error) *error = QStringLiteral("%1, line %2: %3").arg(source).arg(line).arg(why);
        return false;
    };

    size_t i = 0;
    while (i < lines.size() && lines[i].second.isEmpty()) ++i;
    if (i == lines.size()) return failAt(1, QStringLiteral("the file is empty"));
    bool unicode = true;
    if (lines[i].second == kVersion5) unicode = true;
    else if (lines[i].second == kVersion4) unicode = false;
    else return failAt(lines[i].first, QStringLiteral("not a registry file (no REGEDIT4 or version 5.00 header)"));

    bool haveKey = false;
    bool skipping = false;   // values after a [-key] header are ignored, as regedit does
    RegRoot root = RegRoot::LocalMachine;
    QString key;
    for (++i; i < lines.size(); ++i) {
        const int number = lines[i].first;
        const QString& line = lines[i].second;
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) return failAt(number, QStringLiteral("the key name has no closing ']'"));
            QString inner = line.mid(1, line.size() - 2);
            const bool remove = inner.startsWith(u'-');
            if (remove) inner.remove(0, 1);
            if (!RegistryStore::SplitFullKey(inner, &root, &key))
                return failAt(number, QStringLiteral("'%1' does not start with a known root key").arg(inner));
            if (remove && splitKey(key).isEmpty())
                return failAt(number, QStringLiteral("a root key cannot be deleted"));
            ops->push_back({remove ? RegOp::DeleteKey : RegOp::CreateKey, root, key, {}});
            haveKey = true;
            skipping = remove;
            continue;
        }
        RegOp op;
        op.root = root;
        op.key = key;
        qsizetype pos = 0;
        QString why;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (line.startsWith(u'"')) {
            auto name = readQuoted(line, pos, &why);
            if (!name) return failAt(number, why);
            op.value.name = *name;
        } else {
            return failAt(number, QStringLiteral("expected a key, a value or a comment"));
        }
        const QString rest = line.mid(pos).trimmed();
        if (!rest.startsWith(u'=')) return failAt(number, QStringLiteral("expected '=' after the value name"));
        if (!haveKey) return failAt(number, QStringLiteral("a value before the first key"));
        if (!readData(rest.mid(1).trimmed(), unicode, &op, &why)) return failAt(number, why);
        if (!skipping) ops->push_back(std::move(op));
    }
    return true;
}

QString decodeRegFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) return textOfBytes(bytes.mid(2) + QByteArray(2, '\0'), true);
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFE\xFF")) {
        QString out;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            out.append(QChar(qFromBigEndian<quint16>(bytes.constData() + i)));
        return out;
    }
    // Without a byte-order mark: UTF-8 when the bytes hold multi-byte
    // sequences and read as UTF-8 throughout (what this program's own export
    // to standard output and today's editors write), else the ANSI code page
    // (REGEDIT4 files and older tools).
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError()) return text;
    }
    return codepage::FromAnsi(bytes);
}

void appendHexData(QString& out, const QString& prefix, const QByteArray& bytes) {
    out += prefix;
    qsizetype column = prefix.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QString item = QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QChar(u'0'));
        if (i + 1 < bytes.size()) item += u',';
        if (column + item.size() > 78 && i > 0) {
            out += QStringLiteral("\\\r\n  ");
            column = 2;
        }
        out += item;
        column += item.size();
    }
    out += QStringLiteral("\r\n");
}

void appendValue(QString& out, const RegValue& v) {
    const QString name = v.name.isEmpty() ? QStringLiteral("@") : escapeQuoted(v.name);
    switch (v.type) {
    case RegType::String:
        // A text with line breaks or zeros cannot stand between quotes.
        if (v.text.contains(u'\n') || v.text.contains(u'\r') || v.text.contains(QChar(0)))
            appendHexData(out, name + QStringLiteral("=hex(1):"), utf16Bytes(v.text, true));
        else
            out += name + u'=' + escapeQuoted(v.text) + QStringLiteral("\r\n");
        break;
    case RegType::ExpandString: appendHexData(out, name + QStringLiteral("=hex(2):"), utf16Bytes(v.text, true)); break;
    case RegType::Binary: appendHexData(out, name + QStringLiteral("=hex:"), v.binary); break;
    case RegType::Number:
        out += name + QStringLiteral("=dword:%1\r\n").arg(v.number, 8, 16, QChar(u'0'));
        break;
    }
}

} // namespace

// ---- RegistryStore ----------------------------------------------------------

RegistryStore::RegistryStore(const QString& databaseFile) : d(std::make_shared<Impl>()) {
    d->file = databaseFile;
    const bool inMemory = databaseFile == u":memory:";
    if (!inMemory) {
        d->madeTheFile = !QFileInfo::exists(databaseFile);
        QDir().mkpath(QFileInfo(databaseFile).absolutePath());
        // The store is private to its owner (or the machine root's group);
        // SQLite gives its side files the mode of the store file.
        fs::PreparePrivateFile(databaseFile, nullptr, fs::kSqliteSignature);
    }
    if (d->db.open(databaseFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX) != SQLITE_OK) {
        d->fail(QStringLiteral("cannot be opened"));
        return;
    }
    sqlite3_busy_timeout(d->db.get(), 10000);
    // A value deleted or overwritten leaves no bytes behind in the file's
    // free pages (a password an older version kept in the registry, say).
    d->exec("PRAGMA secure_delete=ON");
    // A damaged file is refused whole, before anything is written to it: a
    // B-tree page that SQLite reads past without an error can answer a read
    // with another value's row, so a write would report success and read
    // back something else.  A file another process holds locked is not
    // judged here (its own reads report what they meet).
    if (!inMemory) {
        SqliteStatement check(d->db.get(), "PRAGMA quick_check(1)");
        const int rc = check ? check.step() : check.code();
        const int primary = rc & 0xFF;
        if (rc != SQLITE_ROW && d->storageFault()) {
            // The drive failed the read: the file is not judged.
            d->fail(QStringLiteral("cannot be read"));
            check.finalize();
            d->db.close();
            return;
        }
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
            const QString verdict = rc == SQLITE_ROW ? check.text(0) : d->db.errorMessage();
            if (verdict != u"ok") {
                d->error = QStringLiteral("Registry file '%1': is damaged or not a registry file (%2)")
                               .arg(databaseFile, verdict);
                check.finalize();
                d->db.close();
                return;
            }
        }
    }
    // WAL lets readers go on while another process writes; on a file system
    // that cannot do it the default journal stays, with the busy timeout.
    if (!inMemory && !d->exec("PRAGMA journal_mode=WAL") && (d->db.errorCode() & 0xFF) != SQLITE_BUSY &&
        (d->db.errorCode() & 0xFF) != SQLITE_LOCKED) {
        d->fail(d->storageFault() ? QStringLiteral("cannot be written") : QStringLiteral("is damaged or not a registry file"));
        d->db.close();
        return;
    }
    if (!d->exec(kSchema)) {
        d->fail(d->storageFault() ? QStringLiteral("cannot be written") : QStringLiteral("is damaged or not a registry file"));
        d->db.close();
    }
}

RegistryStore::~RegistryStore() = default;

RegistryStore& RegistryStore::Machine() {
    static std::mutex mutex;
    static std::unique_ptr<RegistryStore> store;
    static QString storeRoot;
    std::lock_guard lock(mutex);
    // The store of the machine root as it is now (tests move the root); the
    // root alone is compared, the file name made only when it changed.
    const QString root = paths::MachineRoot();
    if (!store || storeRoot != root) {
        store.reset();
        store = std::make_unique<RegistryStore>(root + QStringLiteral("/registry.db"));
        storeRoot = root;
    }
    return *store;
}

bool RegistryStore::IsOpen() const { return bool(d->db); }

bool RegistryStore::MadeTheFile() const { return d->madeTheFile; }

void RegistryStore::CloseAndRemoveFile() {
    std::lock_guard lock(d->mutex);
    d->endHold();
    d->forgetKeyRows();
    d->db.close();
    for (const char* side : {"", "-wal", "-shm", "-journal"}) QFile::remove(d->file + QLatin1String(side));
}

RegistryStore::ReadHold::ReadHold(RegistryStore& store) : d(store.d) {
    std::lock_guard lock(d->mutex);
    d->startHold();
}

RegistryStore::ReadHold::~ReadHold() {
    std::lock_guard lock(d->mutex);
    d->stopHold();
}

QString RegistryStore::LastError() const {
    std::lock_guard lock(d->mutex);
    return d->error;
}

bool RegistryStore::KeyExists(RegRoot root, const QString& key) const {
    std::lock_guard lock(d->mutex);
    const Impl::ReadSnapshot snapshot(*d);
    return d->findKey(root, key).has_value() || (d->db && splitKey(key).isEmpty());
}

bool RegistryStore::CreateKey(RegRoot root, const QString& key) {
    std::lock_guard lock(d->mutex);
    if (!d->db || !d->begin()) return false;
    return d->finish(d->ensureKey(root, key).has_value());
}

bool RegistryStore::DeleteKey(RegRoot root, const QString& key) {
    std::lock_guard lock(d->mutex);
    if (!d->db || splitKey(key).isEmpty()) return false;   // a root stays
    if (!d->begin()) return false;
    const auto id = d->findKey(root, key);
    const bool removed = d->finish(id && d->deleteKeyTree(*id));
    d->forgetRemovedBytes(removed);
    return removed;
}

QStringList RegistryStore::SubKeys(RegRoot root, const QString& key) const {
    std::lock_guard lock(d->mutex);
    const Impl::ReadSnapshot snapshot(*d);
    QStringList out;
    if (const auto id = d->findKey(root, key))
        for (const auto& c : d->children(*id)) out.append(c.second);
    return out;
}

std::vector<RegValue> RegistryStore::Values(RegRoot root, const QString& key) const {
    std::lock_guard lock(d->mutex);
    const Impl::ReadSnapshot snapshot(*d);
    const auto id = d->findKey(root, key);
    return id ? d->values(*id) : std::vector<RegValue>();
}

std::optional<RegValue> RegistryStore::Value(RegRoot root, const QString& key, const QString& name) const {
    std::lock_guard lock(d->mutex);
    const Impl::ReadSnapshot snapshot(*d);
    const auto id = d->findKey(root, key);
    if (!id) return std::nullopt;
    Statement& q = d->prepared(d->valueQuery, "SELECT name, type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
    q.bind(1, *id).bind(2, fold(name));
    std::optional<RegValue> value;
    if (q.row()) value = d->readValue(q, 0);
    q.reset();
    return value;
}

std::optional<uint32_t> RegistryStore::ReadNumber(RegRoot root, const QString& key, const QString& name) const {
    const auto v = Value(root, key, name);
    if (!v || v->type != RegType::Number) return std::nullopt;
    return v->number;
}

std::optional<QString> RegistryStore::ReadString(RegRoot root, const QString& key, const QString& name) const {
    const auto v = Value(root, key, name);
    if (!v || (v->type != RegType::String && v->type != RegType::ExpandString)) return std::nullopt;
    return v->text;
}

bool RegistryStore::WriteNumber(RegRoot root, const QString& key, const QString& name, uint32_t value) {
    RegValue v;
    v.name = name;
    v.type = RegType::Number;
    v.number = value;
    return WriteValue(root, key, v);
}

bool RegistryStore::WriteString(RegRoot root, const QString& key, const QString& name, const QString& value) {
    RegValue v;
    v.name = name;
    v.type = RegType::String;
    v.text = value;
    return WriteValue(root, key, v);
}

bool RegistryStore::WriteValue(RegRoot root, const QString& key, const RegValue& value) {
    std::lock_guard lock(d->mutex);
    if (!d->db || !d->begin()) return false;
    const auto id = d->ensureKey(root, key);
    return d->finish(id && d->writeValue(*id, value));
}

bool RegistryStore::DeleteValue(RegRoot root, const QString& key, const QString& name) {
    std::lock_guard lock(d->mutex);
    if (!d->db || !d->begin()) return false;
    const auto id = d->findKey(root, key);
    const bool removed = d->finish(!id || d->removeValue(*id, name));
    d->forgetRemovedBytes(removed && id);
    return removed;
}

bool RegistryStore::ImportRegFile(const QString& file, QString* error) {
    const auto bytes = fs::ReadAll(file);
    if (!bytes) {
        if (error) {
            const QString native = paths::ToNative(file);
            QFile probe(native);
            probe.open(QIODevice::ReadOnly);
            *error = QStringLiteral("Cannot read the file '%1'").arg(file) +
                     (native == file ? QString() : QStringLiteral(" (%1)").arg(native)) + QStringLiteral(": ") +
                     probe.errorString();
        }
        return false;
    }
    return ImportRegText(decodeRegFile(*bytes), file, error);
}

bool RegistryStore::ImportRegText(const QString& text, const QString& sourceName, QString* error) {
    std::vector<RegOp> ops;
    if (!parseRegText(text, sourceName, &ops, error)) return false;
    std::lock_guard lock(d->mutex);
    if (!d->db) {
        if (error) *error = d->error;
        return false;
    }
    d->error.clear();
    bool ok = d->begin();
    if (ok) {
        for (const RegOp& op : ops)
            if (!(ok = d->apply(op))) break;
        if (!ok) d->fail(QStringLiteral("cannot be written"));
        ok = d->finish(ok);   // commits, or rolls every change of the file back
    }
    if (!ok && error) *error = QStringLiteral("%1: %2").arg(sourceName, d->error);
    return ok;
}

QString RegistryStore::ExportRegText(RegRoot root, const QString& key) const {
    std::lock_guard lock(d->mutex);
    const Impl::ReadSnapshot snapshot(*d);
    const auto id = d->findKey(root, key);
    if (!id) return {};
    QString out = QString::fromUtf16(kVersion5) + QStringLiteral("\r\n\r\n");
    const QString stored = d->storedPath(root, key);
    const QString top = stored.isEmpty() ? RootName(root) : RootName(root) + u'\\' + stored;
    // Depth first: each key, then its subkeys in order.
    std::vector<std::pair<int64_t, QString>> pending{{*id, top}};
    while (!pending.empty()) {
        const auto [keyId, fullName] = pending.back();
        pending.pop_back();
        out += u'[' + fullName + QStringLiteral("]\r\n");
        std::vector<RegValue> values = d->values(keyId);
        std::stable_partition(values.begin(), values.end(), [](const RegValue& v) { return v.name.isEmpty(); });
        for (const RegValue& v : values) appendValue(out, v);
        out += QStringLiteral("\r\n");
        const auto kids = d->children(keyId);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending.emplace_back(it->first, fullName + u'\\' + it->second);
    }
    return out;
}

bool RegistryStore::ExportRegFile(RegRoot root, const QString& key, const QString& file, QString* error) const {
    const QString text = ExportRegText(root, key);
    if (text.isEmpty()) {
        if (error) {
            *error = IsOpen() ? QStringLiteral("The key '%1\\%2' does not exist").arg(RootName(root), key)
                              : LastError();
        }
        return false;
    }
    QByteArray bytes("\xFF\xFE", 2);
    bytes += utf16Bytes(text, false);
    if (!fs::WriteAllAtomic(file, bytes)) {
        if (error) *error = QStringLiteral("Cannot write the file '%1'").arg(file);
        return false;
    }
    return true;
}

bool RegistryStore::SplitFullKey(const QString& fullKey, RegRoot* root, QString* key) {
    QString text = fullKey.trimmed();
    while (text.startsWith(u'\\')) text.remove(0, 1);
    const qsizetype slash = text.indexOf(u'\\');
    const QString rootName = slash < 0 ? text : text.left(slash);
    static const struct {
        const char16_t* longName;
        const char16_t* shortName;
        RegRoot root;
    } roots[] = {
        {u"HKEY_LOCAL_MACHINE", u"HKLM", RegRoot::LocalMachine},
        {u"HKEY_CURRENT_USER", u"HKCU", RegRoot::CurrentUser},
        {u"HKEY_CLASSES_ROOT", u"HKCR", RegRoot::ClassesRoot},
        {u"HKEY_USERS", u"HKU", RegRoot::Users},
    };
    for (const auto& r : roots) {
        if (rootName.compare(QString::fromUtf16(r.longName), Qt::CaseInsensitive) != 0 &&
            rootName.compare(QString::fromUtf16(r.shortName), Qt::CaseInsensitive) != 0)
            continue;
        if (root) *root = r.root;
        if (key) *key = slash < 0 ? QString() : splitKey(text.mid(slash + 1)).join(u'\\');
        return true;
    }
    return false;
}

QString RegistryStore::RootName(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegRoot::Users: return QStringLiteral("HKEY_USERS");
    }
    return QStringLiteral("HKEY_LOCAL_MACHINE");
}

} // namespace orvale::platform
