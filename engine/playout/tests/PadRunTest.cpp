/*
 * Exercises a pad run without a window, against an in-memory cart store and list files written to
 * the machine root. Carts enter through AppendCart, LoadList, InsertHDItem or Drop, and the order
 * is read back as one string of references. The fixture hands the run its store before each test.
 * Where a test needs a second run to take a saved list or a drop, that run gets the same store.
 */
#include "cartbank/cAudioSettings.h"
#include "engine/playout/cPadRun.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "testsupport/MemoryCartStore.h"
#include <QDir>
#include <QFile>

namespace orvale {
namespace {

QString refs(const cPadRun& pad) {
    QStringList out;
    for (const auto& item : pad.Items()) out << item->Reference;
    return out.join(QLatin1Char(','));
}

// Written without text translation, so CR LF and Latin-1 bytes reach the reader as given. The file
// is closed when f goes out of scope, before the caller loads it.
QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(testing::MachineRoot()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

class PadRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i : {1, 2, 3, 45, 123}) store->Add(QString::number(i), 30, 25);
        store->Add(QStringLiteral("9"), 0, 0);   // no audio
        pad.SetPlayoutSysAudio(store);
    }
    std::shared_ptr<testing::MemoryCartStore> store = std::make_shared<testing::MemoryCartStore>();
    cPadRun pad;
};

TEST_F(PadRunTest, CartListLinesAddCartsAndPausesAndSkipTheRest) {
    // Carts 12 and 16 exist, so 12.7 and &H10 are left out for their form and not because the
    // store lacks the cart.
    for (const char* n : {"12", "13", "16"}) store->Add(QString::fromLatin1(n), 30, 25);
    pad.AppendCart(QStringLiteral("1"));
    // 00123 gives 123 and the padded 45 gives 45; <PAUSE> and -3 are the two pauses before 3.0,
    // which gives 3. The lower-case <pause> adds nothing. The tab before 13 and the x after it do
    // no harm, and -0.5 is the third pause.
    const QString path = writeFile(QStringLiteral("run.CLS"),
                                   "00123\r\n  45  \r\n<PAUSE>\r\n<pause>\r\n\r\nabc\r\n-3\r\n9\r\n777777\n\xe9t\xe9\r\n"
                                   "12.7\r\n&H10\r\n3.0\r\n\t13 x\r\n-0.5\r\n2");
    ASSERT_TRUE(pad.LoadList(path));
    // The run is not cleared; a negative number is a pause; a cart without
    // audio or unknown to the store is left out; a line names the cart of its
    // leading decimal number, so a fraction or a hex number names none; the
    // last line needs no CR LF.
    EXPECT_EQ(refs(pad), QStringLiteral("1,123,45,<PAUSE>,<PAUSE>,3,13,<PAUSE>,2"));
    EXPECT_EQ(pad.Item(4)->ItemTitle, QStringLiteral("<PAUSE>"));
    EXPECT_EQ(pad.Item(4)->BackColour, 0);
    EXPECT_EQ(pad.Item(4)->TextColour, 0xFFFFFF);

    EXPECT_FALSE(pad.LoadList(writeFile(QStringLiteral("empty.CLS"), {})));
    EXPECT_FALSE(pad.LoadList(QDir(testing::MachineRoot()).filePath(QStringLiteral("missing.CLS"))));
    EXPECT_EQ(pad.Count(), 9);
}

