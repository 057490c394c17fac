/*
 * Salvages a damaged SQLite file by reading its pages directly and writing what can be read into a
 * new database. The header gives the layout, the free list is marked, the schema is read from page
 * 1, and each table is then made anew and its rows collected from its own tree. Leaf pages that no
 * tree reached are given to a table only when exactly one fits. The map of used pages is shared by
 * all these steps, so their order matters. Rows are inserted next, then indexes, views and
 * triggers, all within one transaction.
 */
#include "platform/dao/PageRecovery.h"
#include "platform/Sqlite.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"
#include <QFile>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace orvale::platform::dao::detail {

namespace {

// The database header fills the first 100 bytes of page 1, so that page's own B-tree header starts
// at offset 100 and not at 0.
constexpr int kHeaderSize = 100;
constexpr uint8_t kTableInterior = 0x05;
constexpr uint8_t kTableLeaf = 0x0D;

// The file format stores its numbers with the high byte first: the bytes 0x10 0x00 give 4096. The
// caller must have checked that the bytes are there.
uint32_t be16(const uchar* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uchar* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The layout facts of the header a reader needs, or what is wrong with it.
struct Layout {
    uint32_t pageSize = 0;
    // What is left of a page after the bytes reserved at its end. Cells and overflow content must
    // stay below this, while page offsets in the file go by pageSize.
    uint32_t usable = 0;
    int encoding = 1;   // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
    uint32_t firstFreeTrunk = 0;
    int64_t userVersion = 0;
    int64_t applicationId = 0;
};

// Returns an empty string for a sound header, otherwise a clause that failRecovery can put into
// its sentence. The layout is filled in only after every check has passed, and later code divides
// by its page size without testing it again.
QString readLayout(const QByteArray& head, Layout& layout) {
    if (head.size() < kHeaderSize)
        return QStringLiteral("the file is shorter than a database header");
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    // The text has 15 characters; the 16th byte compared is its closing zero, which belongs to the
    // signature.
    if (std::memcmp(h, "SQLite format 3", 16) != 0)
        return QStringLiteral("its header is not that of an SQLite database");
    uint32_t pageSize = be16(h + 16);
    // 65536 does not fit into two bytes, so the format writes it as 1.
    if (pageSize == 1)
        pageSize = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 5000 & 4999
    // is not.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("its header is damaged (page size %1)").arg(pageSize);
    if (h[21] != 64 || h[22] != 32 || h[23] != 32)
        return QStringLiteral("its header is damaged (payload fractions)");
    // At least 480 usable bytes must remain: a 512-byte page may reserve 32 but not 33. This also
    // keeps the subtractions from the usable size in readCell above zero.
    if (pageSize - h[20] < 480)
        return QStringLiteral("its header is damaged (reserved bytes)");
    const uint32_t encoding = be32(h + 56);
    if (encoding > 3)
        return QStringLiteral("its header is damaged (text encoding %1)").arg(encoding);
    layout.pageSize = pageSize;
    layout.usable = pageSize - h[20];
    // Encoding 0 stands in a file where none has been set yet, and is read as UTF-8.
    layout.encoding = encoding == 0 ? 1 : int(encoding);
    layout.firstFreeTrunk = be32(h + 32);
    // The cast to a signed 32-bit number comes before the widening, so that a stored 0xFFFFFFFF is
    // written back as -1.
    layout.userVersion = int32_t(be32(h + 60));
    layout.applicationId = int32_t(be32(h + 68));
    return {};
}

// One row as it was read: its row number and its fields.
struct Row {
    int64_t rowid = 0;
    QVariantList values;
};

// The pages of the file, read with every offset checked.
class PageFile {
public:
    // Only a reference to the bytes is kept, so they must outlive this object. The count comes
    // from the file's real length, and a partial last page is left out: 10000 bytes at 4096 give 2
    // pages.
    PageFile(const QByteArray& bytes, const Layout& layout)
        : bytes_(bytes), layout_(layout), pageCount_(uint32_t(bytes.size() / layout.pageSize)) {}

    uint32_t pageCount() const { return pageCount_; }
    const Layout& layout() const { return layout_; }
    // The page's bytes, null for a page the file does not hold.
    const uchar* page(uint32_t number) const {
        if (number < 1 || number > pageCount_)
            return nullptr;
        // Pages are numbered from 1, so page 3 of 4096 bytes starts at 8192. The cast to size_t
        // comes first to keep the product from wrapping in 32 bits.
        return reinterpret_cast<const uchar*>(bytes_.constData()) + size_t(number - 1) * layout_.pageSize;
    }

private:
    const QByteArray& bytes_;
    Layout layout_;
    uint32_t pageCount_;
};

// A varint at p, not past end; false when it runs past.
bool readVarint(const uchar*& p, const uchar* end, int64_t& value) {
    // The first eight bytes give 7 bits each, with the high bit meaning that more follows; a ninth
    // gives all 8, which makes 64. For example 0x81 0x00 is 1 * 128 + 0 = 128. On failure p may
    // already have moved, so callers give up the whole cell or record.
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end)
            return false;
        const uchar byte = *p++;
        if (i == 8) {
            v = (v << 8) | byte;
            value = int64_t(v);
            return true;
        }
        v = (v << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) {
            value = int64_t(v);
            return true;
        }
    }
    return false;
}

