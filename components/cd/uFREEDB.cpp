/*
 * Turns a track layout text into a disc identifier and asks a title server for the matching
 * record. CalculateDiscId checks the text and keeps offsets, length and identifier; LookUpDisc
 * depends on that state and refuses an identifier that does not belong to it. LookUpDisc then
 * builds one query command and hands it to a Lookup, which talks CDDBP or HTTP and reads the first
 * match's record. Inside Lookup a failure is -1 with a text in error_; the caller sees 0 and finds
 * the text in LastError.
 */
#include "components/cd/uFREEDB.h"
#include "components/cd/CddbAnswer.h"
#include "components/cd/CddbConnection.h"
#include <QStringList>
#include <cddb/cddb.h>
#include <memory>

namespace orvale::components {
namespace {

void quietLog(cddb_log_level_t, const char*) {}

// The log handler is process-wide in libcddb, so the local static installs it just once, even when
// lookups start on several threads together.
void quietLibcddb() {
    static const bool once = [] {
        cddb_log_set_handler(quietLog);
        return true;
    }();
    (void)once;
}

// Frees the disc on the early returns of makeDisc; destroying a disc also frees the tracks added
// to it, so they get no owner of their own.
struct DiscDeleter {
    void operator()(cddb_disc_t* d) const { cddb_disc_destroy(d); }
};
using Disc = std::unique_ptr<cddb_disc_t, DiscDeleter>;


// The disc with the layout's tracks; the identifier worked out.
Disc makeDisc(const std::vector<int32_t>& offsets, int32_t seconds) {
    Disc disc(cddb_disc_new());
    if (!disc) return disc;
    for (const int32_t offset : offsets) {
        cddb_track_t* track = cddb_track_new();
        if (!track) return nullptr;
        cddb_track_set_frame_offset(track, offset);
        cddb_disc_add_track(disc.get(), track);
    }
    // The calculation reads both the track offsets and the length, so it has to come after them.
    cddb_disc_set_length(disc.get(), unsigned(seconds));
    if (cddb_disc_calc_discid(disc.get()) != 1) return nullptr;
    return disc;
}

// A field of a command line: no blank (it would split the field) and no line
// end (it would end the command).
QByteArray field(const QString& value, const char* fallback) {
    // Trimming comes first so that outer blanks vanish instead of turning into underscores: " My
    // Radio " becomes "My_Radio". A blank value gives the fallback, which keeps the number of
    // fields constant.
    QString out = value.trimmed();
    for (QChar& c : out)
        if (c.isSpace() || c.unicode() < 0x20) c = u'_';
    return out.isEmpty() ? QByteArray(fallback) : out.toUtf8();
}

// The conversation of one lookup: the query, then the read of the first
// match.  Both protocols give the same answers; HTTP sends each command as a
// request of its own.
class Lookup {
public:
    // Limits and host are copied, but the control and the cancel flag are only referred to and
    // must outlive the lookup.
    Lookup(const uFREEDB& control, const tyCddbLimits& limits, const std::atomic<bool>* cancel, QString host, int port)
        : control_(control), limits_(limits), cancel_(cancel), host_(std::move(host)), port_(port) {}

    // The number of matches (0: none), or -1 with error set.
    int32_t Run(const QByteArray& query, tyCDDiscDetails& details, QString& error) {
        const int32_t matches = control_.UseHttp ? runHttp(query, details) : runCddbp(query, details);
        if (matches < 0) error = error_;
        return matches;
    }

private:
    // Four fields: the address up to its first '@', the part after it, the title and the version.
    // Without an '@' the whole text is the user and the host becomes "localhost".
    QByteArray hello() const {
        const QString email = control_.UserEmail.trimmed();
        const qsizetype at = email.indexOf(u'@');
        return field(at < 0 ? email : email.left(at), "user") + ' ' + field(at < 0 ? QString() : email.mid(at + 1), "localhost") +
               ' ' + field(control_.AppTitle, "Orvale") + ' ' + field(control_.AppVersion, "3");
    }
    // The first message is kept, so a later failure cannot hide the cause. Returning -1 lets
    // callers fail and return in one statement.
    int32_t fail(const QString& text) {
        if (error_.isEmpty()) error_ = text;
        return -1;
    }
    int32_t failOf(const cCddbConnection& c) { return fail(c.Error()); }
    int32_t refused(const QByteArray& line) { return fail(QStringLiteral("the server refused: ") + QString::fromUtf8(line).trimmed()); }

