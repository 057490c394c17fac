// Test support: a real FTP server (Debian's pyftpdlib, run by
// /usr/bin/python3) on 127.0.0.1 and a free port, with one user whose home
// is a folder the test looks into.  The script lies beside this file in the
// source tree (found through ORVALE_SOURCE_DIR).
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orvale::testing {

class FtpTestServer {
public:
    // quota: with 0 or more, an upload fails once a file passes that many bytes.
    FtpTestServer(QString home, QString user, QString password, int64_t quota = -1);
    ~FtpTestServer();
    // Switches of the server script that make it misbehave ("--mdtm-always",
    // "--refuse-rename" and a pattern, "--count-commands" and a file), set
    // before Start.
    QStringList Quirks;
    // Starts the server and waits until it listens; false when it did not.
    bool Start();
    int Port() const { return port_; }
    // Ends the server at once (a server that goes away mid-transfer).
    void Kill();

private:
    QString home_;
    QString user_;
    QString password_;
    int64_t quota_;
    QProcess process_;
    int port_ = 0;
};

} // namespace orvale::testing
