#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

const double kSpacing = 5.0 * double(1.0f / 86400.0f);

class LogHours : public testing::LogStoreFixture {
protected:
    cLogItems HourList(int entries, const QString& cart = QStringLiteral("1")) {
        cLogItems items;
        items.Add(MakeEntry(litHourStart));
        for (int i = 0; i < entries; ++i)
            items.Add(MakeEntry(litCart, cart));
        return items;
    }
};

TEST_F(LogHours, AnHourIsWrittenFromTheStartOfItsHour) {
    store->Add(QStringLiteral("1"), 185, 180);
    cLogItems items = HourList(2);
    items.Add(nullptr);            // a missing entry takes no place
    items.Add(MakeEntry(litSong, QStringLiteral("1")));
    tySerialDate hour{kLogDay, 14 * 3600 + 37 * 60 + 12};   // 14:37:12
    ASSERT_TRUE(station.AddHour(hour, &items));
    EXPECT_EQ(hour, (tySerialDate{kLogDay, 50400.0f}));
    const double first = cStationDatabase::GetFirstReference(kLogDay, 50400.0f);
    EXPECT_EQ(items.Item(1)->Reference, first);
    EXPECT_EQ(items.Item(1)->ReferenceTime, 50400.0f);
    EXPECT_EQ(items.Item(2)->Reference, first + kSpacing);
    EXPECT_EQ(items.Item(5)->Reference, first + kSpacing + kSpacing + kSpacing);
    EXPECT_EQ(items.Item(2)->ItemDate, double(kLogDay));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->ItemType, litHourStart);
    EXPECT_EQ(rows[0]->EstimatedStartTime, 50400.0f);
    EXPECT_EQ(rows[0]->EstimatedLength, 540.0f);   // timed at once
    EXPECT_EQ(rows[3]->EstimatedStartTime, 50400.0f + 360);
    EXPECT_EQ(rows[0]->ItemFlags & rhsfHourEdited, 0);   // not marked edited

    // the same hour again is refused with a message, silently when asked
    cLogItems again = HourList(1);
    tySerialDate sameHour{kLogDay, 50400.5f};
    EXPECT_FALSE(station.AddHour(sameHour, &again));
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].prompt, QStringLiteral("This hour is already in the log."));
    EXPECT_EQ(Ui().Shown()[0].style, platform::mb::Information);
    station.SetSilentMode(true);
    EXPECT_FALSE(station.AddHour(sameHour, &again));
    EXPECT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(LogHours, HalfASecondBeforeAnHourBelongsToThatHour) {
    cLogItems items = HourList(1);
    tySerialDate hour{kLogDay, 3599.5f};
    ASSERT_TRUE(station.AddHour(hour, &items));
    EXPECT_EQ(hour.SerialTime, 3600.0f);
}

TEST_F(LogHours, ListsThatMakeNoHourAreRefusedAndWriteNothing) {
    cLogItems startsWithCart;
    startsWithCart.Add(MakeEntry(litCart));
    cLogItems empty;
    cLogItems tooMany = HourList(720);   // 721 entries 5 s apart reach the next hour
    struct Case {
        const char* what;
        cLogItems* items;
        int32_t day;
    } cases[] = {
        {"no list", nullptr, kLogDay},        {"empty list", &empty, kLogDay},
        {"a cart first", &startsWithCart, kLogDay}, {"more than an hour holds", &tooMany, kLogDay},
        {"day 0", &startsWithCart, 0},
    };
    for (const Case& c : cases) {
        tySerialDate hour{c.day, 36000.0f};
        EXPECT_FALSE(station.AddHour(hour, c.items)) << c.what;
    }
    EXPECT_TRUE(station.IsLogEmpty());
    // only the hour of too many entries says why
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("This hour has 721 entries, more than an hour of the log can "
                                                         "hold: entries stand 5 seconds apart, at most 720 in an hour.")});

    cLogItems full = HourList(719);
    tySerialDate hour{kLogDay, 36000.0f};
    ASSERT_TRUE(station.AddHour(hour, &full));
    EXPECT_LT(full.Item(720)->Reference, cStationDatabase::GetFirstReference(kLogDay, 39600.0f));
}

