/*
 * Checks the functions that read, write, append and delete fixed 512-byte jump button records in a
 * shared file. The helpers write whole files as raw struct bytes and read captions back through
 * ReadJumpFile, while other checks look at the bytes directly. Record numbers passed to the
 * functions start at 1, but the vectors that come back are indexed from 0. The delete tests
 * replace single steps of the rebuild through JumpFileSteps and then look at what is left in the
 * folder.
 */
#include "engine/controls/JumpButtonFile.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::NativePath;
using orvale::testing::ReadFile;
using orvale::testing::WriteFile;

namespace {

const QString kFile = QStringLiteral("c:\\Jumps\\SharedJumps.jm3");

tyJumpButton button(const QString& caption) {
    tyJumpButton b = BlankJumpButton();
    SetJumpField(b.Caption, caption);
    // The destination is the caption without its first letter, so R3 jumps to 3.
    SetJumpField(b.Destination, caption.mid(1));
    return b;
}

void writeButtons(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        const tyJumpButton b = button(QStringLiteral("R%1").arg(i));
        // The struct's memory is the file format, so a change to its size or field order would no
        // longer match files already stored.
        bytes.append(reinterpret_cast<const char*>(&b), sizeof b);
    }
    ASSERT_TRUE(WriteFile(kFile, bytes));
}

QStringList captions() {
    int16_t count = 0;
    std::vector<tyJumpButton> records;
    ReadJumpFile(kFile, 0, count, records);
    QStringList out;
    for (const auto& r : records) out << JumpField(r.Caption);
    return out;
}

QStringList filesInFolder() { return QDir(NativePath(QStringLiteral("c:\\Jumps"))).entryList(QDir::Files); }

} // namespace

TEST(JumpButtonFile, RecordLayoutIsByteForByte) {
    ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\Jumps")));
    tyJumpButton b = NewJumpButton(4);
    ASSERT_TRUE(WriteJumpRecord(kFile, 1, b));
    // b still holds the fields of record 1, so the second record differs only in caption and icon,
    // and its destination is still 1.
    SetJumpField(b.Caption, QString(70, QLatin1Char('x')));
    SetJumpField(b.Icon, QString());
    ASSERT_TRUE(WriteJumpRecord(kFile, 2, b));

    const QByteArray bytes = ReadFile(kFile);
    ASSERT_EQ(bytes.size(), 1024);
    EXPECT_EQ(bytes.mid(0, 64), QByteArray("Jump Button 4").leftJustified(64, ' '));
    EXPECT_EQ(bytes.mid(64, 256), QByteArray("1").leftJustified(256, ' '));
    EXPECT_EQ(bytes.mid(320, 32), QByteArray("waveform").leftJustified(32, ' '));
    EXPECT_EQ(bytes.mid(352, 160), QByteArray(160, ' '));
    // a 70-character caption keeps its first 64; a blank icon is 32 blanks
    EXPECT_EQ(bytes.mid(512, 64), QByteArray(64, 'x'));
    EXPECT_EQ(bytes.mid(512 + 64, 1), QByteArray("1"));
    EXPECT_EQ(bytes.mid(512 + 320, 32), QByteArray(32, ' '));
}

TEST(JumpButtonFile, CountRoundsHalvesToEvenAndReadsAShortRecordAsBlanks) {
    struct Case {
        int bytes;
        int records;
    };
    // The count is the size divided by 512, with halves going to the even number: 256 bytes are
    // 0.5 and give 0, 768 are 1.5 and give 2, 1280 are 2.5 and give 2. At 1280 the last 256 bytes
    // are thus left out.
    for (const Case c : {Case{0, 0}, Case{256, 0}, Case{768, 2}, Case{1280, 2}, Case{1536, 3}}) {
        QByteArray bytes(c.bytes, ' ');
        if (c.bytes >= 512) bytes.replace(512, 2, "R2");
        ASSERT_TRUE(WriteFile(kFile, bytes));
        int16_t count = -1;
        std::vector<tyJumpButton> records;
        ASSERT_TRUE(ReadJumpFile(kFile, 0, count, records));
        EXPECT_EQ(count, c.records) << c.bytes;
        if (c.records >= 2) {
            EXPECT_EQ(JumpField(records[1].Caption), QStringLiteral("R2"));
            // At 768 bytes the second record has only its first 256 bytes, the caption and 192 of
            // the destination, so Reserved lies wholly past the end of the file.
            EXPECT_EQ(JumpField(records[1].Reserved), QString()) << "missing bytes are blanks";
        }
    }
    int16_t count = -1;
    std::vector<tyJumpButton> records;
    // A missing file counts as an empty set, not as a failure: the result is true and the count
    // goes from -1 to 0.
    EXPECT_TRUE(ReadJumpFile(QStringLiteral("c:\\Jumps\\missing.jm3"), 0, count, records));
    EXPECT_EQ(count, 0);

    // an empty name reads nothing and leaves the caller's state alone
    count = 7;
    records.resize(3);
    EXPECT_FALSE(ReadJumpFile(QString(), 0, count, records));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(records.size(), 3u);
}

