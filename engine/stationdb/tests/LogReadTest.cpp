/*
 * Checks reading the log: single entries found by reference, whole ranges read at once, and what
 * is reported when a row cannot be read. References grow with time, one day being 1.0, so a
 * fraction of a day added to one gives a later place in the log. Range reads are held against
 * single reads of the same rows, so both must agree on values and on where they stop. The last
 * tests cover which reference a save uses and building a record from its text form.
 */
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;

class LogRead : public testing::LogStoreFixture {
protected:
    // Gives -1 for no entry, so a table can expect a missing entry in the same column as a
    // reference.
    double Reference(const std::shared_ptr<cLogItem>& item) { return item ? item->Reference : -1.0; }
};

TEST_F(LogRead, AnEmptyLogHasNothingToFind) {
    EXPECT_TRUE(station.IsLogEmpty());
    EXPECT_FALSE(station.GetFirstLogItem());
    EXPECT_FALSE(station.GetLastLogItem());
    EXPECT_FALSE(station.GetFirstLogItem(1.0, false));
    EXPECT_FALSE(station.GetLastLogItem(99999.0, false));
    station.CloseStationDatabase();
    // A true result therefore means an open log without entries, while false may also mean that no
    // database is open.
    EXPECT_FALSE(station.IsLogEmpty());   // no database: false
}

