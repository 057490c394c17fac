// A Cartbank location this account may read but not write: the store opens
// it for reading, its carts are read and their audio found, and every change
// is refused with the list file's path and the system's reason, changing
// nothing.  The location is made read-only by a bind mount in a private
// mount namespace of a child process (the tests run as root, and root
// ignores modes).
#include "TestStore.h"

#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "platform/FileSystem.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

const QString kFolder = QString::fromLatin1(TestStore::Folder);

// Runs `work` in a child process that sees `folder` mounted read-only and
// returns what it wrote; "SKIP: <reason>" when the mount cannot be made.
QByteArray RunWithReadOnlyFolder(const QString& folder, const std::function<QByteArray()>& work) {
    return RunInChild([&](const ChildSay& say) {
        const QByteArray path = QFile::encodeName(folder);
        if (::unshare(CLONE_NEWNS) != 0) say(QByteArray("SKIP: unshare: ") + std::strerror(errno));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            say(QByteArray("SKIP: read-only bind mount: ") + std::strerror(errno));
        say(work());
    });
}

// A store with cart 12 ("Twelve", with its audio) in the first location,
// and an editor logged in.
struct ReadOnlyLocation : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(WriteTestWav(kFolder + QStringLiteral("\\OVL00012.WAV"), 2));
        store.PutRecord(12, TestStore::Cart(QStringLiteral("Twelve"), 2));
    }
    TestStore store;
    std::shared_ptr<components::DirectoryObject> directory = LogInEditor(store);
};

TEST_F(ReadOnlyLocation, ItsCartsAreReadAndEveryChangeIsRefusedWithTheReason) {
    cOrvalev2& a = store.Adapter();
    const QByteArray before = ReadFile(store.ListFile(1));

    const QByteArray seen = RunWithReadOnlyFolder(NativePath(kFolder), [&] {
        QByteArray out;
        if (!a.Initialise()) out += "not opened\n";
        enHDInfoLevel level = hiilBasic;
        const auto item = a.GetHDItem(QStringLiteral("12"), level);
        out += "title: " + (item ? item->ItemTitle.toUtf8() : QByteArray("none")) + '\n';
        out += "audio: " + QByteArray::number(platform::fs::FileLength(a.Store().CartAudioFileName(12, false))) + '\n';
        cHardDiskItem changed = item ? *item : cHardDiskItem();
        changed.ItemTitle = QStringLiteral("Changed");
        out += "save: " + QByteArray::number(a.SaveHDItem(QStringLiteral("12"), changed, hiilBasic, true, false)) + '\n';
        out += "event: " + directory->EventLog()->Events(1).front().Message.toUtf8() + '\n';
        out += "copy: " + QByteArray(a.CopyHDItem(QStringLiteral("12"), QStringLiteral("13"), true, 0) ? "done" : "refused") + '\n';
        out += "delete: " + QByteArray(a.DeleteHDItem(QStringLiteral("12"), true, true) ? "done" : "refused") + '\n';
        return out;
    });
    if (seen.startsWith("SKIP: ")) GTEST_SKIP() << seen.mid(6).data();
    const QByteArray list = QFile::encodeName(NativePath(store.ListFile(1)));
    EXPECT_EQ(seen.toStdString(), ("title: Twelve\n"
                    "audio: " + QByteArray::number(platform::fs::FileLength(kFolder + QStringLiteral("\\OVL00012.WAV"))) + "\n"
                    "save: 70\n"
                    "event: 12 - Fail code: 70 (" + list + ": Read-only file system)\n"
                    "copy: refused\n"
                    "delete: refused\n").toStdString());
    EXPECT_EQ(ReadFile(store.ListFile(1)), before);
    qunsetenv("ORVALE_USERNAME");
}

// Runs `work` in a child process without the rights by which root reads
// and writes files whatever their modes, so that a file of another account
// is as closed to it as to that account; "SKIP: <reason>" when they cannot
// be dropped.
QByteArray RunWithoutFileRights(const std::function<QByteArray()>& work) {
    return RunInChild([&](const ChildSay& say) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0) say(QByteArray("SKIP: capget: ") + std::strerror(errno));
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN})
            data[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &header, data) != 0) say(QByteArray("SKIP: capset: ") + std::strerror(errno));
        say(work());
    });
}

// A location whose list file belongs to another account (0600): a read of
// its records fails with the run-time's "Permission denied" (70), not as a
// file that is not open, no cart is made up from it, and a change is refused
// naming the list file with the system's reason.
TEST_F(ReadOnlyLocation, AListFileOfAnotherAccountIsNamedWithTheSystemsReason) {
    cOrvalev2& a = store.Adapter();
    const QByteArray list = QFile::encodeName(NativePath(store.ListFile(1)));
    const QByteArray before = ReadFile(store.ListFile(1));
    ASSERT_EQ(::chown(list.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(list.constData(), 0600), 0);

    const QByteArray seen = RunWithoutFileRights([&] {
        QByteArray out;
        a.Initialise();
        InfoRecord record{};
        out += "read: " + QByteArray::number(a.Store().ReadRawRecord(12, record)) + '\n';
        enHDInfoLevel level = hiilBasic;
        const auto item = a.GetHDItem(QStringLiteral("12"), level);
        out += "title: " + (item ? item->ItemTitle.toUtf8() : QByteArray("none")) + '\n';
        cHardDiskItem changed;
        changed.ItemTitle = QStringLiteral("Changed");
        out += "save: " + QByteArray::number(a.SaveHDItem(QStringLiteral("12"), changed, hiilBasic, true, false)) + '\n';
        out += "event: " + directory->EventLog()->Events(1).front().Message.toUtf8() + '\n';
        return out;
    });
    if (seen.startsWith("SKIP: ")) GTEST_SKIP() << seen.mid(6).data();
    EXPECT_EQ(seen.toStdString(), ("read: 70\n"
                                   "title: none\n"
                                   "save: 70\n"
                                   "event: 12 - Fail code: 70 (" + list + ": Permission denied)\n").toStdString());
    EXPECT_EQ(ReadFile(store.ListFile(1)), before);
    qunsetenv("ORVALE_USERNAME");
}

} // namespace
} // namespace orvale::testing