// What one table's pages gave.
struct TreeHarvest {
    std::vector<Row> rows;
    int32_t pagesLost = 0;
    // Cells on readable leaf pages that could not be decoded. Rows on a lost page are not in this
    // number, since how many there were is unknown.
    int64_t cellsLost = 0;
    // Set when a lost page may have led to others. Leaves below it are then out of reach, and only
    // such a table may take in loose leaves later.
    bool innerPageLost = false;
};

// Reads rows from table B-trees. The used map is the caller's and is indexed by page number; a
// page is claimed in it so that it serves one tree only.
class TreeReader {
public:
    TreeReader(const PageFile& file, std::vector<uint8_t>& used) : file_(file), used_(used) {}

    // Every row of the table B-tree at `root` that can be read.
    TreeHarvest readTree(uint32_t root) {
        TreeHarvest harvest;
        // A stack of page numbers replaces recursion, so a damaged tree of great depth cannot
        // exhaust the call stack.
        std::vector<std::pair<uint32_t, bool>> pending{{root, true}};   // page, may be an inner page
        while (!pending.empty()) {
            const auto [number, inner] = pending.back();
            pending.pop_back();
            const uchar* page = file_.page(number);
            // The page test must come first, because a number beyond the file would index outside
            // the map. A page already used belongs to the free list, to another tree or to a loop
            // in this one; refusing it also guarantees that the walk ends.
            if (!page || used_[number]) {
                ++harvest.pagesLost;
                harvest.innerPageLost = harvest.innerPageLost || inner;
                continue;
            }
            const uchar* head = page + (number == 1 ? kHeaderSize : 0);
            if (head[0] == kTableLeaf) {
                used_[number] = 1;
                readLeaf(number, harvest);
            } else if (head[0] == kTableInterior && inner) {
                used_[number] = 1;
                if (!readInner(number, pending)) {
                    ++harvest.pagesLost;
                    harvest.innerPageLost = true;
                }
            } else {
                // Neither kind of table page, for example an index page or one filled with zeros.
                ++harvest.pagesLost;
                harvest.innerPageLost = harvest.innerPageLost || inner;
            }
        }
        return harvest;
    }

