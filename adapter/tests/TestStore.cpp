#include "TestStore.h"

#include "cartbank/cAudioSettings.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace orvale::testing {

void WriteProfile(const QString& folder, int32_t numberCarts, const QString& version) {
    auto& registry = platform::RegistryStore::Machine();
    const QString key = QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\Profile1");
    for (int i = 1; i <= 11; ++i)
        registry.WriteString(platform::RegRoot::LocalMachine, key, QStringLiteral("AudioLocation%1").arg(i), folder);
    platform::fs::MakeFolder(folder);
    QString ini = QStringLiteral("[Cartbank]\r\nNoCarts=%1\r\n").arg(numberCarts);
    if (!version.isEmpty()) ini += QStringLiteral("Version=") + version + QStringLiteral("\r\n");
    WriteFile(folder + QStringLiteral("\\Cartbnk.ini"), ini.toLatin1());
}

TestStore::TestStore(const TestStoreOptions& options) : adapter_(std::make_shared<cOrvalev2>()) {
    WriteProfile(QString::fromLatin1(Folder), options.NumberCarts, options.Version);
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

InfoWorkRecord TestStore::Cart(const QString& title, float length) {
    InfoWorkRecord w = MakeEmptyWorkRecord();
    w.Line1 = FixedLengthText(title, InfoWorkRecord::kLineLength);
    w.TotalLength = length;
    w.AudioEnd = length;
    w.AudioLength = length;
    return w;
}

} // namespace orvale::testing
