// Any bytes as what an FTP server sends on the control connection, line by
// line as libcurl hands it over: the reply kept stays within its bound, and
// a closing line after any of it is read as the reply's end.
#include "components/net/FtpConnection.h"
#include <curl/curl.h>
#include <cstddef>
#include <cstdint>

using namespace orvale::components;

namespace {

void feed(FtpConnection& connection, const char* data, size_t size) {
    FtpConnection::debugCallback(nullptr, CURLINFO_HEADER_IN, const_cast<char*>(data), size, &connection);
    if (size_t(connection.LastResponse().size()) > FtpConnection::kMaxReplyBytes + FtpConnection::kMaxReplyLineBytes)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FtpConnection connection(tyFtpLogin{});
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (size_t at = 0; at < size; ++at) {
        if (bytes[at] != '\n') continue;
        feed(connection, bytes + start, at + 1 - start);
        start = at + 1;
    }
    if (start < size) feed(connection, bytes + start, size - start);
    static char closing[] = "226 done\r\n";
    feed(connection, closing, sizeof closing - 1);
    if (!connection.LastResponse().endsWith(QStringLiteral("226 done"))) __builtin_trap();
    return 0;
}
