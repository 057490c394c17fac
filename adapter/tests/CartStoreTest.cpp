/*
 * Checks how a CartStore turns cart numbers into list files of 300-byte records and reads, writes
 * and locks those records on disk. Tests build a cCartbank with configuration(), adjust it where
 * needed, hand it to a store and then compare the store's answers with the bytes or names found in
 * the folder. Several tests go round the store, through a raw file write, a truncation, a second
 * CartStore or a separate descriptor, to stand for another program sharing the folder. Lists can
 * be opened up front with OpenLocations or by the first read or lock that needs them.
 */
#include "TestStore.h"

#include "adapter/CartStore.h"
#include "cartbank/cCartbank.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

// Gives all 11 locations the same folder and creates it, so the stores start from a bank that can
// be opened. The bank comes back as a shared pointer, which lets a test blank or redirect single
// locations before it constructs the store.
std::shared_ptr<cCartbank> configuration(int32_t numberCarts, const QString& folder = QStringLiteral("d:\\Carts")) {
    auto cartbank = std::make_shared<cCartbank>();
    cartbank->NumberCarts = numberCarts;
    for (int16_t i = 1; i <= 11; ++i) cartbank->SetAudioLocation(i, folder);
    platform::fs::MakeFolder(folder);
    return cartbank;
}

// Holds just for locations left in the default folder; a location moved elsewhere, as in the
// alternate folder test, needs its path spelled out.
QString listFile(int16_t i) { return QStringLiteral("d:\\Carts\\Carts%1.lst").arg(i); }

