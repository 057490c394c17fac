/*
 * Checks how a workstation gets its number in a shared list file of 128-byte records, and how that
 * list is read, converted and offered for choice. A computer's number is the position of its
 * record, counted from 1, so most checks compare the settings' ComputerID with bytes read back
 * from the file. Registration goes through the root object, which asks through the scripted UI
 * unless called silently; answers therefore have to be queued before the call. Tests write the
 * list themselves, which fixes the starting state of each case.
 */
#include "engine/core/ComputerList.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/frmChooseComputer.h"
#include <QComboBox>
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/VbText.h"
#include "platform/OwnerFile.h"
#include "platform/UiService.h"
#include "testsupport/TestRoot.h"
#include <QFile>
#include <QtEndian>
#include <QElapsedTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::platform::RegistryStore;
using orvale::platform::RegRoot;
using orvale::testing::ReadFile;
using orvale::testing::Ui;
using orvale::testing::WriteFile;

namespace {

const QString kData = QStringLiteral("d:\\Station");
const QString kList = kData + QStringLiteral("\\Computer3.lst");

// Builds one raw list record: name in bytes 0 to 31, network name in 32 to 47, reserved bytes in
// 48 to 119 and the last-used date in the final 8. A non-zero reserved filler lets a test see
// whether a rewrite keeps those bytes.
QByteArray record(const char* name, const char* network, double lastUsed = 0.0, char reserved = 0) {
    ComputerRecord r;
    r.SetName(QString::fromLatin1(name));
    r.SetNetworkIDName(QString::fromLatin1(network));
    std::fill(r.bytes.begin() + 48, r.bytes.begin() + 120, reserved);
    r.SetLastUsed(lastUsed);
    return QByteArray(r.bytes.data(), ComputerRecord::Size);
}

// Numbers count from 1, so record 4 starts at byte 384. The file must hold at least number * 128
// bytes, as the copy does not check; tests assert the size first where it is in doubt.
ComputerRecord recordOf(const QByteArray& file, int number) {
    ComputerRecord r;
    std::copy_n(file.constData() + (number - 1) * 128, 128, r.bytes.begin());
    return r;
}

// Gives each test a root object with a loaded profile, a data folder path and a fixed computer
// name. The name is set in lower case, while registration writes it as STUDIO-PC and offers it as
// Studio-pc, so the tests can tell the three forms apart. Setting the path does not create the
// folder.
class ComputerList : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORVALE_COMPUTERNAME", "studio-pc");
        root.Settings()->LoadProfile("Studio");
        root.Settings()->SetDataLocation(kData);
    }
    void TearDown() override { qunsetenv("ORVALE_COMPUTERNAME"); }
    uint32_t storedComputerID() const {
        // A missing value reads as 0, which is not a record number, so it cannot pass for a stored
        // one.
        return RegistryStore::Machine()
            .ReadNumber(RegRoot::LocalMachine, cOrvale3Settings::ProfileKey("Studio") + "\\General", "ComputerID")
            .value_or(0);
    }
    cOrvale3 root;
};

TEST_F(ComputerList, RecordLayout) {
    const QByteArray bytes = record("Studio 1", "STUDIO-PC", 45000.5);
    ASSERT_EQ(bytes.size(), 128);
    EXPECT_EQ(bytes.left(32), QByteArray("Studio 1").leftJustified(32, ' '));
    EXPECT_EQ(bytes.mid(32, 16), QByteArray("STUDIO-PC").leftJustified(16, ' '));
    EXPECT_EQ(bytes.mid(48, 72), QByteArray(72, '\0'));
    EXPECT_EQ(qFromLittleEndian<double>(bytes.constData() + 120), 45000.5);
    // Texts are code-page bytes, cut to their field.
    ComputerRecord r;
    // The 45 characters are cut to 32. The accented letter must take the single byte E9; as UTF-8
    // it would take two and shift the rest of the field.
    r.SetName(QString::fromUtf8("Caf\u00e9 ") + QString(40, 'x'));
    EXPECT_EQ(static_cast<unsigned char>(r.bytes[3]), 0xE9);
    EXPECT_EQ(r.Name().size(), 32);
}