TEST_F(LogRead, WalkingByReference) {
    const auto hour = AddHourOf({MakeEntry(litCart), MakeEntry(litSong)}, 36000.0f);
    const double h = hour[0]->Reference, a = hour[1]->Reference, b = hour[2]->Reference;
    // Lies strictly between two entries, so an exact lookup finds nothing while first and last
    // step to the neighbour on their side.
    const double between = (a + b) / 2;
    EXPECT_FALSE(station.IsLogEmpty());
    // The lookups run while this table is built; the loop below only compares. An hour start is
    // looked for within the reference's own hour: one hour on, at h + 1/24, there is none, and the
    // earlier one is not given instead.
    const struct {
        const char* what;
        std::shared_ptr<cLogItem> found;
        double expected;
    } cases[] = {
        {"first of the log", station.GetFirstLogItem(), h},
        {"last of the log", station.GetLastLogItem(), b},
        {"first at an entry", station.GetFirstLogItem(a, false), a},
        {"first after a gap", station.GetFirstLogItem(between, false), b},
        {"first from a negative reference", station.GetFirstLogItem(-5.0, false), h},
        {"last at an entry", station.GetLastLogItem(a, false), a},
        {"last before a gap", station.GetLastLogItem(between, false), a},
        {"next", station.GetNextLogItem(a, false), b},
        {"next of the last", station.GetNextLogItem(b, false), -1},
        {"previous", station.GetPreviousLogItem(a, false), h},
        {"previous of the first", station.GetPreviousLogItem(h, false), -1},
        {"entry", station.GetLogItem(a, false), a},
        {"entry not in the log", station.GetLogItem(between, false), -1},
        {"entry 0", station.GetLogItem(0, false), -1},
        {"next of 0", station.GetNextLogItem(0, false), -1},
        {"previous of -1", station.GetPreviousLogItem(-1, false), -1},
        {"hour start of -1", station.GetHourStartLogItem(-1), -1},
        {"hour start of itself", station.GetHourStartLogItem(h), h},
        {"hour start of an entry", station.GetHourStartLogItem(b), h},
        {"hour start beyond the last reference", station.GetHourStartLogItem(h + 3599.995 / 86400), h},
        {"hour start of an hour without one", station.GetHourStartLogItem(h + 1.0 / 24), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reference(c.found), c.expected) << c.what;
}

// A range read in one query gives the entries that reading them one by one
// gives, field for field (optional fields without a value among them), and
// only those of the range and of the types asked for.
TEST_F(LogRead, ARangeGivesItsEntriesAsSingleReadsDo) {
    // The cart exists so that the song's cart can be loaded by the read at the end that asks for
    // carts.
    store->Add(QStringLiteral("10"), 60, 55);
    auto song = MakeEntry(litSong, QStringLiteral("10"));
    song->Notes = QStringLiteral("a note");
    song->AutoFadeStart = 12.5f;
    song->AutoFadeLength = 2.0f;
    song->SetInformation(2, 3.25f);
    song->SetInformationString(1, QStringLiteral("text"));
    const auto ten = AddHourOf({song, MakeEntry(litCart)}, 36000.0f);
    const auto eleven = AddHourOf({MakeEntry(litAdvert, {}, rstBad)}, 39600.0f);
    // Columns set to NULL must read the same way in a range as in a single read.
    Execute(QStringLiteral("UPDATE Log SET Notes = NULL, AutoFadeStart = NULL, HDReference = NULL WHERE RIndex = ?"),
            {ten[2]->Reference});

    const auto references = [](const std::vector<std::shared_ptr<cLogItem>>& items) {
        std::vector<double> found;
        for (const auto& item : items)
            found.push_back(item->Reference);
        return found;
    };
    const double h10 = ten[0]->Reference, h11 = eleven[0]->Reference;
    const double s10 = ten[1]->Reference, c10 = ten[2]->Reference, a11 = eleven[1]->Reference;
    const struct {
        const char* what;
        // The start of a range is included and its end is not: from s10 to a11 gives s10, c10 and
        // h11.
        double from, to;   // to 0: the hour of `from`
        std::vector<enLogItemTypes> types;
        std::vector<double> expected;
    } cases[] = {
        {"an hour from its start", h10, 0, {}, {h10, s10, c10}},
        {"an hour from an entry", c10, 0, {}, {h10, s10, c10}},
        {"an hour from its last reference", h10 + 3599.99 / 86400, 0, {}, {h10, s10, c10}},
        {"an hour without entries", h10 + 2.0 / 24, 0, {}, {}},
        {"reference 0", 0, 0, {}, {}},
        {"a range across hours, its end left out", s10, a11, {}, {s10, c10, h11}},
        {"a range between two entries", (s10 + c10) / 2, h11, {}, {c10}},
        {"a range that ends before it starts", h11, h10, {}, {}},
        {"the whole log", 0, 99999, {}, {h10, s10, c10, h11, a11}},
        {"one type", 0, 99999, {litHourStart}, {h10, h11}},
        {"two types", 0, 99999, {litAdvert, litCart}, {c10, a11}},
        {"a type of an hour", h11, 0, {litAdvert}, {a11}},
        {"a type no entry has", 0, 99999, {litVoiceLink}, {}},
    };
    for (const auto& c : cases) {
        // Starts as false, so the read itself must set it. An empty result counts as complete too,
        // as for an hour without entries.
        bool complete = false;
        const auto items = c.to == 0 ? station.GetHourLogItems(c.from, false, &complete, c.types)
                                     : station.GetLogItemsBetween(c.from, c.to, false, &complete, c.types);
        EXPECT_EQ(references(items), c.expected) << c.what;
        EXPECT_TRUE(complete) << c.what;
    }
    // The end of an hour lies after its last entry and before the next hour's start, and is the
    // same from whichever entry of the hour it is asked.
    EXPECT_GT(cStationDatabase::HourEndReference(h10), c10);
    EXPECT_LT(cStationDatabase::HourEndReference(h10), h11);
    EXPECT_EQ(cStationDatabase::HourEndReference(c10), cStationDatabase::HourEndReference(h10));

    const auto all = station.GetLogItemsBetween(0, 99999, false);
    ASSERT_EQ(all.size(), 5u);
    // The text form covers many fields in one comparison, so a field that only one of the two
    // reads fills would show here.
    for (const auto& item : all)
        EXPECT_EQ(item->Serialisation(false), station.GetLogItem(item->Reference, false)->Serialisation(false));
    EXPECT_EQ(all[2]->HDReference, QString());
    // Without the request for carts the song has no cart object, although its cart exists.
    EXPECT_FALSE(all[1]->hdItem);
    const auto withCarts = station.GetHourLogItems(h10, true);
    ASSERT_EQ(withCarts.size(), 3u);
    ASSERT_TRUE(withCarts[1]->hdItem);
    EXPECT_EQ(withCarts[1]->hdItem->Reference, QStringLiteral("10"));
}

// A row that cannot be read ends the list before it, with the error that
// reading that row alone gives: a walk of the list stops where a walk of
// single reads stops.
TEST_F(LogRead, ARangeEndsBeforeARowThatCannotBeRead) {
    const auto hour = AddHourOf({MakeEntry(litCart), MakeEntry(litSong), MakeEntry(litCart)}, 36000.0f);
    // The hour has four rows: start, cart, song, cart. The song becomes unreadable, so the list
    // holds the two rows ahead of it.
    Execute(QStringLiteral("UPDATE Log SET ActualEndType = NULL WHERE RIndex = ?"), {hour[2]->Reference});

    // Starts as true, so the failed read must set it to false. This flag tells a list cut short
    // from an hour that simply has two entries.
    bool complete = true;
    const auto items = station.GetHourLogItems(hour[0]->Reference, false, &complete);
    EXPECT_FALSE(complete);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->Reference, hour[1]->Reference);
    const QString problem = station.LogReadError();
    EXPECT_TRUE(problem.endsWith(QStringLiteral("cannot be read: its ActualEndType holds no value."))) << problem.toStdString();
    EXPECT_FALSE(station.GetNextLogItem(hour[1]->Reference, false));
    EXPECT_EQ(station.LogReadError(), problem);

    // the rows after it can be read on their own, and that clears the error
    const auto after = station.GetLogItemsBetween(hour[3]->Reference, hour[3]->Reference + 0.01, false, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(after.size(), 1u);
    EXPECT_TRUE(station.LogReadError().isEmpty());

    // a row of a type not asked for is not read
    const auto carts = station.GetHourLogItems(hour[0]->Reference, false, &complete, {litCart});
    EXPECT_TRUE(complete);
    EXPECT_EQ(carts.size(), 2u);

    station.CloseStationDatabase();
    EXPECT_TRUE(station.GetHourLogItems(hour[0]->Reference, false, &complete).empty());
    // A closed database gives an empty list like an empty hour does; only the flag tells them
    // apart.
    EXPECT_FALSE(complete);
}

TEST_F(LogRead, SavingTakesTheRecordsOwnReference) {
    const double r1 = cStationDatabase::GetFirstReference(kLogDay, 36000.0f);
    // 0.001 of a day is 86.4 s, so both references lie in the same hour.
    const double r2 = r1 + 0.001;
    cLogItem own;
    own.Reference = r1;
    own.ItemType = litCart;
    EXPECT_TRUE(station.SaveLogItem(0, &own));

    cLogItem missing;
    missing.ItemType = litSong;
    // The record has no reference of its own, so it takes the argument, which is also written back
    // into it.
    EXPECT_TRUE(station.SaveLogItem(r2, &missing));
    EXPECT_EQ(missing.Reference, r2);

    cLogItem both;
    both.Reference = r2;
    both.ItemType = litLink;
    // The record's own reference wins over the argument, so this save replaces the song at r2.
    // That is why two rows remain and the second is a link.
    EXPECT_TRUE(station.SaveLogItem(r1 + 0.5, &both));   // the argument does not move it

    cLogItem none;
    // With no positive reference in either the record or the argument there is nowhere to save to.
    EXPECT_FALSE(station.SaveLogItem(0, &none));
    EXPECT_FALSE(station.SaveLogItem(-1, &none));
    EXPECT_FALSE(station.SaveLogItem(r1, nullptr));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->ItemType, litCart);
    EXPECT_EQ(rows[1]->Reference, r2);
    EXPECT_EQ(rows[1]->ItemType, litLink);
}