// Locations 1 to 10 take 1000 carts apiece and location 11 takes the rest, so the record is the
// number less 1000 for each location before it: 10001 gives location 11, record 1. The mapping
// itself has no upper check: 25001 still gives record 15001, and it is CartFileBase that answers
// empty beyond the configured 25000. A negative number falls to location 11 as well, hence -5 -
// 10000 = -10005.
TEST(CartStore, NumbersMapToLocationsRecordsAndFileBases) {
    CartStore store(configuration(25000));
    struct Case {
        int32_t n;
        int16_t location;
        int32_t record;
        const char* base;
    } cases[] = {
        {0, 0, 0, ""},
        {-5, 11, -10005, ""},
        {1, 1, 1, "d:\\Carts\\OVL00001"},
        {1000, 1, 1000, "d:\\Carts\\OVL01000"},
        {1001, 2, 1, "d:\\Carts\\OVL01001"},
        {9999, 10, 999, "d:\\Carts\\OVL09999"},
        {10000, 10, 1000, "d:\\Carts\\OVL10000"},
        {10001, 11, 1, "d:\\Carts\\OVL10001"},
        {25000, 11, 15000, "d:\\Carts\\OVL25000"},
        {25001, 11, 15001, ""},
    };
    // A false result does not by itself mean that all lists are open: a missing folder also gives
    // false, while unset folders give true. Tests that need a particular list therefore look at
    // its state or its file.
    EXPECT_FALSE(store.OpenLocations(0, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(CartStore::CartLocationIndex(c.n), c.location);
        if (c.n != 0) {
            EXPECT_EQ(CartStore::RecordInLocation(c.n), c.record);
        }
        EXPECT_EQ(store.CartFileBase(c.n), QString::fromLatin1(c.base));
    }
    // 25000 carts less the 10000 held by locations 1 to 10 leave 15000 for the last one.
    EXPECT_EQ(store.LocationShare(11), 15000);
    EXPECT_EQ(store.LocationFolder(0), QStringLiteral("d:\\Carts"));
    EXPECT_EQ(store.LocationFolder(-1), QString());
}

// With 9999 carts, locations 1 to 9 hold 1000 records of 300 bytes, location 10 holds the
// remaining 999, or 299700 bytes, and location 11 has no share and so gets no file. The first and
// last records of list 10 are compared to show that the padding consists of packed empty records,
// not zero bytes.
TEST(CartStore, NewListFilesArePaddedToTheirShare) {
    CartStore store(configuration(9999));
    ASSERT_FALSE(store.OpenLocations(0, true));
    for (int16_t i = 1; i <= 9; ++i) EXPECT_EQ(platform::fs::FileLength(listFile(i)), 300000) << i;
    EXPECT_EQ(platform::fs::FileLength(listFile(10)), 999 * 300);
    EXPECT_FALSE(platform::fs::FileExists(listFile(11)));
    const QByteArray bytes = ReadFile(listFile(10));
    const QByteArray empty(reinterpret_cast<const char*>(&store.EmptyInfoRecord()), kInfoRecordSize);
    EXPECT_EQ(bytes.mid(0, 300), empty);
    EXPECT_EQ(bytes.mid(998 * 300, 300), empty);
}

// The count is held between 0 and 99999. At the upper limit location 11 gets 99999 - 10000 = 89999
// records; a negative count becomes 0 and leaves no list 11, for which FileLength answers -1.
TEST(CartStore, ADamagedNumberOfCartsIsClampedToWhatAStoreCanHold) {
    // A value no store can have must not pad location 11 to an enormous file.
    struct Case {
        int32_t configured, used;
        int64_t lastListLength;   // -1: no location 11
    } cases[] = {
        {2000000000, 99999, 89999 * 300},
        {99999, 99999, 89999 * 300},
        {-7, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        // A list longer than its share is left alone, so the file from the case before would
        // survive and decide this case's length.
        platform::fs::RemoveFile(listFile(11));
        CartStore store(configuration(c.configured));
        EXPECT_EQ(store.NumberCarts(), c.used);
        store.OpenLocations(0, true);
        EXPECT_EQ(platform::fs::FileLength(listFile(11)), c.lastListLength);
        EXPECT_EQ(store.CartFileBase(100000), QString());
    }
}

// The padding start is a record number, so 450 bytes give 1.5 + 1 = 2.5, rounded to 2, and writing
// begins at byte 300. For 750 bytes 3.5 rounds to 4 and writing begins at byte 900, which leaves
// bytes 750 to 899 as a hole that reads as zeros.
TEST(CartStore, ShortListFilesKeepTheirBytesAndLongerOnesAreLeftAlone) {
    // Records present = length / 300; padding starts at that + 1, rounded half to even.
    struct Case {
        int length;
        int64_t finalLength;
        int zeroFrom, zeroTo;   // the gap a rounded-up start leaves
    } cases[] = {
        {450, 300000, 0, 0},      // 1.5 records: padding from record 2
        {750, 300000, 750, 900},  // 2.5 records: padding from record 4
        {600300, 600300, 0, 0},   // longer than its share
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        QByteArray original(c.length, 'x');
        ASSERT_TRUE(WriteFile(listFile(1), original));
        CartStore store(configuration(1000));
        ASSERT_FALSE(store.OpenLocations(0, true));
        const QByteArray bytes = ReadFile(listFile(1));
        EXPECT_EQ(bytes.size(), c.finalLength);
        // Padding from record 2 overwrites the half record at bytes 300 to 449, so just the first
        // 300 bytes of the 450-byte file survive. The other two cases keep their whole original
        // content.
        const int kept = c.length == 450 ? 300 : std::min<int>(c.length, int(c.finalLength));
        EXPECT_EQ(bytes.left(kept), original.left(kept));
        if (c.zeroTo > 0) {
            EXPECT_EQ(bytes.mid(c.zeroFrom, c.zeroTo - c.zeroFrom), QByteArray(c.zeroTo - c.zeroFrom, '\0'));
        }
    }
}

TEST(CartStore, ListFilesMadeOnWindowsOpenWhateverTheirCase) {
    const InfoRecord cart = PackInfoRecord(TestStore::Cart(QStringLiteral("Old store")));
    QByteArray list(300000, ' ');
    // Cart 42 is record 42 of location 1, and records count from 1, so it starts at byte 41 * 300
    // = 12300.
    std::memcpy(list.data() + 41 * 300, &cart, 300);
    ASSERT_TRUE(WriteFile(QStringLiteral("d:\\Carts\\CARTS1.LST"), list));
    CartStore store(configuration(1000));
    InfoWorkRecord w;
    ASSERT_EQ(store.ReadInfoRecord(w, 42), 0);
    EXPECT_EQ(w.Line1.trimmed(), QStringLiteral("Old store"));
    // A second entry here would mean that the store had made its own Carts1.lst beside the
    // existing list, splitting the carts between two files on a case-sensitive file system.
    EXPECT_EQ(QDir(NativePath(QStringLiteral("d:\\Carts"))).entryList(QDir::Files), QStringList{"CARTS1.LST"});
}

// A folder of nothing but spaces counts as unset, which is why two locations are reported. Unset
// folders stop the whole opening: even list 1, whose folder is fine, is not created. Passing true
// as the second argument keeps the same result but shows no prompt.
TEST(CartStore, LocationsWithoutAFolderOpenNothing) {
    auto cartbank = configuration(9999);
    cartbank->SetAudioLocation(3, QString());
    cartbank->SetAudioLocation(7, QStringLiteral("   "));
    CartStore store(cartbank);
    EXPECT_TRUE(store.OpenLocations(0, false));
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral(
                                  "2 locations of the CartBank have not been set : Please check your configuration.")});
    EXPECT_FALSE(platform::fs::FileExists(listFile(1)));
    Ui().Clear();
    EXPECT_TRUE(store.OpenLocations(0, true));
    EXPECT_TRUE(Ui().Prompts().isEmpty());
}

