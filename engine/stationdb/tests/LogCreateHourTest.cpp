/*
 * Builds a new hour of the log from a list of carts and checks the rows against what can be worked
 * out from that list. Carts fills both the fixture's cart store and the list handed to CreateHour,
 * which needs both: without the store no cart is placed. The first test runs over several list
 * sizes and checks start, order and timing. The second covers an hour that exists already, a row
 * the database refuses and a station with no cart store.
 */
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::Ui;

class LogCreateHour : public testing::LogStoreFixture {
protected:
    // Carts 1 to n of 10 s each; every seventh has no audio.
    cHardDiskItems Carts(int n) {
        cHardDiskItems carts;
        for (int i = 1; i <= n; ++i) {
            cHardDiskItem& cart = store->Add(QString::number(i), i % 7 == 0 ? 0 : 10, i % 7 == 0 ? 0 : 10);
            // The list gets a copy, so its item and the store's item are separate objects.
            carts.Add(std::make_shared<cHardDiskItem>(cart));
        }
        return carts;
    }
};

TEST_F(LogCreateHour, EveryCartWithAudioIsPlacedInOrder) {
    for (int n : {0, 1, 40, 200}) {
        SCOPED_TRACE(n);
        station.RemoveEntireLog();
        cHardDiskItems carts = Carts(n);
        // A null entry must be passed over: it adds no row, and the count below is taken from n
        // alone.
        carts.Add(nullptr);
        tySerialDate time{kLogDay, 14 * 3600 + 1234.5f};
        ASSERT_TRUE(station.CreateHour(time, &carts));
        // CreateHour changes its argument: 14:20:34.5 comes back as 14:00:00, the start of the
        // hour it made.
        EXPECT_EQ(time, (tySerialDate{kLogDay, 14 * 3600}));
        const auto rows = Rows();
        // With n = 40, 40 / 7 = 5 carts have no audio, so 35 are placed, and the hour start and
        // end make 37 rows.
        const int placed = n - n / 7;
        ASSERT_EQ(rows.size(), size_t(placed + 2));
        const auto& start = rows.front();
        EXPECT_EQ(start->Reference, cStationDatabase::GetFirstReference(kLogDay, 14 * 3600));
        EXPECT_EQ(start->ItemType, litHourStart);
        EXPECT_EQ(start->ItemStatus, rstGood);
        EXPECT_EQ(start->Information(1), 1.0f);
        EXPECT_EQ(start->ReferenceTime, 50400.0f);
        EXPECT_EQ(start->EstimatedLength, 10.0f * placed);
        EXPECT_EQ(bool(start->ItemFlags & rhsfHourEdited), placed > 0);   // only through the insertions
        const auto& end = rows.back();
        EXPECT_EQ(end->ItemType, litAbsoluteTime);
        EXPECT_EQ(end->ReferenceTime, 50400.0f + 3599.5f);
        EXPECT_LT(end->Reference, cStationDatabase::GetFirstReference(kLogDay, 15 * 3600));
        int expected = 1;
        for (int i = 1; i <= placed; ++i, ++expected) {
            // Skips the numbers of the carts without audio: row 7 holds cart 8 and starts at 50400
            // + 60 s.
            if (expected % 7 == 0)
                ++expected;
            EXPECT_EQ(rows[i]->HDReference, QString::number(expected)) << i;
            EXPECT_EQ(rows[i]->EstimatedStartTime, 50400.0f + 10.0f * (i - 1)) << i;
        }
    }
}

TEST_F(LogCreateHour, AnHourThatExistsIsRefusedAndACartThatCannotBePlacedIsLeftOut) {
    cHardDiskItems carts = Carts(40);
    tySerialDate time{kLogDay, 3599.5f};   // rounds up into 01:00
    ASSERT_TRUE(station.CreateHour(time, &carts));
    EXPECT_EQ(time.SerialTime, 3600.0f);
    const auto before = RawRows();
    tySerialDate again{kLogDay, 3700};
    EXPECT_FALSE(station.CreateHour(again, &carts));
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("This hour is already in the log.")});
    station.SetSilentMode(true);
    EXPECT_FALSE(station.CreateHour(again, &carts));
    // The count stays at the one earlier prompt, so silent mode refuses without showing anything.
    EXPECT_EQ(Ui().Prompts().size(), 1);
    EXPECT_EQ(RawRows(), before);

    // the 30th cart's row cannot be written: the hour is made without it
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Log WHEN NEW.HDReference = '30' "
                           "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    tySerialDate two{kLogDay, 7200};
    ASSERT_TRUE(station.CreateHour(two, &carts));
    QStringList placed;
    for (const auto& row : Rows())
        if (cStationDatabase::GetHourStartReference(row->Reference) == cStationDatabase::GetFirstReference(kLogDay, 7200))
            placed << row->HDReference;
    QStringList expected{QString()};
    for (int i = 1; i <= 40; ++i)
        if (i % 7 != 0 && i != 30)
            expected << QString::number(i);
    expected << QString();
    EXPECT_EQ(placed, expected);

    // without a cart store no cart can be placed: the hour start and its end
    station.SetPlayoutSysAudio(nullptr);
    tySerialDate three{kLogDay, 3 * 3600};
    EXPECT_TRUE(station.CreateHour(three, &carts));
    // The first hour has 35 carts and two more rows, 37; expected has 34 carts and two empty
    // references, 36; the new hour adds 2, which makes 75.
    EXPECT_EQ(Rows().size(), before.size() + expected.size() + 2);
    tySerialDate dayZero{0, 3600};
    EXPECT_FALSE(station.CreateHour(dayZero, nullptr));
}

} // namespace
} // namespace orvale
