#include "engine/core/ComputerList.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/core/cOrvale3Settings.h"
#include "Common/General/MissingStorage.h"
#include "Common/General/TextTrim.h"
#include "engine/core/modGoodInputBox.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/RecordFile.h"
#include "Common/General/DebugLog.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cmath>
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

// The list file: 128-byte records read and written whole (RecordFile).
class ComputerListFile {
public:
    bool open(const QString& path, bool create) { return noted(file_.Open(path, create)); }
    bool openReadOnly(const QString& path) { return file_.OpenReadOnly(path) == 0; }
    int64_t length() const { return file_.Length(); }
    // Whole records only: a torn tail is overwritten by the next new record.
    int32_t records() const { return int32_t(std::min<int64_t>(file_.Records(), INT32_MAX)); }
    // A record cut short at the end reads with zeros for its missing bytes.
    bool read(int32_t number, ComputerRecord& record) const {
        record = ComputerRecord{};
        return file_.Read(number, record.bytes.data()) > 0;
    }
    // Writes and flushes the record.
    bool write(int32_t number, const ComputerRecord& record) const {
        return noted(file_.Write(number, record.bytes.data())) && noted(file_.Sync());
    }
    // Writes the record without waiting for the disk: for a change of the
    // last-used stamp alone, which every start makes and which a crash may
    // lose without harm (the record's identity is already on disk).
    bool writeUnsynced(int32_t number, const ComputerRecord& record) const {
        return noted(file_.Write(number, record.bytes.data()));
    }
    bool sync() const { return noted(file_.Sync()); }
    // The system's error of the last open, write or flush that failed.
    int error() const { return error_; }
    bool writeAll(const QByteArray& records) const {
        return file_.Write(1, records.constData(), records.size() / ComputerRecord::Size) == 0 && file_.Sync() == 0;
    }
    // The whole list, for the check and write of a registration; a wait
    // for another workstation is logged, one past the limit fails.
    platform::RecordFile::Lock lockWhole() const {
        auto lock = file_.LockRecords(1, 0);
        if (!lock.IsHeld())
            WriteDebugLog(QStringLiteral("The computer list is in use: gave up after ") + QString::number(lock.Waited()) +
                              QStringLiteral(" ms"),
                          5);
        else if (lock.Waited() > 0)
            WriteDebugLog(QStringLiteral("Waited ") + QString::number(lock.Waited()) +
                              QStringLiteral(" ms for the computer list"),
                          5);
        return lock;
    }

private:
    bool noted(int error) const {
        if (error != 0) error_ = error;
        return error == 0;
    }
    platform::RecordFile file_{ComputerRecord::Size};
    mutable int error_ = 0;
};

// "<the list's path>: <the system's reason>", for a caller's message.
void setFailure(QString* failure, const QString& dataLocation, const QString& reason) {
    if (failure) *failure = platform::paths::ToNative(listPath(dataLocation)) + QStringLiteral(": ") + reason;
}

void setFailure(QString* failure, const QString& dataLocation, int error) {
    setFailure(failure, dataLocation, QString::fromLocal8Bit(std::strerror(error)));
}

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

QString ComputerRecord::DisplayName() const {
    const QString name = Name();
    if (!name.isEmpty()) return name;
    const QString network = NetworkIDName();
    return network.isEmpty() ? QStringLiteral("(Not is use)") : properCase(network);
}

double ComputerRecord::LastUsed() const {
    return qFromLittleEndian<double>(bytes.data() + kLastUsedOffset);
}

void ComputerRecord::SetLastUsed(double date) { qToLittleEndian<double>(date, bytes.data() + kLastUsedOffset); }

