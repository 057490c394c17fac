/*
 * Checks the event log entries that follow from station control being requested, granted, denied
 * or released. ConnectOnAirEventLog ties a control to a writer callback; the fixture's writer
 * collects each entry together with the two flags as they stand at that moment. The tests drive
 * the control and compare what was collected, also for calls that must write nothing and for a
 * control without a writer.
 */
#include "engine/stationdb/cOnAirControl.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

struct Entry {
    int32_t code;
    QString text;
    QString detail;
    bool operator==(const Entry& o) const { return code == o.code && text == o.text && detail == o.detail; }
};

class OnAirControl : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectOnAirEventLog(control, &context, [this](int32_t code, const QString& text, const QString& detail, int32_t result) {
            EXPECT_EQ(result, 1);
            // a listener sees the new state already
            states.push_back({control.Requested(), control.Granted()});
            entries.push_back({code, text, detail});
            return true;
        });
    }
    cOnAirControl control;
    QObject context;
    std::vector<Entry> entries;
    std::vector<std::pair<bool, bool>> states;
};

// Eight calls give six entries: the first call and the repeated request change no flag.
TEST_F(OnAirControl, EachChangeOfAFlagWritesOneEntry) {
    control.SetGranted(false);   // no change on a new object
    control.SetRequested(true);
    control.SetRequested(true);
    control.SetGranted(true);
    control.RequestDenied(QStringLiteral("busy studio"));
    EXPECT_TRUE(control.Requested());   // a denial clears nothing
    // An empty reason leaves the detail empty, without the lead of "Reason: ".
    control.RequestDenied(QString());
    control.SetRequested(false);
    // Dropping the request and dropping the grant each write a 104, so the list ends with two
    // equal entries.
    control.SetGranted(false);
    const std::vector<Entry> expected = {
        {101, "Station Control Requested", ""},       {103, "Station Control Granted", ""},
        {102, "Station Control Denied", "Reason: busy studio"}, {102, "Station Control Denied", ""},
        {104, "Station Control Released", ""},        {104, "Station Control Released", ""},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(states.front(), std::make_pair(true, false));
    EXPECT_EQ(states.back(), std::make_pair(false, false));
}

TEST_F(OnAirControl, MessagesAndRelayModeWriteNothing) {
    QStringList messages;
    int ended = 0;
    QObject::connect(&control, &cOnAirControl::OnAirControlMessage, &context, [&](const QString& m) { messages << m; });
    QObject::connect(&control, &cOnAirControl::OnAirControlEnded, &context, [&] { ++ended; });
    control.MessageRecieved(QStringLiteral("hello"));
    control.SetRelayMode(true);
    EXPECT_TRUE(control.RelayMode());
    EXPECT_EQ(messages, QStringList{QStringLiteral("hello")});
    // Neither a message nor relay mode counts as the end of control.
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(entries.empty());
    // without a writer the events still reach every other listener
    cOnAirControl alone;
    ConnectOnAirEventLog(alone, &context, nullptr);
    int granted = 0;
    QObject::connect(&alone, &cOnAirControl::OnAirControlGranted, &context, [&] { ++granted; });
    alone.SetGranted(true);
    EXPECT_EQ(granted, 1);
}

} // namespace
} // namespace orvale
