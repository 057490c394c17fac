/*
 * Exercises the passage of a single log entry between a cLogItem and its row in the Log table, in
 * both directions. A test either saves an item through SaveLogItem or plants a raw row with
 * PutRow, then reads it back with GetLogItem; the raw rows allow nulls and untrimmed text to be
 * tried. Rows are told apart by their reference alone, so a test that needs several steps away
 * from r. The fixture's cart store records its reads, which shows whether a read of the log also
 * went to the store.
 */
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using namespace platform::dao;
using testing::kLogDay;
using testing::MakeEntry;

class LogRows : public testing::LogStoreFixture {
protected:
    // References count in days, so the steps of 0.001 used below are 86.4 seconds each and stay
    // inside the 10:00 hour that starts here.
    const double r = cStationDatabase::GetFirstReference(kLogDay, 36000.0f);

    // A row the way another writer may leave it: blank, then the given fields.
    void PutRow(double reference, const std::vector<std::pair<QString, QVariant>>& fields) {
        auto rs = station.dbDatabase()->OpenRecordset(QStringLiteral("Log"), dbOpenTable);
        // The new row is still pending after CreateBlankItem, so the given fields replace its
        // blank values before Update stores it. A failed ASSERT leaves only PutRow, not the test
        // that called it.
        ASSERT_TRUE(rs && station.CreateBlankItem(rs.get(), reference));
        for (const auto& [name, value] : fields)
            ASSERT_TRUE(rs->SetValue(name, value)) << name.toStdString();
        ASSERT_TRUE(rs->Update());
    }
};

TEST_F(LogRows, EveryColumnSurvivesAWriteAndARead) {
    // Neighbouring fields get different values, so two swapped columns would show up. The
    // fractions are all exact in binary (181.75, 0.125), so the comparison needs no tolerance.
    cLogItem item;
    item.Reference = r;
    item.ItemType = litSong;
    item.ItemFlags = rfNotDroppable | rfLocked;
    item.OriginalItemFlags = rfNotFadeable;
    item.ItemStatus = static_cast<enLogItemStatus>(rstGood | rstPlayed);
    item.ActualEndType = retSweep;
    item.ScheduledEndType = retStop;
    item.ItemEndingType = cheFades;
    item.HDReference = QStringLiteral("1234");
    item.ExtroOverride = 1.5f;
    item.EarlyFadeStart = 2.25f;
    item.EarlyFadeLength = 3.5f;
    item.ScheduledLength = 181.75f;
    item.EstimatedLength = 182.5f;
    item.PreCueOverride = 0.125f;
    item.EstimatedStartTime = 36005.5f;
    item.ReferenceTime = 36001.0f;
    item.AutoFadeStart = 150.0f;
    item.AutoFadeLength = 8.0f;
    item.ItemReference = QStringLiteral("item ref");
    item.SchedulerReference = QStringLiteral("sched ref");
    item.Notes = QStringLiteral("notes\nwith lines");
    item.WebText = QStringLiteral("web");
    item.DABText = QStringLiteral("dab");
    item.RDSText = QStringLiteral("rds");
    for (int16_t i = 1; i <= 4; ++i) {
        item.SetDescription(i, QStringLiteral("Description %1").arg(i));
        item.SetInformation(i, 10.5f * i);
        item.SetInformationString(i, QStringLiteral("Info %1").arg(i));
    }
    for (int16_t i = 1; i <= 2; ++i) {
        item.SetHardwareEndNumber(i, int16_t(i + 4));
        item.SetHardwareEndState(i, int16_t(i + 6));
    }
    // members without a column
    item.VoiceHDReference = QStringLiteral("55");
    // Set away from the values expected after the read, so that a member carried over by mistake
    // would be noticed.
    item.SweeperRIndex = 2.5;
    item.RAEType = 3;
    item.VolumeDuckStart = 4.0f;
    ASSERT_TRUE(station.SaveLogItem(0, &item));

    const auto back = station.GetLogItem(r, false);
    ASSERT_TRUE(back);
    // The expected entry is the saved one with two corrections: the day, which the item never set
    // and the read supplies, and the members without a column, which come back at their defaults
    // (-1 for VolumeDuckStart, not 0).
    cLogItem expected = item;
    expected.ItemDate = kLogDay;
    expected.VoiceHDReference.clear();
    expected.SweeperRIndex = 0;
    expected.RAEType = 0;
    expected.VolumeDuckStart = -1.0f;
    EXPECT_EQ(back->Serialisation(true), expected.Serialisation(true));
    EXPECT_EQ(back->ItemDate, double(kLogDay));
    EXPECT_FALSE(back->hdItem);
    // saved again, the same row is edited
    item.SetDescription(1, QStringLiteral("changed"));
    // The reference decides between adding and editing: it already has a row, so the count stays
    // at one.
    ASSERT_TRUE(station.SaveLogItem(0, &item));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->Description(1), QStringLiteral("changed"));
}

TEST_F(LogRows, CartReferencesAreTrimmedAndNoCartNamesNone) {
    const struct {
        QVariant stored;
        QString read;
    } cases[] = {
        {QStringLiteral("0"), QString()},        {QString(), QString()},
        {Null(), QString()},                     {QStringLiteral("   "), QString()},
        {QStringLiteral(" 123 "), QStringLiteral("123")},
    };
    double reference = r;
    for (const auto& c : cases) {
        // A reference of its own for each case, from r + 0.001 to r + 0.005, keeps the earlier
        // rows from being read instead.
        reference += 0.001;
        PutRow(reference, {{QStringLiteral("HDReference"), c.stored}});
        const auto item = station.GetLogItem(reference, false);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->HDReference, c.read) << c.stored.toString().toStdString();
    }
}