    // The rows of one leaf page that no tree led to.
    bool readLooseLeaf(uint32_t number, TreeHarvest& harvest) {
        // The page is not claimed here: the caller marks it once it has found an owner. The type
        // byte is read at offset 0, so this does not serve page 1.
        const uchar* page = file_.page(number);
        if (!page || used_[number] || page[0] != kTableLeaf)
            return false;
        readLeaf(number, harvest);
        return true;
    }

private:
    // The cell pointers of a B-tree page; false when they do not fit the page.
    bool cellOffsets(uint32_t number, int headerSize, std::vector<uint32_t>& offsets) const {
        const uchar* page = file_.page(number);
        const uint32_t start = number == 1 ? kHeaderSize : 0;
        const uint32_t usable = file_.layout().usable;
        const uint32_t count = be16(page + start + 3);
        // The pointer array must fit on the page, and each cell must start behind it. On an
        // ordinary leaf with 10 cells the array ends at 8 + 20 = 28, so a pointer below 28 is
        // refused. One bad pointer rejects the page, since the array as a whole is then in doubt.
        if (start + headerSize + count * 2 > usable)
            return false;
        offsets.clear();
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t offset = be16(page + start + headerSize + i * 2);
            if (offset < start + headerSize + count * 2 || offset >= usable)
                return false;
            offsets.push_back(offset);
        }
        return true;
    }

    bool readInner(uint32_t number, std::vector<std::pair<uint32_t, bool>>& pending) {
        const uchar* page = file_.page(number);
        const uint32_t start = number == 1 ? kHeaderSize : 0;
        std::vector<uint32_t> offsets;
        if (!cellOffsets(number, 12, offsets))
            return false;
        // Children are gathered first and put on the stack only when all cells have passed, so a
        // damaged inner page adds none of them.
        std::vector<uint32_t> children;
        for (const uint32_t offset : offsets) {
            if (offset + 4 > file_.layout().usable)
                return false;
            children.push_back(be32(page + offset));
        }
        // The cells hold the left children; the rightmost child stands in the page header, at byte
        // 8.
        children.push_back(be32(page + start + 8));
        // Pushed in reverse, so that the leftmost child is taken off first and the leaves are read
        // in the order of their row numbers.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, true);
        return true;
    }

    void readLeaf(uint32_t number, TreeHarvest& harvest) {
        std::vector<uint32_t> offsets;
        // A damaged pointer array costs the whole page, but a damaged cell below costs only
        // itself.
        if (!cellOffsets(number, 8, offsets)) {
            ++harvest.pagesLost;
            return;
        }
        for (const uint32_t offset : offsets) {
            Row row;
            if (readCell(number, offset, row))
                harvest.rows.push_back(std::move(row));
            else
                ++harvest.cellsLost;
        }
    }

    // A cell holds the payload size, the row number, the part of the payload kept on the page and,
    // if that is not all, the number of the first overflow page. A size larger than all pages
    // together could hold is refused before any of it is used.
    bool readCell(uint32_t number, uint32_t offset, Row& row) {
        const uchar* page = file_.page(number);
        const uint32_t usable = file_.layout().usable;
        const uchar* p = page + offset;
        const uchar* end = page + usable;
        int64_t payloadSize = 0;
        if (!readVarint(p, end, payloadSize) || !readVarint(p, end, row.rowid) || payloadSize < 0 ||
            payloadSize > int64_t(file_.pageCount()) * usable)
            return false;
        // how much of the payload stands on the page itself
        const int64_t maxLocal = usable - 35;
        // SQLite's own rule for splitting a payload. With 4096 usable bytes the limits are 4061
        // and 489. A payload of 10000 gives 489 + 9511 % 4092 = 1816, so 1816 bytes stay here and
        // 8184 fill two overflow pages exactly. For 4100 the formula gives 4100, which is above
        // 4061, so only 489 stay.
        const int64_t minLocal = (int64_t(usable) - 12) * 32 / 255 - 23;
        int64_t local = payloadSize;
        if (payloadSize > maxLocal) {
            const int64_t k = minLocal + (payloadSize - minLocal) % (usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        // The part on the page and, when there is overflow, the 4-byte page number behind it must
        // both end within the usable bytes.
        if (p + local + (local < payloadSize ? 4 : 0) > end)
            return false;
        QByteArray payload(reinterpret_cast<const char*>(p), qsizetype(local));
        if (local < payloadSize && !readOverflow(be32(p + local), payloadSize, payload))
            return false;
        return decodeRecord(payload, row.values);
    }

    // Each overflow page starts with the number of the next and carries up to usable - 4 bytes of
    // content. The chain is followed until the payload is complete; a missing page, one already
    // used or one met twice makes the cell unreadable.
    bool readOverflow(uint32_t next, int64_t payloadSize, QByteArray& payload) {
        const uint32_t usable = file_.layout().usable;
        QSet<uint32_t> seen;
        while (payload.size() < payloadSize) {
            const uchar* page = file_.page(next);
            if (!page || used_[next] || seen.contains(next))
                return false;
            seen.insert(next);
            const int64_t take = std::min<int64_t>(usable - 4, payloadSize - payload.size());
            payload.append(reinterpret_cast<const char*>(page + 4), qsizetype(take));
            next = be32(page);
        }
        // Claimed only after the chain has given the full payload, so a broken chain leaves its
        // pages free for another reader.
        for (const uint32_t page : seen)
            used_[page] = 1;
        return true;
    }

    QString text(const char* data, int64_t size) const {
        switch (file_.layout().encoding) {
        case 2:
            // The bytes are copied because text may start at an odd address in the record. The
            // temporary lives until fromUtf16 has made its string. An odd last byte is dropped by
            // size / 2.
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(QByteArray(data, qsizetype(size)).constData()),
                                      qsizetype(size / 2));
        case 3: {
            QByteArray swapped(data, qsizetype(size));
            // The high byte comes first in this encoding, so each pair is swapped: 0x00 0x41
            // becomes 0x41 0x00, the letter A.
            for (qsizetype i = 0; i + 1 < swapped.size(); i += 2)
                std::swap(swapped[i], swapped[i + 1]);
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(swapped.constData()), qsizetype(size / 2));
        }
        default:
            return QString::fromUtf8(data, qsizetype(size));
        }
    }

    // A record: its header of field types, then the fields; it must add up
    // to the payload exactly.
    bool decodeRecord(const QByteArray& payload, QVariantList& values) const {
        const auto* begin = reinterpret_cast<const uchar*>(payload.constData());
        const uchar* end = begin + payload.size();
        const uchar* p = begin;
        int64_t headerSize = 0;
        // The header size counts its own bytes too, so it is at least 1 and at most the payload.
        if (!readVarint(p, end, headerSize) || headerSize < 1 || headerSize > payload.size())
            return false;
        const uchar* headerEnd = begin + headerSize;
        std::vector<int64_t> types;
        while (p < headerEnd) {
            int64_t type = 0;
            // Reading stops at the end of the header, so a damaged type cannot run on into the
            // fields. Types 10 and 11 are reserved by the format and not expected in a file.
            if (!readVarint(p, headerEnd, type) || type < 0 || type == 10 || type == 11)
                return false;
            types.push_back(type);
        }
        const uchar* body = headerEnd;
        for (const int64_t type : types) {
            static const int kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
            // From 12 on, the type holds the length as well: even is a blob, odd is text. Type 23
            // is text of (23 - 12) / 2 = 5 bytes. Below 12 the table gives the size; types 8 and 9
            // are the constants 0 and 1 and take no bytes.
            const int64_t size = type >= 12 ? (type - 12) / 2 : kIntegerSizes[type];
            if (size > end - body)
                return false;
            if (type == 0) {
                values.append(QVariant());
            } else if (type <= 6) {
                // Starting from -1 extends the sign of a short number: 0xFF 0x38 gives -200. The
                // shift is done unsigned, since v may be negative.
                int64_t v = (body[0] & 0x80) ? -1 : 0;
                for (int64_t i = 0; i < size; ++i)
                    v = int64_t(uint64_t(v) << 8 | body[i]);
                values.append(QVariant(qlonglong(v)));
            } else if (type == 7) {
                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = bits << 8 | body[i];
                double d = 0;
                std::memcpy(&d, &bits, sizeof d);
                values.append(QVariant(d));
            } else if (type == 8 || type == 9) {
                values.append(QVariant(qlonglong(type == 9 ? 1 : 0)));
            } else if (type % 2 == 0) {
                values.append(QVariant(QByteArray(reinterpret_cast<const char*>(body), qsizetype(size))));
            } else {
                values.append(QVariant(text(reinterpret_cast<const char*>(body), size)));
            }
            body += size;
        }
        return body == end;
    }

    const PageFile& file_;
    std::vector<uint8_t>& used_;
};

