#include "components/helpers/ControlHelper.h"
#include "components/helpers/DialogHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace orvale::helpers {
namespace {

// One answer is queued for two calls: the first takes it, the second finds none and behaves as
// cancelled. Both calls are recorded.
TEST(DialogHelper, FolderChooserGivesTheFolderOrEmptyWhenCancelled) {
    testing::Ui().QueueText(QStringLiteral("m:\\logs"));
    EXPECT_EQ(Dialogs().BrowseForFolder(nullptr, QStringLiteral("Pick"), QStringLiteral("c:\\old")),
              QStringLiteral("m:\\logs"));
    EXPECT_EQ(Dialogs().BrowseForFolder(nullptr, QStringLiteral("Pick"), QStringLiteral("c:\\old")), QString());
    const auto& shown = testing::Ui().Shown();
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, platform::ShownMessage::Folder);
    EXPECT_EQ(shown[0].title, QStringLiteral("Pick"));
    EXPECT_EQ(shown[0].folder, QStringLiteral("c:\\old"));
}

// A missing file has a negative length, which keeps it apart from an empty file with length 0.
// FileExists is true for files only, so a folder does not count.
TEST(FileHelper, ExistenceAndLength) {
    auto& f = Files();
    ASSERT_TRUE(testing::WriteFile(QStringLiteral("c:\\carts\\a.wav"), "1234"));
    ASSERT_TRUE(testing::WriteFile(QStringLiteral("c:\\carts\\empty.lst"), ""));
    EXPECT_EQ(f.FileLength(QStringLiteral("c:\\carts\\a.wav")), 4.0);
    EXPECT_EQ(f.FileLength(QStringLiteral("c:\\carts\\empty.lst")), 0.0);
    EXPECT_LT(f.FileLength(QStringLiteral("c:\\carts\\missing.wav")), 0.0);
    EXPECT_TRUE(f.FileExists(QStringLiteral("c:\\carts\\a.wav")));
    EXPECT_FALSE(f.FileExists(QStringLiteral("c:\\carts")));
    EXPECT_TRUE(f.FolderExists(QStringLiteral("c:\\carts")));
    EXPECT_FALSE(f.FolderExists(QString()));
    EXPECT_TRUE(f.MakeFolder(QStringLiteral("c:\\carts\\new\\deep"), true));
    EXPECT_TRUE(f.MakeFolder(QStringLiteral("c:\\carts"), false));   // existed before
    EXPECT_TRUE(testing::Ui().Shown().empty());
    // A file stands where a parent folder would be needed, so making the folder must fail. The
    // last argument decides whether the user is told: true keeps quiet, false shows one message.
    EXPECT_FALSE(f.MakeFolder(QStringLiteral("c:\\carts\\a.wav\\sub"), true));
    EXPECT_TRUE(testing::Ui().Shown().empty());
    EXPECT_FALSE(f.MakeFolder(QStringLiteral("c:\\carts\\a.wav\\sub"), false));
    EXPECT_EQ(testing::Ui().Shown().size(), 1u);
}

// An unknown folder number gives an empty text, and the base name loses only its last extension:
// b.x.wav becomes b.x.
TEST(FileHelper, SpecialFoldersAndPathPieces) {
    auto& f = Files();
    EXPECT_EQ(f.SpecialFolder(38), QStringLiteral("c:\\Program Files"));
    EXPECT_EQ(f.SpecialFolder(43), QStringLiteral("c:\\Program Files\\Common Files"));
    EXPECT_EQ(f.SpecialFolder(9999), QString());
    EXPECT_EQ(f.FolderPart(QStringLiteral("c:\\a\\b.wav"), 0), QStringLiteral("c:\\a"));
    EXPECT_EQ(f.FileBaseName(QStringLiteral("c:\\a\\b.x.wav")), QStringLiteral("b.x"));
}

TEST(FileHelper, CopyWithProgressAndFileTimes) {
    auto& f = Files();
    ASSERT_TRUE(testing::WriteFile(QStringLiteral("c:\\src.wav"), "data"));
    ASSERT_TRUE(f.MakeFolder(QStringLiteral("c:\\dest"), true));
    // The target is a folder, and the copy keeps the source's file name in it. Zero means success.
    EXPECT_EQ(f.CopyFileWithProgress(QStringLiteral("c:\\src.wav"), QStringLiteral("c:\\dest"), QStringLiteral("Copying")), 0);
    EXPECT_EQ(testing::ReadFile(QStringLiteral("c:\\dest\\src.wav")), QByteArray("data"));
    EXPECT_NE(f.CopyFileWithProgress(QStringLiteral("c:\\missing.wav"), QStringLiteral("c:\\dest"), QStringLiteral("Copying")), 0);

    FileTimes times;
    ASSERT_TRUE(f.GetFileTimes(QStringLiteral("c:\\src.wav"), times));
    EXPECT_GT(times.LastWriteTime, 0);
    // File times count units of 100 ns, 10000000 to the second. The LL suffix makes the product
    // 64-bit; ten days are 8640000000000 units, far beyond 32 bits.
    const int64_t earlier = times.LastWriteTime - 10LL * 86400 * 10000000;   // ten days back
    ASSERT_TRUE(f.SetLastWriteTime(QStringLiteral("c:\\src.wav"), earlier));
    ASSERT_TRUE(f.GetFileTimes(QStringLiteral("c:\\src.wav"), times));
    // 10000 units are one millisecond, so the division ignores finer digits that the file system
    // may not keep.
    EXPECT_EQ(times.LastWriteTime / 10000, earlier / 10000);   // to the millisecond
    EXPECT_FALSE(f.GetFileTimes(QStringLiteral("c:\\missing.wav"), times));
    // A failed call clears the record, which still held the time read just before.
    EXPECT_EQ(times.LastWriteTime, 0);
}