TEST_F(ComputerList, ANewComputerIsAppendedWithTheEnteredName) {
    ASSERT_TRUE(WriteFile(kList, record("A", "PC-A") + record("B", "PC-B") + record("C", "PC-C")));
    // The blanks around the answer must be gone from the stored name.
    Ui().QueueText(QStringLiteral("  Studio 4  "));
    const double before = platform::vb::Now();
    ASSERT_TRUE(root.RegisterComputerID(false));

    EXPECT_EQ(root.Settings()->ComputerID, 4);
    // The number has to reach the registry as well as the settings object in memory.
    EXPECT_EQ(storedComputerID(), 4u);
    ASSERT_EQ(Ui().Shown().size(), 1u);
    const auto& asked = Ui().Shown()[0];
    EXPECT_EQ(asked.kind, platform::ShownMessage::Input);
    EXPECT_EQ(asked.prompt, "Enter the name that best describes this computers location (i.e. 'Studio 1')");
    EXPECT_EQ(asked.title, "Computer Identification");
    EXPECT_EQ(asked.defaultText, "Studio-pc");

    const QByteArray file = ReadFile(kList);
    ASSERT_EQ(file.size(), 4 * 128);
    const ComputerRecord added = recordOf(file, 4);
    EXPECT_EQ(added.Name(), "Studio 4");
    EXPECT_EQ(added.NetworkIDName(), "STUDIO-PC");
    // Dates count in days, so the margin of 1e-6 allows for rounding of about 0.09 seconds.
    EXPECT_GE(added.LastUsed(), before - 1e-6);
    EXPECT_LE(added.LastUsed(), platform::vb::Now() + 1e-6);
    EXPECT_EQ(file.mid(3 * 128 + 48, 72), QByteArray(72, '\0'));
}

TEST_F(ComputerList, SilentRegistrationUsesTheStoredComputerName) {
    RegistryStore::Machine().WriteString(RegRoot::LocalMachine, cOrvale3Settings::ProfileKey("Studio"),
                                         "ComputerName", "  Newsroom ");
    // Registration fails when the data folder does not exist, but the list file itself may be
    // missing: it is created with this computer as record 1.
    ASSERT_TRUE(platform::fs::MakeFolder(kData));
    ASSERT_TRUE(root.RegisterComputerID(true));
    EXPECT_EQ(root.Settings()->ComputerID, 1);
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(recordOf(ReadFile(kList), 1).Name(), "Newsroom");
}

TEST_F(ComputerList, ANumberClaimedByAnotherComputer) {
    // Record 2 belongs to another computer. Record 3 holds this computer's network name in lower
    // case and still has to be recognised as its own.
    const QByteArray list = record("A", "PC-A") + record("News", "PC-NEWS", 1.0, 'r') + record("Mine", "studio-pc");
    const QString question =
        "Warning: The Computer ID used by this computer ('2') has also been used by 'News' ('PC-NEWS')\n\n"
        "This is a problem because the Play Logs for both computers will be mixed together so it is strongly "
        "recommended that this computer be automatically assigned a new unique Computer ID.\n\n"
        "Do you want this to be done for you (recommended)?\n\n"
        "Note: if you click 'No' then you will need to alter the settings manually using the Shared Orvale "
        "Settings window";

    // Silent: the number stays and only the record's date changes.
    ASSERT_TRUE(WriteFile(kList, list));
    root.Settings()->ComputerID = 2;
    ASSERT_TRUE(root.RegisterComputerID(true));
    EXPECT_EQ(root.Settings()->ComputerID, 2);
    QByteArray file = ReadFile(kList);
    EXPECT_EQ(recordOf(file, 2).NetworkIDName(), "PC-NEWS");
    // The record started with the date 1.0, so a value above 40000 shows that it was stamped.
    EXPECT_GT(recordOf(file, 2).LastUsed(), 40000.0);
    EXPECT_EQ(file.mid(128 + 48, 72), QByteArray(72, 'r'));   // reserved bytes kept

    // Yes: moves to the record that holds this computer.
    ASSERT_TRUE(WriteFile(kList, list));
    root.Settings()->ComputerID = 2;
    Ui().QueueResult(platform::mb::Yes);
    ASSERT_TRUE(root.RegisterComputerID(false));
    EXPECT_EQ(Ui().Prompts(), QStringList{question});
    EXPECT_EQ(Ui().Shown()[0].style, platform::mb::YesNo | platform::mb::Question);
    // A fresh record would have been number 4, so 3 proves that the existing one was found.
    EXPECT_EQ(root.Settings()->ComputerID, 3);

    // Yes without a record of its own: a new one.
    ASSERT_TRUE(WriteFile(kList, list.left(256)));
    // The previous case moved the number to 3, so the conflict with record 2 is set up again.
    root.Settings()->ComputerID = 2;
    Ui().Clear();
    Ui().QueueResult(platform::mb::Yes);
    ASSERT_TRUE(root.RegisterComputerID(false));
    EXPECT_EQ(root.Settings()->ComputerID, 3);
    EXPECT_EQ(ReadFile(kList).size(), 3 * 128);

    // No: record 2 is taken over.
    ASSERT_TRUE(WriteFile(kList, list));
    root.Settings()->ComputerID = 2;
    Ui().Clear();
    Ui().QueueResult(platform::mb::No);
    ASSERT_TRUE(root.RegisterComputerID(false));
    EXPECT_EQ(root.Settings()->ComputerID, 2);
    file = ReadFile(kList);
    EXPECT_EQ(recordOf(file, 2).NetworkIDName(), "STUDIO-PC");
    // Only the network name changes hands; the descriptive name in the record stays.
    EXPECT_EQ(recordOf(file, 2).Name(), "News");
}