    // The query's answer: the matches' count and the first; 0 for none.
    int32_t queryAnswer(cCddbConnection& c, const QByteArray& first, tyCddbMatch& match) {
        const int32_t code = CddbCode(first);
        // 202 means no match, 200 carries the match on the answer line itself, and 210 or 211
        // announce a list with one match per line.
        if (code == 202) return 0;
        if (code == 200) return ParseCddbMatch(first, true, match) ? 1 : refused(first);
        if (code == 210 || code == 211) {
            QList<QByteArray> lines;
            if (!c.ReadList(lines)) return failOf(c);
            // An empty list or an unreadable first entry counts as a failure, not as "no match".
            if (lines.isEmpty() || !ParseCddbMatch(lines.front(), false, match)) return refused(first);
            // A list of three lines returns 3, although match holds just the first of them.
            return int32_t(lines.size());
        }
        return refused(first);
    }
    bool recordAnswer(cCddbConnection& c, const QByteArray& first, const tyCddbMatch& match, tyCDDiscDetails& details) {
        // The comma drops the -1 of refused or failOf once the message is stored, and yields
        // false. The details stay untouched until the whole list has been read.
        if (CddbCode(first) != 210) return refused(first), false;
        QList<QByteArray> lines;
        if (!c.ReadList(lines)) return failOf(c), false;
        details = ParseXmcd(lines, match.Category);
        return true;
    }

    int32_t runCddbp(const QByteArray& query, tyCDDiscDetails& details) {
        cCddbConnection c(limits_, cancel_);
        QByteArray line;
        if (!c.Connect(host_, port_) || !c.ReadLine(line)) return failOf(c);
        // Nothing is submitted, so a read-only greeting (201) serves as well as 200.
        if (CddbCode(line) != 200 && CddbCode(line) != 201) return refused(line);
        if (!c.Send("cddb hello " + hello()) || !c.ReadLine(line)) return failOf(c);
        // 402 says the handshake was already made, so the conversation can go on.
        if (CddbCode(line) != 200 && CddbCode(line) != 402) return refused(line);
        // Level 6: the answers are UTF-8.
        if (!c.Send("proto 6") || !c.ReadLine(line)) return failOf(c);
        if (!c.Send(query) || !c.ReadLine(line)) return failOf(c);
        tyCddbMatch match;
        const int32_t matches = queryAnswer(c, line, match);
        // Without a match there is no category or identifier to read by. The result is settled
        // here, so the outcome of sending "quit" is ignored.
        if (matches <= 0) {
            c.Send("quit");
            return matches;
        }
        if (!c.Send("cddb read " + match.Category.toUtf8() + ' ' + match.DiscId.toUtf8()) || !c.ReadLine(line))
            return failOf(c);
        if (!recordAnswer(c, line, match, details)) return -1;
        c.Send("quit");
        return matches;
    }

    // One command as an HTTP request; the connection is left at the first
    // line of the answer's body.
    bool request(cCddbConnection& c, const QByteArray& command, QByteArray& first) {
        // A blank would end the address part of the request line, so blanks travel as '+': "cddb
        // query" becomes "cddb+query". The same is done to the hello text, whose fields hold no
        // blanks of their own.
        QByteArray cmd = command;
        cmd.replace(' ', '+');
        QByteArray helloText = hello();
        helloText.replace(' ', '+');
        if (!c.Connect(host_, port_) ||
            !c.Send("GET /~cddb/cddb.cgi?cmd=" + cmd + "&hello=" + helloText + "&proto=6 HTTP/1.0\r\nHost: " +
                    host_.toUtf8() + "\r\nConnection: close\r\n"))
            return failOf(c), false;
        QByteArray line;
        if (!c.ReadLine(line)) return failOf(c), false;
        if (!line.startsWith("HTTP/") || !line.contains(" 200")) return refused(line), false;
        // Skips the HTTP headers up to the empty line; the next line is the one with the answer's
        // code.
        do {
            if (!c.ReadLine(line)) return failOf(c), false;
        } while (!line.isEmpty());
        if (!c.ReadLine(first)) return failOf(c), false;
        return true;
    }
    int32_t runHttp(const QByteArray& query, tyCDDiscDetails& details) {
        tyCddbMatch match;
        int32_t matches = 0;
        {
            // The inner block destroys the first connection before the read opens another; match
            // and matches are declared outside because the second request needs them.
            cCddbConnection c(limits_, cancel_);
            QByteArray first;
            if (!request(c, query, first)) return -1;
            matches = queryAnswer(c, first, match);
            if (matches <= 0) return matches;
        }
        cCddbConnection c(limits_, cancel_);
        QByteArray first;
        if (!request(c, "cddb read " + match.Category.toUtf8() + ' ' + match.DiscId.toUtf8(), first)) return -1;
        return recordAnswer(c, first, match, details) ? matches : -1;
    }

