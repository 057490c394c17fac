// Saving, the cart chunk, copy/move/delete with failures injected at every
// file step, the play log, import and transport files.
#include "TestStore.h"

#include "adapter/CartFiles.h"
#include "adapter/FileErrors.h"
#include "adapter/PlayLogFile.h"
#include "adapter/StoreCartChunk.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include "components/zip/ZipControl.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/playout/cPlayLog.h"
#include "platform/FileSystem.h"
#include "platform/VbText.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <functional>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

// Has to name the same folder as TestStore::Folder, because the fixture looks there for the files
// the store writes.
const QString kFolder = QStringLiteral("d:\\Carts");

// Fails the n-th file operation (1-based) with a file error.
class FailingOps : public CartFileOperations {
public:
    explicit FailingOps(int failAt) : failAt_(failAt) {}
    // Copies and renames share one count, so failAt picks a step by its place in the whole
    // operation. Steps after the failed one work again, which lets the store undo what it has
    // done.
    int calls = 0;
    int32_t Copy(const QString& a, const QString& b, const QString& c, bool p) override {
        // The failing step returns before the real copy runs, so it changes nothing on disk. A
        // failAt larger than the number of steps never strikes, and the operation succeeds.
        return ++calls == failAt_ ? kErrDiskFull : CartFileOperations::Copy(a, b, c, p);
    }
    int32_t Rename(const QString& a, const QString& b) override {
        return ++calls == failAt_ ? kErrPermissionDenied : CartFileOperations::Rename(a, b);
    }

private:
    int failAt_;
};

// Every file of the store's folder with its bytes, and every record.
struct Snapshot {
    // Keyed by the bare file name, without the folder.
    std::map<QString, QByteArray> files;
    std::vector<QByteArray> records;   // the stored bytes of carts 12 to 14
    bool operator==(const Snapshot&) const = default;
};

// The store is a member, so it is built and initialised before SetUp runs; SetUp then gives its
// root object a directory with "editor" logged in. Tests act through `a` and check the results
// through the event log, the folder listing, the raw records and the titles.
class Writing : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "editor");
        // The same steps as LogInEditor, but a failure stops the test at once, and the directory
        // is kept in the fixture because events() reads its log.
        directory = std::make_shared<components::DirectoryObject>();
        ASSERT_EQ(directory->OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
        ASSERT_TRUE(directory->AddUser(QStringLiteral("editor"), QStringLiteral("pw"), 0, QString(), false));
        ASSERT_EQ(directory->Login(2, QStringLiteral("Test"), true), 0);
        a.Orvale3()->SetHVDirectory(directory);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the name would otherwise carry over
        // into the next test.
        qunsetenv("ORVALE_USERNAME");
    }
    // Gives each event as "application event title: message [result]", for example "2 1 New Cart:
    // 13 [1]". The newest event comes last, which the tests rely on when they call last().
    QStringList events() const {
        QStringList out;
        for (const auto& e : directory->EventLog()->Events(100))
            if (e.ApplicationCode != components::DirectoryObject::kDirectoryApplication)   // the cart store's own
                out << QStringLiteral("%1 %2 %3: %4 [%5]").arg(e.ApplicationCode).arg(e.EventCode).arg(e.Title, e.Message).arg(e.Result);
        return out;
    }
    // Lists cart files and names beginning with "~", sorted by name. A temporary file left behind
    // therefore shows up in each comparison, while the list files and the settings file stay out
    // of it.
    QStringList files() const {
        return QDir(NativePath(kFolder)).entryList({QStringLiteral("OVL*"), QStringLiteral("~*")}, QDir::Files, QDir::Name);
    }
    // Only carts 12 to 14 have their records compared. Another cart, such as 40, is covered by its
    // files alone, so a test that uses one has to check its record separately.
    Snapshot snapshot() {
        Snapshot s;
        for (const QString& f : files()) s.files[f] = ReadFile(kFolder + QLatin1Char('\\') + f);
        for (int32_t n = 12; n <= 14; ++n) s.records.push_back(store.RawRecord(n));
        return s;
    }
    // A cart with audio (a real WAV file), notes and a picture.
    void makeCart(int32_t n, const QString& title) {
        // The number is padded to five digits, so cart 12 has the base name OVL00012.
        const QString base = kFolder + QStringLiteral("\\OVL") + QString::number(n).rightJustified(5, QLatin1Char('0'));
        ASSERT_TRUE(MultimediaAPI::CreateAudioFile(base + QStringLiteral(".WAV"), 44100, 2, 1));
        WriteFile(base + QStringLiteral(".RTF"), title.toLatin1() + " notes");
        WriteFile(base + QStringLiteral(".JPG"), "picture");
        store.PutRecord(n, TestStore::Cart(title));
        // Bytes of the unused field that no unpacked record keeps: a record
        // put back must be put back as it lay.
        QByteArray raw = store.RawRecord(n);
        // Three bytes replace three bytes, so the array still has the length of one record for the
        // write below.
        raw.replace(160, 3, "old");
        QFile list(NativePath(store.ListFile(1)));
        // Goes straight to the list file of location 1 with offset n - 1, so n must be a cart of
        // the first location.
        ASSERT_TRUE(list.open(QIODevice::ReadWrite) && list.seek(qint64(n - 1) * kInfoRecordSize));
        ASSERT_EQ(list.write(raw), kInfoRecordSize);
    }
    // Reads through the store rather than from raw bytes. Line1 has a fixed length, so its padding
    // is trimmed before the comparison.
    QString title(int32_t n) {
        InfoWorkRecord w;
        store.Store().ReadInfoRecord(w, n);
        return w.Line1.trimmed();
    }

    // Must be declared before `a`, which is bound to this store's adapter while the fixture is
    // being constructed.
    TestStore store;
    cOrvalev2& a = store.Adapter();
    std::shared_ptr<components::DirectoryObject> directory;
};