// The pages on the free list, marked so that no loose page is taken from
// them (they hold rows that were deleted).
void markFreePages(const PageFile& file, std::vector<uint8_t>& used) {
    // A trunk page holds the next trunk's number, a count and that many leaf numbers. The walk
    // stops at 0, at a trunk it has seen or at one outside the file.
    uint32_t trunk = file.layout().firstFreeTrunk;
    QSet<uint32_t> seen;
    while (trunk != 0 && !seen.contains(trunk)) {
        const uchar* page = file.page(trunk);
        if (!page)
            return;
        seen.insert(trunk);
        used[trunk] = 1;
        const uint32_t leaves = be32(page + 4);
        // The second condition caps a damaged count at what a page can hold, 1022 numbers for 4096
        // usable bytes.
        for (uint32_t i = 0; i < leaves && 8 + (i + 1) * 4 <= file.layout().usable; ++i) {
            const uint32_t leaf = be32(page + 8 + i * 4);
            if (leaf >= 1 && leaf <= file.pageCount())
                used[leaf] = 1;
        }
        trunk = be32(page);
    }
}

struct SchemaEntry {
    QString type, name, sql;
    uint32_t root = 0;
};

// SQLite makes its "sqlite_" tables itself and refuses a CREATE TABLE for them, so they are not
// copied.
bool isUserTable(const SchemaEntry& entry) {
    return entry.type == u"table" && !entry.sql.isEmpty() &&
           !entry.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// What SQLite keeps in a table B-tree of its own: an ordinary table (not a
// virtual table, not one without row numbers).
bool hasRowTree(const SchemaEntry& entry) {
    // simplified() reduces line breaks and runs of spaces to single spaces, so the tests also
    // match a statement written over several lines.
    const QString upper = entry.sql.simplified().toUpper();
    return entry.root > 0 && !upper.startsWith(QLatin1String("CREATE VIRTUAL")) &&
           !upper.contains(QLatin1String("WITHOUT ROWID"));
}

QString lastError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Writes the recovered tables and rows into the new file.
class RecoveredWriter {
public:
    bool open(const QString& destination) {
        if (db_.open(destination, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE) != SQLITE_OK)
            return FailSqlite(nullptr, db_.errorCode(), destination);
        // The collation is registered before any recovered definition runs, so that tables and
        // indexes naming it can be used.
        RegisterJetCollation(db_.get());
        // The transaction stays open until finish(), so all tables and rows are committed
        // together.
        return exec("BEGIN");
    }

    bool exec(const char* sql) {
        if (db_.exec(sql))
            return true;
        return FailSqlite(db_.get(), db_.errorCode());
    }
    // Unlike exec, this gives the reason back and leaves Err() alone: one bad definition is
    // reported but does not end the repair.
    bool execText(const QString& sql, QString& problem) {
        if (db_.exec(sql.toUtf8().constData()))
            return true;
        problem = lastError(db_.get());
        return false;
    }

    // The table's fields as the new file has them.
    QStringList columns(const QString& table) {
        // The names come from the new file, so the table must have been made first. The order by
        // cid is the order of declaration, which the fields of a record follow.
        QStringList names;
        platform::SqliteStatement info(db_.get(), "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
        info.bind(1, table);
        while (info.row())
            names << info.text(0);
        return names;
    }

    void insertRows(const QString& table, const std::vector<Row>& rows, RepairedTable& outcome) {
        const QStringList names = columns(table);
        // Rows stored before a column was added have fewer fields than the table. Each count gets
        // a statement of its own that leaves the later columns out, so that they take their
        // defaults: 3 fields in a table of 5 name three columns besides rowid.
        std::map<int, platform::SqliteStatement> inserts;   // by the number of fields a row has
        QSet<int64_t> seen;
        for (const Row& row : rows) {
            const int count = int(row.values.size());
            // A row with more fields than the table has columns cannot belong to it. For a
            // repeated row number the first row that went in is kept.
            if (count > names.size() || seen.contains(row.rowid)) {
                ++outcome.RowsLost;
                continue;
            }
            auto found = inserts.find(count);
            if (found == inserts.end()) {
                QStringList quoted{QStringLiteral("rowid")}, marks{QStringLiteral("?1")};
                for (int i = 0; i < count; ++i) {
                    quoted << QuoteName(names[i]);
                    marks << QStringLiteral("?%1").arg(i + 2);
                }
                const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(QuoteName(table), quoted.join(u','), marks.join(u','))
                                           .toUtf8();
                found = inserts.emplace(count, platform::SqliteStatement(db_.get(), sql.constData())).first;
            }
            sqlite3_stmt* insert = found->second.get();
            if (!insert) {
                ++outcome.RowsLost;
                continue;
            }
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
            sqlite3_bind_int64(insert, 1, row.rowid);
            // Parameter 1 is the row number, so field 0 is bound at 2.
            for (int i = 0; i < count; ++i)
                BindValue(insert, i + 2, row.values[i]);
            // A row that breaks a constraint is counted as lost and the loop goes on. Its number
            // is not put into seen, so another copy of it still gets its chance.
            if (sqlite3_step(insert) == SQLITE_DONE) {
                ++outcome.RowsRecovered;
                seen.insert(row.rowid);
            } else {
                ++outcome.RowsLost;
            }
            sqlite3_reset(insert);
        }
    }

    bool finish(const Layout& layout) {
        return exec(QStringLiteral("PRAGMA user_version=%1; PRAGMA application_id=%2; COMMIT")
                        .arg(layout.userVersion)
                        .arg(layout.applicationId)
                        .toUtf8()
                        .constData());
    }

    void close() { db_.close(); }

private:
    platform::SqliteDatabase db_;
};

bool failRecovery(const QString& source, const QString& reason) {
    return FailWithText(jet::UnrecognisedFormat,
                        QStringLiteral("'%1' cannot be repaired: %2.").arg(source, reason));
}

// The empty suffix is the database file itself; the others are the files SQLite keeps beside it. A
// file that does not exist is passed over.
void removeWithSideFiles(const QString& path) {
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(side));
}

} // namespace

