// The time source on the "Advanced" tab and the radio clock tester, driven
// through a pseudo-terminal that answers as a receiver does.
#include "SettingsDialogs.h"
#include "engine/settings/RadioClockReplies.h"
#include "engine/settings/frmRadioClockTester.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include "components/serial/SerialPort.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

using namespace orvale;
using orvale::testing::OnNextDialog;
using orvale::testing::Ui;

namespace {

// The tester finds its device through this entry, so a port must be mapped before it is opened.
void mapPort(int port, const QString& device) {
    platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine, "Software\\Halvern\\Serial Ports",
                                                   "COM" + QString::number(port), device);
}

// A receiver on the far end of a pseudo-terminal: what the tester sent, and replies.
class Receiver {
public:
    Receiver() {
        int slave = -1;
        char name[128] = {};
        // On failure master_ stays -1 and ok() reports it; the tests check that before they use
        // the device.
        if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
        device_ = QString::fromLocal8Bit(name);
        ::close(slave);   // the tester opens it by name
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Receiver() {
        if (master_ >= 0) ::close(master_);
    }
    bool ok() const { return master_ >= 0; }
    QString device() const { return device_; }
    // A failed ASSERT leaves only this function, so the calling test carries on with the failure
    // recorded.
    void reply(const char* text) { ASSERT_EQ(::write(master_, text, std::strlen(text)), ssize_t(std::strlen(text))); }
    // Everything the tester has written since the last call.
    QByteArray sent() {
        // The near end does not block, so the read returns -1 once nothing is waiting and the loop
        // ends.
        QByteArray all;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0) all.append(buffer, n);
        return all;
    }

private:
    int master_ = -1;
    QString device_;
};

// Lets events run until the condition holds (bounded, so a fault fails instead of hanging).
bool pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Five seconds is the limit; each pass handles events for up to 10 ms before the condition
        // is tested again.
        if (clock.elapsed() > 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A short while of events, for bytes on their way through the terminal.
void pumpBriefly() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Connects a tester to the pseudo-terminal on port 5, with a clock the test sets and a record of
// every value the bar takes.
class RadioClock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.ok());
        // The mapping comes before SetPort() and activation, so the port leads to the receiver.
        mapPort(5, receiver.device());
        tester.SetPort(5);
        // The tester asks this function for the time, so a test moves the clock just by assigning
        // now.
        tester.SecondsSinceMidnight = [this] { return now; };
        // The signal comes only when the value changes, so shown holds the bar's steps without
        // repeats.
        QObject::connect(tester.pnlSignalStrength, &QProgressBar::valueChanged, [this](int v) { shown << v; });
    }
    // Opens the port and sends the first query; the wait to the next whole second is short.
    void activate() {
        // At 99.99 the next whole second is 0.01 s away.
        now = 99.99;
        tester.Form_Activate();
        ASSERT_TRUE(tester.commRadioClock->PortOpen()) << Ui().Prompts().join('\n').toStdString();
        // Reading here also empties the terminal, so later calls to sent() start after the first
        // query.
        ASSERT_EQ(receiver.sent(), "i\r");
    }
    // The strength is known before the bar has finished moving, so this waits for both: the
    // strength itself and the last value the bar showed.
    void replyAndWait(const char* text, int strength) {
        receiver.reply(text);
        EXPECT_TRUE(pumpUntil([&] { return tester.SignalStrength() == strength && !shown.isEmpty() && shown.back() == strength; }))
            << text << " shows " << tester.SignalStrength();
    }
    // Lists the values from one end to the other in fives, both ends included: steps(5, 20) gives
    // 5, 10, 15, 20 and steps(55, 0) counts down to 0.
    static QList<int> steps(int from, int to) {
        QList<int> out;
        for (int v = from; from < to ? v <= to : v >= to; v += from < to ? 5 : -5) out << v;
        return out;
    }

    Receiver receiver;
    frmRadioClockTester tester;
    double now = 100;
    QList<int> shown;
};

