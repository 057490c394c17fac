// The editing frame, through the traced cart insertion: the lock rules in
// both modes, silent refusals, the checks that write nothing, the recordset
// kept between calls, the place of a new entry and the hour marked and
// retimed after it.
#include "engine/stationdb/tests/logedit_fixture.h"
#include "platform/VbText.h"
#include <QDate>
#include <functional>

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using platform::mb::Exclamation;
using testing::Ui;

// An unchanged log has three rows here: the hour start at 10:00 and two carts, at first (90 s) and
// at second (50 s).
class LogEdit : public testing::LogEditFixture {
protected:
    bool Add(double reference, bool replace) {
        // The temporary item lives until the end of this statement, so its raw pointer is valid
        // for the whole call. Cart 2 runs 50 s, which the timing checks below rely on.
        return station.AddCart(reference, store->GetHDItem(QStringLiteral("2"), level).get(), litCart, false, replace);
    }
    enHDInfoLevel level = hiilBasic;
};

TEST_F(LogEdit, LockRulesInBothModes) {
    const QString locked = QStringLiteral("You cannot alter this item because it is locked.");
    const QString lockedByOrvale = QStringLiteral("You cannot insert before this item because Orvale has locked it.");
    // A replace is stopped by either lock, an insert only by rfLockedByRAE, because it does not
    // change the entry it goes before. With both locks set an insert gives the second message. A
    // successful call is told apart as replace or insert by the row count.
    const struct {
        QVariant flags;
        bool replace;
        bool stored;
        QString message;
    } cases[] = {
        {0, true, true, {}},
        {0, false, true, {}},
        {QVariant(), true, true, {}},   // Null flags count as none
        {QVariant(), false, true, {}},
        {rfLocked, true, false, locked},
        {rfLocked, false, true, {}},    // a user's lock still lets an entry go before it
        {rfLockedByRAE, true, false, locked},
        {rfLockedByRAE, false, false, lockedByOrvale},
        {rfLocked | rfLockedByRAE, false, false, lockedByOrvale},
        {rfNotDroppable | rfLocked, true, false, locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags.toInt() << (c.replace ? " replace" : " insert"));
        SetColumn(second, QStringLiteral("EntryFlags"), c.flags);
        // A known text in the entry: a replace that went ahead in spite of its refusal would
        // change it.
        SetColumn(second, QStringLiteral("Description1"), QStringLiteral("kept"));
        Ui().Clear();
        // Counted inside the loop because each successful insert leaves its row behind for the
        // next case.
        const size_t rows = Rows().size();
        EXPECT_EQ(Add(second, c.replace), c.stored);
        EXPECT_EQ(Rows().size(), rows + (c.stored && !c.replace ? 1 : 0));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Ui().Shown().empty());
        } else {
            ASSERT_EQ(Ui().Shown().size(), 1u);
            EXPECT_EQ(Ui().Shown()[0].prompt, c.message);
            EXPECT_EQ(Ui().Shown()[0].style, Exclamation);
        }
        // a refused replace leaves the entry as it was
        if (c.replace && !c.stored) {
            EXPECT_EQ(Column(second, QStringLiteral("Description1")).toString(), QStringLiteral("kept"));
        }
    }
}

TEST_F(LogEdit, SilentRefusalsAndAnHourStartIsNeverReplaced) {
    // not silent: the hour-start refusal is shown in the lock refusals' style
    EXPECT_FALSE(Add(hour, true));
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].prompt, QStringLiteral("You cannot alter the start of an hour."));
    EXPECT_EQ(Ui().Shown()[0].style, Exclamation);
    EXPECT_EQ(Column(hour, QStringLiteral("EntryType")).toInt(), litHourStart);

    station.SetSilentMode(true);
    Ui().Clear();
    EXPECT_FALSE(Add(hour, true));
    // This lock refuses both a replace and an insert, so one entry covers both silent refusals.
    SetColumn(first, QStringLiteral("EntryFlags"), rfLockedByRAE);
    EXPECT_FALSE(Add(first, true));
    EXPECT_FALSE(Add(first, false));
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(LogEdit, FailedChecksWriteNothingAndShowNothing) {
    // A default item has no cart number that could be written into the row.
    cHardDiskItem noNumber;
    enHDInfoLevel basic = hiilBasic;
    const auto cart = store->GetHDItem(QStringLiteral("1"), basic);
    // Each call spoils a single argument: a reference that is zero, negative or between entries,
    // then no item, then an item without a number.
    EXPECT_FALSE(station.AddCart(0, cart.get(), litCart, false, false));
    EXPECT_FALSE(station.AddCart(-first, cart.get(), litCart, false, false));
    EXPECT_FALSE(station.AddCart(first + 0.001, cart.get(), litCart, false, false));   // no entry there
    EXPECT_FALSE(station.AddCart(first, nullptr, litCart, false, false));
    EXPECT_FALSE(station.AddCart(first, &noNumber, litCart, false, false));
    station.SetPlayoutSysAudio(nullptr);
    EXPECT_FALSE(station.AddCart(first, cart.get(), litCart, false, false));
    // Attached again so that the last refusal comes from the place and not from the missing store.
    station.SetPlayoutSysAudio(store);
    // before the log's first hour start there is no place
    EXPECT_FALSE(station.AddCart(hour, cart.get(), litCart, false, false));
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_FALSE(HourEdited(hour));
}

