// Test support: a real sound server of the test's own.  JackTestServer runs
// `jackd` on its dummy driver (no sound card, paced by the real clock, in
// synchronous mode) under a private server name, so that test processes
// running side by side never share one, and points this process's JACK
// clients at it (the JACK_DEFAULT_SERVER variable, read when a client
// connects: PortAudio's JACK host API then plays to it).  JackRecorder is a
// small JACK client that records what another client's output ports play.
#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale::testing {

class JackTestServer {
public:
    static constexpr int32_t kRate = 48000;
    static constexpr int32_t kPeriod = 480;   // frames per process cycle: the engine's 10 ms block

    JackTestServer();
    // Stops the server (also when the test failed) and restores the
    // environment the process had.
    ~JackTestServer();
    JackTestServer(const JackTestServer&) = delete;
    JackTestServer& operator=(const JackTestServer&) = delete;

    // Starts jackd and waits until a client can connect; false, with the
    // reason in Error(), when it cannot start.
    bool Start();
    QString Error() const { return error_; }
    QString Name() const { return name_; }
    // Kills the server as a crash would (SIGKILL) and waits until it is gone;
    // the end of the test server then frees what the killed one left.
    void Kill();
    // Stops the server where it stands (SIGSTOP), as a server that hangs;
    // the end of the test server kills it.
    void Suspend();

private:
    QStringList arguments() const;
    void stop();
    void reclaim();

    QString name_;
    QString error_;
    QProcess process_;
    bool pointedAtServer_ = false;
    bool killed_ = false;
    bool suspended_ = false;
    bool hadServerVariable_ = false;
    QByteArray oldServerVariable_;
};

// Records `channels` input ports from the moment it is activated, into a
// buffer made beforehand (the process callback only copies).
class JackRecorder {
public:
    JackRecorder(int32_t channels, double maxSeconds);
    ~JackRecorder();
    JackRecorder(const JackRecorder&) = delete;
    JackRecorder& operator=(const JackRecorder&) = delete;

    // Connects to the running server and activates; false with Error().
    bool Open();
    // Connects each output port whose name matches `pattern` (a regular
    // expression, in port order) to the next input port; the number connected.
    int ConnectFrom(const QString& pattern);
    // Stops recording (the client is closed).
    void Close();
    QString Error() const { return error_; }
    // What was recorded, interleaved, and the frame count.
    std::vector<float> Samples() const;
    int64_t Frames() const { return frames_.load(); }
    // Frames the server ran the recorder's process cycle with.
    int32_t PeriodFrames() const { return period_.load(); }
    // Cycles the server reported late (xruns) while the recorder was open:
    // a busy machine can starve the server, and what was heard then is not
    // what was played.
    int32_t Xruns() const { return xruns_.load(); }

private:
    static int process(uint32_t frames, void* self);
    static int xrun(void* self);

    int32_t channels_;
    int64_t capacity_;
    std::vector<float> buffer_;
    std::atomic<int64_t> frames_{0};
    std::atomic<int32_t> period_{0};
    std::atomic<int32_t> xruns_{0};
    void* client_ = nullptr;
    std::vector<void*> ports_;
    QString error_;
};

} // namespace orvale::testing