// A finite loop count never reads back as endless: bit 9 of the loop word
// marks an endless loop, so a count above 511 is stored as 511.
TEST_F(Writing, LoopCountsReadBackFinite) {
    cHardDiskItem cart;
    cart.ItemTitle = QStringLiteral("Bed");
    cart.TotalLength = cart.AudioEnd = 30;
    cart.LoopStart = 2;
    cart.LoopEnd = 20;
    // 512 (0x200) and 600 (0x258) would set bit 9 themselves. 1500 (0x5DC) has bit 9 clear but bit
    // 10 set, so it shows that the count is limited to 511 and not merely stripped of one bit: its
    // low nine bits alone would read back as 476.
    for (const auto& [saved, read] : {std::pair{511, 511}, {512, 511}, {600, 511}, {1500, 511}, {0, 0}}) {
        cart.LoopNumberLoops = saved;
        ASSERT_EQ(a.SaveHDItem(QStringLiteral("14"), cart, hiilBasic, false, false), 0);
        enHDInfoLevel level = hiilBasic;
        const auto back = a.GetHDItem(QStringLiteral("14"), level);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->LoopNumberLoops, read) << saved;   // 0: endless
        EXPECT_EQ(back->LoopEnd, 20.0f) << saved;
    }
}

// Saves first at the basic level to see the loop word and the fields filled in on the caller's
// cart, then at the full level to see the extra file, the notes and the events.
TEST_F(Writing, SaveBuildsTheRecordTheExtraFileAndTheEvents) {
    cHardDiskItem cart;
    cart.ItemTitle = QStringLiteral("Morning");
    cart.TotalLength = 30;
    cart.AudioEnd = 30;
    struct LoopCase { float end; int32_t loops; bool toEnd; uint16_t word; };
    // 0x8000 marks a loop, 0x4000 playing on to the end, 0x0200 an endless loop, and the low nine
    // bits hold the count. So 3 loops played to the end give 0x8000 + 0x4000 + 3 = 0xC003, and 511
    // loops give 0x81FF. A loop end of 0 means no loop: the word is 0 whatever the count and the
    // flag say.
    for (const LoopCase& c : {LoopCase{0, 5, true, 0}, LoopCase{5, 0, false, 0x8200}, LoopCase{5, 3, true, 0xC003},
                              LoopCase{5, 511, false, 0x81FF}}) {
        cart.LoopStart = 0;
        cart.LoopEnd = c.end;
        cart.LoopNumberLoops = c.loops;
        cart.LoopPlayToEnd = c.toEnd;
        ASSERT_EQ(a.SaveHDItem(QStringLiteral("0012"), cart, hiilBasic, false, false), 0);
        InfoWorkRecord w;
        store.Store().ReadInfoRecord(w, 12);
        EXPECT_EQ(uint16_t(w.LoopWord), c.word) << c.end << " " << c.loops;
    }
    // Saving writes back into the caller's cart: "0012" has become the plain number, and the audio
    // file name is that of cart 12.
    EXPECT_EQ(cart.Reference, QStringLiteral("12"));
    EXPECT_EQ(cart.AudioFileName, kFolder + QStringLiteral("\\OVL00012.WAV"));
    EXPECT_FALSE(platform::fs::FileExists(kFolder + QStringLiteral("\\OVL00012.INF")));   // basic level

    // A locale with a decimal comma changes nothing in the file.
    QLocale::setDefault(QLocale(QLocale::German));
    cart.CopyrightCode = QStringLiteral("  ISRC1 ");
    cart.CopyrightTotalDuration = 183.25f;
    cart.NotesRTF = QStringLiteral("{\\rtf1 new notes}");
    cart.WebNotes = QStringLiteral("web notes");
    // A plain text notes file from before the save, which must give way to the RTF notes.
    WriteFile(kFolder + QStringLiteral("\\OVL00013.TXT"), "old plain notes");
    ASSERT_EQ(a.SaveHDItem(QStringLiteral("13"), cart, hiilFull, true, false), 0);
    // The default locale holds for the whole process, so it is put back before anything else
    // formats a number.
    QLocale::setDefault(QLocale::c());
    const QByteArray inf = ReadFile(kFolder + QStringLiteral("\\OVL00013.INF"));
    // The blanks around the code are gone.
    EXPECT_TRUE(inf.contains("CopyrightCode=ISRC1\r\n")) << inf.constData();
    // Under the German locale a localised conversion would write 183,25. The value has an exact
    // binary form, so the expected text needs no rounding.
    EXPECT_TRUE(inf.contains("TotalDuration=183.25\r\n")) << inf.constData();
    EXPECT_TRUE(inf.contains("MusicDuration=0\r\n"));
    EXPECT_EQ(ReadFile(kFolder + QStringLiteral("\\OVL00013.RTF")), QByteArray("{\\rtf1 new notes}"));
    EXPECT_FALSE(platform::fs::FileExists(kFolder + QStringLiteral("\\OVL00013.TXT")));
    InfoWorkRecord w;
    store.Store().ReadInfoRecord(w, 13);
    EXPECT_EQ(w.ExtraContentFlags, kExtraNotes | kExtraWebNotes);
    EXPECT_TRUE(cart.FullInfo);
    // Both events belong to the full save of cart 13. The four basic saves of cart 12, made with
    // the fourth argument false, logged nothing.
    EXPECT_EQ(events(), (QStringList{"2 1 New Cart: 13 [1]", "2 3 Save Cart: 13 [1]"}));

    // Blank notes remove the notes file; the flag stays.
    cart.NotesRTF = QStringLiteral("  ");
    ASSERT_EQ(a.SaveHDItem(QStringLiteral("13"), cart, hiilFull, false, false), 0);
    EXPECT_FALSE(platform::fs::FileExists(kFolder + QStringLiteral("\\OVL00013.RTF")));
    store.Store().ReadInfoRecord(w, 13);
    EXPECT_TRUE(w.ExtraContentFlags & kExtraNotes);

    // Valid references run from 1 to the store's NumberCarts, 9999 by default; these two lie just
    // outside either end.
    EXPECT_EQ(a.SaveHDItem(QStringLiteral("0"), cart, hiilBasic, true, false), -1);
    EXPECT_EQ(a.SaveHDItem(QStringLiteral("10000"), cart, hiilBasic, true, false), -1);
}

