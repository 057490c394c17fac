/*
 * Runs the FTP server script as a child process and learns its port from the first line it prints,
 * so Port is of use only after Start has returned true. Quirks are read when Start builds the
 * command line. The destructor kills the process if it still runs.
 */
#include "testsupport/FtpTestServer.h"
#include <QDir>

namespace orvale::testing {

FtpTestServer::FtpTestServer(QString home, QString user, QString password, int64_t quota)
    : home_(std::move(home)), user_(std::move(user)), password_(std::move(password)), quota_(quota) {}

FtpTestServer::~FtpTestServer() { Kill(); }

bool FtpTestServer::Start() {
    const QString script =
        QDir(qEnvironmentVariable("ORVALE_SOURCE_DIR")).filePath(QStringLiteral("testsupport/ftp_test_server.py"));
    QStringList arguments{script, QStringLiteral("--home"), home_, QStringLiteral("--user"), user_,
                          QStringLiteral("--password"), password_};
    // A quota of 0 is passed on too; only a negative one leaves the switch out.
    if (quota_ >= 0)
        arguments << QStringLiteral("--quota") << QString::number(quota_);
    arguments << Quirks;
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_.waitForStarted(30000))
        return false;
    // A generous bound, only so that a server that never starts fails the test.
    while (process_.state() == QProcess::Running && !process_.canReadLine())
        if (!process_.waitForReadyRead(30000))
            return false;
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("PORT ")))
        return false;
    // "PORT 2121" gives 2121; text that is no number gives 0, and Start then returns false.
    port_ = line.mid(5).toInt();
    return port_ > 0;
}

void FtpTestServer::Kill() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

} // namespace orvale::testing
