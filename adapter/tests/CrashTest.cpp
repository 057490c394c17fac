// A process killed at any step of a change, and two processes changing one
// store at once: the next open of the store puts right what was left half
// done, so every cart's record and files come from the same side, and nothing
// of the temporary names stays.
#include "TestStore.h"

#include "adapter/CartFiles.h"
#include "adapter/CartTransfer.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include "platform/FileSystem.h"
#include "platform/OwnerFile.h"
#include "platform/UiService.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

const QString kFolder = QStringLiteral("d:\\Carts");
constexpr int kStopped = 77;

// Ends the process at once, as a crash would, after the n-th step of a change.
class StopAfter : public CartFileOperations {
public:
    explicit StopAfter(int step) : step_(step) {}
    void StepDone() override {
        if (++done_ == step_) ::_exit(kStopped);
    }

private:
    int step_, done_ = 0;
};

QString cartFile(int32_t n, const char* suffix) {
    return kFolder + QStringLiteral("\\OVL") + QString::number(n).rightJustified(5, QLatin1Char('0')) +
           QString::fromLatin1(suffix);
}

// What a cart is: its record's title and the files that came with it.
struct CartState {
    QString title, notes;
    float audioSeconds = -1;
    bool picture = false;
    bool operator==(const CartState&) const = default;
};

std::string describe(const std::vector<CartState>& carts) {
    std::string out;
    for (const CartState& c : carts)
        out += "[" + c.title.toStdString() + " | " + c.notes.toStdString() + " | " + std::to_string(c.audioSeconds) +
               (c.picture ? " | picture]" : "]");
    return out;
}

// The folder's names that no finished change leaves: reservations, plans,
// staged and set-aside files, hidden audio, the rewrite's temporary files.
QStringList leftovers() {
    QStringList out;
    for (const QString& name : QDir(NativePath(kFolder)).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith(u'~') || name.endsWith(QLatin1String(".WA~")) || platform::fs::IsTemporaryFileName(name))
            out << name;
    return out;
}

// Another workstation that takes something (files, a lock) in a child
// process and keeps it until Release: `take` runs in the child and says
// whether it got what it wanted.
class OtherWorkstation {
public:
    explicit OtherWorkstation(const std::function<bool(std::vector<std::shared_ptr<void>>&)>& take) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<std::shared_ptr<void>> held;
            char c = take(held) ? 1 : 0;
            (void)!::write(ready_[1], &c, 1);
            (void)!::read(release_[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        taken_ = pid_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 1;
    }
    ~OtherWorkstation() {
        Release();
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]})
            if (fd >= 0) ::close(fd);
    }
    bool Taken() const { return taken_; }
    void Release() {
        if (pid_ <= 0) return;
        const char c = 0;
        (void)!::write(release_[1], &c, 1);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool taken_ = false;
};

class Crashing : public ::testing::Test {
protected:
    void SetUp() override {
        directory = LogInEditor(store);
        platform::fs::MakeFolder(QStringLiteral("e:\\In"));
        ASSERT_TRUE(WriteTestWav(QStringLiteral("e:\\In\\Jingle.wav"), 5));
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }

    void makeCart(int32_t n, const QString& title, int seconds) {
        ASSERT_TRUE(WriteTestWav(cartFile(n, ".WAV"), seconds));
        WriteFile(cartFile(n, ".RTF"), title.toLatin1() + " notes");
        WriteFile(cartFile(n, ".JPG"), "picture");
        store.PutRecord(n, TestStore::Cart(title, float(seconds)));
    }
    void resetCarts() {
        for (const QString& name : QDir(NativePath(kFolder)).entryList(QDir::Files | QDir::Hidden))
            if (name != QLatin1String("Cartbnk.ini") && !name.endsWith(QLatin1String(".lst")))
                platform::fs::RemoveFile(kFolder + QLatin1Char('\\') + name);
        makeCart(12, QStringLiteral("Twelve"), 1);
        makeCart(13, QStringLiteral("Thirteen"), 2);
        store.PutRecord(14, MakeEmptyWorkRecord());
    }
    CartState cart(int32_t n) {
        CartState c;
        InfoWorkRecord w;
        store.Store().ReadInfoRecord(w, n);
        c.title = w.TotalLength < 0 ? QString() : w.Line1.trimmed();
        if (platform::fs::FileExists(cartFile(n, ".RTF"))) c.notes = QString::fromLatin1(ReadFile(cartFile(n, ".RTF")));
        if (platform::fs::FileExists(cartFile(n, ".WAV"))) c.audioSeconds = MultimediaAPI::GetWaveFileLength(cartFile(n, ".WAV"));
        c.picture = platform::fs::FileExists(cartFile(n, ".JPG"));
        return c;
    }
    std::vector<CartState> carts() { return {cart(12), cart(13), cart(14)}; }