// A port outside the range moves to the nearer end instead of being refused.
TEST(RadioClockPort, HeldWithinOneToSixteen) {
    frmRadioClockTester tester;
    for (const auto& [given, kept] : std::initializer_list<std::pair<int16_t, int16_t>>{{0, 1}, {17, 16}, {-3, 1}, {9, 9}}) {
        tester.SetPort(given);
        EXPECT_EQ(tester.Port(), kept) << given;
    }
}

TEST_F(RadioClock, ActivationOpensThePortAndStartsPolling) {
    activate();
    EXPECT_TRUE(tester.tmrSerialClock->isActive());
    // The interval is in milliseconds, so the receiver is asked twice a second.
    EXPECT_EQ(tester.tmrSerialClock->interval(), 500);
    EXPECT_TRUE(Ui().Prompts().isEmpty());
}

// The digit counts in twenties: "i3" gives 3 * 20 = 60. The bar starts at 0, so the first value it
// reports is 5.
TEST_F(RadioClock, RepliesMoveTheBarInStepsOfFive) {
    activate();
    // With the timer stopped, only the replies sent by the test are at work.
    tester.tmrSerialClock->stop();
    replyAndWait("i3\r", 60);   // upper-cased first
    EXPECT_EQ(shown, steps(5, 60));
    shown.clear();
    // From 60 down to 0 the first new value is 55.
    replyAndWait("IX\r", 0);    // a second character that is not a digit reads as 0
    EXPECT_EQ(shown, steps(55, 0));
    shown.clear();
    // lines of other lengths and strengths above 5 change nothing; the last line moves the bar
    replyAndWait("I6\rI\rI33\rI\r\rI1\r", 20);
    EXPECT_EQ(shown, steps(5, 20));
}

TEST_F(RadioClock, BurstsSplitOrJoinedAreHandledInOrder) {
    activate();
    tester.tmrSerialClock->stop();
    receiver.reply("I");
    pumpBriefly();
    EXPECT_EQ(tester.SignalStrength(), 0);   // a part line waits for its carriage return
    // The waiting "I" and this "4\r" join to "I4", which is 4 * 20 = 80.
    replyAndWait("4\r", 80);
    shown.clear();
    replyAndWait("I1\rI5\r", 100);
    // From 80 the bar goes all the way down to 20 before it climbs to 100: the second line waits
    // until the move for the first is finished.
    EXPECT_EQ(shown, steps(75, 20) + steps(25, 100));
}

TEST_F(RadioClock, ATickQueriesExceptInTheLastSecondOfTheDay) {
    activate();
    // A day has 86400 seconds, so 86399.5 lies in its last second and the tick sends nothing.
    now = 86399.5;
    tester.tmrSerialClock_Timer();
    EXPECT_EQ(receiver.sent(), "");
    now = 3600;
    tester.tmrSerialClock_Timer();
    // A normal tick sends two commands, each ended by a carriage return.
    EXPECT_EQ(receiver.sent(), "i\rg\r");
}

TEST_F(RadioClock, ClosingInTheMiddleOfATickSendsNothingMore) {
    activate();
    // The zero timer fires as soon as the tick lets events run, which happens between the "i" and
    // its carriage return. That is why only "i" arrives.
    QTimer::singleShot(0, &tester, [this] { tester.cmdOk_Click(); });
    tester.tmrSerialClock_Timer();
    EXPECT_EQ(receiver.sent(), "i");
    EXPECT_FALSE(tester.commRadioClock->PortOpen());
    EXPECT_FALSE(tester.tmrSerialClock->isActive());
    // A tick that comes after the close finds the port shut and must do nothing.
    tester.tmrSerialClock_Timer();
    EXPECT_EQ(receiver.sent(), "");
}