// Locations 2 and 5 name the same missing folder, so one prompt covers both. Unlike an unset
// folder, this does not stop the others: location 1 still opens.
TEST(CartStore, AMissingFolderIsReportedOnceAndFailsOnlyItsLocations) {
    auto cartbank = configuration(9999);
    cartbank->SetAudioLocation(2, QStringLiteral("d:\\Missing"));
    cartbank->SetAudioLocation(5, QStringLiteral("d:\\Missing"));
    CartStore store(cartbank);
    EXPECT_FALSE(store.OpenLocations(0, false));
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_EQ(Ui().Prompts().first(), QStringLiteral("There was a problem connecting part(s) of the Cart Bank because "
                                                      "the directory: \n\n\"d:\\Missing\"\n\n could not be found"));
    EXPECT_EQ(store.Location(2).State, lsFailed);
    EXPECT_EQ(store.Location(5).State, lsFailed);
    EXPECT_EQ(store.Location(1).State, lsOpen);
    EXPECT_TRUE(store.Location(1).IsOpen());
    EXPECT_FALSE(store.Location(2).IsOpen());
}

// The alternate folder replaces the normal one for the list file and for the cart files alike;
// cart 1500 belongs to location 2 and so follows it.
TEST(CartStore, AnAlternateFolderStandsInForItsLocation) {
    auto cartbank = configuration(9999);
    platform::fs::MakeFolder(QStringLiteral("d:\\Alt"));
    cartbank->SetAlternateAudioLocation(2, QStringLiteral("d:\\Alt"));
    CartStore store(cartbank);
    ASSERT_FALSE(store.OpenLocations(0, true));
    EXPECT_EQ(platform::fs::FileLength(QStringLiteral("d:\\Alt\\Carts2.lst")), 300000);
    EXPECT_FALSE(platform::fs::FileExists(listFile(2)));
    EXPECT_EQ(store.CartFileBase(1500), QStringLiteral("d:\\Alt\\OVL01500"));
}

TEST(CartStore, ReadsAnswerTheEmptyRecordForNumbersOutsideTheStore) {
    CartStore store(configuration(9999));
    for (int32_t n : {0, -3, 10000}) {
        // Starting from a filled record shows that a refused read still overwrites the caller's
        // record, so no data of an earlier cart can linger in it.
        InfoWorkRecord w = TestStore::Cart(QStringLiteral("junk"));
        EXPECT_EQ(store.ReadInfoRecord(w, n), -1) << n;
        EXPECT_EQ(w, store.EmptyWorkRecord());
    }
    EXPECT_FALSE(platform::fs::FileExists(listFile(1)));   // no file was touched
}

TEST(CartStore, ReadsOpenTheirLocationAndFillTheAudioRange) {
    // Locations 1 and 2 share a folder: reading one marks both, and the other
    // still opens its own list file on its first read.
    CartStore store(configuration(9999));
    InfoWorkRecord w;
    EXPECT_EQ(store.ReadInfoRecord(w, 5), 0);
    EXPECT_EQ(store.ReadInfoRecord(w, 1005), 0);
    EXPECT_EQ(w, store.EmptyWorkRecord());

    InfoWorkRecord cart = TestStore::Cart(QStringLiteral("Jingle"), 7.5f);
    cart.AudioEnd = 0;   // no audio range stored: the whole file plays
    cart.AudioStart = 2;
    InfoRecord packed = PackInfoRecord(cart);
    // Writing straight to the list skips the normalising done by WriteInfoRecord, so the odd
    // range, start 2 and end 0, really reaches the file. Cart 1005 is record 5 of location 2,
    // whose list the read above has already opened. Reading then has to replace the range with 0
    // to 7.5.
    ASSERT_EQ(store.Location(2).List.WriteRecord(5, packed), 0);
    ASSERT_EQ(store.ReadInfoRecord(w, 1005), 0);
    EXPECT_EQ(w.Line1.trimmed(), QStringLiteral("Jingle"));
    EXPECT_EQ(w.AudioStart, 0.0f);
    EXPECT_EQ(w.AudioEnd, 7.5f);
    EXPECT_EQ(w.AudioLength, 7.5f);
}

