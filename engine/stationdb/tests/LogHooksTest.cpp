/*
 * Checks which carts GetItemsWithHooks collects from the log. The store holds carts 1 to 9 with a
 * hook and cart 20 without one; the test lays out a mixed hour and asks from several entries with
 * the three switches set differently. Carts turns each answer into a string, so a table row can
 * state the expected carts and their order.
 */
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;

class LogHooks : public testing::LogStoreFixture {
protected:
    void SetUp() override {
        LogStoreFixture::SetUp();
        for (int cart = 1; cart <= 9; ++cart) {
            cHardDiskItem& c = store->Add(QString::number(cart), 200, 195);
            c.HookStart = 10;
            c.HookEnd = 14;
        }
        store->Add(QStringLiteral("20"), 200, 195);   // no hook
    }

    // The cart numbers a call collects, joined by blanks; "none" for no list.
    QString Carts(double reference, bool fromHourStart, bool untilAutoHook, bool untilHourStart) {
        const auto carts = station.GetItemsWithHooks(reference, fromHourStart, untilAutoHook, untilHourStart);
        // No list is told apart from an empty list, which would come out as an empty string.
        if (!carts)
            return QStringLiteral("none");
        QStringList numbers;
        for (int32_t i = 1; i <= carts->Count(); ++i)
            numbers << carts->Item(i)->Reference;
        return numbers.join(QLatin1Char(' '));
    }
};

TEST_F(LogHooks, TheCartsWithHooksAfterAnEntry) {
    // The hour start comes first, so hour[1] is the first auto hook and hour[10] the second. The
    // deleted cart 2, the split cart 6, cart 20 and the song without a cart must stay out of every
    // result, while the played cart 3 counts.
    const auto hour = AddHourOf({MakeEntry(litAutoHook),
                                 MakeEntry(litSong, QStringLiteral("1")),
                                 MakeEntry(litSong, QStringLiteral("2"), rstDeleted),
                                 MakeEntry(litSong, QStringLiteral("3"), enLogItemStatus(rstGood | rstPlayed)),
                                 MakeEntry(litLink, QStringLiteral("4")),
                                 MakeEntry(litVoiceLink, QStringLiteral("5")),
                                 MakeEntry(litSplitCart, QStringLiteral("6")),
                                 MakeEntry(litSong, QStringLiteral("20")),
                                 MakeEntry(litSong),
                                 MakeEntry(litAutoHook),
                                 MakeEntry(litAdvert, QStringLiteral("7"))},
                                36000.0f);
    // Cart 8 stands in the 11:00 hour and must not be collected, even with untilHourStart off.
    AddHourOf({MakeEntry(litSong, QStringLiteral("8"))}, 39600.0f);
    const double autoHook = hour[1]->Reference;
    const double h = hour[0]->Reference;
    // With fromHourStart the reference only picks the hour: hour[5] is the entry of cart 4, yet 1
    // and 3 are collected too. Without it the search begins after the entry. 1e-7 of a day is
    // about 0.009 s, and 2.0 / 24 leads to 12:00, where nothing was written.
    const struct {
        const char* what;
        double reference;
        bool fromHourStart, untilAutoHook, untilHourStart;
        const char* carts;
    } cases[] = {
        {"as the timing asks", autoHook, false, true, true, "1 3 4 5"},
        {"past later auto hooks", autoHook, false, false, true, "1 3 4 5 7"},
        {"the next hour start still ends it", autoHook, false, false, false, "1 3 4 5 7"},
        {"from the hour start", hour[5]->Reference, true, true, true, "none"},   // stops at the first auto hook
        {"from the hour start, past auto hooks", hour[5]->Reference, true, false, true, "1 3 4 5 7"},
        {"from the second auto hook", hour[10]->Reference, false, true, true, "7"},
        {"an entry with no cart after it", hour[9]->Reference, false, true, true, "none"},
        {"no row there", autoHook + 1e-7, false, true, true, "none"},
        {"an hour without an hour start", h + 2.0 / 24, true, false, true, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Carts(c.reference, c.fromHourStart, c.untilAutoHook, c.untilHourStart), QString::fromLatin1(c.carts))
            << c.what;
    // the entry without a cart is never looked up
    store->ClearReads();
    // The result is dropped, as only the reads count: this stretch passes the song without a cart
    // on its way to the second auto hook.
    Carts(autoHook, false, true, true);
    for (const QString& read : store->Reads())
        EXPECT_FALSE(read.isEmpty());
}

} // namespace
} // namespace orvale