// The link file holds the target's name without the surrounding quotes, followed by a line end. An
// empty name removes the file, and doing so twice still succeeds.
TEST_F(Writing, LinkFiles) {
    EXPECT_TRUE(a.SetHDLinkFileName(QStringLiteral("12"), QStringLiteral("\"e:\\Audio\\Song.wav\"")));
    EXPECT_EQ(ReadFile(kFolder + QStringLiteral("\\OVL00012.FLK")), QByteArray("e:\\Audio\\Song.wav\r\n"));
    EXPECT_TRUE(a.SetHDLinkFileName(QStringLiteral("12"), QString()));
    EXPECT_FALSE(platform::fs::FileExists(kFolder + QStringLiteral("\\OVL00012.FLK")));
    EXPECT_TRUE(a.SetHDLinkFileName(QStringLiteral("12"), QString()));   // nothing to remove
    // An invalid reference writes nothing.
    EXPECT_FALSE(a.SetHDLinkFileName(QStringLiteral("0"), QStringLiteral("x.wav")));
    EXPECT_FALSE(a.SetHDLinkFileName(QStringLiteral("abc"), QStringLiteral("x.wav")));
    // The listing also covers names with "~", so neither a link file nor a temporary one was
    // written by the refused calls.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(Writing, CartChunkIsAddedOrUpdatedInPlaceKeepingTheFileTime) {
    makeCart(12, QStringLiteral("Morning"));
    const QString wav = kFolder + QStringLiteral("\\OVL00012.WAV");
    const QByteArray before = ReadFile(wav);
    // An old date, so that a write which let the system stamp the file would show.
    platform::fs::SetLastWriteTime(wav, platform::vb::DateSerial(2020, 1, 2));
    InfoWorkRecord w = TestStore::Cart(QStringLiteral("Morning"));
    w.IntroStart = 1.5f;
    w.EndType = cheFades;
    w.BackColour = 0xFF0000;
    store.PutRecord(12, w);
    ASSERT_TRUE(a.UpdateHDItemCartChunk(QStringLiteral("12")));
    const QByteArray after = ReadFile(wav);
    // The file had no cart chunk, so one is appended: 8 bytes of chunk header and 2048 bytes of
    // content.
    ASSERT_EQ(after.size(), before.size() + 2056);
    EXPECT_EQ(after.mid(before.size(), 4), QByteArray("cart"));
    uint32_t riff = 0;
    std::memcpy(&riff, after.constData() + 4, 4);
    // The RIFF size counts everything after its first 8 bytes, so it has to grow with the appended
    // chunk.
    EXPECT_EQ(riff, uint32_t(after.size() - 8));
    EXPECT_EQ(platform::fs::LastWriteTime(wav), platform::vb::DateSerial(2020, 1, 2));

    CartChunkRecord c;
    QString tag;
    ASSERT_TRUE(ReadStoreCartChunk(wav, c, tag));
    EXPECT_EQ(MultimediaAPI::FieldText(c.CutID).trimmed(), QStringLiteral("12"));
    EXPECT_EQ(MultimediaAPI::FieldText(c.UserDef).trimmed(),
              QStringLiteral("BackColor=&H00FF0000& ForeColor=&H80000012& EndingType=Fades"));
    EXPECT_EQ(QByteArray(c.PostTimer[0].Usage, 4), QByteArray("INTs"));
    // Timers count samples: 1.5 seconds at 44100 Hz are 66150.
    EXPECT_EQ(c.PostTimer[0].Value, 66150);
    EXPECT_EQ(QByteArray(c.PostTimer[2].Usage, 4), QByteArray("OUT "));
    EXPECT_EQ(c.PostTimer[3].Value, -1);   // no hook, no loop: three timers

    // An existing short chunk takes only its own bytes; a chunk after it stays.
    QByteArray small = before;
    // The chunk length 0x258 is 600 in little-endian order, shorter than the full 2048. The LIST
    // chunk behind it takes 8 + 4 = 12 bytes, the tail compared below.
    small += QByteArray("cart") + QByteArray("\x58\x02\0\0", 4) + QByteArray(600, 'x') + QByteArray("LIST") +
             QByteArray("\x04\0\0\0", 4) + QByteArray("INFO");
    uint32_t size = uint32_t(small.size() - 8);
    // The form's size has to cover the two added chunks; otherwise they would count as bytes after
    // the form, the case that is refused further down.
    small.replace(4, 4, QByteArray(reinterpret_cast<const char*>(&size), 4));
    WriteFile(wav, small);
    ASSERT_TRUE(a.UpdateHDItemCartChunk(QStringLiteral("12")));
    const QByteArray updated = ReadFile(wav);
    ASSERT_EQ(updated.size(), small.size());
    // The 8 bytes skipped are the chunk's own header. The content now starts with the version
    // instead of the filler.
    EXPECT_EQ(updated.mid(before.size() + 8, 4), QByteArray("0101"));
    EXPECT_EQ(updated.right(12), small.right(12));

    // Bytes after the RIFF form are never taken into it: the write is refused.
    QByteArray trailing = before + QByteArray("TAGtrailing data");
    WriteFile(wav, trailing);
    EXPECT_FALSE(a.UpdateHDItemCartChunk(QStringLiteral("12")));
    EXPECT_EQ(ReadFile(wav), trailing);
}

