// What the player tests share: a pump, a control on it, fixture files in the
// test's machine root and a log of the control's events.
#pragma once
#include "components/audioengine/VelvoPlayer.h"
#include "testsupport/AudioTestPump.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace orvale::components {

// Every event of a control as one word, position reports with their flag
// ("Position+" when it entered another section), ramp events with the
// reference ("Started3").
class EventLog {
public:
    explicit EventLog(VelvoPlayer& p) {
        auto add = [this](const QString& s) { events << s; };
        QObject::connect(&p, &VelvoPlayer::AudioOpened, [=] { add("Opened"); });
        QObject::connect(&p, &VelvoPlayer::AudioCued, [=] { add("Cued"); });
        QObject::connect(&p, &VelvoPlayer::AudioPlaying, [=] { add("Playing"); });
        QObject::connect(&p, &VelvoPlayer::AudioPaused, [=] { add("Paused"); });
        QObject::connect(&p, &VelvoPlayer::AudioClosed, [=] { add("Closed"); });
        QObject::connect(&p, &VelvoPlayer::PositionReport, [=](bool f) { add(f ? "Position+" : "Position"); });
        QObject::connect(&p, &VelvoPlayer::VolumeChangeStarted, [=](int r) { add(QStringLiteral("Started%1").arg(r)); });
        QObject::connect(&p, &VelvoPlayer::VolumeChangeNotify, [=](int r) { add(QStringLiteral("Notify%1").arg(r)); });
        QObject::connect(&p, &VelvoPlayer::VolumeChangeEnded, [=](int r) { add(QStringLiteral("Ended%1").arg(r)); });
        QObject::connect(&p, &VelvoPlayer::AudioError, [=](int c) { add(QStringLiteral("Error%1").arg(c)); });
        QObject::connect(&p, &VelvoPlayer::IntroStartPassed, [=] { add("IntroStart"); });
        QObject::connect(&p, &VelvoPlayer::IntroEndPassed, [=] { add("IntroEnd"); });
        QObject::connect(&p, &VelvoPlayer::ExtroPassed, [=] { add("Extro"); });
        QObject::connect(&p, &VelvoPlayer::AudioEndPassed, [=] { add("End"); });
        QObject::connect(&p, &VelvoPlayer::HookStartPassed, [=] { add("HookStart"); });
        QObject::connect(&p, &VelvoPlayer::HookEndPassed, [=] { add("HookEnd"); });
        QObject::connect(&p, &VelvoPlayer::LoopRestarted, [=] { add("LoopRestarted"); });
        QObject::connect(&p, &VelvoPlayer::LoopFinished, [=] { add("LoopFinished"); });
        QObject::connect(&p, &VelvoPlayer::SweepStartPassed, [=] { add("SweepStart"); });
    }
    // The events other than position, level and volume reports.
    QStringList marks() const {
        QStringList out;
        for (const QString& e : events)
            if (!e.startsWith(QLatin1String("Position"))) out << e;
        return out;
    }
    int count(const QString& name) const { return int(events.count(name)); }
    QStringList events;
};

class PlayerTest : public ::testing::Test {
protected:
    QString fixture(const QString& name, const testing::FixtureShape& choice = {}) {
        const QString path = QDir(testing::MachineRoot()).filePath(name);
        EXPECT_TRUE(testing::WriteFixtureAudio(path, choice));
        return path;
    }
    testing::AudioTestPump pump;
    VelvoPlayer player{pump.engine};
};

} // namespace orvale::components