// Notes at each question whether the list is locked.
class ListWatchingUi : public platform::ScriptedUi {
public:
    std::vector<bool> lockedAtQuestion;
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        // Sampled before the base class answers, so it shows the lock state while the question is
        // open.
        lockedAtQuestion.push_back(platform::IsOwned(kList));
        return ScriptedUi::MsgBox(prompt, style, title);
    }
};

TEST_F(ComputerList, TheQuestionIsAskedWithTheListUnlocked) {
    ASSERT_TRUE(WriteFile(kList, record("A", "PC-A") + record("News", "PC-NEWS")));
    auto ui = std::make_shared<ListWatchingUi>();
    platform::SetUi(ui);
    ui->QueueResult(platform::mb::No);
    root.Settings()->ComputerID = 2;
    ASSERT_TRUE(root.RegisterComputerID(false));
    // One element means exactly one question, and false means that the list was not locked while
    // it was asked. A lock held there would keep other workstations waiting for as long as the
    // user takes to answer.
    EXPECT_EQ(ui->lockedAtQuestion, std::vector<bool>{false});
    EXPECT_EQ(root.Settings()->ComputerID, 2);
    // The list is changed after the answer, and the lock taken for that must be gone when the call
    // returns.
    EXPECT_EQ(recordOf(ReadFile(kList), 2).NetworkIDName(), "STUDIO-PC");
    EXPECT_FALSE(platform::IsOwned(kList));
}

TEST_F(ComputerList, AFreeRecordIsClaimedWithoutAQuestion) {
    // A record with blank name and blank network name counts as free.
    ASSERT_TRUE(WriteFile(kList, record("A", "PC-A") + record("", "")));
    root.Settings()->ComputerID = 2;
    ASSERT_TRUE(root.RegisterComputerID(false));
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(root.Settings()->ComputerID, 2);
    const ComputerRecord claimed = recordOf(ReadFile(kList), 2);
    EXPECT_EQ(claimed.NetworkIDName(), "STUDIO-PC");
    EXPECT_EQ(claimed.Name(), "Studio-pc");   // a blank name takes the default
}

TEST_F(ComputerList, RegistrationFailures) {
    EXPECT_FALSE(root.RegisterComputerID(true));   // no data folder
    root.Settings()->SetDataLocation("");
    EXPECT_FALSE(root.RegisterComputerID(true));
    // A record that cannot be written must not report success.
    ASSERT_TRUE(WriteFile(kList, record("A", "PC-A")));
    root.Settings()->SetDataLocation(kData);
    ASSERT_EQ(::chmod(QFile::encodeName(orvale::testing::NativePath(kList)).constData(), 0444), 0);
    // The superuser can write despite the read-only mode, so the check is skipped when the tests
    // run as root.
    if (::geteuid() != 0) EXPECT_FALSE(root.RegisterComputerID(true));
}