// The defaults are checked first, while the key does not exist yet. Later reads use other letter
// case than the writes, since key and value names ignore case.
TEST(RegistryHelper, ReadsWritesAndLists) {
    auto& r = Registry();
    const QString key = QStringLiteral("SOFTWARE\\Halvern\\Cartbank");
    EXPECT_EQ(r.ReadRegistryNumber(HKEY_LOCAL_MACHINE, key, QStringLiteral("Players"), 7), 7);
    EXPECT_EQ(r.ReadRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("Path"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(r.RegistrySubKeys(HKEY_LOCAL_MACHINE, key), QString());

    ASSERT_TRUE(r.WriteRegistryNumber(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Default"), QStringLiteral("Players"), -2));
    // Written with an empty name and read back with a null QString: both mean the key's unnamed
    // value.
    ASSERT_TRUE(r.WriteRegistryString(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Studio"), QStringLiteral(""), QStringLiteral("unnamed")));
    EXPECT_EQ(r.ReadRegistryNumber(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\default"), QStringLiteral("players"), 7), -2);
    EXPECT_EQ(r.ReadRegistryString(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Studio"), QString(), QString()), QStringLiteral("unnamed"));
    EXPECT_EQ(r.RegistrySubKeys(HKEY_LOCAL_MACHINE, key), QStringLiteral("Default|Studio"));
    // Deleting the value brings the caller's default back.
    ASSERT_TRUE(r.DeleteRegistryValue(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Default"), QStringLiteral("Players")));
    EXPECT_EQ(r.ReadRegistryNumber(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Default"), QStringLiteral("Players"), 7), 7);

    ASSERT_TRUE(testing::WriteFile(QStringLiteral("c:\\x.ini"), "[Main]\r\nName = Studio 1\r\n"));
    // Section and key are found in any letter case, and the spaces around the equals sign are not
    // part of the value.
    EXPECT_EQ(r.ReadIniString(QStringLiteral("main"), QStringLiteral("name"), QStringLiteral("d"), QStringLiteral("c:\\x.ini")), QStringLiteral("Studio 1"));
    EXPECT_EQ(r.ReadIniString(QStringLiteral("main"), QStringLiteral("other"), QStringLiteral("d"), QStringLiteral("c:\\x.ini")), QStringLiteral("d"));
}

TEST(SystemInfoHelper, DrivesAndVersion) {
    auto& s = SystemInfo();
    EXPECT_EQ(s.DriveLetters(DRIVE_FIXED), QStringLiteral("CD"));   // the test root has c: and d:
    EXPECT_EQ(s.DriveLetters(DRIVE_REMOTE), QString());
    OsVersionInfo info;
    s.WindowsVersionInfo(info);
    EXPECT_EQ(info.PlatformId, 2);
    EXPECT_EQ(info.OSVersionInfoSize, 148);
    // The text would appear only in a failure message; here both checks are expected to pass.
    EXPECT_TRUE(s.FirstStartupCheck(true, QStringLiteral("x")));
    EXPECT_TRUE(s.SecondStartupCheck(true));
}

TEST(ControlHelper, WidgetOperations) {
    auto& c = Controls();
    QLineEdit edit(QStringLiteral("some text"));
    c.SelectAllText(&edit);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("some text"));
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("abc"));
    c.SelectAllText(&combo);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("abc"));
    // No check follows: the call only has to return without touching a widget.
    c.SelectAllText(nullptr);

    combo.addItem(QStringLiteral("one"), 10);
    combo.addItem(QStringLiteral("two"), 20);
    QListWidget list;
    for (int data : {5, 6, 7}) {
        // The list given as parent owns the item and deletes it.
        auto* item = new QListWidgetItem(QString::number(data), &list);
        // The combo box stores the data of addItem under this same role, so one lookup serves both
        // widgets.
        item->setData(Qt::UserRole, data);
    }
    // The result is the position, not the data: 20 sits at index 1. Unknown data or a null widget
    // gives -1.
    EXPECT_EQ(c.ListIndexByItemData(&combo, 20), 1);
    EXPECT_EQ(c.ListIndexByItemData(&combo, 30), -1);
    EXPECT_EQ(c.ListIndexByItemData(&list, 7), 2);
    EXPECT_EQ(c.ListIndexByItemData(nullptr, 7), -1);

    QTableWidget grid(5, 3);
    grid.resize(300, 300);
    // Column 2 is made current so the test can see that choosing a row by mouse keeps the column.
    grid.setCurrentCell(0, 2);
    // Two pixels below the row's top edge lies inside row 3, not on its border.
    const int y = grid.rowViewportPosition(3) + 2;
    EXPECT_EQ(c.SetGridRowFromMouse(&grid, y), 3);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.currentColumn(), 2);
    // 5000 lies below the last of the five rows, so no row is hit.
    EXPECT_EQ(c.SetGridRowFromMouse(&grid, 5000), -1);
}

} // namespace
} // namespace orvale::helpers