TEST_F(LogRead, ARecordFromItsTextFormReadsItsCarts) {
    store->Add(QStringLiteral("10"), 60, 55);
    store->Add(QStringLiteral("20"), 5, 5);
    // An empty text still gives a record, equal to a newly made one, and not null.
    const auto empty = station.CreateLogItem(QString());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Serialisation(false), cLogItem().Serialisation(false));

    cLogItem source;
    source.ItemType = litVoiceLink;
    source.HDReference = QStringLiteral("10");
    source.VoiceHDReference = QStringLiteral("20");
    // The text carries only the cart references; the cart objects are looked up from them when the
    // record is made.
    const auto made = station.CreateLogItem(source.Serialisation(false));
    ASSERT_TRUE(made && made->hdItem && made->VoiceHDItem);
    EXPECT_EQ(made->hdItem->Reference, QStringLiteral("10"));
    EXPECT_EQ(made->VoiceHDItem->Reference, QStringLiteral("20"));
    EXPECT_TRUE(station.IsLogEmpty());   // nothing stored

    cLogItem plain;
    plain.ItemType = litCommand;
    // A record without cart references gets no cart objects.
    const auto noCarts = station.CreateLogItem(plain.Serialisation(false));
    EXPECT_FALSE(noCarts->hdItem || noCarts->VoiceHDItem);
}

} // namespace
} // namespace orvale
