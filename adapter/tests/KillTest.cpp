// A workstation killed (SIGKILL) at random moments, inside any step of its
// work, while it saves, copies, moves and swaps carts (within a folder and
// between the two folders of a Cartbank), imports and deletes them and logs
// plays.  After each kill the store is opened again; then every cart is
// whole (its record, notes and audio from one source, the audio's samples
// intact), the carts are those of the changes finished plus or minus the one
// under way (none lost, none doubled), and no file of an unfinished change
// is left.
#include "TestStore.h"

#include "adapter/CartFiles.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/playout/cPlayLog.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

const QString kFirst = QString::fromLatin1(TestStore::Folder);
const QString kSecond = QStringLiteral("d:\\Carts2");
const QString kLogs = QStringLiteral("d:\\Data\\LOGS");
// Carts of the first location and of the second.
const std::vector<int32_t> kCarts = {1, 2, 3, 4, 5, 1001, 1002, 1003, 1004, 1005};

// A source of content: its title, notes and audio all carry its number.
QString titleOf(int id) { return QStringLiteral("S%1").arg(id); }
int secondsOf(int id) { return 1 + id % 2; }
char sampleOf(int id) { return char(0x10 + id % 200); }

// What a cart holds, as the model expects it or as read from the disk.
struct CartContent {
    int id = -1;          // -1: empty
    bool notes = false;   // imported carts have none
    bool operator==(const CartContent&) const = default;
};
using Model = std::map<int32_t, CartContent>;

struct Op {
    char kind = 0;   // 's'ave, 'c'opy, 'm'ove, s'w'ap, 'd'elete, 'i'mport, 'p'lay
    int32_t a = 0, b = 0;
};

// The model after `op` has been done.
Model applied(Model m, const Op& op) {
    switch (op.kind) {
    case 'c': m[op.b] = m[op.a]; break;
    case 'm': m[op.b] = m[op.a]; m[op.a] = {}; break;
    case 'w': std::swap(m[op.a], m[op.b]); break;
    case 'd': m[op.a] = {}; break;
    case 'i': m[op.b] = {op.a, false}; break;
    default: break;
    }
    return m;
}

std::string describe(const Model& m) {
    std::string out;
    for (const auto& [cart, c] : m)
        if (c.id >= 0) out += std::to_string(cart) + "=S" + std::to_string(c.id) + (c.notes ? "+n " : " ");
    return out;
}

// The samples of a RIFF WAVE file's data chunk, whatever chunks come before.
std::optional<QByteArray> samplesOf(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return std::nullopt;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (file.mid(at, 4) == "data") {
            if (at + 8 + qsizetype(size) > file.size()) return std::nullopt;
            return file.mid(at + 8, size);
        }
        at += 8 + qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}

class Killing : public ::testing::Test {
protected:
    void SetUp() override {
        directory = LogInEditor(store);
        ASSERT_TRUE(platform::fs::MakeFolder(kLogs));
        a.Orvale3()->Settings()->SetDataLocation(QStringLiteral("d:\\Data"));
        for (const int32_t n : kCarts) model[n] = {};
        // Half the carts filled to begin with, with notes.
        for (size_t k = 0; k < kCarts.size(); k += 2) {
            const int id = nextId++;
            ASSERT_TRUE(importSource(id, kCarts[k]));
            ASSERT_TRUE(WriteFile(a.Store().CartFileBase(kCarts[k]) + QStringLiteral(".RTF"), titleOf(id).toLatin1() + " notes"));
            model[kCarts[k]] = {id, true};
        }
        ASSERT_EQ(read(), model);
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }

    bool importSource(int id, int32_t cart) {
        const QString file = QStringLiteral("e:\\In\\") + titleOf(id) + QStringLiteral(".wav");
        return WriteTestWav(file, secondsOf(id), sampleOf(id)) &&
               a.ImportAudioFile(0, QString::number(cart), file, false, false);
    }