TEST_F(LogHours, AFailedRowLeavesTheLogAsItWas) {
    cLogItems items = HourList(4);
    items.Item(4)->SetDescription(1, QString(300, QLatin1Char('x')));   // too long for its field
    tySerialDate hour{kLogDay, 36000.0f};
    EXPECT_FALSE(station.AddHour(hour, &items));
    EXPECT_TRUE(station.IsLogEmpty());
    EXPECT_TRUE(Ui().Shown().empty());
    // and the hour can be written once the entry is mended
    items.Item(4)->SetDescription(1, QStringLiteral("fine"));
    EXPECT_TRUE(station.AddHour(hour, &items));
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(LogHours, ReplacingAnEntryWithSeveral) {
    const double r = cStationDatabase::GetFirstReference(kLogDay, 36000.0f) + 0.001;
    cLogItem original, next;
    original.Reference = r;
    original.SetDescription(1, QStringLiteral("original"));
    next.Reference = r + 0.003;
    ASSERT_TRUE(station.SaveLogItem(0, &original) && station.SaveLogItem(0, &next));

    cLogItems three;
    for (const char* text : {"one", "two", "three"}) {
        auto e = MakeEntry(litCart);
        e->SetDescription(1, QString::fromLatin1(text));
        three.Add(e);
    }
    ASSERT_TRUE(station.ReplaceLogItemWithLogItems(&original, &three));
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->Reference, r);
    EXPECT_EQ(rows[0]->Description(1), QStringLiteral("one"));   // in the replaced row's place
    EXPECT_DOUBLE_EQ(rows[1]->Reference, r + 0.001);
    EXPECT_DOUBLE_EQ(rows[2]->Reference, r + 0.002);
    EXPECT_EQ(rows[3]->Reference, r + 0.003);

    // the last entry of the log: one second apart
    cLogItems two;
    two.Add(MakeEntry(litCart));
    two.Add(MakeEntry(litSong));
    ASSERT_TRUE(station.ReplaceLogItemWithLogItems(rows[3].get(), &two));
    rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4]->Reference, r + 0.003 + double(1.0f / 86400.0f));
}

TEST_F(LogHours, AFailedReplacementLeavesTheLogAsItWas) {
    const double r = cStationDatabase::GetFirstReference(kLogDay, 36000.0f) + 0.001;
    cLogItem original;
    original.Reference = r;
    original.SetDescription(1, QStringLiteral("original"));
    ASSERT_TRUE(station.SaveLogItem(0, &original));
    cLogItems items;
    items.Add(MakeEntry(litCart));
    items.Add(MakeEntry(litCart));
    items.Item(2)->SetDescription(2, QString(300, QLatin1Char('y')));
    EXPECT_FALSE(station.ReplaceLogItemWithLogItems(&original, &items));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Description(1), QStringLiteral("original"));
    EXPECT_EQ(rows[0]->ItemType, litEmpty);

    cLogItems none;
    EXPECT_FALSE(station.ReplaceLogItemWithLogItems(&original, &none));
    EXPECT_FALSE(station.ReplaceLogItemWithLogItems(nullptr, &items));
}