TEST_F(LogEdit, AnInsertTakesThePlaceBeforeTheEntryAndRetimesItsHour) {
    ASSERT_TRUE(Add(second, false));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]->Reference, first);
    EXPECT_GT(rows[2]->Reference, first);
    EXPECT_LT(rows[2]->Reference, second);
    EXPECT_EQ(rows[2]->HDReference, QStringLiteral("2"));
    EXPECT_TRUE(HourEdited(hour));
    // 10:00 + 90 s of cart 1, then the new cart 2 (50 s), then cart 2 again
    EXPECT_EQ(rows[1]->EstimatedStartTime, 36000.0f);
    EXPECT_EQ(rows[2]->EstimatedStartTime, 36090.0f);
    EXPECT_EQ(rows[3]->EstimatedStartTime, 36140.0f);
    // 90 + 50 + 50 s, the length of all three carts.
    EXPECT_EQ(rows[0]->EstimatedLength, 190.0f);

    // before an hour start: at the end of the hour before, which is retimed
    const auto next = AddHourOf({MakeEntry(litCart, QStringLiteral("1"))}, 39600.0f);
    // Cleared because the first insert set it; only then does the check below show that the second
    // insert marked this hour again.
    SetColumn(hour, QStringLiteral("EntryFlags"), 0);
    ASSERT_TRUE(Add(next[0]->Reference, false));
    const auto last = station.GetPreviousLogItem(next[0]->Reference, false);
    EXPECT_EQ(station.GetHourStartReference(last->Reference), hour);
    // 36000 + 190 s: the cart joins the 10:00 hour behind its last entry, and the 11:00 hour
    // start, though named in the call, is left unmarked.
    EXPECT_EQ(last->EstimatedStartTime, 36190.0f);
    EXPECT_TRUE(HourEdited(hour));
    EXPECT_FALSE(HourEdited(next[0]->Reference));
}

TEST_F(LogEdit, EveryInsertionMarksAndRetimesItsHour) {
    // A library row that leads to cart 2, so a link or a song made from it runs 50 s: 36090 + 50 =
    // 36140.
    const int32_t link = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("2")}});
    enHDInfoLevel basic = hiilBasic;
    const auto cart = store->GetHDItem(QStringLiteral("1"), basic);
    // The expected start of second is 36180 behind the 90 s of cart 1, 36090 when the new entry
    // takes no time, and 36600 when an absolute time sets the clock to 10:10.
    const struct {
        const char* name;
        std::function<bool()> insert;
        float secondStarts;   // the first cart runs 90 s from 10:00
    } cases[] = {
        {"cart", [&] { return station.AddCart(second, cart.get(), litCart, false, false); }, 36180.0f},
        {"dropped cart", [&] { return station.AddHDOrDBItem(second, cart.get(), false); }, 36180.0f},
        {"link", [&] { return station.AddLink(second, link, false); }, 36140.0f},
        {"song", [&] { return station.AddSong(second, link, false); }, 36140.0f},
        {"absolute time", [&] { return station.EditAbTime(second, 36600.0f, false); }, 36600.0f},
        {"hardware", [&] { return station.EditHardware(second, 1, 1, false); }, 36090.0f},
        {"command", [&] { return station.EditCommand(second, QStringLiteral("NEWS"), false); }, 36090.0f},
        {"auto hook", [&] { return station.EditAutoHook(second, {}, {}, {}, 2, 1, false); }, 36090.0f},
        {"split group", [&] { return station.EditSplitCartGroup(second, 2, false); }, 36090.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these two resets a value left by the case before could pass for this case's
        // work.
        SetColumn(hour, QStringLiteral("EntryFlags"), 0);
        SetColumn(second, QStringLiteral("EstimatedStartTime"), 0.0f);
        ASSERT_TRUE(c.insert());
        EXPECT_TRUE(HourEdited(hour));
        EXPECT_EQ(station.GetLogItem(second, false)->EstimatedStartTime, c.secondStarts);
        // Takes the inserted entry out again, whatever its reference, so the next case starts with
        // second directly after first.
        Execute(QStringLiteral("DELETE FROM Log WHERE RIndex > ? AND RIndex < ?"), {first, second});
    }
}