// Looks at the first 100 bytes only, without opening the file through SQLite. systemError is
// written only when the result is Unreadable, so a caller should set it beforehand.
HeaderState CheckDatabaseHeader(const QString& nativePath, QString& problem, int* systemError) {
    const int fd = ::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (systemError)
            *systemError = errno;
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return HeaderState::Unreadable;
    }
    QByteArray head(kHeaderSize, '\0');
    const ssize_t got = ::pread(fd, head.data(), kHeaderSize, 0);
    // Kept before close(), which may change errno.
    const int error = errno;
    ::close(fd);
    if (got < 0) {
        if (systemError)
            *systemError = error;
        problem = QString::fromLocal8Bit(std::strerror(error));
        return HeaderState::Unreadable;
    }
    // A short read is cut to its real length, so an empty or tiny file is reported as shorter than
    // a header and not as unreadable.
    head.truncate(qsizetype(got));
    Layout layout;
    problem = readLayout(head, layout);
    return problem.isEmpty() ? HeaderState::Sound : HeaderState::NotADatabase;
}

// Missing rights give 70; other causes, such as a file that does not exist, give 3051. The text
// carries the system's own reason in both cases.
bool FailUnreadable(const QString& shownName, int error) {
    const bool rights = error == EACCES || error == EPERM;
    return FailWithText(rights ? jet::PermissionDenied : jet::CannotOpenFile,
                        QStringLiteral("Cannot open '%1': %2.").arg(shownName, QString::fromLocal8Bit(std::strerror(error))));
}

