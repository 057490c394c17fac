// One conversation with a title server over TCP, held to the lookup's
// bounds: the whole lookup to a deadline, every wait for the server to a
// step, every line and the whole answer to a size, and stopped within a
// tenth of a second when the caller cancels it.  Plain sockets and poll, so
// that it can run on a worker thread of its own.
#pragma once
#include "components/cd/CddbAnswer.h"
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <atomic>

namespace orvale::components {

class cCddbConnection {
public:
    cCddbConnection(const tyCddbLimits& limits, const std::atomic<bool>* cancel);
    ~cCddbConnection();
    cCddbConnection(const cCddbConnection&) = delete;
    cCddbConnection& operator=(const cCddbConnection&) = delete;

    // False with Error() set when the server cannot be reached.
    bool Connect(const QString& host, int port);
    bool Send(const QByteArray& line);   // CR LF added
    // The next line of the answer; false with Error() set.
    bool ReadLine(QByteArray& line);
    // Lines up to the terminating "." (not included).
    bool ReadList(QList<QByteArray>& lines);
    QString Error() const { return error_; }

private:
    bool wait(short events);
    bool fail(const QString& error);

    tyCddbLimits limits_;
    const std::atomic<bool>* cancel_;
    QDeadlineTimer deadline_;
    cCddbLineReader reader_;
    int socket_ = -1;
    bool heard_ = false;   // anything received yet
    QString error_;
};

} // namespace orvale::components
