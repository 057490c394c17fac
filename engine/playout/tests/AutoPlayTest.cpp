/*
 * Steps an auto play through the seconds before 15:00 on a clock the test sets, and compares the
 * signals it gives. The fixture logs Cue, NearEnd and Play with the cart reference in one list, so
 * order and repeats both show. Each call of at() moves the clock and runs one Check.
 */
#include "engine/playout/cAutoPlay.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

// An auto play whose clock the test sets, in seconds before 15:00.
class AutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&autoPlay, &cAutoPlay::Cue, &autoPlay, [this](const QString& r) { events << "Cue " + r; });
        QObject::connect(&autoPlay, &cAutoPlay::NearEnd, &autoPlay, [this](const QString& r) { events << "NearEnd " + r; });
        QObject::connect(&autoPlay, &cAutoPlay::Play, &autoPlay, [this](const QString& r) { events << "Play " + r; });
    }
    void at(double secondsBeforeHour) {
        before = secondsBeforeHour;
        autoPlay.Check();
    }
    double before = 600;
    // The clock lambda reads before, which is declared first and so is set by the time the auto
    // play is built. 600 stands for 14:50, far ahead of a 90 second item.
    cAutoPlay autoPlay{[this] { return QTime(15, 0).addMSecs(-int(before * 1000)); }};
    QStringList events;
};

TEST_F(AutoPlayTest, CueNearEndAndPlayEachOnceInTheirWindows) {
    QStringList changed;
    QObject::connect(&autoPlay, &cAutoPlay::Changed, &autoPlay, [&](const QString& r, const QString& c, float l) {
        changed << QStringLiteral("%1 %2 %3").arg(r, c).arg(l);
    });
    autoPlay.SetItem(QStringLiteral("7001"), QStringLiteral("News"), 90);
    EXPECT_EQ(changed, QStringList{QStringLiteral("7001 News 90")});
    EXPECT_EQ(autoPlay.Caption(), QStringLiteral("AP: News"));
    for (double s : {100.0, 94.0, 93.0, 90.5, 90.2, 90.0, 60.0}) at(s);
    EXPECT_EQ(events, (QStringList{"Cue 7001", "NearEnd 7001", "Play 7001"}));

    autoPlay.SetItem(QString(), QStringLiteral("x"), 5);   // an empty reference changes nothing
    EXPECT_EQ(autoPlay.Reference(), QStringLiteral("7001"));
    autoPlay.ClearItem();
    EXPECT_EQ(autoPlay.Caption(), QString());
    events.clear();
    at(90);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(AutoPlayTest, LateOrOverlappingWindows) {
    autoPlay.SetItem(QStringLiteral("1"), QStringLiteral("Late"), 90);
    at(30);
    // With 30 s left a 90 s item is past its start, so Play comes without Cue or NearEnd, and this
    // second check must not repeat it.
    at(20);
    EXPECT_EQ(events, QStringList{"Play 1"});

    events.clear();
    before = 600;
    autoPlay.SetItem(QStringLiteral("2"), QStringLiteral("Wide"), 90);
    autoPlay.SetNearEndTime(10);   // the cue window lies inside the near-end one
    for (double s : {98.0, 94.0, 92.0, 89.0}) at(s);
    EXPECT_EQ(events, (QStringList{"NearEnd 2", "Play 2"}));

    events.clear();
    autoPlay.SetItem(QStringLiteral("3"), QStringLiteral("Long"), 4000);
    // 3599 s left is already less than the 4000 s length, so Play is due at the first check.
    at(3599);
    EXPECT_EQ(events, QStringList{"Play 3"});
}

} // namespace
} // namespace orvale
