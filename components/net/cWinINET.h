// The internet routines of the podcast tool: uploading one local file to an
// FTP server in blocks of 2048 bytes with progress and cancel between blocks,
// downloading a URL to a file, encoding a text for a URL, the server's last
// response, pinging a computer by name and describing an upload result.
// Holds no state between calls; what a call opens itself it closes before it
// returns, and a connection handed in by the caller stays open.
#pragma once
#include "components/net/FtpConnection.h"
#include <QObject>
#include <QString>
#include <cstdint>

namespace orvale::components {

enum enUploadResult : int32_t {
    urSuccessful = 0,
    urNoInternetConnection = 1,
    urCannotConnect = 2,
    urCannotWriteDestination = 3,
    urCannotReadSource = 4,
    urCancelled = 5,
};

class cWinINET : public QObject {
    Q_OBJECT
public:
    static constexpr int64_t kBlockSize = 2048;

    explicit cWinINET(QObject* parent = nullptr);

    // Sends fName as Destination.  Without a connection of the caller's,
    // Destination is "server/remote name" (port 21, the login given);
    // with one, Destination is the remote name on it.  UploadToTempFile sends
    // under a temporary name in the same folder and renames it into place.
    int32_t UploadFile(const QString& fName, const QString& Destination, const QString& UserName,
                       const QString& Password, FtpConnection* hConnection = nullptr, bool UploadToTempFile = false);
    // Reads the URL into fName; an existing file is replaced only by a
    // complete download.
    int32_t DownloadFile(const QString& source, const QString& fName);
    // Letters and digits stay; a blank becomes "+" with ReplaceSpaces (else
    // stays a blank); anything else becomes "%" and two upper-case hex
    // digits of its code-page code.
    static QString URLEncode(const QString& SourceString, bool ReplaceSpaces);
    static QString GetLastInternetResponse();
    // Round-trip time in milliseconds of one ICMP echo, or -1 (also for a
    // name that does not resolve, and where the system allows no ICMP
    // sockets to this user).
    static int32_t PingComputer(const QString& strComputerName);
    static QString GetUploadResultDescription(int32_t eResult);

signals:
    // After every block; a handler that sets CancelUpload stops the upload.
    void UploadProgress(int16_t Progress, bool& CancelUpload);

private:
    int32_t upload(const QString& fName, const QString& remoteName, FtpConnection& connection, bool toTempFile);
};

} // namespace orvale::components