    // Each cart as the disk holds it; a cart that is not whole is reported.
    Model read() {
        Model m;
        for (const int32_t n : kCarts) {
            InfoWorkRecord w;
            a.Store().ReadInfoRecord(w, n);
            const QString base = a.Store().CartFileBase(n);
            const QString title = w.TotalLength < 0 ? QString() : w.Line1.trimmed();
            const bool audio = platform::fs::FileExists(base + QStringLiteral(".WAV"));
            const bool notes = platform::fs::FileExists(base + QStringLiteral(".RTF"));
            if (title.isEmpty()) {
                EXPECT_FALSE(audio || notes) << "cart " << n << ": files without a record";
                m[n] = {};
                continue;
            }
            const int id = title.mid(1).toInt();
            m[n] = {id, notes};
            const std::optional<QByteArray> samples = samplesOf(ReadFile(base + QStringLiteral(".WAV")));
            EXPECT_TRUE(samples) << "cart " << n << " (" << title.toStdString() << "): no whole audio";
            if (samples)
                EXPECT_EQ(*samples, QByteArray(8000 * secondsOf(id), sampleOf(id)))
                    << "cart " << n << " (" << title.toStdString() << "): audio of another source or damaged";
            if (notes)
                EXPECT_EQ(ReadFile(base + QStringLiteral(".RTF")), titleOf(id).toLatin1() + " notes") << "cart " << n;
        }
        return m;
    }

