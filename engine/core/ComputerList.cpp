#include "engine/core/ComputerList.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/core/cOrvale3Settings.h"
#include "Common/General/TextTrim.h"
#include "engine/core/modGoodInputBox.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale {
namespace {

constexpr int kNameOffset = 0, kNameWidth = 32;
constexpr int kNetworkOffset = 32, kNetworkWidth = 16;
constexpr int kLastUsedOffset = 120;

// Terminal.Lst, the older list.
constexpr int kOldNameWidth = 30, kOldNetworkOffset = 30, kOldDateOffset = 60;

QString listPath(const QString& dataLocation) { return dataLocation + QStringLiteral("\\Computer3.lst"); }

QString fieldText(const char* data, int width) {
    QString text = platform::codepage::FromAnsi(data, width);
    // A field that another program left zero-filled reads as blank.
    text.replace(QChar(0), QLatin1Char(' '));
    return TrimBlanks(text);
}

void setField(char* data, int width, const QString& text) {
    const QByteArray bytes = platform::codepage::ToAnsi(text).left(width);
    std::memset(data, ' ', width);
    std::memcpy(data, bytes.constData(), bytes.size());
}

QString properCase(const QString& name) { return name.left(1).toUpper() + name.mid(1).toLower(); }

// The list file opened for reading and writing, locked whole while open.
class ComputerListFile {
public:
    ~ComputerListFile() {
        if (fd_ >= 0) ::close(fd_);   // closing releases the lock
    }
    bool open(const QString& path, bool create) {
        const QByteArray native = QFile::encodeName(platform::paths::ToNative(path));
        fd_ = ::open(native.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
        if (fd_ < 0) return false;
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        int rc;
        do rc = ::fcntl(fd_, F_SETLKW, &whole);
        while (rc != 0 && errno == EINTR);
        return rc == 0;
    }
    int64_t length() const {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : -1;
    }
    // Whole records only: a torn tail is overwritten by the next new record.
    int32_t records() const { return static_cast<int32_t>(std::max<int64_t>(length(), 0) / ComputerRecord::Size); }
    bool read(int32_t number, ComputerRecord& record) const {
        record = ComputerRecord{};
        const ssize_t got = ::pread(fd_, record.bytes.data(), ComputerRecord::Size,
                                    off_t(number - 1) * ComputerRecord::Size);
        return got > 0;
    }
    bool write(int32_t number, const ComputerRecord& record) const {
        return writeAt(off_t(number - 1) * ComputerRecord::Size, record.bytes.data(), ComputerRecord::Size);
    }
    bool writeAt(off_t offset, const char* data, size_t size) const {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, data + done, size - done, offset + off_t(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        return ::fsync(fd_) == 0 || errno == EINVAL;
    }

private:
    int fd_ = -1;
};

QString duplicateQuestion(int32_t computerID, const ComputerRecord& record) {
    return QStringLiteral("Warning: The Computer ID used by this computer ") + QStringLiteral("('") +
           QString::number(computerID) + QStringLiteral("') has also been used by '") + record.Name() +
           QStringLiteral("' ('") + record.NetworkIDName() + QStringLiteral("')") + QStringLiteral("\n\n") +
           QStringLiteral("This is a problem because the Play Logs for both computers will be mixed together so "
                          "it is strongly recommended that this computer be automatically assigned a new unique "
                          "Computer ID.") +
           QStringLiteral("\n\n") + QStringLiteral("Do you want this to be done for you (recommended)?") +
           QStringLiteral("\n\n") +
           QStringLiteral("Note: if you click 'No' then you will need to alter the settings manually using the "
                          "Shared Orvale Settings window");
}

QString defaultComputerName(const cOrvale3Settings& settings) {
    const QString stored = TrimBlanks(helpers::Registry().ReadRegistryString(
        helpers::HKEY_LOCAL_MACHINE, cOrvale3Settings::ProfileKey(settings.ProfileName),
        QStringLiteral("ComputerName"), QString()));
    return stored.isEmpty() ? properCase(helpers::SystemInfo().ComputerName()) : stored;
}

bool sameComputer(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name a new computer gets: the default, or what the user enters.
QString nameForNewComputer(const QString& defaultName, bool silent) {
    if (silent) return defaultName;
    QString answer;
    const bool cancelled = GoodInputBox(
        QStringLiteral("Enter the name that best describes this computers location (i.e. 'Studio 1')"),
        QStringLiteral("Computer Identification"), defaultName, 32, answer, nullptr, QString(), true,
        kButtonFaceColour);
    answer = TrimBlanks(answer);
    return !cancelled && !answer.isEmpty() ? answer : defaultName;
}

} // namespace

QString ComputerRecord::Name() const { return fieldText(bytes.data() + kNameOffset, kNameWidth); }
QString ComputerRecord::NetworkIDName() const { return fieldText(bytes.data() + kNetworkOffset, kNetworkWidth); }
void ComputerRecord::SetName(const QString& name) { setField(bytes.data() + kNameOffset, kNameWidth, name); }
void ComputerRecord::SetNetworkIDName(const QString& name) {
    setField(bytes.data() + kNetworkOffset, kNetworkWidth, name);
}

double ComputerRecord::LastUsed() const {
    return qFromLittleEndian<double>(bytes.data() + kLastUsedOffset);
}

void ComputerRecord::SetLastUsed(double date) { qToLittleEndian<double>(date, bytes.data() + kLastUsedOffset); }

bool RegisterComputer(cOrvale3Settings& settings, bool SilentMode) {
    const QString dataLocation = settings.DataLocation();
    if (!helpers::Files().FolderExists(dataLocation)) return false;
    if (!(helpers::Files().FileLength(listPath(dataLocation)) > 0)) ConvertTerminalList(dataLocation);

    const QString defaultName = defaultComputerName(settings);
    const QString networkName = helpers::SystemInfo().ComputerName();

    ComputerListFile file;
    if (!file.open(listPath(dataLocation), true)) return false;
    const int32_t records = file.records();

    // The number the profile already has, when its record is free, ours, or
    // kept after the user's answer.
    int32_t found = 0;
    ComputerRecord record;
    const int32_t profileID = settings.ComputerID;
    if (profileID >= 1 && profileID <= records && file.read(profileID, record)) {
        const QString recordNetwork = record.NetworkIDName();
        if (recordNetwork.isEmpty()) {
            found = profileID;
            record.SetNetworkIDName(networkName);
        } else if (sameComputer(recordNetwork, networkName)) {
            found = profileID;
        } else if (SilentMode) {
            found = profileID;
        } else if (platform::Ui().MsgBox(duplicateQuestion(profileID, record),
                                         platform::mb::YesNo | platform::mb::Question) != platform::mb::Yes) {
            found = profileID;
            record.SetNetworkIDName(networkName);
        }
    }

    // Otherwise the first record that holds this computer's network name.
    for (int32_t number = 1; found == 0 && number <= records; ++number) {
        ComputerRecord candidate;
        if (file.read(number, candidate) && sameComputer(candidate.NetworkIDName(), networkName)) {
            found = number;
            record = candidate;
        }
    }

    int32_t computerID = found;
    if (found == 0) {
        // A new computer: a fresh record appended after the last whole one.
        record = ComputerRecord{};
        computerID = records + 1;
        record.SetNetworkIDName(networkName);
        record.SetName(nameForNewComputer(defaultName, SilentMode));
    }
    record.SetLastUsed(platform::vb::Now());
    if (record.Name().isEmpty()) record.SetName(defaultName);

    // A number whose record was not written could be handed out twice.
    if (!file.write(computerID, record)) return false;

    settings.ComputerID = computerID;
    if (!settings.ProfileName.isEmpty())
        helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE,
                                                cOrvale3Settings::ProfileKey(settings.ProfileName) +
                                                    QStringLiteral("\\General"),
                                                QStringLiteral("ComputerID"), computerID);
    return true;
}

int32_t NumberOfComputers(const QString& dataLocation) {
    const double length = helpers::Files().FileLength(listPath(dataLocation));
    if (!(length > 0)) return 0;
    return static_cast<int32_t>(platform::vb::RoundHalfEven(length / ComputerRecord::Size));
}

tyComputerInfo ComputerInfo(const QString& dataLocation, int16_t ComputerID) {
    tyComputerInfo info;
    if (ComputerID < 0 || ComputerID > NumberOfComputers(dataLocation)) return info;
    if (ComputerID == 0) {
        info.Name = QStringLiteral("<On-Air Computer>");
        return info;
    }
    QFile file(platform::paths::ToNative(listPath(dataLocation)));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(ComputerID - 1) * ComputerRecord::Size)) return info;
    ComputerRecord record;
    // A torn last record reads with zeros for its missing bytes.
    if (file.read(record.bytes.data(), ComputerRecord::Size) <= 0) return info;
    info.Name = record.Name();
    info.NetworkIDName = record.NetworkIDName();
    info.LastUsed = record.LastUsed();
    if (info.Name.isEmpty())
        info.Name = info.NetworkIDName.isEmpty() ? QStringLiteral("(Not is use)") : properCase(info.NetworkIDName);
    return info;
}