TEST(JumpButtonFile, MaxButtonsLimitsTheReadAndDeleteRebuildsTheWholeFile) {
    writeButtons(5);
    int16_t count = 0;
    std::vector<tyJumpButton> records;
    ReadJumpFile(kFile, 3, count, records);
    EXPECT_EQ(count, 3);

    const tyJumpButton shown = records[1];
    ASSERT_TRUE(DeleteJumpRecord(kFile, 2, &shown));
    EXPECT_EQ(platform::fs::FileLength(kFile), 2048);
    EXPECT_EQ(captions(), (QStringList{"R1", "R3", "R4", "R5"}));
    EXPECT_EQ(filesInFolder(), QStringList{"SharedJumps.jm3"}) << "no .old or temporary file left";
}

// A set shows at most 32,767 records; deleting one keeps those past it.
TEST(JumpButtonFile, DeleteKeepsTheRecordsPastTheMostASetShows) {
    // 32,770 records no longer fit the int16_t count of ReadJumpFile, so the result is checked in
    // the raw bytes. A rebuild based on that limited read would lose the last records.
    writeButtons(kMaxJumpButtons + 3);
    ASSERT_TRUE(DeleteJumpRecord(kFile, 2));
    EXPECT_EQ(platform::fs::FileLength(kFile), int64_t(kMaxJumpButtons + 2) * 512);
    const QByteArray bytes = ReadFile(kFile);
    const auto captionAt = [&](int64_t record) {
        return JumpField(bytes.constData() + (record - 1) * 512, 64);
    };
    EXPECT_EQ(captionAt(2), "R3");
    EXPECT_EQ(captionAt(kMaxJumpButtons + 2), QStringLiteral("R%1").arg(kMaxJumpButtons + 3));
}

TEST(JumpButtonFile, DeletingTheOnlyRecordLeavesAnEmptyFile) {
    writeButtons(1);
    ASSERT_TRUE(DeleteJumpRecord(kFile, 1));
    EXPECT_EQ(platform::fs::FileLength(kFile), 0);
}

TEST(JumpButtonFile, AppendGoesAfterTheFilesCurrentLastRecord) {
    writeButtons(2);
    const QStringList seen = captions();   // what a set showed: 2 records
    // another workstation adds a record meanwhile
    ASSERT_TRUE(WriteJumpRecord(kFile, 3, button(QStringLiteral("R3"))));
    // The new button was named for position 3 from the stale count of 2, yet it lands at 4 because
    // the position comes from the file. Its caption is written as given.
    EXPECT_EQ(AppendJumpRecord(kFile, NewJumpButton(3)), 4);
    EXPECT_EQ(platform::fs::FileLength(kFile), 4 * 512);
    EXPECT_EQ(captions(), (QStringList{"R1", "R2", "R3", "Jump Button 3"}));
    EXPECT_EQ(seen.size(), 2);
}

TEST(JumpButtonFile, AFailedDeleteStepLeavesTheOldFile) {
    struct Case {
        const char* name;
        bool noTemporaryName;
        int failingMove;   // 1: the old file aside, 2: the new file into place
        bool changedRecord;
        bool expected;
    };
    const Case cases[] = {
        {"empty temporary name", true, 0, false, false},
        {"first move fails", false, 1, false, false},
        {"second move fails", false, 2, false, false},
        {"record changed since shown", false, 0, true, false},
    };
    for (const Case& c : cases) {
        writeButtons(3);
        const QByteArray before = ReadFile(kFile);
        int moves = 0;
        JumpFileSteps steps;
        if (c.noTemporaryName) steps.TemporaryFile = [](const QString&) { return QString(); };
        steps.Move = [&](const QString& from, const QString& to) {
            ++moves;
            // Only the move whose number matches is refused and later ones really rename, so after
            // a refused second move the old file can still be put back. A failingMove of 0 matches
            // nothing, as moves is at least 1 here.
            return moves == c.failingMove ? false : platform::fs::RenameFile(from, to);
        };
        const tyJumpButton shown = button(c.changedRecord ? QStringLiteral("R9") : QStringLiteral("R2"));
        EXPECT_EQ(DeleteJumpRecord(kFile, 2, &shown, steps), c.expected) << c.name;
        EXPECT_EQ(ReadFile(kFile), before) << c.name;
        EXPECT_EQ(filesInFolder(), QStringList{"SharedJumps.jm3"}) << c.name;
    }

    // a failed deletion of the old file still counts as done
    writeButtons(3);
    JumpFileSteps keepOld;
    // Reports failure and removes nothing, so the .old file stays with all 3 records, 1536 bytes,
    // beside the rebuilt file.
    keepOld.Delete = [](const QString&) { return false; };
    EXPECT_TRUE(DeleteJumpRecord(kFile, 3, nullptr, keepOld));
    EXPECT_EQ(captions(), (QStringList{"R1", "R2"}));
    EXPECT_EQ(platform::fs::FileLength(QStringLiteral("c:\\Jumps\\SharedJumps.old")), 3 * 512);
}