TEST_F(LogEdit, ThePersistentRecordsetStaysOpen) {
    // From here the calls share one open recordset, and no way out of a call may close it. A
    // stored insert, a stored replace, an unknown reference and a locked entry are tried in turn.
    station.SetPersistentLogObject(true);
    ASSERT_TRUE(station.PersistentLogObject());
    EXPECT_TRUE(Add(second, false));
    EXPECT_TRUE(Add(second, true));
    EXPECT_FALSE(Add(second + 0.001, true));
    SetColumn(second, QStringLiteral("EntryFlags"), rfLocked);
    EXPECT_FALSE(Add(second, true));
    EXPECT_TRUE(station.PersistentLogObject());
    // the held recordset still serves the readers
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(LogEdit, AFailedUpdateIsReportedAndLeavesTheHourUnmarked) {
    // Only inserts are refused. Marking the hour would be an update and could succeed, so the
    // trigger is not what keeps the hour unmarked.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Log BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(Add(second, false));
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_TRUE(Ui().Shown()[0].prompt.startsWith(QStringLiteral("There was a problem adding an Item to the Scheduled Log")))
        << Ui().Shown()[0].prompt.toStdString();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_FALSE(HourEdited(hour));
}

TEST_F(LogEdit, TheCartInsertionTracesEveryStep) {
    station.SetDebugMode(5);
    ASSERT_TRUE(Add(second, false));
    // The reference is made during the insert, so it has to be read from the log before the
    // expected trace can be put together.
    const double added = station.GetPreviousLogItem(second, false)->Reference;
    EXPECT_FALSE(station.AddCart(second, nullptr, litCart, false, false));
    station.SetDebugMode(0);

    const QString file = QStringLiteral("c:\\hvOrvale3.") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".log");
    const QStringList lines = QString::fromLatin1(testing::ReadFile(file)).split(QStringLiteral("\r\n"));
    const QString ref = platform::vb::CStrDouble(second);
    const QStringList expected = {
        QStringLiteral("Start AddCart: Ref=") + ref + QStringLiteral(", HDItem=[Object], ItemType=2, Sweeper=False, Replace=False"),
        QStringLiteral("Open new Log Object"),
        QStringLiteral("Set Log Object Index"),
        QStringLiteral("Find Log Item"),
        QStringLiteral("Check for Locked"),
        QStringLiteral("Get new LogItem reference"),
        QStringLiteral("Create blank LogItem ") + platform::vb::CStrDouble(added),
        QStringLiteral("Updating Log Recordset"),
        QStringLiteral("Mark hour as edited"),
        QStringLiteral("Update Log Times"),
        QStringLiteral("Close Log Object"),
        QStringLiteral("Finished AddCart"),
        QStringLiteral("Start AddCart: Ref=") + ref + QStringLiteral(", HDItem=[Nothing], ItemType=2, Sweeper=False, Replace=False"),
        QStringLiteral("Exit as no HDItem supplied"),
    };
    // in this order, with the timing's own lines between them
    qsizetype at = 0;
    for (const QString& line : expected) {
        // Trace lines have a prefix before their text, so only the end is compared, with the blank
        // in front to keep the tail of a longer word from matching.
        while (at < lines.size() && !lines[at].endsWith(QLatin1Char(' ') + line))
            ++at;
        ASSERT_LT(at, lines.size()) << "missing: " << line.toStdString();
        // Moves past the match, so each expected line needs a trace line of its own, in the given
        // order.
        ++at;
    }
}

} // namespace
} // namespace orvale