namespace {

// What registration decided from a first look at the list, before the lock:
// the answers of the user are taken then, so no question is open while the
// list is locked.
struct Registration {
    int32_t keptID = 0;         // the profile's number, kept (its record is free, ours, or kept by answer)
    QString keptOtherName;      // the other computer that has the number in its record too
    bool takeOver = false;      // the user chose to take the record over (else it is left as it is)
    QString newName;            // the name of this computer should it be new
};

// The number this computer has in the list as it is now: the profile's, when
// its record is free or ours or the user kept it from the computer they were
// asked about; else the first record with this network name; else 0.
int32_t findComputer(const ComputerListFile& file, const Registration& plan, int32_t profileID,
                     const QString& networkName, ComputerRecord& record) {
    const int32_t records = file.records();
    if (profileID >= 1 && profileID <= records && file.read(profileID, record)) {
        const QString recordNetwork = record.NetworkIDName();
        if (recordNetwork.isEmpty() || sameComputer(recordNetwork, networkName)) {
            record.SetNetworkIDName(networkName);
            return profileID;
        }
        if (plan.keptID == profileID && sameComputer(recordNetwork, plan.keptOtherName)) {
            if (plan.takeOver) record.SetNetworkIDName(networkName);
            return profileID;
        }
    }
    for (int32_t number = 1; number <= records; ++number) {
        ComputerRecord candidate;
        if (file.read(number, candidate) && sameComputer(candidate.NetworkIDName(), networkName)) {
            record = candidate;
            return number;
        }
    }
    return 0;
}

// True when two records differ in nothing but the last-used stamp.
bool sameButStamp(const ComputerRecord& a, const ComputerRecord& b) {
    constexpr int stampEnd = kLastUsedOffset + int(sizeof(double));
    return std::memcmp(a.bytes.data(), b.bytes.data(), kLastUsedOffset) == 0 &&
           std::memcmp(a.bytes.data() + stampEnd, b.bytes.data() + stampEnd, ComputerRecord::Size - stampEnd) == 0;
}

} // namespace

bool RegisterComputer(cOrvale3Settings& settings, bool SilentMode, bool MayAdd, QString* missing, QString* failure) {
    if (failure) failure->clear();
    const QString dataLocation = settings.DataLocation();
    const auto say = [missing](const QString& text) {
        if (missing) *missing = text;
        return false;
    };
    if (!helpers::Files().FolderExists(dataLocation))
        return say(MissingStorageText(QStringLiteral("the Data Location"), dataLocation, FolderAbsence(dataLocation)));
    if (MayAdd && !(helpers::Files().FileLength(listPath(dataLocation)) > 0)) ConvertTerminalList(dataLocation);
    // Nobody to ask: a number another computer has in its record is kept.
    if (!MayAdd) SilentMode = true;

    const QString defaultName = defaultComputerName(settings);
    const QString networkName = helpers::SystemInfo().ComputerName();
    const int32_t profileID = settings.ComputerID;

    ComputerListFile file;
    // The reason of the step that failed, as the system gave it.
    const auto failed = [&] {
        if (file.error() != 0) setFailure(failure, dataLocation, file.error());
        return false;
    };
    if (!file.open(listPath(dataLocation), MayAdd)) {
        if (MayAdd) return failed();
        failed();
        return say(MissingStorageText(QStringLiteral("the computer list"), listPath(dataLocation),
                                      QString::fromLocal8Bit(std::strerror(file.error()))));
    }

    // 1. A first look, and the questions, with nothing locked.
    Registration plan;
    ComputerRecord record;
    if (profileID >= 1 && profileID <= file.records() && file.read(profileID, record)) {
        const QString recordNetwork = record.NetworkIDName();
        if (!recordNetwork.isEmpty() && !sameComputer(recordNetwork, networkName)) {
            // Silent: the number stays as it is; asked: No keeps it and takes the record over.
            plan.takeOver = !SilentMode && platform::Ui().MsgBox(duplicateQuestion(profileID, record),
                                                                 platform::mb::YesNo | platform::mb::Question) !=
                                               platform::mb::Yes;
            if (SilentMode || plan.takeOver) {
                plan.keptID = profileID;
                plan.keptOtherName = recordNetwork;
            }
        }
    }
    if (findComputer(file, plan, profileID, networkName, record) == 0)
        plan.newName = nameForNewComputer(defaultName, SilentMode);

    // 2. Locked: read again, decide on what the list holds now, write, unlock.
    const auto lock = file.lockWhole();
    if (!lock.IsHeld()) {
        if (lock.Error() == EAGAIN)
            setFailure(failure, dataLocation, QStringLiteral("another workstation kept the list locked"));
        else if (lock.Error() != 0)
            setFailure(failure, dataLocation, lock.Error());
        return false;
    }
    int32_t computerID = findComputer(file, plan, profileID, networkName, record);
    ComputerRecord before = record;
    if (computerID == 0 && !MayAdd)
        return say(MissingStorageText(QStringLiteral("the computer list"), listPath(dataLocation),
                                      QStringLiteral("this computer (") + networkName +
                                          QStringLiteral(") is not in it")));
    if (computerID == 0) {
        // A new computer: a fresh record appended after the last whole one.
        record = ComputerRecord{};
        before = record;
        computerID = file.records() + 1;
        record.SetNetworkIDName(networkName);
        record.SetName(plan.newName.isEmpty() ? defaultName : plan.newName);
    }
    record.SetLastUsed(platform::vb::Now());
    if (record.Name().isEmpty()) record.SetName(defaultName);

    // A number whose record was not written could be handed out twice.
    const bool isNew = computerID > file.records();
    if (isNew || !sameButStamp(record, before)) {
        if (!file.write(computerID, record)) return failed();
    } else if (!file.writeUnsynced(computerID, record)) {
        return failed();
    }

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
    ComputerListFile file;
    ComputerRecord record;
    if (!file.openReadOnly(listPath(dataLocation)) || !file.read(ComputerID, record)) return info;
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
    const auto lock = file.lockWhole();
    if (!lock.IsHeld() || file.length() > 0) return;   // converted meanwhile by another workstation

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
    if (!converted.isEmpty()) file.writeAll(converted);
}

