#include "testsupport/JackTestServer.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <jack/jack.h>
#include <sys/prctl.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace orvale::testing {

namespace {

// The last lines jackd wrote, for a reason that says why it did not start.
QString tail(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return QString::fromLocal8Bit(all.right(600)).trimmed();
}

void quiet(const char*) {}
void toStderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

// True when a client can connect to the server of that name now.  The
// library's complaints while the server is still coming up are not shown.
bool serverAnswers(const QString& name) {
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("orvale-probe", jack_options_t(JackNoStartServer | JackServerName),
                                            &status, name.toUtf8().constData());
    jack_set_error_function(toStderr);
    jack_set_info_function(toStderr);
    if (!probe) return false;
    jack_client_close(probe);
    return true;
}

} // namespace

// No real-time scheduling: a container's root may not have it, and the
// dummy driver needs none.  Synchronous mode: each cycle waits for every
// client, so that on a busy machine a late cycle comes late instead of being
// lost (what the recorder hears is then what was played).
QStringList JackTestServer::arguments() const {
    return {QStringLiteral("--no-realtime"), QStringLiteral("--sync"), QStringLiteral("-n"), name_, QStringLiteral("-d"),
            QStringLiteral("dummy"), QStringLiteral("-r"), QString::number(kRate),
            QStringLiteral("-p"), QString::number(kPeriod)};
}

JackTestServer::JackTestServer() {
    static std::atomic<int> serial{0};
    name_ = QStringLiteral("orvale-test-%1-%2").arg(::getpid()).arg(++serial);
}

JackTestServer::~JackTestServer() { stop(); }

bool JackTestServer::Start() {
    const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
    if (jackd.isEmpty()) {
        error_ = QStringLiteral("jackd is not installed (scripts/setup installs jackd2)");
        return false;
    }
    const QString log = QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".log"));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(log);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JACK_NO_AUDIO_RESERVATION"), QStringLiteral("1"));
    process_.setProcessEnvironment(env);
    // The server goes when the test process goes, even when it crashed.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(jackd, arguments());
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("jackd did not start: %1").arg(process_.errorString());
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!serverAnswers(name_)) {
        if (process_.state() == QProcess::NotRunning || waited.elapsed() > 20000) {
            error_ = QStringLiteral("jackd -d dummy did not come up: %1").arg(tail(log));
            stop();
            return false;
        }
        QThread::msleep(50);
    }
    hadServerVariable_ = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER");
    oldServerVariable_ = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
    pointedAtServer_ = true;
    return true;
}

void JackTestServer::Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
    killed_ = true;
}

void JackTestServer::Suspend() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(pid_t(process_.processId()), SIGSTOP);
    suspended_ = true;
}

// A killed server keeps its slot in the machine's JACK server table (a few
// slots for every server of the machine): a server of the same name, started
// and stopped cleanly, takes the slot back and frees it, so killed servers
// never fill the table for the tests that come after.
void JackTestServer::reclaim() {
    killed_ = false;
    QProcess again;
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.setStandardOutputFile(QProcess::nullDevice());
    again.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    again.start(QStandardPaths::findExecutable(QStringLiteral("jackd")), arguments());
    if (!again.waitForStarted(10000)) return;
    QElapsedTimer waited;
    waited.start();
    while (!serverAnswers(name_) && again.state() != QProcess::NotRunning && waited.elapsed() < 10000) QThread::msleep(50);
    again.terminate();
    if (!again.waitForFinished(10000)) {
        again.kill();
        again.waitForFinished(5000);
    }
}

void JackTestServer::stop() {
    if (suspended_) Kill();   // a stopped server does not end when asked
    suspended_ = false;
    if (killed_) reclaim();
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QFile::remove(QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".log")));
    if (!pointedAtServer_) return;
    if (hadServerVariable_)
        qputenv("JACK_DEFAULT_SERVER", oldServerVariable_);
    else
        qunsetenv("JACK_DEFAULT_SERVER");
    pointedAtServer_ = false;
}

JackRecorder::JackRecorder(int32_t channels, double maxSeconds)
    : channels_(channels), capacity_(int64_t(maxSeconds * JackTestServer::kRate)),
      buffer_(std::size_t(capacity_) * std::size_t(channels), 0.0f) {}

JackRecorder::~JackRecorder() { Close(); }

bool JackRecorder::Open() {
    jack_status_t status{};
    auto* client = jack_client_open("orvale-recorder", JackNoStartServer, &status);
    if (!client) {
        error_ = QStringLiteral("the recorder could not connect to the server (status %1)").arg(int(status));
        return false;
    }
    client_ = client;
    for (int32_t c = 0; c < channels_; ++c) {
        jack_port_t* port = jack_port_register(client, QStringLiteral("in_%1").arg(c + 1).toUtf8().constData(),
                                               JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (!port) {
            error_ = QStringLiteral("the recorder could not make its input ports");
            return false;
        }
        ports_.push_back(port);
    }
    jack_set_process_callback(client, &JackRecorder::process, this);
    jack_set_xrun_callback(client, &JackRecorder::xrun, this);
    if (jack_activate(client) != 0) {
        error_ = QStringLiteral("the recorder could not be activated");
        return false;
    }
    return true;
}

int JackRecorder::process(uint32_t frames, void* self) {
    auto& r = *static_cast<JackRecorder*>(self);
    r.period_.store(int32_t(frames));
    const int64_t at = r.frames_.load(std::memory_order_relaxed);
    const int64_t n = std::min<int64_t>(frames, r.capacity_ - at);
    if (n <= 0) return 0;
    for (int32_t c = 0; c < r.channels_; ++c) {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(static_cast<jack_port_t*>(r.ports_[std::size_t(c)]), frames));
        for (int64_t i = 0; i < n; ++i)
            r.buffer_[std::size_t((at + i) * r.channels_ + c)] = in[i];
    }
    r.frames_.store(at + n, std::memory_order_release);
    return 0;
}

int JackRecorder::xrun(void* self) {
    static_cast<JackRecorder*>(self)->xruns_.fetch_add(1);
    return 0;
}

int JackRecorder::ConnectFrom(const QString& pattern) {
    if (!client_) return 0;
    auto* client = static_cast<jack_client_t*>(client_);
    const char** names = jack_get_ports(client, pattern.toUtf8().constData(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    int connected = 0;
    for (int i = 0; names && names[i] && connected < channels_; ++i)
        if (jack_connect(client, names[i], jack_port_name(static_cast<jack_port_t*>(ports_[std::size_t(connected)]))) == 0)
            ++connected;
    if (names) jack_free(names);
    return connected;
}

void JackRecorder::Close() {
    if (!client_) return;
    auto* client = static_cast<jack_client_t*>(client_);
    jack_deactivate(client);
    jack_client_close(client);
    client_ = nullptr;
    ports_.clear();
}

std::vector<float> JackRecorder::Samples() const {
    const int64_t n = frames_.load(std::memory_order_acquire);
    return {buffer_.begin(), buffer_.begin() + std::ptrdiff_t(n * channels_)};
}

} // namespace orvale::testing