void ConvertTerminalList(const QString& dataLocation) {
    if (dataLocation.isEmpty()) return;
    const QString oldList = dataLocation + QStringLiteral("\\Terminal.Lst");
    if (!(helpers::Files().FileLength(oldList) > 0)) return;
    const auto old = platform::fs::ReadAll(oldList);
    if (!old) return;

    ComputerListFile file;
    if (!file.open(listPath(dataLocation), true)) return;
    if (file.length() > 0) return;   // converted meanwhile by another workstation

    QByteArray converted;
    for (qsizetype offset = 0; offset + ComputerRecord::Size <= old->size(); offset += ComputerRecord::Size) {
        const char* oldRecord = old->constData() + offset;
        if (static_cast<unsigned char>(oldRecord[0]) <= 32) continue;
        ComputerRecord record;
        std::memset(record.bytes.data() + kNameOffset, ' ', kNameWidth);
        std::memcpy(record.bytes.data() + kNameOffset, oldRecord, kOldNameWidth);
        std::memcpy(record.bytes.data() + kNetworkOffset, oldRecord + kOldNetworkOffset, kNetworkWidth);
        tySerialDate lastUse;
        lastUse.SerialDate = qFromLittleEndian<int32_t>(oldRecord + kOldDateOffset);
        lastUse.SerialTime = qFromLittleEndian<float>(oldRecord + kOldDateOffset + 4);
        if (lastUse.SerialDate >= 1 && lastUse.SerialDate <= 40000)
            record.SetLastUsed(helpers::DateTime().DateOfSerialDate(lastUse));
        converted.append(record.bytes.data(), ComputerRecord::Size);
    }
    if (!converted.isEmpty()) file.writeAt(0, converted.constData(), size_t(converted.size()));
}

std::vector<ComputerChoice> ComputerChoices(const QString& dataLocation, bool IncludeOnAirComputer) {
    std::vector<ComputerChoice> entries;
    const int32_t count = NumberOfComputers(dataLocation);
    for (int32_t number = IncludeOnAirComputer ? 0 : 1; number <= count && number <= INT16_MAX; ++number)
        entries.push_back({static_cast<int16_t>(number), ComputerInfo(dataLocation, int16_t(number)).Name});
    return entries;
}

} // namespace orvale