TEST_F(LogRows, CartsAreReadOnlyWhenAskedAndNeverForAHookList) {
    store->Add(QStringLiteral("123"), 100, 95);
    PutRow(r, {{QStringLiteral("HDReference"), QStringLiteral("123")}});
    PutRow(r + 0.001, {{QStringLiteral("HDReference"), QStringLiteral("HookList")}});
    // The cart exists in the store, so the missing hdItem is due to the false argument alone, and
    // the empty read list shows that the store was not even asked.
    EXPECT_FALSE(station.GetLogItem(r, false)->hdItem);
    EXPECT_TRUE(store->Reads().empty());
    const auto withCart = station.GetLogItem(r, true);
    ASSERT_TRUE(withCart->hdItem);
    EXPECT_EQ(withCart->hdItem->Extro(), 95.0f);
    EXPECT_EQ(store->Levels(), std::vector<enHDInfoLevel>{hiilBasic});
    // Without this the read made for cart 123 would still be listed and the last check could not
    // speak for the hook list alone.
    store->ClearReads();
    EXPECT_FALSE(station.GetLogItem(r + 0.001, true)->hdItem);
    EXPECT_TRUE(store->Reads().empty());
}

TEST_F(LogRows, AnEmptyCartReferenceTakesTheCartsOwn) {
    cLogItem item;
    item.Reference = r;
    item.hdItem = std::make_shared<cHardDiskItem>();
    item.hdItem->Reference = QStringLiteral("77");
    ASSERT_TRUE(station.SaveLogItem(0, &item));
    // The save fills in the caller's item as well as the row, so the item in memory and the stored
    // entry agree afterwards.
    EXPECT_EQ(item.HDReference, QStringLiteral("77"));
    EXPECT_EQ(station.GetLogItem(r, false)->HDReference, QStringLiteral("77"));
}

TEST_F(LogRows, ARowMissingARequiredValueReadsAsNone) {
    PutRow(r, {{QStringLiteral("EntryType"), Null()}});
    // A null fade length spoils the row only beside a fade start that has a value; with both null,
    // as in the next row, the entry is read with a start of 0.
    PutRow(r + 0.001, {{QStringLiteral("AutoFadeStart"), 3.0f}, {QStringLiteral("AutoFadeLength"), Null()}});
    PutRow(r + 0.002, {{QStringLiteral("AutoFadeStart"), Null()}, {QStringLiteral("AutoFadeLength"), Null()}});
    EXPECT_FALSE(station.GetLogItem(r, false));
    EXPECT_FALSE(station.GetLogItem(r + 0.001, false));
    const auto noFade = station.GetLogItem(r + 0.002, false);
    ASSERT_TRUE(noFade);
    EXPECT_EQ(noFade->AutoFadeStart, 0.0f);
    // a blank row reads back as a neutral entry
    const auto blank = station.GetNextLogItem(r + 0.001, false);
    ASSERT_TRUE(blank);
    // The search starts after r + 0.001 and so lands on r + 0.002, whose only changes were the two
    // null fades. It must equal a default cLogItem that has just its reference and day filled in.
    EXPECT_EQ(blank->Serialisation(false), [&] {
        cLogItem neutral;
        neutral.Reference = r + 0.002;
        neutral.ItemDate = kLogDay;
        return neutral.Serialisation(false);
    }());
}

TEST_F(LogRows, ATextTooLongForItsFieldFailsTheWriteAndKeepsTheRow) {
    cLogItem item;
    item.Reference = r;
    item.SetDescription(1, QStringLiteral("kept"));
    ASSERT_TRUE(station.SaveLogItem(0, &item));
    // The 300 characters are tried twice: first as an edit of the existing row, then at a new
    // reference as an added row. The first must leave the old text, the second no row at all.
    item.SetDescription(1, QString(300, QLatin1Char('x')));
    EXPECT_FALSE(station.SaveLogItem(0, &item));
    item.Reference = r + 0.001;
    EXPECT_FALSE(station.SaveLogItem(0, &item));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0]->Description(1), QStringLiteral("kept"));
}

TEST_F(LogRows, ThePersistentRecordsetIsHeldOnlyWithADatabase) {
    cStationDatabase closed;
    closed.SetPersistentLogObject(true);
    EXPECT_FALSE(closed.PersistentLogObject());
    closed.SetPersistentLogObject(false);   // harmless without one

    station.SetPersistentLogObject(true);
    EXPECT_TRUE(station.PersistentLogObject());
    // The row is added through a recordset of its own while the persistent one is already held, so
    // the reads that follow must see rows written after it was opened.
    PutRow(r, {});
    EXPECT_TRUE(station.GetLogItem(r, false));
    EXPECT_FALSE(station.IsLogEmpty());
    station.CloseStationDatabase();
    // the flag stays; with no database every read gives none
    EXPECT_TRUE(station.PersistentLogObject());
    EXPECT_FALSE(station.GetLogItem(r, false));
    station.SetPersistentLogObject(false);
    EXPECT_FALSE(station.PersistentLogObject());
}

} // namespace
} // namespace orvale
