// The serial port control: one serial port of the workstation, numbered as
// the system numbers them ("Com Port 1" to "Com Port 16").  Port n is the
// device named by the text value "COM<n>" under HKEY_LOCAL_MACHINE
// "Software\Halvern\Serial Ports" ("/dev/ttyUSB0"), or /dev/ttyS<n-1> when
// that value is not set.  The port is opened raw, 9600 baud, 8 data bits, no
// parity, one stop bit, and held exclusively while it is open.  Characters
// that arrive raise OnComm(comEvReceive) from the event loop, on the thread
// that opened the port.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace orvale::components {

class SerialPort : public QObject {
    Q_OBJECT
public:
    // Communication events.
    static constexpr int comEvReceive = 2;
    // Open errors, the control's own numbers.
    static constexpr int32_t comInvalidPort = 8002;     // no such device
    static constexpr int32_t comPortOpen = 8005;        // in use by another program
    static constexpr int32_t comPortUnavailable = 8010; // it exists but cannot be opened as a serial port

    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // The device of a port number.
    static QString DeviceOfPort(int32_t port);

    void SetCommPort(int32_t port) { port_ = port; }
    int32_t CommPort() const { return port_; }
    // 0 when the port is open, else one of the open errors; the reason as
    // the system gives it, with the device, is then in ErrorText.
    int32_t Open();
    QString ErrorText() const { return error_; }
    void Close();
    bool PortOpen() const { return fd_ >= 0; }
    // Writes the whole text; false when the port is closed or the write fails.
    bool Output(const QByteArray& text);
    // The characters waiting to be read, and all of them.
    int InBufferCount() const;
    QByteArray Input();

signals:
    void OnComm(int event);

private:
    void readable();

    int32_t port_ = 1;
    int fd_ = -1;
    QString error_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orvale::components