TEST(CartStore, ARecordCutOffByAnotherProgramReadsEmpty) {
    CartStore store(configuration(1000));
    ASSERT_FALSE(store.OpenLocations(0, true));
    // 450 bytes hold record 1 and half of record 2. Reading record 2 succeeds with the empty
    // record, and the length check below shows that a read does not pad the file again.
    ASSERT_EQ(::truncate(NativePath(listFile(1)).toLocal8Bit().constData(), 450), 0);
    InfoWorkRecord w;
    EXPECT_EQ(store.ReadInfoRecord(w, 2), 0);
    EXPECT_EQ(w, store.EmptyWorkRecord());
    EXPECT_EQ(platform::fs::FileLength(listFile(1)), 450);
}

// While the hint is on, reads are served from a block read ahead, so another store's writes may go
// unseen. A write through this store drops the block, and so does ending the hint; after either,
// the next read goes back to the file.
TEST(CartStore, SequentialReadsServeTheFileAsItIsWhenTheHintEnds) {
    CartStore store(configuration(1000));
    ASSERT_FALSE(store.OpenLocations(0, true));
    for (int32_t n : {1, 64, 65, 300}) {
        InfoWorkRecord cart = TestStore::Cart(QString::number(n));
        ASSERT_EQ(store.WriteInfoRecord(cart, n, false), 0);
    }
    const auto title = [&store](int32_t n) {
        InfoWorkRecord w;
        EXPECT_EQ(store.ReadInfoRecord(w, n), 0);
        return w.Line1.trimmed();
    };
    // Another workstation's program writes the list file through its own store.
    CartStore other(configuration(1000));
    ASSERT_FALSE(other.OpenLocations(0, true));

    store.SetSequentialReads(true);
    for (int32_t n = 1; n <= 1000; ++n) {
        SCOPED_TRACE(n);
        const bool used = n == 1 || n == 64 || n == 65 || n == 300;
        EXPECT_EQ(title(n), used ? QString::number(n) : QString());
    }
    // This read puts records 3 and 4 in the block before either is rewritten, so the checks below
    // depend on the block being dropped.
    EXPECT_EQ(title(2), QString());   // read ahead from record 2 on
    InfoWorkRecord w = TestStore::Cart(QStringLiteral("theirs"));
    ASSERT_EQ(other.WriteInfoRecord(w, 3, false), 0);
    // Our own write is read back at once, the other's once the hint ends.
    w = TestStore::Cart(QStringLiteral("ours"));
    ASSERT_EQ(store.WriteInfoRecord(w, 4, false), 0);
    EXPECT_EQ(title(4), QStringLiteral("ours"));
    EXPECT_EQ(title(3), QStringLiteral("theirs"));   // the write dropped the block
    w = TestStore::Cart(QStringLiteral("later"));
    ASSERT_EQ(other.WriteInfoRecord(w, 5, false), 0);
    store.SetSequentialReads(false);
    EXPECT_EQ(title(5), QStringLiteral("later"));

    // A file cut short by another program reads empty past its end.
    store.SetSequentialReads(true);
    ASSERT_EQ(::truncate(NativePath(listFile(1)).toLocal8Bit().constData(), 450), 0);
    // Ending the hint discards what was read before the cut; setting it again then makes the reads
    // below use blocks of the shortened file, where record 1 is whole, record 2 is half there and
    // record 64 is gone.
    store.SetSequentialReads(false);
    store.SetSequentialReads(true);
    EXPECT_EQ(title(1), QStringLiteral("1"));
    EXPECT_EQ(title(2), QString());
    EXPECT_EQ(title(64), QString());
    store.SetSequentialReads(false);
}

