// Computer and user names, the program's name and its memory counters.
#include "platform/SystemInfo.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace orvale::platform::sysinfo {
namespace {

// A NetBIOS-style computer name: up to the first dot, upper-cased, at most 15
// characters.
QString netbiosForm(const QString& name) {
    QString text = name.trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) text.truncate(dot);
    return text.toUpper().left(15);
}

QString accountName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(size_t(size), '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) return value;
    }
    return {};
}

// A "Name:   123 kB" line of /proc/self/status, in bytes; 0 when missing.
uint64_t statusValue(const QByteArray& status, const QByteArray& name) {
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith(name + ':')) continue;
        const QList<QByteArray> fields = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        const uint64_t value = fields.value(0).toULongLong(&ok);
        if (!ok) return 0;
        return fields.value(1) == "kB" ? value * 1024 : value;
    }
    return 0;
}

} // namespace

QString ComputerName() {
    const QString overridden = qEnvironmentVariable("ORVALE_COMPUTERNAME");
    if (!overridden.trimmed().isEmpty()) return netbiosForm(overridden);
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) return {};
    return netbiosForm(QString::fromLocal8Bit(host));
}

QString UserName() {
    const QString overridden = qEnvironmentVariable("ORVALE_USERNAME");
    if (!overridden.isEmpty()) return overridden;
    return accountName();
}

QString ProgramName() {
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!exe.isEmpty()) return QFileInfo(exe).completeBaseName();
    QFile comm(QStringLiteral("/proc/self/comm"));
    if (comm.open(QIODevice::ReadOnly)) return QString::fromLocal8Bit(comm.readAll().trimmed());
    return {};
}

// The working set is the resident size; the page-file usage, the process's
// private memory in use (resident anonymous pages and what is swapped out),
// which is what the Windows commit counter of a process measures.
void ProcessMemory(uint64_t* workingSet, uint64_t* pagefileUsage) {
    uint64_t resident = 0;
    uint64_t privateBytes = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        resident = statusValue(text, "VmRSS");
        privateBytes = statusValue(text, "RssAnon") + statusValue(text, "VmSwap");
    }
    if (resident == 0) {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> pages = statm.readAll().simplified().split(' ');
            const uint64_t pageSize = uint64_t(sysconf(_SC_PAGESIZE));
            const uint64_t residentPages = pages.value(1).toULongLong();
            const uint64_t sharedPages = pages.value(2).toULongLong();
            resident = residentPages * pageSize;
            if (privateBytes == 0 && residentPages >= sharedPages)
                privateBytes = (residentPages - sharedPages) * pageSize;
        }
    }
    if (workingSet) *workingSet = resident;
    if (pagefileUsage) *pagefileUsage = privateBytes;
}

} // namespace orvale::platform::sysinfo
