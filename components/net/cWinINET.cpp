/*
 * Moves files to and from servers through FtpConnection, percent-encodes text and times an ICMP
 * echo. UploadFile either borrows the caller's open connection or makes one for the single call,
 * then hands over to upload, which streams the file in blocks, raises progress and can swap a
 * temporary upload into place. DownloadFile streams into a file replacer that is committed only
 * after a complete read. Transfers report through the ur... codes, which
 * GetUploadResultDescription turns into text, while PingComputer returns milliseconds or -1. These
 * entry points block until done and turn exceptions into a failure result.
 */
#include "components/net/cWinINET.h"
#include "components/helpers/FileHelper.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include <QFile>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <optional>

namespace orvale::components {

namespace {

QString folderPart(const QString& remoteName) {
    const int slash = remoteName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : remoteName.left(slash);
}

// Only the part after the last "/" is searched, so a dot in a folder name does not count:
// "v1.2/show" gives "tmp", while "v1.2/show.mp3" gives "mp3".
QString extensionOf(const QString& remoteName) {
    const QString file = remoteName.mid(remoteName.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringLiteral("tmp") : file.mid(dot + 1);
}

// A fresh name for the temporary upload, with the remote name's extension.
QString temporaryName(const QString& remoteName) {
    const QString name = QStringLiteral("UPL%1.%2")
                             .arg(QRandomGenerator::global()->bounded(100000u), 5, 10, QLatin1Char('0'))
                             .arg(extensionOf(remoteName));
    // The temporary file sits in the target's own folder, so the final step is a rename within one
    // folder: "pub/show.mp3" may become "pub/UPL00042.mp3".
    const QString folder = folderPart(remoteName);
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Closes the ICMP socket on every way out.
struct Socket {
    // -1 means no socket, so the destructor does nothing when socket() failed. Do not copy this
    // struct: both copies would close the same descriptor.
    int fd = -1;
    ~Socket() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The Internet checksum: 16-bit big-endian words are summed, the carries are folded back in and
// the result is inverted. For the ping packet below the words 0x0800, 0x0001 and sixteen times
// 0x4141 add up to 0x41C11; folding gives 0x1C15, and inverting gives 0xE3EA.
uint16_t checksum(const unsigned char* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += uint32_t(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size & 1)
        sum += uint32_t(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(~sum);
}

std::optional<in_addr> resolve(const QString& name) {
    addrinfo hints{};
    // Only IPv4 is requested, which makes the cast to sockaddr_in below valid and fits the AF_INET
    // socket of PingComputer. The first address found is used, copied out before the list is
    // freed.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (name.isEmpty() || getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const in_addr address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return address;
}

} // namespace

cWinINET::cWinINET(QObject* parent) : QObject(parent) {}

int32_t cWinINET::UploadFile(const QString& fName, const QString& Destination, const QString& UserName,
                             const QString& Password, FtpConnection* hConnection, bool UploadToTempFile) {
    try {
        // With a connection given, Destination is the remote name alone and the user name and
        // password are not used. The caller keeps ownership and must have connected it already.
        if (hConnection)
            return upload(fName, Destination, *hConnection, UploadToTempFile);
        if (!OpenInternetSession())
            return urNoInternetConnection;
        QString destination = Destination;
        // Without a connection, Destination is the host and the remote name in one:
        // "host/pub/a.mp3" splits into "host" and "pub/a.mp3". A bare "host" gets a slash, so its
        // remote name is empty and upload rejects it.
        if (!destination.contains(QLatin1Char('/')))
            destination += QLatin1Char('/');
        const int slash = int(destination.indexOf(QLatin1Char('/')));
        FtpConnection own({destination.left(slash), 21, UserName, Password, false});
        if (!own.Connect())
            return urCannotConnect;
        return upload(fName, destination.mid(slash + 1), own, UploadToTempFile);
    } catch (...) {
        return urCannotWriteDestination;
    }
}

int32_t cWinINET::upload(const QString& fName, const QString& remoteName, FtpConnection& connection,
                         bool toTempFile) {
    if (!connection.IsOpen())
        return urCannotConnect;
    const QString target = toTempFile ? temporaryName(remoteName) : remoteName;
    if (remoteName.isEmpty() || remoteName.endsWith(QLatin1Char('/')))
        return urCannotWriteDestination;
    const double measured = helpers::Files().FileLength(fName);
    // Empty files are refused along with unreadable ones, which also keeps the percentage below
    // from dividing by zero.
    if (measured <= 0)
        return urCannotReadSource;
    const int64_t length = int64_t(measured);
    QFile file(platform::paths::ToNative(fName));
    if (!file.open(QIODevice::ReadOnly))
        return urCannotReadSource;

    int64_t sent = 0;
    int64_t handed = 0;     // bytes given to libcurl, the last block perhaps not yet sent
    bool cancel = false;
    bool readFailed = false;
    bool first = true;
    // The progress of a block is raised when libcurl asks for the next one,
    // that is once the block has gone out.
    const auto reader = [&](char* buffer, int64_t room) -> int64_t {
        // For a 1000-byte file taken in blocks of 400, 400 and 200, the first call raises nothing,
        // the next three raise 40, 80 and 100, and the last of them then returns 0 to end the
        // upload.
        if (!first) {
            sent = handed;
            const double percent = platform::vb::RoundHalfEven(double(sent) / double(length) * 100.0);
            const auto progress = int16_t(percent < 0 ? 0 : percent > 100 ? 100 : percent);
            // A slot sets `cancel` through this argument while the signal is being raised, so it
            // has to run directly, on this thread. Cancelling still works at 100, since the end
            // has not yet been given to libcurl.
            emit UploadProgress(progress, cancel);
            if (cancel)
                return -1;
        }
        first = false;
        if (handed >= length)
            return 0;
        // The last limit keeps a file that grows during the upload to the length measured at the
        // start, so the progress stays within 100.
        const qint64 got = file.read(buffer, std::min<int64_t>(std::min(room, kBlockSize), length - handed));
        // A failed read, or a file that ends before the length measured
        // first, ends the upload: nothing would come of waiting.
        if (got <= 0) {
            readFailed = true;
            return -1;
        }
        handed += got;
        return got;
    };
    const bool stored = connection.Upload(target, reader);
    file.close();

    // Upload returns false for a failed read and for a cancel as well, so both flags are tested
    // before `stored`; otherwise each would be reported as a destination error. The partial remote
    // file is deleted in both cases.
    if (readFailed) {
        connection.Delete(target);
        return urCannotReadSource;
    }
    if (cancel) {
        connection.Delete(target);
        return urCancelled;
    }
    if (!stored)
        return urCannotWriteDestination;
    // The existing file is moved aside rather than overwritten, as a server may refuse to rename
    // onto a name in use. For "a.mp3" the order is: "a.mp3" to "a.mp3.old", temporary to "a.mp3",
    // then delete "a.mp3.old". If the second step fails, the old file is renamed back.
    if (toTempFile) {
        const QString old = remoteName + QStringLiteral(".old");
        const bool hadOld = connection.Exists(remoteName);
        if (hadOld && !connection.Rename(remoteName, old))
            return urCannotWriteDestination;
        if (!connection.Rename(target, remoteName)) {
            connection.Delete(target);
            if (hadOld)
                connection.Rename(old, remoteName);
            return urCannotWriteDestination;
        }
        if (hadOld)
            connection.Delete(old);
    }
    return urSuccessful;
}

int32_t cWinINET::DownloadFile(const QString& source, const QString& fName) {
    try {
        if (!OpenInternetSession())
            return urNoInternetConnection;
        platform::fs::FileReplacer file;
        if (!file.Open(fName))
            return urCannotWriteDestination;
        bool writeFailed = false;
        const bool read = FtpConnection::Download(source, [&](const char* data, int64_t size) {
            if (!file.Write(data, qsizetype(size))) {
                // Download returns false both when the source fails and when this sink stops it,
                // so the flag records which side failed and is tested first.
                writeFailed = true;
                return false;
            }
            return true;
        });
        if (writeFailed) {
            file.Discard();
            return urCannotWriteDestination;
        }
        // A download that broke off leaves the old file as it was.
        if (!read) {
            file.Discard();
            return urCannotReadSource;
        }
        return file.Commit() ? urSuccessful : urCannotWriteDestination;
    } catch (...) {
        return urCannotWriteDestination;
    }
}

// Everything but ASCII letters, digits and the space is encoded, "/" and ":" included, so pass
// single values and not a whole URL. "a b&c" becomes "a+b%26c" with ReplaceSpaces and "a b%26c"
// without it.
QString cWinINET::URLEncode(const QString& SourceString, bool ReplaceSpaces) {
    QString out;
    for (const QChar c : SourceString) {
        const ushort u = c.unicode();
        if (u == ' ') {
            out += ReplaceSpaces ? QLatin1Char('+') : QLatin1Char(' ');
        } else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            out += c;
        } else {
            const QByteArray code = platform::codepage::ToAnsi(QString(c));
            // A character can give several ANSI bytes, each with its own "%XX". The cast to uchar
            // keeps bytes from 0x80 up from turning into negative numbers.
            for (const char byte : code)
                out += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

// The text is kept per thread, so ask on the thread that ran the transfer. It belongs to the last
// FTP command, which after a cancelled upload is the clean-up delete; DownloadFile does not change
// it.
QString cWinINET::GetLastInternetResponse() { return LastInternetResponse(); }

int32_t cWinINET::PingComputer(const QString& strComputerName) {
    try {
        // A name that does not resolve is not pinged: address 0 is this
        // computer on Linux and would answer.
        const std::optional<in_addr> address = resolve(strComputerName);
        if (!address)
            return -1;
        Socket icmp;
        // A datagram ICMP socket needs no raw-socket privilege, but Linux allows it only to groups
        // the system is set to permit. Elsewhere this fails and the ping returns -1.
        icmp.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (icmp.fd < 0)
            return -1;
        const int ttl = 255;
        setsockopt(icmp.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
        unsigned char packet[8 + 32];
        std::memset(packet, 'A', sizeof packet);
        packet[0] = ICMP_ECHO;
        packet[1] = 0;
        packet[2] = packet[3] = 0;
        packet[4] = packet[5] = 0;   // the identifier: the kernel sets it
        packet[6] = 0;
        packet[7] = 1;
        // The checksum is computed while its own two bytes are still zero, then stored high byte
        // first.
        const uint16_t sum = checksum(packet, sizeof packet);
        packet[2] = uint8_t(sum >> 8);
        packet[3] = uint8_t(sum & 0xff);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr = *address;
        const auto started = std::chrono::steady_clock::now();
        if (::sendto(icmp.fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0)
            return -1;
        const auto deadline = started + std::chrono::milliseconds(2000);
        for (;;) {
            // The wait is worked out afresh on each turn, so unrelated packets cannot stretch the
            // total beyond two seconds.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return -1;
            pollfd wait{icmp.fd, POLLIN, 0};
            if (::poll(&wait, 1, int(left.count())) <= 0)
                return -1;
            unsigned char reply[163];
            const ssize_t got = ::recv(icmp.fd, reply, sizeof reply, 0);
            // This kind of socket delivers the ICMP message without an IP header, so byte 0 is the
            // type. Anything else that arrives is ignored and the loop waits on. A reply within a
            // millisecond returns 0, so callers must test for -1, not for zero.
            if (got >= 8 && reply[0] == ICMP_ECHOREPLY)
                return int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - started)
                                   .count());
        }
    } catch (...) {
        return -1;
    }
}

QString cWinINET::GetUploadResultDescription(int32_t eResult) {
    switch (eResult) {
    case urSuccessful: return QStringLiteral("Upload Successful");
    case urNoInternetConnection: return QStringLiteral("No Internet Connection");
    case urCannotConnect: return QStringLiteral("Unable to connect to server");
    case urCannotWriteDestination: return QStringLiteral("Unable to write destination file");
    case urCannotReadSource: return QStringLiteral("Unable to read source file");
    case urCancelled: return QStringLiteral("The user cancelled the operation");
    // An unknown code gives an empty text.
    default: return {};
    }
}

} // namespace orvale::components