TEST_F(Writing, CopyAsksBeforeOverwritingAndKeepsTheVersion) {
    makeCart(12, QStringLiteral("Source"));
    makeCart(13, QStringLiteral("Dest"));
    // The third argument false makes the copy ask first, and this queued answer declines it. With
    // true, as in the later calls, no answer is needed.
    Ui().QueueResult(platform::mb::No);
    EXPECT_FALSE(a.CopyHDItem(QStringLiteral("12"), QStringLiteral("13"), false, 0));
    EXPECT_EQ(Ui().Prompts(), QStringList{"There is already something in cart 13, Do you want to overwrite it?"});
    EXPECT_EQ(title(13), QStringLiteral("Dest"));
    // A cart cannot be copied onto itself, even when overwriting is allowed.
    EXPECT_FALSE(a.CopyHDItem(QStringLiteral("12"), QStringLiteral("12"), true, 0));

    InfoWorkRecord s;
    store.Store().ReadInfoRecord(s, 12);
    ASSERT_TRUE(a.CopyHDItem(QStringLiteral("12"), QStringLiteral("13"), true, 0));
    EXPECT_EQ(title(13), QStringLiteral("Source"));
    InfoWorkRecord d;
    store.Store().ReadInfoRecord(d, 13);
    // The copy's version must be above the source's, not the same number carried over with the
    // record.
    EXPECT_GE(d.RecordVersion, s.RecordVersion + 1);
    EXPECT_EQ(ReadFile(kFolder + QStringLiteral("\\OVL00013.RTF")), QByteArray("Source notes"));
    // The complete listing shows that each of the three files was copied, that the source kept its
    // own and that no temporary name remains.
    EXPECT_EQ(files(), (QStringList{"OVL00012.JPG", "OVL00012.RTF", "OVL00012.WAV", "OVL00013.JPG", "OVL00013.RTF",
                                    "OVL00013.WAV"}));
    EXPECT_EQ(events().last(), QStringLiteral("2 4 Copy Cart: 12 to 13 [1]"));
}

