/*
 * Carries one exchange with a title server over a non-blocking socket. Connect opens the socket,
 * Send writes a command, and ReadLine and ReadList take the answer through the line reader. Before
 * each send or receive they go through wait, which is where cancelling and the time limits are
 * noticed. A failure at any step ends in fail, which stores the reason for Error().
 */
#include "components/cd/CddbConnection.h"
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvale::components {

namespace {
// The longest a single poll may sleep, and so about how long a cancel can go unnoticed in wait.
constexpr int kSliceMilliseconds = 100;
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

// The deadline runs from construction, not from Connect, and is at least one second. The cancel
// flag is only pointed to, so it must outlive the connection; null means no cancelling.
cCddbConnection::cCddbConnection(const tyCddbLimits& limits, const std::atomic<bool>* cancel)
    : limits_(limits), cancel_(cancel), deadline_(std::chrono::seconds(std::max(1, limits.TotalSeconds))),
      reader_(limits) {}

cCddbConnection::~cCddbConnection() {
    if (socket_ >= 0) ::close(socket_);
}

// Keeps the first reason, so a later failure cannot hide the cause. It returns false so that
// callers can return its result directly.
bool cCddbConnection::fail(const QString& error) {
    if (error_.isEmpty()) error_ = error;
    return false;
}

// Waits in slices for the socket, within the step and the whole lookup.
bool cCddbConnection::wait(short events) {
    QElapsedTimer step;
    step.start();
    for (;;) {
        if (cancel_ && cancel_->load()) return fail(QStringLiteral("the lookup was cancelled"));
        if (deadline_.hasExpired())
            return fail(QStringLiteral("the lookup took longer than %1 seconds").arg(limits_.TotalSeconds));
        // The step starts anew with each call, the deadline does not: with 10 and 30 seconds, a
        // server sending one byte every 9 seconds passes each step but still fails at the
        // deadline.
        if (step.elapsed() >= qint64(limits_.StepSeconds) * 1000)
            return fail(heard_ ? QStringLiteral("the server stopped answering") : QStringLiteral("the server did not answer"));
        pollfd p{socket_, events, 0};
        const int ready = ::poll(&p, 1, kSliceMilliseconds);
        // Errors and hang-ups also count as ready; the caller's next socket call finds out which
        // it was.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return fail(systemText(errno));
    }
}

bool cCddbConnection::Connect(const QString& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0 || !found)
        return fail(QStringLiteral("the server %1 was not found").arg(host));
    QString lastError;
    for (addrinfo* a = found; a && socket_ < 0; a = a->ai_next) {
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        // Set before the outcome is known, because wait polls socket_.
        socket_ = s;
        if (::connect(s, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
            lastError = systemText(errno);
        } else if (wait(POLLOUT)) {
            // Being writable only means that the attempt is over; SO_ERROR tells whether it
            // succeeded.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) break;
            lastError = systemText(error);
        } else {
            ::freeaddrinfo(found);
            // A wait that fails ends the whole attempt without trying the other addresses. The
            // socket stays in socket_ for the destructor to close.
            return false;   // cancelled or out of time: the reason is set
        }
        ::close(s);
        // Back to -1, or the loop would stop before the next address.
        socket_ = -1;
    }
    ::freeaddrinfo(found);
    if (socket_ < 0)
        return fail(QStringLiteral("could not connect to %1:%2 (%3)").arg(host).arg(port).arg(lastError));
    return true;
}

bool cCddbConnection::Send(const QByteArray& line) {
    const QByteArray bytes = line + "\r\n";
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!wait(POLLOUT)) return false;
        // The socket may take only part of the bytes, so sent moves on by n. MSG_NOSIGNAL turns a
        // closed connection into an error instead of a signal that would end the process.
        const ssize_t n = ::send(socket_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return fail(QStringLiteral("the server closed the connection"));
        sent += n;
    }
    return true;
}

bool cCddbConnection::ReadLine(QByteArray& line) {
    for (;;) {
        switch (reader_.Next(line)) {
        case cCddbLineReader::Line: return true;
        case cCddbLineReader::TooLong:
            return fail(QStringLiteral("the server sent a line longer than %1 bytes").arg(limits_.MaxLineBytes));
        case cCddbLineReader::TooMuch:
            return fail(QStringLiteral("the server's answer was longer than %1 lines or %2 bytes")
                            .arg(limits_.MaxLines)
                            .arg(limits_.MaxBytes));
        case cCddbLineReader::NeedMore: break;
        }
        // Reached only when no whole line is pending, so lines already received are handed out
        // without waiting.
        if (!wait(POLLIN)) return false;
        char buffer[4096];
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return fail(heard_ ? QStringLiteral("the server closed the connection")
                                       : QStringLiteral("the server did not answer"));
        heard_ = true;
        // The result can be ignored: Next reports TooMuch itself once the whole lines before it
        // are taken.
        reader_.Feed(buffer, n);
    }
}

bool cCddbConnection::ReadList(QList<QByteArray>& lines) {
    QByteArray line;
    // Lines are added to what the list already holds, and those read before a failure stay in it.
    while (ReadLine(line)) {
        if (line == ".") return true;
        lines << line;
    }
    return false;
}

} // namespace orvale::components