// A list saved by an editor on Linux: UTF-8, often with a byte-order mark
// before its first cart.
TEST_F(PadRunTest, CartListsInUtf8ReadFromTheirFirstLine) {
    // The literal is split after the byte-order mark because a hex escape takes in every hex digit
    // that follows it, here the 1. A mark left on the first line would hide its digit, and cart 1
    // would drop out.
    for (const QByteArray& bytes : {QByteArray("\xef\xbb\xbf" "1\r\n2 Caf\xc3\xa9\r\n<PAUSE>\r\n3\r\n"),
                                    QByteArray("\xef\xbb\xbf" "1\n2\n<PAUSE>\n3"),
                                    QByteArray("1\r\n2 Caf\xe9\r\n<PAUSE>\r\n3\r\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        pad.Clear();
        ASSERT_TRUE(pad.LoadList(writeFile(QStringLiteral("utf8.CLS"), bytes)));
        EXPECT_EQ(refs(pad), QStringLiteral("1,2,<PAUSE>,3"));
    }
}

TEST_F(PadRunTest, CartListFilesPastTheBoundsAreRefusedWithTheBoundNamed) {
    QStringList shown;
    pad.ShowMessage = [&](const QString& text, int style) {
        EXPECT_EQ(style, 48);
        shown << text;
    };
    pad.AppendCart(QStringLiteral("1"));
    auto lines = [](qsizetype count, const QByteArray& line) {
        QByteArray out;
        for (qsizetype i = 0; i < count; ++i) out += line + "\r\n";
        return out;
    };
    const QByteArray longest = QByteArray("2") + QByteArray(cPadRun::kLongestCartListLine - 1, ' ');
    struct Case { const char* name; QByteArray bytes; int added; const char* message; };
    // The first list is 9,999 pauses and a last line without CR LF, 10,000 lines in all, and is
    // taken. Empty lines count towards the limit too. In toolong.CLS a good cart precedes the line
    // of 4,097 characters and is still not added: a list is refused whole. huge.CLS has no line
    // end at all, so its length alone must refuse it.
    const Case cases[] = {
        {"most.CLS", lines(cPadRun::kLargestCartList - 1, "<PAUSE>") + "2", 10000, nullptr},
        {"toomany.CLS", lines(cPadRun::kLargestCartList + 1, ""), 0, "holds more than 10,000 lines and was not loaded"},
        {"flood.CLS", lines(2000000, "<PAUSE>"), 0, "holds more than 10,000 lines"},
        {"longest.CLS", longest + "\r\n3", 2, nullptr},
        {"toolong.CLS", "3\r\n" + longest + " \r\n", 0, "has a line longer than 4,096 characters and was not loaded"},
        {"huge.CLS", QByteArray(100 * 1024 * 1024, '7'), 0, "has a line longer than 4,096 characters"},
    };
    for (const Case& c : cases) {
        shown.clear();
        const int before = pad.Count();
        const QString path = writeFile(QLatin1String(c.name), c.bytes);
        EXPECT_EQ(pad.LoadList(path), c.message == nullptr) << c.name;
        EXPECT_EQ(pad.Count(), before + c.added) << c.name;
        if (c.message) {
            ASSERT_EQ(shown.size(), 1) << c.name;
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The Pad List ") + path)) << shown[0].toStdString();
            EXPECT_TRUE(shown[0].contains(QLatin1String(c.message))) << shown[0].toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty()) << c.name;
        }
        pad.Clear();
        pad.AppendCart(QStringLiteral("1"));
    }
}

TEST_F(PadRunTest, SavedListReadsBackAsTheSameRun) {
    const QString path = QDir(testing::MachineRoot()).filePath(QStringLiteral("out.CLS"));
    EXPECT_FALSE(pad.SaveList(path));   // nothing to save
    pad.AppendCart(QStringLiteral("1"));
    pad.AppendCart(QStringLiteral("-1"));
    pad.AppendCart(QStringLiteral("123"));
    ASSERT_TRUE(pad.SaveList(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1\r\n<PAUSE>\r\n123\r\n"));
    cPadRun other;
    other.SetPlayoutSysAudio(store);
    ASSERT_TRUE(other.LoadList(path));
    EXPECT_EQ(refs(other), refs(pad));
}

TEST_F(PadRunTest, CartsWithoutAudioNeverJoinTheRun) {
    EXPECT_FALSE(pad.AppendCart(QStringLiteral("9")));
    EXPECT_FALSE(pad.AppendCart(QStringLiteral("5555")));
    EXPECT_FALSE(pad.InsertHDItem(1, QStringLiteral("9")));
    EXPECT_FALSE(pad.InsertHDItem(2, QStringLiteral("1")));   // beyond count + 1
    // Copy tells the source of the drag to keep its item; it does not mean that the cart went in.
    EXPECT_EQ(pad.Drop(QStringLiteral("!HVHardDiskItem Reference=\"9\""), 1, false), enPadDropEffect::Copy);
    EXPECT_EQ(pad.Count(), 0);
    cPadRun noStore;
    // Even a pause, which needs no cart, is refused while the run has no store.
    EXPECT_FALSE(noStore.AppendCart(QStringLiteral("-1")));
}

TEST_F(PadRunTest, AppendingToAFullWindowLeavesAnEmptyRowBelow) {
    pad.VisibleRows = 3;
    pad.AppendCart(QStringLiteral("1"));
    pad.AppendCart(QStringLiteral("2"));
    EXPECT_EQ(pad.ScrollOffset, 0);
    // With two items the third row is still free at offset 0; the third item would fill it, so the
    // run scrolls down by one.
    pad.AppendCart(QStringLiteral("3"));
    EXPECT_EQ(pad.ScrollOffset, 1);   // rows show items 2, 3 and an empty row
    pad.RemoveHDItem(3);
    pad.RemoveHDItem(2);
    EXPECT_EQ(pad.ScrollOffset, 0);
}

TEST_F(PadRunTest, DropEffects) {
    cPadRun other;
    const QString button = QStringLiteral("!HVHardDiskItem Reference=\"1\"");
    // Both runs get the same button text and position, so what DragText adds besides the position
    // must tell them apart. Ctrl turns a move from another run into a copy, while a move within
    // the run stays a move.
    const QString own = pad.DragText(button, 2);
    EXPECT_TRUE(own.endsWith(QStringLiteral(" PadHDItemPosition=2")));
    // The prefix must match exactly, case included, and the reference must not be empty. Position
    // 0 counts as no pad position, which gives a copy.
    struct Case {
        QString text;
        bool ctrl;
        enPadDropEffect effect;
    } cases[] = {
        {QString(), false, enPadDropEffect::None},
        {QStringLiteral("!HVHardDiskItemX Reference=\"1\""), false, enPadDropEffect::None},
        {QStringLiteral("!hvharddiskitem Reference=\"1\""), false, enPadDropEffect::None},
        {QStringLiteral("!HVHardDiskItem Reference=\"\""), false, enPadDropEffect::None},
        {button, false, enPadDropEffect::Copy},
        {button + QStringLiteral(" PadHDItemPosition=0"), false, enPadDropEffect::Copy},
        {own, false, enPadDropEffect::Move},
        {own, true, enPadDropEffect::Move},
        {other.DragText(button, 2), false, enPadDropEffect::Move},
        {other.DragText(button, 2), true, enPadDropEffect::Copy},
    };
    for (const Case& c : cases) EXPECT_EQ(pad.DropEffect(c.text, c.ctrl), c.effect) << c.text.toStdString();
}

TEST_F(PadRunTest, DropsReorderTheirOwnAndTakeOthersOnlyWhenInserted) {
    for (const char* r : {"1", "2", "3"}) pad.AppendCart(QString::fromLatin1(r));
    const QString button = QStringLiteral("!HVHardDiskItem Reference=\"3\"");
    // Own item: moved, nothing for the source to remove.
    EXPECT_EQ(pad.Drop(pad.DragText(button, 3), 1, false), enPadDropEffect::None);
    EXPECT_EQ(refs(pad), QStringLiteral("3,1,2"));
    EXPECT_EQ(pad.Drop(pad.DragText(button, 1), 99, false), enPadDropEffect::None);
    EXPECT_EQ(refs(pad), QStringLiteral("1,2,3"));
    EXPECT_EQ(pad.Drop(pad.DragText(button, 7), 1, false), enPadDropEffect::None);   // no such position
    EXPECT_EQ(refs(pad), QStringLiteral("1,2,3"));

    cPadRun other;
    other.SetPlayoutSysAudio(store);
    // Row 5 lies past the end of an empty run, so the cart becomes its first item. Move asks the
    // source to remove its own.
    EXPECT_EQ(other.Drop(pad.DragText(QStringLiteral("!HVHardDiskItem Reference=\"2\""), 2), 5, false),
              enPadDropEffect::Move);
    // The reference is taken from the text: position 2 of the source holds cart 2, yet 45 is
    // inserted.
    EXPECT_EQ(other.Drop(pad.DragText(QStringLiteral("!HVHardDiskItem Reference=\"45\""), 2), 1, true),
              enPadDropEffect::Copy);
    EXPECT_EQ(refs(other), QStringLiteral("45,2"));
    // A pause is no cart: the other pad does not take it, so the source keeps it.
    EXPECT_EQ(other.Drop(pad.DragText(QStringLiteral("!HVHardDiskItem Reference=\"<PAUSE>\""), 4), 1, false),
              enPadDropEffect::Copy);
    EXPECT_EQ(other.Count(), 2);
}

TEST_F(PadRunTest, LengthsFollowThePlayerCountAndHooks) {
    testing::AudioTestPump pump;
    cPlayers players(pump.engine);
    pad.SetPlayers(&players);
    // This is a copy of the stored cart, so the hook reaches the store through Put.
    cHardDiskItem hooked = store->Add(QStringLiteral("4"), 20, 12);
    hooked.HookStart = 5;
    hooked.HookEnd = 8;
    store->Put(hooked);
    for (const char* r : {"1", "-1", "4"}) pad.AppendCart(QString::fromLatin1(r));
    struct Case {
        int32_t players;
        bool hooks;
        float length;
    } cases[] = {{1, false, 50}, {2, false, 37}, {1, true, 33}, {3, true, 28}};
    // With one player the full lengths count: 30 + 20 = 50. With more, each cart counts up to its
    // segue point: 25 + 12 = 37. With hooks only, cart 4 counts 8 - 5 = 3, and cart 1, which has
    // no hook, counts as before: 30 + 3 = 33, or 25 + 3 = 28.
    for (const Case& c : cases) {
        players.AudioSettings()->NumberPlayers = c.players;
        pad.SetHooksOnly(c.hooks);
        EXPECT_FLOAT_EQ(pad.PadLength(), c.length) << c.players << c.hooks;
    }
    EXPECT_FLOAT_EQ(pad.ItemLengths(2, 2), 0);   // a pause
    EXPECT_EQ(pad.RemainingTimeText(), QStringLiteral("00:00:28"));
}

} // namespace
} // namespace orvale
