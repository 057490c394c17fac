// The file path control: the dialogs it opens and what the host can change,
// the Changed events, and the layout of its parts.
#include "tools/common/controls/uFilePathBrowse.h"
#include "cartbank/PropertyBag.h"
#include "platform/UiService.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace orvale {
namespace {

// Runs the file path control against a scripted user interface: a test queues the answer, calls
// Browse, and then checks both the dialog that was recorded and the path the control took over.
// Answers have to be queued before Browse, since no user is there to give them. The fixture
// installs the script before each test and takes it out afterwards, and it counts Changed events
// from SetUp on. Tests that need an exact count therefore reset the counter or start from the
// fresh control.
class FilePathBrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_shared<platform::ScriptedUi>();
        platform::SetUi(ui);
        QObject::connect(&control, &uFilePathBrowse::Changed, [this] { ++changes; });
    }
    void TearDown() override { platform::SetUi(nullptr); }

    std::shared_ptr<platform::ScriptedUi> ui;
    uFilePathBrowse control;
    int changes = 0;
};

TEST_F(FilePathBrowseTest, AQuietHostGetsTheDefaultOpenDialog) {
    control.SetFilePath(QStringLiteral("/data/logs/week.xml"));
    // No handler is connected to GetFileBrowserInfo, so the title, filter and folder are the
    // control's own; the folder is the one that holds the current path.
    ui->QueueText(QStringLiteral("/data/other.xml"));
    control.Browse();
    ASSERT_EQ(ui->Shown().size(), 1u);
    const auto& shown = ui->Shown()[0];
    EXPECT_EQ(shown.kind, platform::ShownMessage::Open);
    EXPECT_EQ(shown.title, "Select a file to open...");
    EXPECT_EQ(shown.folder, "/data/logs");
    EXPECT_EQ(shown.filter, "All Files (*.*)");
    EXPECT_EQ(control.FilePath(), "/data/other.xml");
}

TEST_F(FilePathBrowseTest, TheHostChangesTheDialogButNeverGetsMultipleSelection) {
    int32_t seenFlags = 0;
    QObject::connect(&control, &uFilePathBrowse::GetFileBrowserInfo,
                     [&](QString& dir, QString&, int32_t& flags, QString& filter, QString& defExt, QString& title) {
                         // Taken before the handler alters anything, so it shows the flags the
                         // control offers to its host.
                         seenFlags = flags;
                         // The host asks for multiple selection, but the dialog recorded below is
                         // still one for a single file.
                         flags |= uFilePathBrowse::kMultiSelectFlag;
                         dir = QStringLiteral("/exports");
                         // The filter is a pair of description and pattern, each ended by a null
                         // character; the dialog shows it as "Log XML (*.xml)".
                         filter = QStringLiteral("Log XML") + QChar(u'\0') + QStringLiteral("*.xml") + QChar(u'\0');
                         defExt = QStringLiteral("xml");
                         title = QStringLiteral("Export to");
                     });
    control.SetBrowserType(1);
    // The answer has no extension, so the host's default "xml" is added and the path becomes
    // /exports/week.xml.
    ui->QueueText(QStringLiteral("/exports/week"));
    control.Browse();
    EXPECT_EQ(seenFlags, uFilePathBrowse::kExplorerFlag);
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0].kind, platform::ShownMessage::Save);  // a single-file dialog
    EXPECT_EQ(ui->Shown()[0].title, "Export to");
    EXPECT_EQ(ui->Shown()[0].folder, "/exports");
    EXPECT_EQ(ui->Shown()[0].filter, "Log XML (*.xml)");
    EXPECT_EQ(control.FilePath(), "/exports/week.xml");
}

TEST_F(FilePathBrowseTest, FolderBrowserCancelAndNoBrowser) {
    control.SetFilePath(QStringLiteral("/data"));
    control.SetBrowserType(2);
    ui->QueueText(std::nullopt);  // cancelled
    // Setting the path above raised Changed already; the reset leaves only what Browse raises,
    // which must be nothing after a cancel.
    changes = 0;
    control.Browse();
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0].kind, platform::ShownMessage::Folder);
    EXPECT_EQ(ui->Shown()[0].title, "Select a folder...");
    EXPECT_EQ(ui->Shown()[0].folder, "/data");
    EXPECT_EQ(control.FilePath(), "/data");
    EXPECT_EQ(changes, 0);
    control.SetBrowserType(3);
    control.Browse();
    // Type 3 opens no dialog, so the count stays at the one from the folder browser and no answer
    // has to be queued.
    EXPECT_EQ(ui->Shown().size(), 1u);
}

TEST_F(FilePathBrowseTest, SettingThePathRaisesChangedTwiceOrOnce) {
    control.SetFilePath(QStringLiteral("a"));
    // A new text raises the event twice and an equal one once, while a change in the box alone
    // raises it once. A host must therefore not take one event for one change.
    EXPECT_EQ(changes, 2);
    control.SetFilePath(QStringLiteral("a"));
    EXPECT_EQ(changes, 3);
    control.PathBox()->setText(QStringLiteral("b"));  // as if typed
    EXPECT_EQ(changes, 4);
}

TEST_F(FilePathBrowseTest, LayoutByOrientationAndCaption) {
    control.resize(400, 60);
    control.SetCaption(QString());
    control.SetOrientation(0);
    EXPECT_EQ(control.PathBox()->x(), 0);
    EXPECT_EQ(control.BrowseButton()->x(), control.PathBox()->x() + control.PathBox()->width() + 2);
    control.SetCaption(QStringLiteral("Export file"));
    EXPECT_EQ(control.PathBox()->x(), 0);  // not moved until the next layout
    // The same orientation is set again only to run the layout, which now makes room for the
    // caption.
    control.SetOrientation(0);
    EXPECT_EQ(control.PathBox()->x(), control.CaptionLabel()->width() + 8);
    // With a caption 70 wide and a button 24 wide, the box would start at 78 and be 400 - 24 - 78
    // - 4 = 294 wide.
    EXPECT_EQ(control.PathBox()->width(), 400 - control.BrowseButton()->width() - control.PathBox()->x() - 4);
    control.SetOrientation(1);
    EXPECT_EQ(control.PathBox()->x(), 0);
    EXPECT_EQ(control.PathBox()->y(), control.CaptionLabel()->height() + 2);
}

TEST_F(FilePathBrowseTest, PropertyBagKeepsOnlyWhatDiffers) {
    cPropertyBag bag;
    // An empty caption is the default that ReadProperties falls back to, so with it nothing
    // differs and the bag stays empty.
    control.SetCaption(QString());
    control.WriteProperties(bag);
    EXPECT_TRUE(bag.Values.isEmpty());
    control.SetOrientation(0);
    control.SetCaption(QStringLiteral("Import file"));
    control.SetEnabled(false);
    control.WriteProperties(bag);
    uFilePathBrowse restored;
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.Orientation(), 0);
    EXPECT_EQ(restored.Caption(), "Import file");
    EXPECT_FALSE(restored.Enabled());
    cPropertyBag empty;
    restored.ReadProperties(empty);
    EXPECT_EQ(restored.Caption(), "");  // a restored control without a caption key is empty
    // The orientation falls back to 1, the caption above the box, although it was 0 before the
    // read.
    EXPECT_EQ(restored.Orientation(), 1);
}

} // namespace
} // namespace orvale