// Cart 42 has a record in the shared list and a file of its own. A zero-length own file is passed
// over in favour of the list, while one with a full record wins.
TEST(CartStore, IndividualListFilesAreReadWhenNotEmpty) {
    auto cartbank = configuration(9999);
    cartbank->UseIndividualCartListFiles = 1;
    CartStore store(cartbank);
    ASSERT_FALSE(store.OpenLocations(0, true));
    ASSERT_EQ(store.Location(1).List.WriteRecord(42, PackInfoRecord(TestStore::Cart(QStringLiteral("List")))), 0);
    InfoWorkRecord w;

    ASSERT_TRUE(WriteFile(QStringLiteral("d:\\Carts\\OVL00042.LST"), {}));
    ASSERT_EQ(store.ReadInfoRecord(w, 42), 0);
    EXPECT_EQ(w.Line1.trimmed(), QStringLiteral("List"));

    const InfoRecord own = PackInfoRecord(TestStore::Cart(QStringLiteral("Own")));
    ASSERT_TRUE(WriteFile(QStringLiteral("d:\\Carts\\OVL00042.LST"), QByteArray(reinterpret_cast<const char*>(&own), 300)));
    ASSERT_EQ(store.ReadInfoRecord(w, 42), 0);
    EXPECT_EQ(w.Line1.trimmed(), QStringLiteral("Own"));
}

// WriteInfoRecord changes the caller's record in place: the length is rounded to three decimals,
// an end of 0 becomes the total length, and starts are pulled back to their ends. IntroStart goes
// from 20 to 12.346 and then to 5.
TEST(CartStore, WritesNormaliseTheRecordAndReachTheFile) {
    CartStore store(configuration(9999));
    ASSERT_FALSE(store.OpenLocations(0, true));
    InfoWorkRecord w = TestStore::Cart(QStringLiteral("Song"), 12.3456f);
    w.AudioEnd = 0;
    w.IntroStart = 20;
    w.IntroEnd = 5;
    w.HookStart = 4;
    w.HookEnd = 3;
    ASSERT_EQ(store.WriteInfoRecord(w, 1001, false), 0);
    EXPECT_EQ(w.TotalLength, 12.346f);
    EXPECT_EQ(w.AudioStart, 0.0f);
    EXPECT_EQ(w.AudioEnd, 12.346f);
    EXPECT_EQ(w.AudioLength, 12.346f);
    EXPECT_EQ(w.IntroStart, 5.0f);   // held to the audio end, then to the intro end
    EXPECT_EQ(w.HookStart, 3.0f);

    // Cart 1001 is the first record of location 2, so its bytes lie at the start of that list.
    // Comparing them with the packed, already normalised record shows that the file and the
    // caller's copy agree.
    const QByteArray bytes = ReadFile(listFile(2)).mid(0, 300);
    const InfoRecord expected = PackInfoRecord(w);
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(&expected), 300));
    EXPECT_EQ(store.WriteInfoRecord(w, 0, false), -1);
    EXPECT_EQ(store.WriteInfoRecord(w, 10000, false), -1);
}

// With the cart chunk, versions 0 and 32 step up by one while 5 stays, and a negative length
// resets the version to 0. Without it the version is untouched.
TEST(CartStore, RecordVersionsStepOnlyWithTheCartChunk) {
    CartStore store(configuration(9999));
    ASSERT_FALSE(store.OpenLocations(0, true));
    int chunkWrites = 0;
    store.SetCartChunkWriter([&](int32_t n) { EXPECT_EQ(n, 7); return ++chunkWrites, 0; });
    struct Case {
        bool cartChunk;
        int16_t version;
        float length;
        int16_t expected;
    } cases[] = {
        {true, 0, 5, 1}, {true, 32, 5, 33}, {true, 5, 5, 5}, {false, 0, 5, 0}, {false, 32, 5, 32}, {true, 7, -1, 0},
    };
    for (const Case& c : cases) {
        InfoWorkRecord w = TestStore::Cart(QStringLiteral("x"), c.length);
        w.RecordVersion = c.version;
        ASSERT_EQ(store.WriteInfoRecord(w, 7, c.cartChunk), 0);
        EXPECT_EQ(w.RecordVersion, c.expected) << c.version << " " << c.cartChunk;
    }
    // Four of the six cases ask for the cart chunk, and the writer runs for all four, including
    // those whose version does not step.
    EXPECT_EQ(chunkWrites, 4);

    InfoWorkRecord w;
    // IncrementRecordVersion steps regardless of the start value, but jumps over 32, so 31 becomes
    // 33, and stays at 32767, the largest int16_t, instead of wrapping to a negative version.
    for (auto [from, to] : {std::pair<int16_t, int16_t>{31, 33}, {1, 2}, {32766, 32767}, {32767, 32767}}) {
        w.RecordVersion = from;
        CartStore::IncrementRecordVersion(w);
        EXPECT_EQ(w.RecordVersion, to) << from;
    }
}

