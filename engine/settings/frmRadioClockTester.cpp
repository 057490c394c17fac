/*
 * Polls a serial receiver and slides a progress bar to the strength it reports. The first show
 * queues Form_Activate, which opens the port, sends a first query and starts the timer; each tick
 * sends further bytes, and replies come back through commRadioClock_OnComm, which passes any
 * strength it finds to slideTo. The waits and the slide let events run, so ticks, serial events,
 * closing and even destruction can happen in the middle of a method. The flags closed_, inTick_
 * and reading_ guard against that, and a QPointer tells whether the dialog still exists before its
 * members are touched again.
 */
#include "engine/settings/frmRadioClockTester.h"
#include "Common/General/ProblemReport.h"
#include "components/helpers/GeneralHelper.h"
#include "components/serial/SerialPort.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvale {

frmRadioClockTester::frmRadioClockTester(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      SecondsSinceMidnight([] { return platform::vb::Timer(); }) {
    setObjectName(QStringLiteral("frmRadioClockTester"));
    setWindowTitle(QStringLiteral("Test Radio Clock"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    Label1 = new QLabel(QStringLiteral("Testing Radio Clock Reception:"), this);
    Label2 = new QLabel(QStringLiteral("(you need a strength of at least 60%)"), this);
    pnlSignalStrength = new QProgressBar(this);
    pnlSignalStrength->setObjectName(QStringLiteral("pnlSignalStrength"));
    pnlSignalStrength->setRange(0, 100);
    pnlSignalStrength->setValue(0);
    pnlSignalStrength->setFormat(QStringLiteral("%p%"));
    pnlSignalStrength->setMinimumWidth(260);
    commRadioClock = new components::SerialPort(this);
    // Only configured here; Form_Activate starts it once the port is open and the first query is
    // out.
    tmrSerialClock = new QTimer(this);
    tmrSerialClock->setInterval(500);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(pnlSignalStrength);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOk, &QPushButton::clicked, this, &frmRadioClockTester::cmdOk_Click);
    connect(tmrSerialClock, &QTimer::timeout, this, &frmRadioClockTester::tmrSerialClock_Timer);
    connect(commRadioClock, &components::SerialPort::OnComm, this, &frmRadioClockTester::commRadioClock_OnComm);
}

// Repeats the shutdown of done() for a dialog destroyed without being closed. The port is a child
// object, deleted only after replies_ and the other members have gone, so it is closed while they
// still exist.
frmRadioClockTester::~frmRadioClockTester() {
    closed_ = true;
    tmrSerialClock->stop();
    commRadioClock->Close();
}

// An open port is left as it is; the new number counts from the next Form_Activate. 0 becomes 1
// and 20 becomes 16.
void frmRadioClockTester::SetPort(int16_t port) {
    port_ = int16_t(helpers::General().ClampLong(port, 1, 16));
}

int frmRadioClockTester::SignalStrength() const { return pnlSignalStrength->value(); }

void frmRadioClockTester::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activatedOnce_) return;
    activatedOnce_ = true;
    closed_ = false;
    // after the show has finished, so that the waits run inside the window's own loop
    QTimer::singleShot(0, this, &frmRadioClockTester::Form_Activate);
}

void frmRadioClockTester::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        // Activation counts only after an earlier loss of it, so the activation that comes with
        // the first show does not run Form_Activate a second time.
        wasDeactivated_ = true;
    } else if (wasDeactivated_ && isVisible()) {
        wasDeactivated_ = false;
        QTimer::singleShot(0, this, &frmRadioClockTester::Form_Activate);
    }
}

void frmRadioClockTester::Form_Activate() {
    if (closed_) return;
    platform::Ui().SetWaitCursor(false);
    // On a return to the window the port may still be open; it is closed so that Open below uses
    // the number now in port_.
    if (commRadioClock->PortOpen()) commRadioClock->Close();
    commRadioClock->SetCommPort(port_);
    if (port_ <= 0) return;
    const int32_t error = commRadioClock->Open();
    if (error != 0) {
        ReportError(QStringLiteral(" opening Com Port ") + QString::number(port_) + QStringLiteral(" to test the Radio Clock"),
                    error, false, HandledError{error, commRadioClock->ErrorText()});
        return;
    }
    commRadioClock->Output(QByteArrayLiteral("i"));
    // up to the next whole second of the clock
    const double now = SecondsSinceMidnight();
    // At 100.3 s, 100.8 rounds to 101 and the wait is 0.7 s. On an exact second the half goes to
    // the even number: 100.0 gives no wait, 101.0 a full second.
    if (!wait(platform::vb::RoundHalfEven(now + 0.5) - now)) return;
    commRadioClock->Output(QByteArrayLiteral("\r"));
    tmrSerialClock->start();
}