TEST_F(ComputerList, RegistrationWaitsForAnotherWorkstationsLock) {
    ASSERT_TRUE(WriteFile(kList, record("A", "PC-A")));
    const QByteArray native = QFile::encodeName(orvale::testing::NativePath(kList));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // A second process is needed because fcntl locks belong to a process and do not conflict
    // within one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another workstation: holds the whole list locked for a moment.
        const int fd = ::open(native.constData(), O_RDWR);
        // The zero-initialised start and length make the lock run from the first byte to the end
        // of the file, however far it grows.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_SETLKW, &whole) != 0) ::_exit(1);
        // The byte tells the parent that the lock is held. The lock is released when the child
        // exits after 400 ms, and _exit leaves without running the cleanup inherited from the test
        // process.
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::usleep(400 * 1000);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child owns the lock; without this the registration could run first and
    // never have to wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(root.RegisterComputerID(true));
    // The limit lies below the 400 ms of the lock because the timer starts a little after the
    // child's sleep may have begun.
    EXPECT_GE(waited.elapsed(), 250);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Shows that the child really got the lock, so that the measured wait means something.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(root.Settings()->ComputerID, 2);
}

TEST_F(ComputerList, NumberOfComputersAndTheirInfo) {
    struct Case { int bytes; int count; };
    // The count is the size divided by 128 and rounded, not cut: 300 gives 2.34 and so 2, 352
    // gives 2.75 and so 3. Exactly 2.5, from 320 bytes, gives 2.
    for (const Case c : {Case{300, 2}, Case{352, 3}, Case{320, 2}, Case{0, 0}, Case{128, 1}}) {
        ASSERT_TRUE(WriteFile(kList, QByteArray(c.bytes, ' ')));
        EXPECT_EQ(root.GetNumberComputers(), c.count) << c.bytes;
    }
    // The three records cover a full entry, a free one, and one with a network name only, whose
    // display name is then made from that network name.
    ASSERT_TRUE(WriteFile(kList, record("Studio 1", "PC-1", 45000.25) + record("", "") + record("  ", "STUDIO-PC")));
    // Number 0 has no record in the file; it stands for a fixed entry.
    EXPECT_EQ(root.GetComputerInfo(0).Name, "<On-Air Computer>");
    EXPECT_EQ(root.GetComputerInfo(1).Name, "Studio 1");
    EXPECT_EQ(root.GetComputerInfo(1).NetworkIDName, "PC-1");
    EXPECT_EQ(root.GetComputerInfo(1).LastUsed, 45000.25);
    EXPECT_EQ(root.GetComputerInfo(2).Name, "(Not is use)");
    EXPECT_EQ(root.GetComputerInfo(3).Name, "Studio-pc");
    // Numbers just outside 0 to 3 give an empty result instead of an error.
    for (int16_t outside : {int16_t(-1), int16_t(4)}) {
        const tyComputerInfo info = root.GetComputerInfo(outside);
        EXPECT_TRUE(info.Name.isEmpty());
        EXPECT_EQ(info.LastUsed, 0.0);
    }
}

