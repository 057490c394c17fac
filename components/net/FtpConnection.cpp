#include "components/net/FtpConnection.h"
#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>
#include <mutex>

namespace orvale::components {

namespace {

thread_local QString threadLastResponse;

CURL* easy(void* handle) { return static_cast<CURL*>(handle); }

// Names go into URLs and FTP commands: a control character (a line break
// above all) would let a name add commands of its own.
bool SafeName(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// A host name or address, nothing that could change what the URL means.
bool SafeHost(const QString& host) {
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z0-9._-]+|\\[[0-9A-Fa-f:.]+\\])$"));
    return pattern.match(host).hasMatch();
}

int debugThunk(CURL* handle, curl_infotype type, char* data, size_t size, void* self) {
    return FtpConnection::debugCallback(handle, int(type), data, size, self);
}

size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

struct ReadContext {
    const FtpConnection::BlockReader* reader;
};

size_t readBlock(char* buffer, size_t size, size_t count, void* data) {
    auto* context = static_cast<ReadContext*>(data);
    const int64_t got = (*context->reader)(buffer, int64_t(size * count));
    if (got < 0)
        return CURL_READFUNC_ABORT;
    return size_t(got);
}

struct WriteContext {
    const std::function<bool(const char*, int64_t)>* sink;
};

size_t writeBlock(char* data, size_t size, size_t count, void* user) {
    auto* context = static_cast<WriteContext*>(user);
    return (*context->sink)(data, int64_t(size * count)) ? size * count : 0;
}

struct SList {
    curl_slist* list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    bool add(const QString& text) {
        curl_slist* next = curl_slist_append(list, text.toUtf8().constData());
        if (!next)
            return false;
        list = next;
        return true;
    }
};

} // namespace

bool OpenInternetSession() {
    static std::once_flag once;
    static bool opened = false;
    std::call_once(once, [] { opened = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return opened;
}

QString LastInternetResponse() { return threadLastResponse; }

FtpConnection::FtpConnection(tyFtpLogin login) : login_(std::move(login)) {
    if (OpenInternetSession())
        handle_ = curl_easy_init();
}

FtpConnection::~FtpConnection() {
    if (handle_)
        curl_easy_cleanup(easy(handle_));
}

int FtpConnection::debugCallback(void*, int type, char* data, size_t size, void* self) {
    // Only what the server says is kept; what we send (the login above all)
    // is never looked at.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto* connection = static_cast<FtpConnection*>(self);
    // A server may send endless or huge lines: a reply keeps its first
    // kMaxReplyBytes and each line its first kMaxReplyLineBytes, so the
    // closing line (its code) always comes through.
    const QString line = QString::fromUtf8(data, qsizetype(std::min<size_t>(size, kMaxReplyLineBytes)));
    // A reply ends with a line of three digits and a blank.
    static const QRegularExpression last(QStringLiteral("^\\d{3}( |\\r?\\n|$)"));
    if (last.match(line).hasMatch()) {
        connection->lastResponse_ = (connection->pendingResponse_ + line).trimmed();
        threadLastResponse = connection->lastResponse_;
        connection->pendingResponse_.clear();
    } else if (connection->pendingResponse_.size() + line.size() <= qsizetype(kMaxReplyBytes)) {
        connection->pendingResponse_ += line;
    }
    return 0;
}

void FtpConnection::setCommon() {
    CURL* h = easy(handle_);
    curl_easy_reset(h);   // keeps the open connection
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, login_.UseTLS ? "ftp,ftps" : "ftp");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (!login_.UserName.isEmpty() || !login_.Password.isEmpty()) {
        const QByteArray user = login_.UserName.toUtf8();
        const QByteArray password = login_.Password.toUtf8();
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());   // copied by libcurl
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    if (login_.UseTLS)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);   // passive: EPSV, then PASV
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    // The debug callback only sees lines; nothing is printed.
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &debugThunk);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &discardBody);
}

QString FtpConnection::url(const QString& remoteName) const {
    QStringList parts;
    for (const QString& part : remoteName.split(QLatin1Char('/')))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    return QStringLiteral("ftp://%1:%2/%3").arg(login_.Server).arg(login_.Port).arg(parts.join(QLatin1Char('/')));
}