void frmRadioClockTester::tmrSerialClock_Timer() {
    // the last second of the day, and a tick due while the last one still waits
    if (SecondsSinceMidnight() > 86399 || inTick_ || closed_) return;
    if (!commRadioClock->PortOpen()) return;
    // One round waits 0.2 + 1.0 + 0.2 = 1.4 s while the timer fires every 0.5 s, so the ticks that
    // fall inside a round return at the test above.
    inTick_ = true;
    QPointer<frmRadioClockTester> self(this);
    const struct {
        const char* text;
        double waitAfter;
    } steps[] = {{"i", 0.2}, {"\r", 1.0}, {"g", 0.2}, {"\r", 0.0}};
    for (const auto& step : steps) {
        commRadioClock->Output(QByteArray(step.text));   // a failed write is ignored
        if (step.waitAfter > 0 && !wait(step.waitAfter)) break;
    }
    // The last wait may have ended because the dialog was destroyed; the flag is then no longer
    // there to clear.
    if (self) inTick_ = false;
}

// The local loop ends when the time is up or when done() emits closing, whichever is first. The
// result tests self before closed_, so a destroyed dialog is not read. Callers must stop on false.
bool frmRadioClockTester::wait(double seconds) {
    QPointer<frmRadioClockTester> self(this);
    if (seconds > 0) {
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000 + 0.5), &loop, &QEventLoop::quit);
        connect(this, &frmRadioClockTester::closing, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QApplication::processEvents();
    }
    return self && !closed_;
}

void frmRadioClockTester::commRadioClock_OnComm(int event) {
    if (event != components::SerialPort::comEvReceive) return;
    while (commRadioClock->InBufferCount() > 0) replies_.Append(commRadioClock->Input());
    // lines are handled by the outermost call only, so they keep their order
    // while the bar slides and events run
    if (reading_) return;
    // slideTo lets events run, which can bring this method in again; the inner call only appends
    // its bytes and returns, and the loop below picks them up.
    reading_ = true;
    QPointer<frmRadioClockTester> self(this);
    while (const std::optional<QByteArray> line = replies_.TakeLine()) {
        if (const std::optional<int> strength = RadioClockReplies::Strength(*line)) {
            reported_ = *strength;
            slideTo(reported_);
            if (!self) return;
        }
        while (commRadioClock->InBufferCount() > 0) replies_.Append(commRadioClock->Input());
    }
    reading_ = false;
}

void frmRadioClockTester::slideTo(int strength) {
    QPointer<frmRadioClockTester> self(this);
    // From 0 to 60 the bar shows 0, 5, 10 and so on to 60; from 60 to 20 it steps down by 5. A
    // target between steps is set exactly after the loop.
    const int step = strength >= lastShown_ ? 5 : -5;
    for (int shown = lastShown_;; shown += step) {
        if ((step > 0 && shown > strength) || (step < 0 && shown < strength)) break;
        pnlSignalStrength->setValue(shown);
        for (int turn = 0; turn < 900; ++turn) {
            QApplication::processEvents();
            if (!self) return;
        }
    }
    pnlSignalStrength->setValue(strength);
    lastShown_ = strength;
}

void frmRadioClockTester::cmdOk_Click() { done(QDialog::Accepted); }

// Closing stops the timer and the port; a tick in the middle of its waits
// sends nothing more.
void frmRadioClockTester::done(int result) {
    closed_ = true;
    tmrSerialClock->stop();
    commRadioClock->Close();
    // Ends a wait in progress at once; closed_ is already true, so wait returns false and its
    // caller gives up.
    emit closing();
    QDialog::done(result);
}

} // namespace orvale
