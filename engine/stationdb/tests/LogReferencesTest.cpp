#include "engine/stationdb/cStationDatabase.h"
#include <gtest/gtest.h>
#include <cmath>

namespace orvale {
namespace {

using DB = cStationDatabase;

TEST(LogReferences, WorkedExample) {
    // 1 January 2000 at 10:30:00
    EXPECT_EQ(DB::GetFirstReference(36526, 37800.0f), 1.4166666666666667);
    EXPECT_EQ(DB::GetLastReference(36526, 37800.0f), 1.4583332175925925);
    EXPECT_EQ(DB::GetFirstReferenceSD({36526, 37800.0f}), 1.4166666666666667);
    EXPECT_EQ(DB::GetLastReferenceSD({36526, 37800.0f}), 1.4583332175925925);
    for (const double reference : {1.4166666666666667, 1.4583332175925925}) {
        EXPECT_EQ(DB::GetHourStartSD(reference), (tySerialDate{36526, 36000.0f}));
        EXPECT_EQ(DB::GetHourStartReference(reference), 1.4166666666666667);
    }
    EXPECT_EQ(DB::GetDateFromReference(0.0), 36525);
    EXPECT_EQ(DB::GetDateFromReference(1.5), 36526);
    EXPECT_EQ(DB::GetHourStartSD(1.5), (tySerialDate{36526, 43200.0f}));
}

// Every hour of two days, at its start, its middle and its last hundredth.
TEST(LogReferences, EveryHourAndBothEndsOfTheDay) {
    for (const int32_t day : {36526, 46357}) {
        for (int hour = 0; hour < 24; ++hour) {
            SCOPED_TRACE(testing::Message() << "day " << day << " hour " << hour);
            const double first = double(day - 36525) + hour / 24.0;
            for (const float t : {3600.0f * hour, 3600.0f * hour + 1799.5f, 3600.0f * hour + 3599.99f}) {
                EXPECT_EQ(DB::GetFirstReference(day, t), first);
                EXPECT_NEAR(DB::GetLastReference(day, t) - first, 3599.99 / 86400.0, 1e-11);   // to double precision of the day
            }
            const double last = DB::GetLastReference(day, 3600.0f * hour);
            const double beyondLast = first + 3599.995 / 86400.0;
            for (const double reference : {first, last, beyondLast, first - 1e-13}) {
                EXPECT_EQ(DB::GetHourStartSD(reference), (tySerialDate{day, 3600.0f * hour}));
                EXPECT_EQ(DB::GetHourStartReference(reference), first);
            }
            EXPECT_GT(beyondLast, last);
            // a few units in the last place below the start still count in the hour
            const double justBelow = std::nextafter(std::nextafter(first, 0.0), 0.0);
            EXPECT_EQ(DB::GetHourStartReference(justBelow), first);
        }
        // past either end of the day the hour rolls into the next or previous day
        EXPECT_EQ(DB::GetFirstReference(day, 86400.0f), DB::GetFirstReference(day + 1, 0.0f));
        EXPECT_DOUBLE_EQ(DB::GetFirstReference(day, 90000.0f), DB::GetFirstReference(day + 1, 3600.0f));
        EXPECT_DOUBLE_EQ(DB::GetFirstReference(day, -1.0f), DB::GetFirstReference(day - 1, 82800.0f));
        EXPECT_EQ(DB::GetHourStartSD(DB::GetFirstReference(day, -1.0f)), (tySerialDate{day - 1, 82800.0f}));
    }
}

// An hour count beyond 16 bits, or a day count that overflows, has no
// reference: 0, which every caller takes as a failure.
TEST(LogReferences, CountsBeyondTheirFieldsGiveNoReference) {
    EXPECT_NE(DB::GetFirstReference(36526, 32767 * 3600.0f), 0.0);
    EXPECT_NE(DB::GetFirstReference(36526, -32768 * 3600.0f), 0.0);
    EXPECT_EQ(DB::GetFirstReference(36526, 32768 * 3600.0f), 0.0);
    EXPECT_EQ(DB::GetFirstReference(36526, -32769 * 3600.0f), 0.0);
    EXPECT_EQ(DB::GetFirstReference(36526, 1e30f), 0.0);
    EXPECT_EQ(DB::GetFirstReference(36526, std::nanf("")), 0.0);
    EXPECT_EQ(DB::GetFirstReference(INT32_MIN, 0.0f), 0.0);
}

} // namespace
} // namespace orvale
