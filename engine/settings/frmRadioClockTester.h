// "Test Radio Clock": queries a serial radio-clock receiver every half
// second and shows the reception strength it reports, 0 to 100 per cent.
// The receiver answers a query with a two-character line, "I" and the
// strength 0 to 5, ended by a carriage return; 60% is the least that will do.
#pragma once
#include "engine/export.h"
#include "engine/settings/RadioClockReplies.h"
#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace orvale {

namespace components {
class SerialPort;
}

class HVORVALE3_EXPORT frmRadioClockTester : public QDialog {
    Q_OBJECT
public:
    explicit frmRadioClockTester(QWidget* owner = nullptr);
    ~frmRadioClockTester() override;

    // The serial port number, held within 1 to 16.
    void SetPort(int16_t port);
    int16_t Port() const { return port_; }
    // The strength the bar shows, in per cent.
    int SignalStrength() const;

    // Opens the port and sends the first query; runs when the window is
    // shown and whenever it becomes the active window again.
    void Form_Activate();
    // One query of the receiver; the timer runs it every 500 ms.
    void tmrSerialClock_Timer();
    // Characters from the receiver: every whole line is handled in order.
    void commRadioClock_OnComm(int event);
    void cmdOk_Click();
    // Closing stops the timer and closes the port.
    void done(int result) override;

    // The seconds-since-midnight clock the waits and the midnight rule read.
    std::function<double()> SecondsSinceMidnight;

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* pnlSignalStrength;
    components::SerialPort* commRadioClock;
    QTimer* tmrSerialClock;
    QPushButton* cmdOk;

signals:
    void closing();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lets events run for the time given; false once the window has closed.
    bool wait(double seconds);
    void slideTo(int strength);

    int16_t port_ = 1;
    RadioClockReplies replies_;
    int lastShown_ = 0;
    int reported_ = 0;
    bool closed_ = false;
    bool inTick_ = false;
    bool reading_ = false;
    bool activatedOnce_ = false;
    bool wasDeactivated_ = false;
};

} // namespace orvale