bool RecoverDatabasePages(const QString& source, const QString& destination, RepairReport& report) {
    report = RepairReport();
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return FailUnreadable(source, errno);
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got without reporting failure, so the file's error state has to be
    // asked.
    if (file.error() != QFileDevice::NoError)
        return FailWithText(jet::DiskError, QStringLiteral("'%1' could not be read: %2.").arg(source, file.errorString()));
    Layout layout;
    if (const QString problem = readLayout(bytes.left(kHeaderSize), layout); !problem.isEmpty())
        return failRecovery(source, problem);
    const PageFile pages(bytes, layout);
    // One slot more than there are pages, because the map is indexed by page numbers that start at
    // 1.
    std::vector<uint8_t> used(size_t(pages.pageCount()) + 1, 0);
    // This must come before any tree is read. Otherwise a damaged pointer into the free list could
    // bring deleted rows back.
    markFreePages(pages, used);
    TreeReader reader(pages, used);

    // The schema: its own B-tree from the first page.
    std::vector<SchemaEntry> schema;
    for (const Row& row : reader.readTree(1).rows) {
        // A schema row has exactly five fields: type, name, table name, root page and SQL. The
        // third is not needed here.
        if (row.values.size() != 5)
            continue;
        SchemaEntry entry{row.values[0].toString(), row.values[1].toString(), row.values[4].toString(),
                          uint32_t(row.values[3].toLongLong())};
        if (!entry.name.isEmpty())
            schema.push_back(entry);
    }
    // A file of one page without entries is a database with no tables and passes. With more pages
    // there must have been something to list.
    if (schema.empty() && pages.pageCount() > 1)
        return failRecovery(source, QStringLiteral("its list of tables cannot be read"));

    RecoveredWriter writer;
    if (!writer.open(destination)) {
        // The error is copied and put back, so that the caller gets the cause of the failure
        // whatever the clean-up does.
        const Error error = Err();
        removeWithSideFiles(destination);
        Err() = error;
        return false;
    }
    // Each table made anew, then its rows read from its own tree.
    struct Table {
        SchemaEntry entry;
        TreeHarvest harvest;
        QString problem;   // why it could not be made again
        QSet<int> fieldCounts;   // of its rows, and of its definition
    };
    std::vector<Table> tables;
    for (const SchemaEntry& entry : schema) {
        if (!isUserTable(entry))
            continue;
        Table table{entry, {}, {}, {}};
        if (writer.execText(entry.sql, table.problem)) {
            // The definition's own count goes in as well, so a table whose rows were all out of
            // reach can still be matched to loose pages.
            table.fieldCounts.insert(int(writer.columns(entry.name).size()));
            if (hasRowTree(entry))
                table.harvest = reader.readTree(entry.root);
        }
        for (const Row& row : table.harvest.rows)
            table.fieldCounts.insert(int(row.values.size()));
        tables.push_back(std::move(table));
    }
    // Leaf pages no tree led to go to the one table whose inner pages were
    // lost and whose rows have their number of fields.
    for (uint32_t number = 2; number <= pages.pageCount(); ++number) {
        TreeHarvest loose;
        if (used[number] || !reader.readLooseLeaf(number, loose) || loose.rows.empty())
            continue;
        const int count = int(loose.rows.front().values.size());
        // The rows of a page must agree in their number of fields; a mixed page gives no clear
        // owner and is left out.
        bool oneCount = true;
        for (const Row& row : loose.rows)
            oneCount = oneCount && int(row.values.size()) == count;
        int owner = -1;
        for (size_t i = 0; oneCount && i < tables.size(); ++i) {
            if (!tables[i].harvest.innerPageLost || !tables[i].fieldCounts.contains(count))
                continue;
            // -1 means no table fits and -2 that several do. If tables 0 and 2 both fit, owner
            // goes from 0 to -2 and the page is left out, since a guess could put rows into the
            // wrong table.
            owner = owner == -1 ? int(i) : -2;
        }
        if (owner < 0)
            continue;
        used[number] = 1;
        TreeHarvest& harvest = tables[size_t(owner)].harvest;
        harvest.rows.insert(harvest.rows.end(), loose.rows.begin(), loose.rows.end());
        harvest.cellsLost += loose.cellsLost;
    }

    for (Table& table : tables) {
        const SchemaEntry& entry = table.entry;
        TreeHarvest& harvest = table.harvest;
        RepairedTable outcome;
        outcome.Name = entry.name;
        outcome.PagesLost = harvest.pagesLost;
        // Starts with the cells that could not be decoded; insertRows adds the rows the new table
        // did not take.
        outcome.RowsLost = harvest.cellsLost;
        if (!table.problem.isEmpty()) {
            outcome.Lost = true;
            outcome.LostReason = table.problem;
        } else if (!hasRowTree(entry)) {
            outcome.Lost = true;
            outcome.LostReason = QStringLiteral("its rows are not kept in a form this repair reads");
        } else {
            // rows in the order of their row numbers, as the table held them
            std::stable_sort(harvest.rows.begin(), harvest.rows.end(),
                             [](const Row& a, const Row& b) { return a.rowid < b.rowid; });
            // The sort was stable, so of two rows with one number the one from the table's own
            // tree comes before the one from a loose page, and insertRows tries it first.
            writer.insertRows(entry.name, harvest.rows, outcome);
            // No rows and no lost pages is simply an empty table, or one whose losses RowsLost
            // shows, and does not count as lost.
            if (outcome.RowsRecovered == 0 && outcome.PagesLost > 0) {
                outcome.Lost = true;
                outcome.LostReason = QStringLiteral("none of its pages could be read");
            }
        }
        report.Tables.push_back(outcome);
    }
    // Indexes, views and triggers once the rows are in (a trigger made
    // earlier would fire on the recovered rows).
    for (const char* kind : {"index", "view", "trigger"}) {
        for (const SchemaEntry& entry : schema) {
            // Indexes that SQLite makes for PRIMARY KEY or UNIQUE have no SQL; they came with
            // their table.
            if (entry.type != QLatin1String(kind) || entry.sql.isEmpty())
                continue;
            QString problem;
            // A failure is noted and the rest goes on, for example when recovered rows break a
            // unique index. Views and triggers that fail are put in the same list.
            if (!writer.execText(entry.sql, problem))
                report.IndexesNotMade << entry.name + QStringLiteral(": ") + problem;
        }
    }
    if (!writer.finish(layout)) {
        const Error error = Err();
        // The new file is closed before it is removed, so that the connection no longer uses it or
        // its side files.
        writer.close();
        removeWithSideFiles(destination);
        Err() = error;
        return false;
    }
    writer.close();
    // True means that the new file was written, not that it is complete: single tables may still
    // be marked Lost in the report.
    report.Recovered = true;
    return true;
}

} // namespace orvale::platform::dao::detail
