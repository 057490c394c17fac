/*
 * Answers CDDBP clients on a loopback socket from one background thread, which takes a connection,
 * serves it to its end and then takes the next. Bytes received are cut into lines, each line is
 * logged, and its reply is normally built from the entries. Entries and log are shared with the
 * test's thread under one mutex; the switches, the stop flag and the connection count are atomics.
 * Waits for input last a tenth of a second at a time, so the thread notices the stop flag that the
 * destructor sets before joining.
 */
#include "testsupport/CddbTestServer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>

namespace orvale::testing {
namespace {

// Returns true only when every byte was handed to the socket. One send may take just part of them,
// so the loop goes on from the first unsent byte.
bool sendText(int socket, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE and by
        // default end the whole test process.
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

// Waits up to a tenth of a second for the socket to become readable.
bool readable(int socket) {
    pollfd p{socket, POLLIN, 0};
    // A hang-up counts as readable too, so the recv that follows runs and reports the end; a
    // timeout (0) and an error (-1) both give false.
    return ::poll(&p, 1, 100) > 0;
}

} // namespace

CddbTestServer::CddbTestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below; port_ stays 0
    // when bind or listen fails.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(listener_, 4) == 0) {
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { serve(); });
}

CddbTestServer::~CddbTestServer() {
    stop_ = true;
    // The join comes before the close, so the thread never polls a closed descriptor.
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

QString CddbTestServer::Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

// Replaces an earlier entry of the same id. Lookups lower the client's id before searching, so the
// id has to be given in lower case to be found.
void CddbTestServer::Add(const QString& discId, const CddbEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_[discId] = entry;
}

QStringList CddbTestServer::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

QString CddbTestServer::Xmcd(const QString& discId, const CddbEntry& entry) {
    QStringList lines{QStringLiteral("# xmcd"), QStringLiteral("#"), QStringLiteral("# Track frame offsets:")};
    for (const int offset : entry.Offsets) lines << QStringLiteral("#\t%1").arg(offset);
    lines << QStringLiteral("#") << QStringLiteral("# Disc length: %1 seconds").arg(entry.Seconds)
          << QStringLiteral("#") << QStringLiteral("# Revision: 1") << QStringLiteral("# Submitted via: test 1.0")
          << QStringLiteral("#") << QStringLiteral("DISCID=") + discId << QStringLiteral("DTITLE=") + entry.DiscTitle
          << QStringLiteral("DYEAR=") + entry.Year << QStringLiteral("DGENRE=") + entry.Genre;
    for (int i = 0; i < entry.TrackTitles.size(); ++i)
        lines << QStringLiteral("TTITLE%1=%2").arg(i).arg(entry.TrackTitles[i]);
    lines << QStringLiteral("EXTD=") + entry.Notes;
    for (int i = 0; i < entry.TrackTitles.size(); ++i) lines << QStringLiteral("EXTT%1=").arg(i);
    lines << QStringLiteral("PLAYORDER=");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void CddbTestServer::serve() {
    while (!stop_) {
        if (listener_ < 0 || !readable(listener_)) continue;
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket < 0) continue;
        ++connections_;
        talk(socket);
        ::close(socket);
    }
}

void CddbTestServer::talk(int socket) {
    if (!silent_ && !sendText(socket, QStringLiteral("201 test CDDBP server v1.0 ready at now\r\n"))) return;
    QByteArray pending;
    while (!stop_) {
        if (!readable(socket)) continue;
        char buffer[512];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        pending.append(buffer, n);
        qsizetype end;
        // TCP keeps no line borders: one recv may bring half a command or several. Whole lines are
        // taken off the front, and a rest without a newline waits in pending for more bytes.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            {
                // The lock ends with this block, because answer takes the same mutex, which is not
                // recursive.
                std::lock_guard lock(mutex_);
                commands_ << line;
            }
            if (silent_) continue;
            if (fault_ != enCddbFault::None && line.startsWith(QLatin1String("cddb query"), Qt::CaseInsensitive)) {
                misbehave(socket);
                return;
            }
            bool close = false;
            if (!sendText(socket, answer(line, close)) || close) return;
        }
    }
}

void CddbTestServer::misbehave(int socket) {
    const enCddbFault fault = fault_;
    if (fault == enCddbFault::Stall) {
        // Reads what comes and answers nothing, until the client hangs up.
        char buffer[256];
        while (!stop_)
            if (readable(socket) && ::recv(socket, buffer, sizeof buffer, 0) <= 0) return;
        return;
    }
    if (fault != enCddbFault::HugeLine &&
        !sendText(socket, QStringLiteral("211 Found inexact matches, list follows (until terminating `.')\r\n")))
        return;
    // The 4096 characters hold no newline, so however often the block is sent the client sees one
    // unfinished line.
    const QString block = fault == enCddbFault::HugeLine ? QString(4096, u'x')
                                                          : QStringLiteral("rock 0e000703 Various / Morning Songs\r\n");
    for (int n = 0; !stop_; ++n) {
        if (!sendText(socket, block)) return;
        if (fault == enCddbFault::Trickle) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

QString CddbTestServer::answer(const QString& line, bool& close) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0).toLower();
    if (command == QLatin1String("quit")) {
        close = true;
        return QStringLiteral("230 test Closing connection.  Goodbye.\r\n");
    }
    if (command == QLatin1String("proto")) return QStringLiteral("201 OK, CDDB protocol level now: %1\r\n").arg(words.value(1));
    if (command != QLatin1String("cddb")) return QStringLiteral("500 Unrecognized command.\r\n");
    const QString sub = words.value(1).toLower();
    if (sub == QLatin1String("hello")) return QStringLiteral("200 Hello and welcome %1@%2.\r\n").arg(words.value(2), words.value(3));
    // Held until the return, since found and e point into the map that Add may change.
    std::lock_guard lock(mutex_);
    if (sub == QLatin1String("query")) {
        const auto found = entries_.find(words.value(2).toLower());
        if (found == entries_.end()) return QStringLiteral("202 No match found.\r\n");
        const CddbEntry& e = found->second;
        if (e.Matches <= 1)
            return QStringLiteral("200 %1 %2 %3\r\n").arg(e.Category, found->first, e.DiscTitle);
        QString text = QStringLiteral("211 Found inexact matches, list follows (until terminating `.')\r\n");
        for (int i = 0; i < e.Matches; ++i) text += QStringLiteral("%1 %2 %3\r\n").arg(e.Category, found->first, e.DiscTitle);
        return text + QStringLiteral(".\r\n");
    }
    if (sub == QLatin1String("read")) {
        // In "cddb read rock 0e000703" the id is word 3, after the category, while in a query it
        // is word 2. The category sent is not compared with the entry's.
        const auto found = entries_.find(words.value(3).toLower());
        if (found == entries_.end()) return QStringLiteral("401 Specified CDDB entry not found.\r\n");
        return QStringLiteral("210 %1 %2 CD database entry follows (until terminating `.')\r\n")
                   .arg(found->second.Category, found->first) +
               Xmcd(found->first, found->second) + QStringLiteral(".\r\n");
    }
    return QStringLiteral("500 Unrecognized command.\r\n");
}

} // namespace orvale::testing