// Another program may write the log between a read and the replacement: the
// entry read is checked again inside the replacement's transaction, so an
// empty break is filled once, and a changed or removed one not at all.
TEST_F(LogHours, AReplacementRefusesAnEntryChangedSinceItWasRead) {
    const auto hour = AddHourOf({MakeEntry(litAdvert, {}, rstBad), MakeEntry(litSong)}, 36000.0f);
    const std::shared_ptr<cLogItem> breakRead = station.GetLogItem(hour[1]->Reference, false);
    ASSERT_TRUE(breakRead);
    auto adverts = [] {
        cLogItems list;
        for (const char* cart : {"10", "11"})
            list.Add(MakeEntry(litAdvert, QString::fromLatin1(cart)));
        return list;
    };
    cLogItems first = adverts(), second = adverts();
    ASSERT_TRUE(station.ReplaceLogItemWithLogItems(breakRead.get(), &first));
    EXPECT_TRUE(station.LastLogRefusal().isEmpty());
    const auto filled = RawRows();
    EXPECT_FALSE(station.ReplaceLogItemWithLogItems(breakRead.get(), &second));   // read before the first push
    EXPECT_EQ(station.LastLogRefusal(),
              QStringLiteral("The entry to be replaced has been changed or removed since it was read."));
    EXPECT_EQ(RawRows(), filled);
    EXPECT_EQ(Rows().size(), 4u);

    // a field changed behind the caller's back, and a row that has gone
    const std::shared_ptr<cLogItem> song = station.GetLogItem(hour[2]->Reference, false);
    Execute(QStringLiteral("UPDATE Log SET EntryStatus = 8 WHERE RIndex = ?"), {song->Reference});
    cLogItems third = adverts();
    EXPECT_FALSE(station.ReplaceLogItemWithLogItems(song.get(), &third));
    Execute(QStringLiteral("DELETE FROM Log WHERE RIndex = ?"), {song->Reference});
    EXPECT_FALSE(station.ReplaceLogItemWithLogItems(song.get(), &third));
    EXPECT_EQ(Rows().size(), 3u);
    // a retime (new estimated times) is no change
    const std::shared_ptr<cLogItem> start = station.GetLogItem(hour[0]->Reference, false);
    Execute(QStringLiteral("UPDATE Log SET EstimatedStartTime = 36001, EstimatedLength = 9 WHERE RIndex = ?"),
            {start->Reference});
    EXPECT_TRUE(station.ReplaceLogItemWithLogItems(start.get(), &third));
    EXPECT_TRUE(Ui().Shown().empty());
}

// Rows in an hour's range without its hour start (an advert another program
// pushed) make AddHour refuse the hour instead of merging into them.
TEST_F(LogHours, AnHourWithStrayRowsIsNotAddedIntoThem) {
    cLogItem stray;
    stray.Reference = cStationDatabase::GetFirstReference(kLogDay, 36000.0f) + 100.0 / 86400.0;
    stray.ItemType = litAdvert;
    ASSERT_TRUE(station.SaveLogItem(0, &stray));
    const auto before = RawRows();
    cLogItems items = HourList(3);
    tySerialDate hour{kLogDay, 36000.0f};
    EXPECT_FALSE(station.AddHour(hour, &items));
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].prompt, QStringLiteral("There are already entries in the log in this hour."));
    EXPECT_EQ(station.LastLogRefusal(), Ui().Shown()[0].prompt);
    EXPECT_EQ(RawRows(), before);
    // the hours either side are free
    tySerialDate earlier{kLogDay, 32400.0f}, later{kLogDay, 39600.0f};
    cLogItems a = HourList(1), b = HourList(1);
    EXPECT_TRUE(station.AddHour(earlier, &a));
    EXPECT_TRUE(station.AddHour(later, &b));
}