TEST_F(ComputerList, TerminalListConversion) {
    QByteArray old;
    // The old layout has the same record size but other fields: two texts of 30 bytes, then the
    // day as a 32-bit integer at 60 and the seconds of that day as a float at 64.
    auto oldRecord = [](const char* name, const char* network, int32_t day, float seconds) {
        QByteArray r(128, '\0');
        r.replace(0, 30, QByteArray(name).leftJustified(30, ' '));
        r.replace(30, 30, QByteArray(network).leftJustified(30, ' '));
        qToLittleEndian<int32_t>(day, r.data() + 60);
        qToLittleEndian<float>(seconds, r.data() + 64);
        return r;
    };
    old += oldRecord("Studio One", "A-VERY-LONG-NETWORK-NAME", 36000, 43200.0f);
    // A record with a blank name is dropped, so three old records become two and Studio Three
    // moves up to number 2.
    old += oldRecord(" ", "GONE", 36000, 0);
    old += oldRecord("Studio Three", "PC3", 50000, 0);
    ASSERT_TRUE(WriteFile(kData + "\\Terminal.Lst", old));

    ConvertTerminalList(kData);
    const QByteArray file = ReadFile(kList);
    ASSERT_EQ(file.size(), 2 * 128);
    EXPECT_EQ(file.left(32), QByteArray("Studio One").leftJustified(32, ' '));
    // The new field holds 16 bytes, so the longer network name is cut.
    EXPECT_EQ(file.mid(32, 16), QByteArray("A-VERY-LONG-NETW"));
    // 43200 seconds are half of 86400, so day 36000 becomes 36000.5.
    EXPECT_DOUBLE_EQ(recordOf(file, 1).LastUsed(), 36000.5);
    EXPECT_EQ(recordOf(file, 2).Name(), "Studio Three");
    EXPECT_EQ(recordOf(file, 2).LastUsed(), 0.0);   // day beyond 40000
    EXPECT_TRUE(ReadFile(kData + "\\Terminal.Lst").size() == old.size());

    ConvertTerminalList(kData);   // only while the new list is empty
    EXPECT_EQ(ReadFile(kList).size(), 2 * 128);

    // Registration converts first, so this computer becomes number 3.
    ASSERT_TRUE(WriteFile(kList, QByteArray()));
    ASSERT_TRUE(root.RegisterComputerID(true));
    EXPECT_EQ(root.Settings()->ComputerID, 3);
}

TEST_F(ComputerList, TheChooserListsTheComputers) {
    ASSERT_TRUE(WriteFile(kList, record("Studio 1", "PC-1") + record("Studio 2", "PC-2")));
    // Stands in for the dialog: it keeps what it was offered and returns the prepared answer. The
    // answer is a position in the entries, not a computer number, and no value means cancelled.
    struct Chooser : iComputerChooser {
        std::optional<int> answer;
        std::vector<ComputerChoice> entries;
        int selected = -1;
        std::optional<int> ChooseComputer(const std::vector<ComputerChoice>& e, int s) override {
            entries = e;
            selected = s;
            return answer;
        }
    };
    auto chooser = std::make_shared<Chooser>();
    root.SetComputerChooser(chooser);

    int16_t id = 2;
    QString name = "unchanged";
    chooser->answer = 0;
    // With the on-air entry included, positions and numbers agree: computer 2 is preselected at
    // position 2, and answer 0 gives number 0.
    ASSERT_TRUE(root.ChooseComputerEx(id, name, true));
    ASSERT_EQ(chooser->entries.size(), 3u);
    EXPECT_EQ(chooser->entries[0].Name, "<On-Air Computer>");
    EXPECT_EQ(chooser->selected, 2);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(name, "<On-Air Computer>");

    id = -5;
    chooser->answer = 1;
    // Without the on-air entry, positions run one behind the numbers, so answer 1 gives computer
    // 2.
    ASSERT_TRUE(root.ChooseComputer(id, name));
    EXPECT_EQ(chooser->entries.size(), 2u);
    EXPECT_EQ(chooser->selected, 0);   // no entry 0: the first one
    EXPECT_EQ(id, 2);
    EXPECT_EQ(name, "Studio 2");

    id = -1;
    name = "kept";
    chooser->answer.reset();
    EXPECT_FALSE(root.ChooseComputer(id, name));
    // Cancelling keeps the name, but the invalid number has already become 0, so only the return
    // value tells a caller whether a choice was made.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(name, "kept");
}

} // namespace

namespace {

TEST(frmChooseComputer, ListsTheEntriesWithTheirNumbers) {
    frmChooseComputer dialog;
    EXPECT_EQ(dialog.windowTitle(), "Choose Computer");
    dialog.SetComputers({{0, "<On-Air Computer>"}, {1, "Studio 1"}, {2, "Studio 2"}}, 2);
    ASSERT_EQ(dialog.comboComputer->count(), 3);
    EXPECT_EQ(dialog.comboComputer->currentText(), "Studio 2");
    // The number travels as item data, so it need not be worked out from the position or the text.
    EXPECT_EQ(dialog.comboComputer->itemData(1).toInt(), 1);
    EXPECT_FALSE(dialog.comboComputer->isEditable());
    dialog.SetComputers({{1, "Studio 1"}}, 5);   // out of range: the first entry
    EXPECT_EQ(dialog.comboComputer->currentIndex(), 0);
}

} // namespace