// Two kinds of failure: a device that does not exist and one already in use. Both give the
// system's reason in the prompt and leave the timer and the port off.
TEST(RadioClockOpen, AFailureIsReportedAndTheTestStaysIdle) {
    Receiver receiver;
    ASSERT_TRUE(receiver.ok());
    mapPort(7, "/nonexistent/ttyRadio");
    mapPort(8, receiver.device());
    // another program holds the port
    const int held = ::open(receiver.device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file, so this lock also conflicts with the tester's own open,
    // although both are in one process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const struct {
        int16_t port;
        QString description;
    } cases[] = {{7, "/nonexistent/ttyRadio: No such file or directory (8002)"},
                 {8, receiver.device() + ": Device or resource busy (8005)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        Ui().Clear();
        frmRadioClockTester tester;
        tester.SetPort(c.port);
        tester.Form_Activate();
        EXPECT_EQ(Ui().Prompts(), QStringList{"There was a problem opening Com Port " + QString::number(c.port) +
                                              " to test the Radio Clock and the error's description was reported as : \n\n\"" +
                                              c.description + "\""});
        EXPECT_FALSE(tester.tmrSerialClock->isActive());
        EXPECT_FALSE(tester.commRadioClock->PortOpen());
    }
    ::close(held);
}

class TimeSourceTab : public orvale::testing::SettingsTab {};

// With no time source chosen, the frame, both lists and the test button are disabled together;
// choosing one enables them and counts as a change for OK.
TEST_F(TimeSourceTab, TheChoiceEnablesTheSourceAndTheTest) {
    auto form = open();
    EXPECT_TRUE(form->optNoTimeSync->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{form->fraTimeSync, form->comboTimeSync, form->comboRadioClockPort,
                                                     form->cmdTestRadioClock})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    form->optTimeSync->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{form->fraTimeSync, form->comboTimeSync, form->comboRadioClockPort,
                                                     form->cmdTestRadioClock})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->cmdOK->isEnabled());
}

TEST_F(TimeSourceTab, TestNeedsAPortAndOpensTheTesterOnIt) {
    mapPort(3, "/nonexistent/ttyRadio");
    settings.TimeSourceType = tstGalleonBar;
    // The port is kept as text in the configuration, and the dialog picks it out for the list,
    // from where it reaches the tester.
    settings.TimeSourceConfiguration = "Port=3";
    auto form = open();
    // Starting at 0 makes the check fail if the tester never opens.
    int16_t opened = 0;
    OnNextDialog<frmRadioClockTester>([&](frmRadioClockTester& t) {
        opened = t.Port();
        t.cmdOk_Click();
    });
    form->cmdTestRadioClock_Click();
    EXPECT_EQ(opened, 3);
    // The wait cursor must be gone once the tester has closed.
    EXPECT_FALSE(Ui().WaitCursor());

    // An index of -1 means no port is chosen, so the test is refused before a tester opens.
    form->comboRadioClockPort->setCurrentIndex(-1);
    Ui().Clear();
    form->cmdTestRadioClock_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must choose a valid Com Port"});
}

} // namespace

namespace {

// Bytes are added in any pieces and taken out as whole lines without their carriage return. The
// lower-case "i" comes back as "I3", so the case is changed on the way.
TEST(RadioClockReplies, LinesAreTakenWholeAndKeptShort) {
    orvale::RadioClockReplies replies;
    replies.Append("i");
    EXPECT_EQ(replies.TakeLine(), std::nullopt);   // a part line waits
    replies.Append("3\rI");
    EXPECT_EQ(replies.TakeLine(), QByteArray("I3"));
    EXPECT_EQ(replies.TakeLine(), std::nullopt);
    // a receiver that never ends its line: only what decides is kept, and the line is ignored
    replies.Append(QByteArray(100000, 'x') + "\r");
    const auto longLine = replies.TakeLine();
    ASSERT_TRUE(longLine);
    // Three characters are enough to tell that a line is not the two-character form, so the rest
    // of the 100000 need not be stored.
    EXPECT_EQ(longLine->size(), 3);
    EXPECT_EQ(orvale::RadioClockReplies::Strength(*longLine), std::nullopt);
    // A strength needs exactly two characters. The first is not checked ("Z4" gives 80), a digit
    // up to 5 counts twenty each, a higher digit gives nothing, and a character that is no digit
    // gives 0.
    const struct {
        const char* line;
        std::optional<int> strength;
    } cases[] = {{"I3", 60}, {"I0", 0}, {"I5", 100}, {"IX", 0}, {"Z4", 80}, {"I6", std::nullopt},
                 {"I", std::nullopt}, {"I33", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(orvale::RadioClockReplies::Strength(c.line), c.strength) << c.line;
}

} // namespace