// ReplaceHour removes whatever the hour's range holds and writes the new hour
// in one transaction: a failure leaves the old hour exactly as it was.
TEST_F(LogHours, AnHourIsReplacedWholeOrNotAtAll) {
    AddHourOf({MakeEntry(litCart, QStringLiteral("1")), MakeEntry(litSong)}, 36000.0f);
    AddHourOf({MakeEntry(litCart)}, 39600.0f);
    cLogItem stray;   // in the hour's last hundredth of a second
    stray.Reference = cStationDatabase::GetFirstReference(kLogDay, 36000.0f) + 3599.995 / 86400.0;
    ASSERT_TRUE(station.SaveLogItem(0, &stray));
    const auto before = RawRows();

    cLogItems broken = HourList(2, QStringLiteral("2"));
    broken.Item(3)->SetDescription(1, QString(300, QLatin1Char('x')));   // too long for its field
    tySerialDate hour{kLogDay, 36000.0f};
    EXPECT_FALSE(station.ReplaceHour(hour, &broken));
    EXPECT_EQ(RawRows(), before);
    EXPECT_TRUE(EntriesOf(202).empty());

    cLogItems replacement = HourList(1, QStringLiteral("2"));
    ASSERT_TRUE(station.ReplaceHour(hour, &replacement));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);   // the new hour of two, the next hour of two
    EXPECT_EQ(rows[1]->HDReference, QStringLiteral("2"));
    EXPECT_EQ(rows[2]->Reference, cStationDatabase::GetFirstReference(kLogDay, 39600.0f));
    EXPECT_EQ(EntriesOf(202).size(), 1u);
    // an hour not in the log yet is simply added
    tySerialDate free{kLogDay, 43200.0f};
    cLogItems added = HourList(1);
    EXPECT_TRUE(station.ReplaceHour(free, &added));
    EXPECT_EQ(Rows().size(), 6u);
    EXPECT_TRUE(Ui().Shown().empty());
}

// An hour's entries are counted 32-bit: a full list of 32,767 entries is
// refused at once (an hour holds 720), and no replacement lets an hour grow
// past the 32,767 entries a list, and so a log file, can carry.
TEST_F(LogHours, HoursOfTheLargestCountsAreRefusedAtOnce) {
    cLogItems full = HourList(cLogItems::MaximumCount - 1);
    ASSERT_EQ(full.Count(), 32767);
    EXPECT_FALSE(full.Add(MakeEntry(litCart)));
    tySerialDate hour{kLogDay, 36000.0f};
    EXPECT_FALSE(station.AddHour(hour, &full));
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].prompt, QStringLiteral("This hour has 32767 entries, more than an hour of the log can "
                                                     "hold: entries stand 5 seconds apart, at most 720 in an hour."));
    EXPECT_EQ(station.LastLogRefusal(), Ui().Shown()[0].prompt);
    EXPECT_TRUE(station.IsLogEmpty());

    // an hour of 32,761 rows: a break of 8 adverts would pass the count
    const auto added = AddHourOf({MakeEntry(litAdvert, {}, rstBad), MakeEntry(litSong)}, 36000.0f);
    Execute(QStringLiteral("INSERT INTO Log (RIndex, EntryType, ActualEndType, ScheduledEndType, EstimatedStartTime, "
                           "ReferenceStartTime, HardwareEndTestNumber1, HardwareEndTestState1, HardwareEndTestNumber2, "
                           "HardwareEndTestState2) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n "
                           "WHERE k < 32758) SELECT ? + k * 1e-7, 8, 50, 50, 0, 0, 0, 0, 0, 0 FROM n"),
            {added[2]->Reference});
    Ui().Clear();
    const std::shared_ptr<cLogItem> breakRead = station.GetLogItem(added[1]->Reference, false);
    cLogItems eight, seven;
    for (int i = 0; i < 8; ++i)
        eight.Add(MakeEntry(litAdvert, QStringLiteral("10")));
    for (int i = 0; i < 7; ++i)
        seven.Add(MakeEntry(litAdvert, QStringLiteral("10")));
    EXPECT_FALSE(station.ReplaceLogItemWithLogItems(breakRead.get(), &eight));
    EXPECT_EQ(station.LastLogRefusal(),
              QStringLiteral("The hour would hold 32768 entries, more than the 32767 an hour of the log can carry."));
    EXPECT_EQ(Ui().Shown().size(), 1u);
    EXPECT_TRUE(station.ReplaceLogItemWithLogItems(breakRead.get(), &seven));
}

} // namespace
} // namespace orvale