QString FtpConnection::absolute(const QString& remoteName) const {
    QString entry = entryPath_;
    if (!entry.endsWith(QLatin1Char('/')))
        entry += QLatin1Char('/');
    QString name = remoteName;
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return entry + name;
}

bool FtpConnection::perform() {
    const QString before = lastResponse_;
    lastResponse_.clear();
    pendingResponse_.clear();
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy(handle_), CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(easy(handle_));
    curl_easy_setopt(easy(handle_), CURLOPT_ERRORBUFFER, nullptr);
    // A failure is explained by a reply that says the command failed (a 4xx
    // or 5xx, such as "552 Disk full" after the transfer).  Without one (no
    // reply at all, or only the preliminary "150" or a positive reply before
    // the connection broke off) the client's own reason stands for it.
    const bool failureReply = !lastResponse_.isEmpty() && (lastResponse_[0] == u'4' || lastResponse_[0] == u'5');
    if (code != CURLE_OK && !failureReply) {
        lastResponse_ = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
        threadLastResponse = lastResponse_;
    } else if (lastResponse_.isEmpty()) {
        lastResponse_ = before;
    }
    return code == CURLE_OK;
}

bool FtpConnection::Connect() {
    if (!handle_ || login_.Server.isEmpty() || !SafeHost(login_.Server) || login_.Port < 1 || login_.Port > 65535)
        return false;
    setCommon();
    const QByteArray address = url(QString()).toUtf8();
    curl_easy_setopt(easy(handle_), CURLOPT_URL, address.constData());
    curl_easy_setopt(easy(handle_), CURLOPT_NOBODY, 1L);
    open_ = perform();
    if (open_) {
        char* entry = nullptr;
        if (curl_easy_getinfo(easy(handle_), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            entryPath_ = QString::fromUtf8(entry);
        if (entryPath_.isEmpty())
            entryPath_ = QStringLiteral("/");
    }
    return open_;
}

void FtpConnection::Close() {
    if (handle_ && open_) {
        // A new handle is the only way to drop libcurl's kept connection.
        curl_easy_cleanup(easy(handle_));
        handle_ = curl_easy_init();
    }
    open_ = false;
}

bool FtpConnection::command(const QStringList& commands) {
    if (!open_ || !handle_)
        return false;
    SList list;
    for (const QString& c : commands)
        if (!list.add(c))
            return false;
    setCommon();
    const QByteArray address = url(QString()).toUtf8();
    curl_easy_setopt(easy(handle_), CURLOPT_URL, address.constData());
    curl_easy_setopt(easy(handle_), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy(handle_), CURLOPT_QUOTE, list.list);
    return perform();
}

bool FtpConnection::Upload(const QString& remoteName, const BlockReader& reader) {
    if (!open_ || !handle_ || remoteName.isEmpty() || remoteName.endsWith(QLatin1Char('/')) || !SafeName(remoteName))
        return false;
    setCommon();
    const QByteArray address = url(remoteName).toUtf8();
    ReadContext context{&reader};
    CURL* h = easy(handle_);
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &readBlock);
    curl_easy_setopt(h, CURLOPT_READDATA, &context);
    curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    return perform();
}

bool FtpConnection::Download(const QString& address, const std::function<bool(const char*, int64_t)>& sink) {
    if (!OpenInternetSession())
        return false;
    CURL* h = curl_easy_init();
    if (!h)
        return false;
    WriteContext context{&sink};
    const QByteArray target = address.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, target.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBlock);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &context);
    const CURLcode code = curl_easy_perform(h);
    curl_easy_cleanup(h);
    return code == CURLE_OK;
}

bool FtpConnection::Exists(const QString& remoteName) {
    if (remoteName.isEmpty() || !SafeName(remoteName))
        return false;
    // MDTM answers 213 for a file and 550 for a missing name.
    return command({QStringLiteral("MDTM ") + absolute(remoteName)});
}

bool FtpConnection::Rename(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty() || !SafeName(from) || !SafeName(to))
        return false;
    return command({QStringLiteral("RNFR ") + absolute(from), QStringLiteral("RNTO ") + absolute(to)});
}

bool FtpConnection::Delete(const QString& remoteName) {
    if (remoteName.isEmpty() || !SafeName(remoteName))
        return false;
    return command({QStringLiteral("DELE ") + absolute(remoteName)});
}

} // namespace orvale::components