// Writing a cart also writes its own 300-byte file, and writing the empty record removes that file
// again.
TEST(CartStore, IndividualListFilesFollowTheCart) {
    auto cartbank = configuration(9999);
    cartbank->UseIndividualCartListFiles = 1;
    CartStore store(cartbank);
    ASSERT_FALSE(store.OpenLocations(0, true));
    const QString own = QStringLiteral("d:\\Carts\\OVL00042.LST");
    InfoWorkRecord w = TestStore::Cart(QStringLiteral("Own"));
    ASSERT_EQ(store.WriteInfoRecord(w, 42, false), 0);
    EXPECT_EQ(platform::fs::FileLength(own), 300);
    InfoWorkRecord emptied = store.EmptyWorkRecord();
    ASSERT_EQ(store.WriteInfoRecord(emptied, 42, false), 0);
    EXPECT_FALSE(platform::fs::FileExists(own));
    EXPECT_EQ(store.EmptyWorkRecord(), MakeEmptyWorkRecord());   // the copy changed, not the original
}

TEST(CartStore, ARecordLockKeepsOthersOutOfThatRecordOnly) {
    CartStore store(configuration(9999));
    ASSERT_FALSE(store.OpenLocations(0, true));
    const int other = ::open(NativePath(listFile(1)).toLocal8Bit().constData(), O_RDWR);
    ASSERT_GE(other, 0);
    // Probes a record's byte range through a separate open of the list; record 42 covers bytes
    // 12300 to 12599. Open file description locks conflict between two opens even inside one
    // process, where ordinary fcntl locks would not. The structure is zeroed because these
    // commands require l_pid to be 0. The unlock leaves the probe holding nothing for the next
    // try.
    auto tryLock = [&](int32_t record) {
        struct flock range;
        std::memset(&range, 0, sizeof range);
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = (record - 1) * 300;
        range.l_len = 300;
        const bool got = ::fcntl(other, F_OFD_SETLK, &range) == 0;
        range.l_type = F_UNLCK;
        ::fcntl(other, F_OFD_SETLK, &range);
        return got;
    };
    {
        auto lock = store.LockInfoRecord(42);
        ASSERT_TRUE(lock.IsHeld());
        InfoWorkRecord w = TestStore::Cart(QStringLiteral("x"));
        ASSERT_EQ(store.WriteInfoRecord(w, 42, false), 0);   // reopening the list keeps the lock
        EXPECT_FALSE(tryLock(42));
        EXPECT_TRUE(tryLock(43));
    }
    EXPECT_TRUE(tryLock(42));
    ::close(other);

    // A lock asked before the location was opened opens it first.
    CartStore fresh(configuration(9999));
    EXPECT_TRUE(fresh.LockInfoRecord(42).IsHeld());
}

// A claim keeps another store (another program or workstation) out of the
// record while this store's own locks of it, as a save or an import takes
// them inside the claimed change, are had at once; nested claims nest.
TEST(CartStore, AClaimKeepsOthersOutAndLetsItsOwnStoreIn) {
    CartStore mine(configuration(9999));
    CartStore other(configuration(9999));
    ASSERT_FALSE(mine.OpenLocations(0, true));
    ASSERT_FALSE(other.OpenLocations(0, true));
    // Keeps the refused attempts below short, since a lock held elsewhere is waited for before it
    // fails.
    other.SetLockWait(50);
    int32_t error = 0;
    {
        auto claim = mine.ClaimInfoRecord(42, error);
        ASSERT_TRUE(claim) << error;
        EXPECT_EQ(mine.LockInfoRecord(42).Error(), 0);
        InfoWorkRecord w = TestStore::Cart(QStringLiteral("mine"));
        EXPECT_EQ(mine.WriteInfoRecord(w, 42, false), 0);
        {
            auto inner = mine.ClaimInfoRecord(42, error);
            EXPECT_TRUE(inner);
        }
        EXPECT_EQ(other.LockInfoRecord(42).Error(), EAGAIN);   // the inner claim's end kept the outer
        EXPECT_FALSE(other.ClaimInfoRecord(42, error));
        EXPECT_GT(error, 0);   // in use
        // The claim on record 43 is a temporary that ends with this statement; it shows that the
        // refusal concerns record 42 and not the whole list.
        EXPECT_TRUE(other.ClaimInfoRecord(43, error));
    }
    EXPECT_TRUE(other.LockInfoRecord(42).IsHeld());
    // Number 0 has no record to claim, and the error of -1 tells this apart from the positive
    // error of a record in use.
    EXPECT_FALSE(mine.ClaimInfoRecord(0, error));
    EXPECT_EQ(error, -1);
}

} // namespace
} // namespace orvale::testing