bool UpdateComputerRecords(const QString& dataLocation, int32_t count,
                           const std::function<void(int32_t, ComputerRecord&)>& change, QString* failure) {
    ComputerListFile file;
    if (!file.open(listPath(dataLocation), true)) return setFailure(failure, dataLocation, file.error()), false;
    const int32_t records = std::min(count, NumberOfComputers(dataLocation));
    bool changed = false;
    for (int32_t number = 1; number <= records; ++number) {
        ComputerRecord record;
        if (!file.read(number, record)) break;   // the list was shortened meanwhile
        const ComputerRecord before = record;
        change(number, record);
        if (record.bytes != before.bytes) {
            if (!file.writeUnsynced(number, record)) return setFailure(failure, dataLocation, file.error()), false;
            changed = true;
        }
    }
    if (!changed || file.sync()) return true;
    setFailure(failure, dataLocation, file.error());
    return false;
}

bool WriteComputerRecord(const QString& dataLocation, int32_t number, const ComputerRecord& record, QString* failure) {
    ComputerListFile file;
    if (number < 1) return false;
    if (file.open(listPath(dataLocation), true) && file.write(number, record)) return true;
    setFailure(failure, dataLocation, file.error());
    return false;
}

int32_t AppendComputerRecord(const QString& dataLocation, const ComputerRecord& record, QString* failure) {
    platform::RecordFile file(ComputerRecord::Size);
    int error = file.Open(listPath(dataLocation), true);
    const int64_t length = error ? -1 : file.Length();
    if (!error && length < 0) error = errno;
    if (!error) error = file.Append(record.bytes.data());
    if (!error) error = file.Sync();
    if (error) {
        // EAGAIN: another workstation kept the list locked past the wait.
        setFailure(failure, dataLocation, error);
        return 0;
    }
    return int32_t(std::nearbyint(double(length) / ComputerRecord::Size)) + 1;
}

bool RemoveLastComputerRecord(const QString& dataLocation, QString* failure) {
    const int32_t records = NumberOfComputers(dataLocation);
    if (records < 1) return false;
    ComputerListFile file;
    if (!file.openReadOnly(listPath(dataLocation))) return setFailure(failure, dataLocation, errno), false;
    platform::fs::FileReplacer replacer;
    if (!replacer.Open(listPath(dataLocation))) return setFailure(failure, dataLocation, replacer.ErrorText()), false;
    for (int32_t number = 1; number < records; ++number) {
        ComputerRecord record;
        if (!file.read(number, record))
            return setFailure(failure, dataLocation, QStringLiteral("record %1 could not be read").arg(number)), false;
        if (!replacer.Write(record.bytes.data(), ComputerRecord::Size)) break;
    }
    const bool replaced = replacer.Commit();
    if (!replaced) {
        WriteDebugLog(QStringLiteral("The computer list could not be rewritten: ") + replacer.ErrorText(), 5);
        setFailure(failure, dataLocation, replacer.ErrorText());
    }
    return replaced;
}

std::vector<ComputerChoice> ComputerChoices(const QString& dataLocation, bool IncludeOnAirComputer) {
    std::vector<ComputerChoice> entries;
    const int32_t count = NumberOfComputers(dataLocation);
    for (int32_t number = IncludeOnAirComputer ? 0 : 1; number <= count && number <= INT16_MAX; ++number)
        entries.push_back({static_cast<int16_t>(number), ComputerInfo(dataLocation, int16_t(number)).Name});
    return entries;
}

} // namespace orvale
