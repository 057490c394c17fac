// One FTP connection on libcurl: one easy handle, which keeps its control
// connection open between calls (and logs in again by itself when the server
// dropped it).  Names on the server are relative to the login folder and use
// "/" between folders.  The login goes through CURLOPT_USERNAME and
// CURLOPT_PASSWORD, never into a URL; transfers are passive; TLS (explicit
// FTPS) is used when asked for.
//
// The server's replies are kept as the last response text (of this
// connection and of this thread); what the client sends is never recorded,
// so the password appears in no response text, trace or debug line.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace orvale::components {

// libcurl's global start, once per process; false when it failed.
bool OpenInternetSession();

// The last server response of the connections of this thread (empty when
// none has answered yet).
QString LastInternetResponse();

struct tyFtpLogin {
    QString Server;          // host name or address
    int32_t Port = 21;
    QString UserName;        // empty with an empty password: anonymous
    QString Password;
    bool UseTLS = false;     // explicit FTPS (AUTH TLS), required when set
};

class FtpConnection {
public:
    explicit FtpConnection(tyFtpLogin login);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Connects and logs in; true when the server accepted the login.
    bool Connect();
    bool IsOpen() const { return open_; }
    // Closes the control connection (the object may connect again).
    void Close();

    // Gives the next block of an upload: fills at most `size` bytes of
    // `buffer` and returns how many, 0 at the end, or -1 to stop the upload
    // (a read failure or a cancel).
    using BlockReader = std::function<int64_t(char* buffer, int64_t size)>;
    // Stores a file under `remoteName` (missing folders are made); true when
    // the server confirmed the whole file.
    bool Upload(const QString& remoteName, const BlockReader& reader);
    // Reads `url` (any scheme libcurl knows) block by block into `sink`,
    // which returns false to stop; true when the whole resource was read.
    static bool Download(const QString& url, const std::function<bool(const char*, int64_t)>& sink);

    // Whether a file of that name exists on the server.
    bool Exists(const QString& remoteName);
    bool Rename(const QString& from, const QString& to);
    bool Delete(const QString& remoteName);

    // The server's last reply, at most kMaxReplyBytes of its lines before the
    // closing one and kMaxReplyLineBytes of each line.
    QString LastResponse() const { return lastResponse_; }
    static constexpr size_t kMaxReplyBytes = 4096;
    static constexpr size_t kMaxReplyLineBytes = 1024;
    // The folder the login starts in, as the server reported it.
    QString EntryPath() const { return entryPath_; }

    // libcurl's debug callback (through a thunk of libcurl's own type): keeps
    // the lines the server sends.
    static int debugCallback(void*, int type, char* data, size_t size, void* self);

private:
    void setCommon();
    QString url(const QString& remoteName) const;
    QString absolute(const QString& remoteName) const;
    bool command(const QStringList& commands);
    bool perform();

    tyFtpLogin login_;
    void* handle_ = nullptr;   // the libcurl easy handle
    bool open_ = false;
    QString entryPath_;
    QString lastResponse_;
    QString pendingResponse_;
};

} // namespace orvale::components