    // The names no finished change leaves, in both folders.
    QStringList leftovers() {
        QStringList out;
        for (const QString& folder : {kFirst, kSecond})
            for (const QString& name :
                 QDir(NativePath(folder)).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
                if (name.startsWith(u'~') || name.endsWith(QLatin1String(".WA~")) || platform::fs::IsTemporaryFileName(name))
                    out << folder + u'\\' + name;
        return out;
    }

    qint64 plays() {
        return QFileInfo(NativePath(kLogs + QStringLiteral("\\20260304.PLY"))).size();
    }

    // The child's work: random changes, each announced on `out` before it
    // begins ("B kind a b") and after it ends ("E result").
    [[noreturn]] void work(int fd, quint32 seed) {
        QRandomGenerator random(seed);
        Model m = model;
        int id = nextId;
        const auto say = [fd](const QByteArray& line) { (void)!::write(fd, line.constData(), size_t(line.size())); };
        for (int k = 0;; ++k) {
            std::vector<int32_t> used, empty;
            for (const auto& [n, c] : m) (c.id >= 0 ? used : empty).push_back(n);
            const auto any = [&](const std::vector<int32_t>& from) { return from[random.bounded(int(from.size()))]; };
            Op op;
            const int pick = used.size() < 3 ? 5 : int(random.bounded(7));
            if (pick == 0) op = {'s', any(used), 0};
            else if (pick == 1) {
                op = {'c', any(used), any(kCarts)};
                if (op.b == op.a) op.kind = 'p';
            } else if (pick == 2 && !empty.empty()) op = {'m', any(used), any(empty)};
            else if (pick == 3) op = {'d', any(used), 0};
            else if (pick == 4) {
                op = {'w', any(used), any(used)};
                if (op.b == op.a) op.kind = 'p';
            }
            else if (pick == 5) op = {'i', id, any(kCarts)};
            else op = {'p', any(kCarts), 0};
            if (op.kind == 'i' && !WriteTestWav(QStringLiteral("e:\\In\\") + titleOf(id) + QStringLiteral(".wav"),
                                                secondsOf(id), sampleOf(id)))
                ::_exit(3);
            say(QByteArray("B ") + op.kind + ' ' + QByteArray::number(op.a) + ' ' + QByteArray::number(op.b) + '\n');
            bool ok = false;
            switch (op.kind) {
            case 's': {
                enHDInfoLevel level = hiilBasic;
                const auto item = a.GetHDItem(QString::number(op.a), level);
                if (item) {
                    item->OtherInformation = QStringLiteral("saved %1").arg(k);
                    ok = a.SaveHDItem(QString::number(op.a), *item, hiilBasic, true, true) == 0;
                }
                break;
            }
            case 'c': ok = a.CopyHDItem(QString::number(op.a), QString::number(op.b), true, 0); break;
            case 'm': ok = a.MoveHDItem(QString::number(op.a), QString::number(op.b), true, 0); break;
            case 'w':
                Ui().QueueResult(platform::mb::No);   // not overwritten: swapped
                ok = a.MoveHDItem(QString::number(op.a), QString::number(op.b), false, 0);
                break;
            case 'd': ok = a.DeleteHDItem(QString::number(op.a), true, true); break;
            case 'i':
                ok = a.ImportAudioFile(0, QString::number(op.b),
                                       QStringLiteral("e:\\In\\") + titleOf(id) + QStringLiteral(".wav"), false, false);
                ++id;
                break;
            case 'p': {
                auto log = std::make_shared<cPlayLog>();
                log->StartDate = int32_t(platform::vb::DateSerial(2026, 3, 4));
                log->StartTime = float(k);
                log->LogPath = kLogs;
                log->HardDiskItem = std::make_shared<cHardDiskItem>();
                log->HardDiskItem->Reference = QString::number(op.a);
                ok = a.AddPlayLog(log);
                break;
            }
            }
            say(ok ? "E 1\n" : "E 0\n");
            if (ok) m = applied(m, op);
        }
    }

    TestStore store{TestStoreOptions{9999, QStringLiteral("2.6"), true, kSecond}};
    cOrvalev2& a = store.Adapter();
    std::shared_ptr<components::DirectoryObject> directory;
    Model model;
    int nextId = 1;
};

TEST_F(Killing, EveryCartIsWholeAndNothingIsLostOrDoubledAfterAKillAtAnyMoment) {
    constexpr int kRounds = 300;
    QRandomGenerator random(20261219);
    qint64 logged = plays();
    int finished = 0, failed = 0, cutShort = 0;
    for (int round = 0; round < kRounds; ++round) {
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const quint32 seed = random.generate();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            work(channel[1], seed);
        }
        ::close(channel[1]);
        ::usleep(useconds_t(random.bounded(120000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QByteArray said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
        ::close(channel[0]);

        // The changes finished, and the one under way when the kill came.
        std::optional<Op> underWay;
        qint64 playsDone = 0;
        for (const QByteArray& line : said.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f[0] == "B" && f.size() == 4) {
                underWay = Op{f[1][0], f[2].toInt(), f[3].toInt()};
            } else if (f[0] == "E" && f.size() == 2 && underWay) {
                if (f[1] == "1") {
                    model = applied(model, *underWay);
                    if (underWay->kind == 'p') ++playsDone;
                    if (underWay->kind == 'i') ++nextId;
                    ++finished;
                } else {
                    ++failed;
                    ADD_FAILURE() << "round " << round << ": the change " << underWay->kind << ' ' << underWay->a << ' '
                                  << underWay->b << " failed";
                    if (underWay->kind == 'i') ++nextId;
                }
                underWay.reset();
            }
        }
        if (underWay) ++cutShort;

        SCOPED_TRACE(::testing::Message() << "round " << round << " killed "
                                          << (underWay ? std::string("during ") + underWay->kind + ' ' +
                                                             std::to_string(underWay->a) + ' ' + std::to_string(underWay->b)
                                                       : std::string("between changes")));
        ASSERT_TRUE(a.Initialise());
        const Model now = read();
        const Model done = underWay ? applied(model, *underWay) : model;
        ASSERT_TRUE(now == model || now == done)
            << "round " << round << (underWay ? std::string(" killed during ") + underWay->kind + ' ' +
                                                    std::to_string(underWay->a) + ' ' + std::to_string(underWay->b)
                                              : std::string())
            << "\nexpected " << describe(model) << "\n      or " << describe(done) << "\n     got " << describe(now);
        if (underWay && underWay->kind == 'i') ++nextId;   // its number is not used again either way
        model = now;
        EXPECT_EQ(leftovers(), QStringList()) << "round " << round;
        // Play records are whole: those logged, and perhaps the one under way.
        const qint64 size = plays();
        EXPECT_EQ(size % 512, 0) << "round " << round;
        const qint64 added = (size - logged) / 512;
        EXPECT_TRUE(added == playsDone || (underWay && underWay->kind == 'p' && added == playsDone + 1))
            << "round " << round << ": " << added << " play records for " << playsDone;
        logged = size;
        if (::testing::Test::HasFailure()) return;
    }
    // The kills came inside the work, not only between changes, and the work
    // got on (less of it on a loaded machine).
    EXPECT_GT(cutShort, kRounds / 2);
    EXPECT_GT(finished, kRounds / 5);
    std::printf("%d changes finished, %d failed, %d cut short by the kill\n", finished, failed, cutShort);
}

} // namespace
} // namespace orvale::testing
