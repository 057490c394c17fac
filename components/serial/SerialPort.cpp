/*
 * Drives one terminal device through POSIX calls and turns arriving bytes into a Qt signal. Open
 * keeps the descriptor in fd_ only after the lock, the terminal check and the line settings have
 * all succeeded; writing and reading depend on it. From then on a notifier calls readable from the
 * event loop, OnComm is raised, and the receiver fetches the bytes with Input. Close ends both and
 * also runs at the start of Open and in the destructor.
 */
#include "components/serial/SerialPort.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace orvale::components {
namespace {

const QString kPortsKey = QStringLiteral("Software\\Halvern\\Serial Ports");

// Sorts errno values into the control's numbers. A regular file, for example, fails the terminal
// check with ENOTTY and ends in the default, 8010.
int32_t openError(int error) {
    switch (error) {
    case ENOENT: case ENODEV: case ENXIO: case ENOTDIR: return SerialPort::comInvalidPort;
    case EBUSY: case EWOULDBLOCK: return SerialPort::comPortOpen;
    default: return SerialPort::comPortUnavailable;
    }
}

// Raw 9600 8N1, no flow control: every character is passed on as it comes.
bool setLine(int fd) {
    termios line{};
    if (::tcgetattr(fd, &line) != 0) return false;
    ::cfmakeraw(&line);
    // CLOCAL ignores the modem control lines, so a device that raises no carrier still works;
    // CREAD turns the receiver on.
    line.c_cflag |= CLOCAL | CREAD;
    line.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    // With VMIN and VTIME both 0 a read returns at once with what is there, which the loop in
    // Input needs to come to an end.
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    ::cfsetispeed(&line, B9600);
    ::cfsetospeed(&line, B9600);
    return ::tcsetattr(fd, TCSANOW, &line) == 0;
}

} // namespace

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}

SerialPort::~SerialPort() { Close(); }

QString SerialPort::DeviceOfPort(int32_t port) {
    const std::optional<QString> device = platform::RegistryStore::Machine().ReadString(
        platform::RegRoot::LocalMachine, kPortsKey, QStringLiteral("COM") + QString::number(port));
    // A value of nothing but blanks counts as not set, so port 1 then falls back to /dev/ttyS0.
    if (device && !device->trimmed().isEmpty()) return device->trimmed();
    return QStringLiteral("/dev/ttyS") + QString::number(port - 1);
}

int32_t SerialPort::Open() {
    Close();
    error_.clear();
    const QString device = DeviceOfPort(port_);
    const QByteArray path = QFile::encodeName(platform::paths::ToNative(device));
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the program's controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    // another program holding the port (an advisory lock, as serial programs take)
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno == EWOULDBLOCK ? EBUSY : errno;
    if (fd >= 0 && error == 0 && !::isatty(fd)) error = ENOTTY;
    if (fd >= 0 && error == 0 && !setLine(fd)) error = errno;
    if (error != 0) {
        // Closing also gives up the lock, and fd_ stays -1 from the Close above.
        if (fd >= 0) ::close(fd);
        error_ = device + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        return openError(error);
    }
    fd_ = fd;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SerialPort::readable);
    return 0;
}

void SerialPort::Close() {
    // The notifier goes first, so that it does not watch a descriptor that is closed or already
    // reused.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SerialPort::Output(const QByteArray& text) {
    if (fd_ < 0) return false;
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // The output queue is full: wait until it has been sent, then try the rest again from
        // done.
        if (n < 0 && errno == EAGAIN) {
            ::tcdrain(fd_);
            continue;
        }
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

int SerialPort::InBufferCount() const {
    int waiting = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

QByteArray SerialPort::Input() {
    QByteArray text;
    if (fd_ < 0) return text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Stops at 0 as well as at an error such as EAGAIN; what was read before that is still
        // returned.
        if (n <= 0) break;
        text.append(buffer, n);
    }
    return text;
}

void SerialPort::readable() {
    if (InBufferCount() > 0) {
        emit OnComm(comEvReceive);
        return;
    }
    // readable with nothing to read: the line has hung up; stop watching
    // until the port is opened again
    if (notifier_) notifier_->setEnabled(false);
}

} // namespace orvale::components