    // The carts made afresh, then `change` run in a child process that stops
    // after the given step; the store is opened again.  The child's exit code.
    int runStoppedAfter(int step, const std::function<bool()>& change) {
        resetCarts();
        const int code = RunInChildren(1, [&](int) {
            store.Store().SetFileOperations(std::make_shared<StopAfter>(step));
            return change() ? 0 : 1;
        }).front();
        EXPECT_TRUE(a.Initialise());
        return code;
    }

    // Runs `change` in a child process that stops after step 1, 2, ... until
    // one run gets through; after each stop the store is opened again and
    // must hold the carts as they were before or as the change leaves them.
    void stopAtEveryStep(const char* name, const std::function<bool()>& change) {
        resetCarts();
        const std::vector<CartState> before = carts();
        ASSERT_TRUE(change()) << name;
        const std::vector<CartState> after = carts();
        ASSERT_NE(before, after) << name;
        for (int step = 1;; ++step) {
            const int code = runStoppedAfter(step, change);
            const std::vector<CartState> now = carts();
            EXPECT_TRUE(now == before || now == after)
                << name << " stopped after step " << step << ": " << describe(now) << "\nbefore " << describe(before)
                << "\nafter  " << describe(after);
            EXPECT_EQ(leftovers(), QStringList()) << name << " stopped after step " << step;
            if (code != kStopped) {
                EXPECT_EQ(code, 0) << name;
                EXPECT_GT(step, 3) << name;
                break;
            }
            ASSERT_LT(step, 60) << name;
        }
    }

    TestStore store;
    cOrvalev2& a = store.Adapter();
    std::shared_ptr<components::DirectoryObject> directory;
};

TEST_F(Crashing, CopyMoveSwapDeleteAndImportAreWholeAfterAStopAtAnyStep) {
    stopAtEveryStep("copy", [&] { return a.CopyHDItem("12", "13", true, 0); });
    stopAtEveryStep("move", [&] { return a.MoveHDItem("12", "14", true, 0); });
    stopAtEveryStep("swap", [&] {
        Ui().QueueResult(platform::mb::No);
        return a.MoveHDItem("12", "13", false, 0);
    });
    stopAtEveryStep("delete", [&] { return a.DeleteHDItem("13", true, true); });
    stopAtEveryStep("import", [&] {
        return a.ImportAudioFile(0, QStringLiteral("13"), QStringLiteral("e:\\In\\Jingle.wav"), false, false);
    });
}

TEST_F(Crashing, ASaveStoppedAtAnyStepLeavesEveryFileWhole) {
    const auto save = [&] {
        cHardDiskItem item;
        item.ItemTitle = QStringLiteral("Saved");
        item.TotalLength = 1;
        item.AudioEnd = 1;
        item.NotesRTF = QStringLiteral("Saved notes");
        return a.SaveHDItem(QStringLiteral("12"), item, hiilFull, true, false) == 0;
    };
    for (int step = 1;; ++step) {
        const int code = runStoppedAfter(step, save);
        const CartState now = cart(12);
        EXPECT_TRUE(now.title == QLatin1String("Twelve") || now.title == QLatin1String("Saved")) << step;
        EXPECT_TRUE(now.notes == QLatin1String("Twelve notes") || now.notes == QLatin1String("Saved notes")) << step;
        EXPECT_EQ(now.audioSeconds, 1.0f);
        EXPECT_EQ(leftovers(), QStringList()) << step;
        if (code != kStopped) {
            EXPECT_EQ(now.title, QStringLiteral("Saved"));
            break;
        }
        ASSERT_LT(step, 20);
    }
}

