/*
 * Builds a Cartbank on disk and in the registry for the tests and starts an adapter on it. The
 * constructor writes the profile first, because Initialise has to find it. PutRecord and RawRecord
 * then work on the list files directly, so a test can set or check stored bytes without the
 * adapter. The free functions add a logged-in user, parallel child processes and small WAV files.
 */
#include "TestStore.h"

#include "cartbank/cAudioSettings.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/cOrvale3.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvale::testing {

void WriteProfile(const QString& folder, int32_t numberCarts, const QString& version, const QString& otherLocations) {
    auto& registry = platform::RegistryStore::Machine();
    const QString key = QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\Profile1");
    // Location 1 stays in `folder` even when the other ten go elsewhere.
    for (int i = 1; i <= 11; ++i)
        registry.WriteString(platform::RegRoot::LocalMachine, key, QStringLiteral("AudioLocation%1").arg(i),
                             i == 1 || otherLocations.isEmpty() ? folder : otherLocations);
    platform::fs::MakeFolder(folder);
    if (!otherLocations.isEmpty()) platform::fs::MakeFolder(otherLocations);
    QString ini = QStringLiteral("[Cartbank]\r\nNoCarts=%1\r\n").arg(numberCarts);
    // An empty version leaves the line out altogether, which gives a settings file without a
    // Version entry.
    if (!version.isEmpty()) ini += QStringLiteral("Version=") + version + QStringLiteral("\r\n");
    WriteFile(folder + QStringLiteral("\\Cartbnk.ini"), ini.toLatin1());
}

TestStore::TestStore(const TestStoreOptions& options) : adapter_(std::make_shared<cOrvalev2>()) {
    WriteProfile(QString::fromLatin1(Folder), options.NumberCarts, options.Version, options.OtherLocationsFolder);
    auto settings = std::make_shared<cAudioSettings>();
    settings->ProfileName = QStringLiteral("Profile1");
    adapter_->SetAudioSettings(settings);
    if (options.Initialise) {
        EXPECT_TRUE(adapter_->Initialise());
    }
}

QString TestStore::ListFile(int16_t location) const {
    return QString::fromLatin1(Folder) + QStringLiteral("\\Carts%1.lst").arg(location);
}

void TestStore::PutRecord(int32_t n, const InfoWorkRecord& w) {
    const InfoRecord packed = PackInfoRecord(w);
    // Record numbers start at 1 within a location, so the first record lies at offset 0. ReadWrite
    // creates a missing file and does not truncate an existing one, so the neighbouring records
    // survive.
    QFile file(NativePath(ListFile(CartStore::CartLocationIndex(n))));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(CartStore::RecordInLocation(n) - 1) * kInfoRecordSize));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(&packed), sizeof packed), kInfoRecordSize);
}

QByteArray TestStore::RawRecord(int32_t n) const {
    QFile file(NativePath(ListFile(CartStore::CartLocationIndex(n))));
    if (!file.open(QIODevice::ReadOnly)) return {};
    file.seek(qint64(CartStore::RecordInLocation(n) - 1) * kInfoRecordSize);
    return file.read(kInfoRecordSize);
}

std::vector<int> RunInChildren(int count, const std::function<int(int)>& work) {
    std::vector<pid_t> children;
    for (int c = 0; c < count; ++c) {
        const pid_t pid = ::fork();
        // _exit ends the child without running the parent's exit handlers or the remaining tests.
        // Only the low 8 bits of the result reach the parent.
        if (pid == 0) ::_exit(work(c));
        children.push_back(pid);
    }
    std::vector<int> codes;
    for (const pid_t pid : children) {
        int status = 0;
        // A failed fork left -1 in the list; testing pid > 0 first matters because waitpid(-1)
        // would collect some other child.
        const bool exited = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        codes.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

bool WriteTestWav(const QString& path, int seconds, char sample) {
    const int32_t rate = 8000;
    const int32_t data = rate * seconds;
    QByteArray b;
    const auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte header: one second gives 8000 data bytes, a size of
    // 8036 and a file of 8044 bytes.
    u32(uint32_t(36 + data));
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    b += "data";
    u32(uint32_t(data));
    b += QByteArray(data, sample);
    return WriteFile(path, b);
}

std::shared_ptr<components::DirectoryObject> LogInEditor(TestStore& store) {
    qputenv("ORVALE_USERNAME", "editor");
    auto directory = std::make_shared<components::DirectoryObject>();
    EXPECT_EQ(directory->OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
    EXPECT_TRUE(directory->AddUser(QStringLiteral("editor"), QStringLiteral("pw"), 0, QString(), false));
    EXPECT_EQ(directory->Login(2, QStringLiteral("Test"), true), 0);
    store.Adapter().Orvale3()->SetHVDirectory(directory);
    return directory;
}

InfoWorkRecord TestStore::Cart(const QString& title, float length) {
    InfoWorkRecord w = MakeEmptyWorkRecord();
    // Fields not set here keep the values of an empty cart.
    w.Line1 = FixedLengthText(title, InfoWorkRecord::kLineLength);
    w.TotalLength = length;
    w.AudioEnd = length;
    w.AudioLength = length;
    return w;
}

} // namespace orvale::testing