// A cart copied over another keeps the modes the replaced cart's files had,
// as every rewrite in the store does; the source's files keep theirs.
TEST_F(Writing, CopyOverACartKeepsTheModesOfTheFilesItReplaces) {
    makeCart(12, QStringLiteral("Source"));
    makeCart(13, QStringLiteral("Dest"));
    const auto native = [](const QString& name) { return QFile::encodeName(NativePath(kFolder + QLatin1Char('\\') + name)); };
    // Gives the permission bits, or -1 for a missing file, which matches none of the expected
    // modes.
    const auto mode = [&](const QString& name) {
        struct stat st {};
        return ::stat(native(name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // The source and the two replaced files get three different modes, so a mode taken over from
    // the source would be noticed.
    ASSERT_EQ(::chmod(native(QStringLiteral("OVL00012.WAV")).constData(), 0644), 0);
    ASSERT_EQ(::chmod(native(QStringLiteral("OVL00013.WAV")).constData(), 0640), 0);
    ASSERT_EQ(::chmod(native(QStringLiteral("OVL00013.RTF")).constData(), 0600), 0);
    ASSERT_TRUE(a.CopyHDItem(QStringLiteral("12"), QStringLiteral("13"), true, 0));
    EXPECT_EQ(title(13), QStringLiteral("Source"));
    EXPECT_EQ(mode(QStringLiteral("OVL00013.WAV")), 0640);
    EXPECT_EQ(mode(QStringLiteral("OVL00013.RTF")), 0600);
    EXPECT_EQ(mode(QStringLiteral("OVL00012.WAV")), 0644);
}

// Every file step of each operation fails once in turn: afterwards every file
// and record is as it was, and nothing of the temporary names is left.
TEST_F(Writing, AFailureAtAnyStepLosesNothing) {
    struct Op { const char* name; std::function<bool()> run; };
    // The carts are chosen to take different paths: copy and swap meet an occupied cart 13, move
    // goes to the empty cart 14. The swap queues its No inside the call, because each attempt asks
    // again and uses up one answer.
    const std::vector<Op> ops = {
        {"copy", [&] { return a.CopyHDItem("12", "13", true, 0); }},
        {"swap", [&] { Ui().QueueResult(platform::mb::No); return a.MoveHDItem("12", "13", false, 0); }},
        {"move", [&] { return a.MoveHDItem("12", "14", true, 0); }},
        {"delete", [&] { return a.DeleteHDItem("12", true, true); }},
    };
    for (const Op& op : ops) {
        // Has no upper end of its own: the first run that succeeds ends it. An operation with six
        // file steps would fail in runs 1 to 6 and succeed in run 7, where the failing step is
        // never reached.
        for (int failAt = 1;; ++failAt) {
            // Each round starts from the same carts, whatever the previous round or operation left
            // in the folder.
            for (const QString& f : files()) platform::fs::RemoveFile(kFolder + QLatin1Char('\\') + f);
            makeCart(12, QStringLiteral("Twelve"));
            makeCart(13, QStringLiteral("Thirteen"));
            // A finished move leaves a cart in 14, so its record is emptied again for the rounds
            // that follow.
            store.PutRecord(14, MakeEmptyWorkRecord());
            const Snapshot before = snapshot();
            auto failing = std::make_shared<FailingOps>(failAt);
            store.Store().SetFileOperations(failing);
            const bool done = op.run();
            // A null pointer returns the store to its ordinary file operations, so the failing
            // ones last for this single run.
            store.Store().SetFileOperations(nullptr);
            if (done) {
                // Success in the first round would mean that the operation never went through the
                // replaced file operations and that nothing had been tested.
                EXPECT_GT(failAt, 1) << op.name;
                for (const QString& f : files()) EXPECT_TRUE(f.startsWith(QLatin1String("OVL"))) << op.name << " " << f.toStdString();
                break;   // every step has been failed once
            }
            const Snapshot after = snapshot();
            EXPECT_TRUE(after.records == before.records) << op.name << " failing at step " << failAt;
            QStringList names;
            // For the failure message only: a star marks a file that is new or whose bytes differ
            // from before.
            for (const auto& [name, bytes] : after.files) names << name + (before.files.count(name) && before.files.at(name) == bytes ? "" : "*");
            EXPECT_TRUE(after.files == before.files) << op.name << " failing at step " << failAt << ": " << names.join(' ').toStdString();
            // Stops the loop if an operation keeps failing even when no step is made to fail.
            ASSERT_LT(failAt, 50) << op.name;
        }
    }
    // The swap's result: the two carts changed places.
    makeCart(12, QStringLiteral("Twelve"));
    // Only cart 12 had to be made again: the last round deleted it and left cart 13 in place.
    // Answering No to the overwrite question is what turns the move into a swap.
    Ui().QueueResult(platform::mb::No);
    ASSERT_TRUE(a.MoveHDItem("12", "13", false, 0));
    EXPECT_EQ(title(12), QStringLiteral("Thirteen"));
    EXPECT_EQ(title(13), QStringLiteral("Twelve"));
    // The notes have to travel with the title, so the files were exchanged along with the records.
    EXPECT_EQ(ReadFile(kFolder + QStringLiteral("\\OVL00012.RTF")), QByteArray("Thirteen notes"));
    EXPECT_EQ(Ui().Prompts().last(), QStringLiteral("There is already something in cart 13, Do you want to overwrite "
                                                    "it?\n(If you choose NO, it will be swapped with cart 12)"));
}

TEST_F(Writing, DeleteMatchesTheExactBaseAndKeepsOtherAudio) {
    TestStoreOptions options;
    // Large enough for six-digit carts, whose names such as OVL100000 begin with the whole base
    // name of cart 10000.
    options.NumberCarts = 100009;
    // A second store over the same folder and profile as the fixture's. It shares the fixture's
    // directory, so events() sees its deletions as well.
    TestStore big(options);
    big.Adapter().Orvale3()->SetHVDirectory(directory);
    for (const char* name : {"OVL10000.WAV", "OVL10000.RTF", "OVL10000-2.WAV", "OVL100000.WAV", "OVL100009.RTF"})
        WriteFile(kFolder + QLatin1Char('\\') + QString::fromLatin1(name), "x");
    big.PutRecord(10000, TestStore::Cart(QStringLiteral("Ten thousand")));
    ASSERT_TRUE(big.Adapter().DeleteHDItem(QStringLiteral("10000"), true, true));
    // Only OVL10000.WAV and OVL10000.RTF are gone. The "-2" audio and the carts with longer
    // numbers stay, which a match on the name's beginning alone would have removed.
    EXPECT_EQ(files(), (QStringList{"OVL10000-2.WAV", "OVL100000.WAV", "OVL100009.RTF"}));
    InfoWorkRecord w;
    big.Store().ReadInfoRecord(w, 10000);
    // A negative total length is how an empty record reads, so the record was cleared along with
    // the files.
    EXPECT_LT(w.TotalLength, 0);
    EXPECT_EQ(events().last(), QStringLiteral("2 6 Delete Cart: 10000 [1]"));

    // Without a logged-in user nothing is deleted.
    big.Adapter().Orvale3()->SetHVDirectory(nullptr);
    EXPECT_FALSE(big.Adapter().DeleteHDItem(QStringLiteral("100009"), true, true));
    EXPECT_TRUE(platform::fs::FileExists(kFolder + QStringLiteral("\\OVL100009.RTF")));
}

// Logs plays of a cart, of a hook list and of nothing, then checks the day file's raw records, the
// last plays kept in the cart, reading back by time, and the plays that are refused.
TEST_F(Writing, PlayLogRecordsAndLastPlays) {
    store.PutRecord(12, TestStore::Cart(QStringLiteral("Played")));
    platform::fs::MakeFolder(QStringLiteral("d:\\Data\\LOGS"));
    // A play is written to its own LogPath, whereas GetPlayLogs is given no path. The data
    // location is therefore set to the folder that has LOGS in it.
    a.Orvale3()->Settings()->SetDataLocation(QStringLiteral("d:\\Data"));
    const int32_t day = int32_t(platform::vb::DateSerial(2026, 3, 4));
    auto play = [&](const QString& ref, float at) {
        auto log = std::make_shared<cPlayLog>();
        log->StartDate = day;
        log->StartTime = at;
        log->Duration = 12.5f;
        log->LogPath = QStringLiteral("d:\\Data\\LOGS");
        log->ComputerID = 7;
        log->LoginName = QStringLiteral("a login name longer than twenty");
        // A null reference gives a play without a hard disk item, as in the fourth play below.
        if (!ref.isNull()) {
            log->HardDiskItem = std::make_shared<cHardDiskItem>();
            log->HardDiskItem->Reference = ref;
        }
        return a.AddPlayLog(log);
    };
    ASSERT_TRUE(play(QStringLiteral("12"), 36000));
    ASSERT_TRUE(play(QStringLiteral("12"), 36001));
    ASSERT_TRUE(play(QStringLiteral("HookList"), 36002));
    ASSERT_TRUE(play(QString(), 36003));
    const QByteArray file = ReadFile(QStringLiteral("d:\\Data\\LOGS\\20260304.PLY"));
    // Each play adds one record of 512 bytes, and the day file is named after the start date.
    ASSERT_EQ(file.size(), 4 * 512);
    const auto records = ParsePlayLogRecords(file);
    // The field holds 20 characters, so the name is cut after "longer" and its blank. Reading it
    // back below also drops that blank.
    EXPECT_EQ(QByteArray(records[0].LoginName, 20), QByteArray("a login name longer "));
    EXPECT_EQ(QByteArray(records[0].Reference, 4), QByteArray("12  "));
    // The second record holds the cart as it was: one play so far.
    const InfoWorkRecord second = UnpackInfoRecord(records[1].Info);
    EXPECT_NE(second.LastPlay[0], 0.0);
    EXPECT_EQ(second.LastPlay[1], 0.0);
    // The location of a play is the ComputerID given in its log.
    EXPECT_EQ(second.LastPlayLocation[0], 7);
    // "HookList" is not a cart number, so its record carries the empty cart's data.
    EXPECT_EQ(std::memcmp(&records[2].Info, &store.Store().EmptyInfoRecord(), 300), 0);
    EXPECT_EQ(QByteArray(records[3].Reference, 32), QByteArray(32, '\0'));
    InfoWorkRecord w;
    store.Store().ReadInfoRecord(w, 12);
    // The newest play stands first. Two plays fill two places and leave the third at zero.
    EXPECT_GE(w.LastPlay[0], w.LastPlay[1]);
    EXPECT_NE(w.LastPlay[1], 0.0);
    EXPECT_EQ(w.LastPlay[2], 0.0);

    std::vector<std::shared_ptr<cPlayLog>> logs;
    // The end of the range is not part of it: from 36000 to 36000 finds nothing, although a play
    // starts at exactly that time.
    EXPECT_EQ(a.GetPlayLogs({day, 36000}, {day, 36000}, logs), 0);
    // The start is included, so the play at 36000 counts. The range also reaches into a following
    // day that has no file, which does not make the call fail.
    ASSERT_EQ(a.GetPlayLogs({day, 36000}, {day + 2, 0}, logs), 4);
    EXPECT_EQ(logs[0]->HardDiskItem->ItemTitle, QStringLiteral("Played"));
    EXPECT_EQ(logs[0]->LoginName, QStringLiteral("a login name longer"));
    EXPECT_EQ(logs[2]->HardDiskItem->ItemTitle, QStringLiteral("Hook List"));
    // The hook list's item takes its length from the play's duration, since no cart supplies one.
    EXPECT_EQ(logs[2]->HardDiskItem->Extro(), 12.5f);
    EXPECT_EQ(logs[3]->HardDiskItem, nullptr);
    EXPECT_EQ(logs[1]->StartDate, day);

    // Refused and failed plays.
    auto none = std::make_shared<cPlayLog>();
    EXPECT_FALSE(a.AddPlayLog(nullptr));
    EXPECT_FALSE(a.AddPlayLog(none));
    none->StartDate = day;
    none->LogPath = QStringLiteral("d:\\Data\\LOGS");
    none->PlayerNumber = 40000;
    EXPECT_FALSE(a.AddPlayLog(none));
    // Back to an acceptable player number, so that the missing folder is the only reason left for
    // the next refusal.
    none->PlayerNumber = 1;
    none->LogPath = QStringLiteral("d:\\Missing");
    EXPECT_FALSE(a.AddPlayLog(none));
    // None of the refused plays added to the file.
    EXPECT_EQ(ReadFile(QStringLiteral("d:\\Data\\LOGS\\20260304.PLY")).size(), 4 * 512);

    // A player's list reads back as a cart named for it, not as a missing cart.
    ASSERT_TRUE(play(QStringLiteral("List"), 36010));
    // The range of one second picks out just this play, and the result replaces the four entries
    // from before.
    ASSERT_EQ(a.GetPlayLogs({day, 36010}, {day, 36011}, logs), 1);
    ASSERT_TRUE(logs[0]->HardDiskItem);
    EXPECT_EQ(logs[0]->HardDiskItem->Reference, QStringLiteral("List"));
    EXPECT_EQ(logs[0]->HardDiskItem->AudioEnd, 12.5f);
}

// A day file that cannot take a whole record more (a full disk): the play is
// not logged, no part of its record stays, and the debug log names the file
// and the system's reason.
TEST_F(Writing, APlayTheDayFileCannotTakeLeavesNoPartOfItsRecordAndIsNamed) {
    platform::fs::MakeFolder(QStringLiteral("d:\\Logs"));
    const auto play = [&] {
        auto log = std::make_shared<cPlayLog>();
        log->StartDate = 46000;
        log->LogPath = QStringLiteral("d:\\Logs");
        return a.AddPlayLog(log);
    };
    // The first play creates the day file with one whole record, which the failed one must leave
    // untouched.
    ASSERT_TRUE(play());
    const QString day = QStringLiteral("d:\\Logs\\") + PlayLogFileName(46000);
    const QByteArray before = ReadFile(day);
    // Debug output has to be on before the failing play, because the reason is looked for in the
    // log files afterwards.
    a.SetDebugMode(5);
    bool logged;
    {
        // 100 more bytes are less than the 512 of a record, so the write can begin but not finish.
        // The limit ends with this block, before the files are read and compared.
        orvale::testing::FileSizeLimit full(rlim_t(before.size() + 100));   // room for a part of the record only
        logged = play();
    }
    a.SetDebugMode(0);
    EXPECT_FALSE(logged);
    EXPECT_EQ(ReadFile(day), before);
    QByteArray debug;
    // The log's file name is not assumed: whatever .log files lie there are joined and searched.
    for (const QString& name : QDir(NativePath(QStringLiteral("c:\\"))).entryList({"*.log"}, QDir::Files))
        debug += ReadFile(QStringLiteral("c:\\") + name);
    // "File too large" is the system's text for a write beyond the process's file size limit.
    EXPECT_TRUE(debug.contains((NativePath(day) + ": File too large").toUtf8())) << debug.data();
}

// Two processes at once: one saving carts, one logging plays, each into the
// same list file and day file as the other's twin.
TEST_F(Writing, TwoWorkstationsWritingAtOnceLoseNothing) {
    platform::fs::MakeFolder(QStringLiteral("d:\\Logs"));
    constexpr int kEach = 40;
    // Runs in a forked child with its own copy of the adapter. Child 0 saves carts 100 to 139 and
    // child 1 carts 140 to 179, so neither overwrites the other's carts although both write to the
    // same list file.
    const auto work = [&](int child) {
        for (int k = 0; k < kEach; ++k) {
            cHardDiskItem cart;
            cart.ItemTitle = QStringLiteral("child %1 cart %2").arg(child).arg(k);
            cart.TotalLength = 1;
            // A failed expectation in a child would not reach the parent's test, so each failing
            // step has its own exit code: 1 for saving, 2 for logging.
            if (a.SaveHDItem(QString::number(100 + child * kEach + k), cart, hiilBasic, false, false) != 0) return 1;
            auto log = std::make_shared<cPlayLog>();
            log->StartDate = 46000;
            // Differs for each play: 0 to 39 in one child and 1000 to 1039 in the other.
            log->StartTime = float(child * 1000 + k);
            log->LogPath = QStringLiteral("d:\\Logs");
            if (!a.AddPlayLog(log)) return 2;
        }
        return 0;
    };
    EXPECT_EQ(RunInChildren(2, work), (std::vector<int>{0, 0}));
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kEach; ++k)
            EXPECT_EQ(title(100 + c * kEach + k), QStringLiteral("child %1 cart %2").arg(c).arg(k));
    const auto records = ParsePlayLogRecords(ReadFile(QStringLiteral("d:\\Logs\\") + PlayLogFileName(46000)));
    ASSERT_EQ(records.size(), size_t(2 * kEach));
    // The number of records alone would not show one play stored twice in place of another; 80
    // different start times do.
    std::set<float> times;
    for (const auto& r : records) times.insert(float(r.StartTime));
    EXPECT_EQ(times.size(), size_t(2 * kEach));
}

TEST_F(Writing, ImportKeepsTheCartUntilTheNewAudioIsIn) {
    makeCart(12, QStringLiteral("Old"));
    const Snapshot before = snapshot();
    // A copy that fails leaves the old cart whole.
    platform::fs::MakeFolder(QStringLiteral("e:\\In"));
    ASSERT_TRUE(MultimediaAPI::CreateAudioFile(QStringLiteral("e:\\In\\Morning Show.wav"), 44100, 2, 1));
    // Fails the first file step, so the import stops before the new audio is in place.
    store.Store().SetFileOperations(std::make_shared<FailingOps>(1));
    EXPECT_FALSE(a.ImportAudioFile(0, QStringLiteral("12"), QStringLiteral("e:\\In\\Morning Show.wav"), false, false));
    store.Store().SetFileOperations(nullptr);
    // The files and the stored bytes of the records are both compared, so a cart cleared too early
    // would show here.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(events().last(), QStringLiteral("2 7 Import Audio: 'e:\\In\\Morning Show.wav' into Cart 12 - file not found [0]"));

    bool read = false;
    ASSERT_TRUE(a.ImportAudioFile(0, QStringLiteral("12"), QStringLiteral("e:\\In\\Morning Show.wav"), false, false, &read));
    EXPECT_FALSE(read);
    // The title comes from the audio file's name without its extension.
    EXPECT_EQ(title(12), QStringLiteral("Morning Show"));
    // The old cart's notes do not belong to the new audio and go with it.
    EXPECT_FALSE(platform::fs::FileExists(kFolder + QStringLiteral("\\OVL00012.RTF")));
    // Imported with both flags false, the source file stays where it was.
    EXPECT_TRUE(platform::fs::FileExists(QStringLiteral("e:\\In\\Morning Show.wav")));
    EXPECT_FALSE(a.ImportAudioFile(0, QStringLiteral("0"), QStringLiteral("e:\\In\\Morning Show.wav"), false, false));
}

// The caller's ZIP control reports each file it packs, and its Cancel makes
// no archive and no warning: the user stopped it.
TEST_F(Writing, TransportExportReportsProgressThroughTheCallersControl) {
    makeCart(12, QStringLiteral("Travelling"));
    platform::fs::MakeFolder(QStringLiteral("e:\\Out"));
    components::ZipControl zip;
    QStringList majors;
    zip.ZipMajorStatus = [&](const QString& item, int32_t, bool&) { majors << item; };
    ASSERT_TRUE(a.ExportHDTransportFile(0, QStringLiteral("12"), QStringLiteral("e:\\Out\\cart.zip"), &zip));
    ASSERT_FALSE(majors.isEmpty());
    // One report comes for each file, so the number of reports must equal the total named in the
    // texts.
    EXPECT_EQ(majors.first(), QStringLiteral("File 1 of %1").arg(majors.size()));
    EXPECT_EQ(majors.last(), QStringLiteral("File %1 of %1").arg(majors.size()));

    // Asks to stop at the first report, before the archive can be completed.
    zip.ZipMajorStatus = [](const QString&, int32_t, bool& cancel) { cancel = true; };
    // Clears earlier messages so that the check for no warning concerns only the cancelled export.
    Ui().Clear();
    EXPECT_FALSE(a.ExportHDTransportFile(0, QStringLiteral("12"), QStringLiteral("e:\\Out\\other.zip"), &zip));
    EXPECT_FALSE(platform::fs::FileExists(QStringLiteral("e:\\Out\\other.zip")));
    EXPECT_TRUE(Ui().Shown().empty());
    // Although the user sees no message, the event log still records that the export did not
    // finish.
    EXPECT_TRUE(events().last().contains(QStringLiteral("failed due to zip error")));
}

TEST_F(Writing, TransportRoundTripAndHostileArchives) {
    makeCart(12, QStringLiteral("Travelling"));
    // A second picture with a suffix, to show that the suffix survives when the files are renamed
    // for another cart.
    WriteFile(kFolder + QStringLiteral("\\OVL00012-2.JPG"), "second picture");
    platform::fs::MakeFolder(QStringLiteral("e:\\Out"));
    QString error;
    ASSERT_TRUE(a.ExportHDTransportFile(0, QStringLiteral("12"), QStringLiteral("e:\\Out\\cart.zip"), nullptr, {},
                                        true, &error));
    components::UnzipControl unzip;
    unzip.ZIPFile = QStringLiteral("e:\\Out\\cart.zip");
    unzip.Filespec = QStringLiteral("*");
    unzip.Run(components::UnzipControl::ActionCount);
    // The four files of cart 12 (audio, notes and two pictures) and one further entry.
    EXPECT_EQ(unzip.ReturnCount, 5);
    EXPECT_TRUE(events().last().startsWith(QStringLiteral("4 8 Cart Exported: 12 to 'e:\\Out\\cart.zip' [1]")));

    makeCart(40, QStringLiteral("To be replaced"));
    ASSERT_TRUE(a.ImportTransportFile(0, QStringLiteral("40"), QStringLiteral("e:\\Out\\cart.zip"), nullptr, {}, true,
                                      &error));
    EXPECT_EQ(title(40), QStringLiteral("Travelling"));
    // The number in the name changed from 12 to 40 while the "-2" stayed.
    EXPECT_EQ(ReadFile(kFolder + QStringLiteral("\\OVL00040-2.JPG")), QByteArray("second picture"));
    EXPECT_EQ(ReadFile(kFolder + QStringLiteral("\\OVL00040.RTF")), QByteArray("Travelling notes"));
    for (const QString& f : files()) EXPECT_TRUE(f.startsWith(QLatin1String("OVL"))) << f.toStdString();

    // An import that fails at any file step leaves the occupied destination whole.
    makeCart(13, QStringLiteral("Kept"));
    // Works like the loop over the other operations: it ends with the first import in which no
    // step was made to fail.
    for (int failAt = 1;; ++failAt) {
        // Taken anew in each round, just before the import that is going to fail.
        const Snapshot kept = snapshot();
        store.Store().SetFileOperations(std::make_shared<FailingOps>(failAt));
        const bool done = a.ImportTransportFile(0, QStringLiteral("13"), QStringLiteral("e:\\Out\\cart.zip"), nullptr, {},
                                                true, &error);
        store.Store().SetFileOperations(nullptr);
        if (done) {
            EXPECT_GT(failAt, 3);   // staging, clearing and placing each failed once
            break;
        }
        EXPECT_EQ(snapshot(), kept) << "failing at step " << failAt;
        ASSERT_LT(failAt, 50);
    }
    EXPECT_EQ(title(13), QStringLiteral("Travelling"));

    // A zip-slip archive: refused, the destination and the folder untouched.
    const Snapshot before = snapshot();
    {
        components::ZipControl zip;
        WriteFile(QStringLiteral("e:\\Out\\OVL00041.WAV"), "a");
        zip.ZIPFile = QStringLiteral("e:\\Out\\bad.zip");
        zip.ItemList = QStringLiteral("\"e:\\Out\\OVL00041.WAV\"");
        zip.Run(components::ZipControl::ActionAdd);
        ASSERT_EQ(zip.ErrorCode, 0);
    }
    QByteArray bytes = ReadFile(QStringLiteral("e:\\Out\\bad.zip"));
    // A ZIP archive stores the name in a local header and again in the central directory. Both
    // names have 12 characters, so the lengths and offsets in the archive remain right and only
    // the path has changed.
    bytes.replace("OVL00041.WAV", "../../41.WAV");   // the same length in both headers
    WriteFile(QStringLiteral("e:\\Out\\bad.zip"), bytes);
    EXPECT_FALSE(a.ImportTransportFile(0, QStringLiteral("40"), QStringLiteral("e:\\Out\\bad.zip"), nullptr, {}, true,
                                       &error));
    EXPECT_EQ(snapshot(), before);
    // A file that is no archive at all must be refused in the same way.
    EXPECT_FALSE(a.ImportTransportFile(0, QStringLiteral("40"), QStringLiteral("e:\\Out\\OVL00041.WAV"), nullptr, {},
                                       false, &error));
    EXPECT_EQ(snapshot(), before);

    // A transport file that holds the cart's record but no audio: refused with
    // the reason, the destination untouched (no cart of length 0 without audio).
    ASSERT_TRUE(platform::fs::RenameFile(kFolder + QStringLiteral("\\OVL00012.WAV"), QStringLiteral("e:\\Out\\kept.wav")));
    ASSERT_TRUE(a.ExportHDTransportFile(0, QStringLiteral("12"), QStringLiteral("e:\\Out\\silent.zip"), nullptr, {},
                                        true, &error));
    // The earlier snapshot no longer fits, because the audio of cart 12 has just been moved out of
    // the folder.
    const Snapshot withoutAudio = snapshot();
    // Emptied so that the text checked below can only come from this import.
    error.clear();
    EXPECT_FALSE(a.ImportTransportFile(0, QStringLiteral("40"), QStringLiteral("e:\\Out\\silent.zip"), nullptr, {}, true,
                                       &error));
    // Names the audio file as the archive would hold it, under the source cart 12 and not the
    // destination 40.
    EXPECT_EQ(error, QStringLiteral("The Transport File holds no audio for its cart (no OVL00012.WAV)"));
    EXPECT_EQ(snapshot(), withoutAudio);
    // The record of cart 40 is not part of a snapshot, so its title is checked on its own.
    EXPECT_EQ(title(40), QStringLiteral("Travelling"));
}

} // namespace
} // namespace orvale::testing