// What a live change holds is never taken for a left-over; what a gone
// process left is removed when the location is opened.
TEST_F(Crashing, OnlyFilesWithoutALiveOwnerAreTidiedAway) {
    const QString temporary = kFolder + QStringLiteral("\\.OVL00012.RTF.~TMab12cd");
    const QString reservation = kFolder + QStringLiteral("\\~OV00007.~RS");
    const QString staged = kFolder + QStringLiteral("\\~OV00007.WAV");
    OtherWorkstation owner([&](std::vector<std::shared_ptr<void>>& held) {
        auto temp = std::make_shared<platform::OwnerFile>(), reserved = std::make_shared<platform::OwnerFile>();
        held = {temp, reserved};
        return temp->Create(temporary) && reserved->Create(reservation) && WriteFile(staged, "staged");
    });
    ASSERT_TRUE(owner.Taken());
    WriteFile(kFolder + QStringLiteral("\\~OV00008.JPG"), "no reservation at all");
    WriteFile(kFolder + QStringLiteral("\\~OV00009.~TF\\OVL00040.WAV"), "an archive's audio, unpacked");
    ASSERT_TRUE(a.Initialise());
    EXPECT_EQ(leftovers(), (QStringList{".OVL00012.RTF.~TMab12cd", "~OV00007.WAV", "~OV00007.~RS"}));

    owner.Release();
    ASSERT_TRUE(a.Initialise());
    EXPECT_EQ(leftovers(), QStringList());

    // One kind of left-over alone in the folder, in either case, is found too.
    for (const char* name : {"\\.OVL00013.WAV.~TMzz99yy", "\\~ov00010.wav", "\\~Ov00011.~RS"}) {
        WriteFile(kFolder + QLatin1String(name), "left by a gone process");
        ASSERT_TRUE(a.Initialise());
        EXPECT_EQ(leftovers(), QStringList()) << name;
    }
}

// A record another workstation keeps locked: a save and a copy onto it wait
// a bounded time, then fail as in use and change nothing.
TEST_F(Crashing, ARecordHeldElsewhereFailsAsInUseAfterABoundedWait) {
    resetCarts();
    OtherWorkstation holder([&](std::vector<std::shared_ptr<void>>& held) {
        auto lock = std::make_shared<CartListFile::RecordLock>(a.Store().LockInfoRecord(13));
        held = {lock};
        return lock->IsHeld();
    });
    ASSERT_TRUE(holder.Taken());
    a.Store().SetLockWait(50);
    const std::vector<CartState> before = carts();
    cHardDiskItem item;
    item.ItemTitle = QStringLiteral("Saved");
    item.TotalLength = 1;
    EXPECT_EQ(a.SaveHDItem(QStringLiteral("13"), item, hiilBasic, true, false), 70);
    EXPECT_EQ(directory->EventLog()->Events(1).front().Message, QStringLiteral("13 - Fail code: 70"));
    EXPECT_FALSE(a.CopyHDItem(QStringLiteral("12"), QStringLiteral("13"), true, 0));
    EXPECT_EQ(carts(), before);
    EXPECT_EQ(leftovers(), QStringList());

    holder.Release();
    EXPECT_EQ(a.SaveHDItem(QStringLiteral("13"), item, hiilBasic, true, false), 0);
}

// Two workstations copying and deleting carts in one folder, each opening the
// store again and again meanwhile: neither tidies away the other's work.
TEST_F(Crashing, TwoProcessesChangingOneFolderLoseNothing) {
    constexpr int kEach = 8;
    for (int c = 0; c < 2; ++c) makeCart(100 + c, QStringLiteral("Source %1").arg(c), 1);
    const auto work = [&](int child) {
        const int32_t source = 100 + child;
        for (int k = 0; k < kEach; ++k) {
            const int32_t dest = 200 + child * kEach + k;
            if (!a.Initialise()) return 1;
            if (!a.CopyHDItem(QString::number(source), QString::number(dest), true, 0)) {
                const auto events = directory->EventLog()->Events(1);
                if (!events.empty()) std::fprintf(stderr, "%s\n", qPrintable(events.front().Message));
                return 2;
            }
            if (k % 2 == 1 && !a.DeleteHDItem(QString::number(dest), true, true)) return 3;
        }
        return 0;
    };
    EXPECT_EQ(RunInChildren(2, work), (std::vector<int>{0, 0}));
    ASSERT_TRUE(a.Initialise());
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kEach; ++k) {
            const CartState s = cart(200 + c * kEach + k);
            if (k % 2 == 1) {
                EXPECT_EQ(s, CartState{}) << c << " " << k;
            } else {
                EXPECT_EQ(s.title, QStringLiteral("Source %1").arg(c));
                EXPECT_EQ(s.notes, QStringLiteral("Source %1 notes").arg(c));
                EXPECT_EQ(s.audioSeconds, 1.0f);
            }
        }
    EXPECT_EQ(leftovers(), QStringList());
}

} // namespace
} // namespace orvale::testing