    const uFREEDB& control_;
    tyCddbLimits limits_;
    const std::atomic<bool>* cancel_;
    QString host_;
    int port_;
    QString error_;
};

} // namespace

QString uFREEDB::CalculateDiscId(const QString& TableOfContents) {
    // The old layout goes first, so a rejected text leaves nothing that LookUpDisc would accept.
    offsets_.clear();
    seconds_ = 0;
    discId_.clear();
    const QStringList parts = TableOfContents.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = !parts.isEmpty();
    const int count = ok ? parts[0].toInt(&ok) : 0;
    // The text holds the count, the offsets and the seconds: "3 150 15000 30000 600" has five
    // parts for a count of 3.
    if (!ok || count < 1 || count > 99 || parts.size() != count + 2) return {};
    std::vector<int32_t> offsets;
    for (int i = 1; i <= count; ++i) {
        const int32_t offset = parts[i].toInt(&ok);
        // Offsets must rise strictly; a repeated one is rejected too.
        if (!ok || offset < 0 || (!offsets.empty() && offset <= offsets.back())) return {};
        offsets.push_back(offset);
    }
    const int32_t seconds = parts.last().toInt(&ok);
    // There are 75 frames to a second, so a last offset of 30000 lies at 400 seconds and a shorter
    // disc is refused.
    if (!ok || seconds < offsets.back() / 75) return {};
    Disc disc = makeDisc(offsets, seconds);
    if (!disc) return {};
    // The members are filled only once the identifier has been worked out, so they change
    // together.
    offsets_ = std::move(offsets);
    seconds_ = seconds;
    discId_ = QStringLiteral("%1").arg(cddb_disc_get_discid(disc.get()), 8, 16, QLatin1Char('0'));
    return discId_;
}

int32_t uFREEDB::LookUpDisc(const QString& DiscId) {
    quietLibcddb();
    details_ = {};
    error_.clear();
    if (UserEmail.trimmed().isEmpty()) {
        error_ = QStringLiteral("No email address");
        return 0;
    }
    // The query sends the kept offsets, so the identifier passed in must be the one calculated
    // from them; letter case does not matter.
    if (offsets_.empty() || DiscId.compare(discId_, Qt::CaseInsensitive) != 0) {
        error_ = QStringLiteral("The disc's layout is not known");
        return 0;
    }
    QString host = LookupServer.trimmed();
    int port = UseHttp ? 80 : kDefaultPort;
    // "studio:8000" gives host "studio" and port 8000. When the part after the colon is no valid
    // port, it is still cut off and the default stays: 80 for HTTP, 8880 for CDDBP.
    if (const int colon = host.lastIndexOf(QLatin1Char(':')); colon > 0) {
        bool ok = false;
        const int given = host.mid(colon + 1).toInt(&ok);
        if (ok && given > 0 && given < 65536) port = given;
        host.truncate(colon);
    }
    if (host.isEmpty()) {
        error_ = QStringLiteral("No server set");
        return 0;
    }
    tyCddbLimits limits;
    // Settings of zero or less are raised to a small working limit.
    limits.StepSeconds = std::max(TimeoutSeconds, 1);
    limits.TotalSeconds = std::max(TotalSeconds, 1);
    limits.MaxLines = std::max(MaxLines, 1);
    limits.MaxLineBytes = std::max<qsizetype>(MaxLineBytes, 64);
    limits.MaxBytes = std::max<qsizetype>(MaxBytes, 1024);
    // For the layout "3 150 15000 30000 600" the command ends in "3 150 15000 30000 600" after the
    // identifier.
    QByteArray query = "cddb query " + discId_.toLatin1() + ' ' + QByteArray::number(qsizetype(offsets_.size()));
    for (const int32_t offset : offsets_) query += ' ' + QByteArray::number(offset);
    query += ' ' + QByteArray::number(seconds_);
    Lookup lookup(*this, limits, cancel_.get(), host, port);
    tyCDDiscDetails details;
    const int32_t matches = lookup.Run(query, details, error_);
    // -1 and 0 both become 0 here; error_ tells them apart. The details were collected in a local,
    // so details_ stays empty unless a record arrived.
    if (matches <= 0) return 0;
    details_ = std::move(details);
    return matches;
}

} // namespace orvale::components
