// What the player tests share: a pump on the virtual clock, a parent that
// records every numbered report, and carts with generated audio in the
// test's machine root.
#pragma once
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "components/audioengine/AudioEngineErrors.h"
#include "engine/playout/iPlayerCallback.h"
#include "testsupport/AudioTestPump.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvale::testing {

struct Report {
    int16_t player;
    int32_t code;
    float value1;
    float value2;
};

// A parent that keeps the reports and hands out one set of audio settings.
class RecordingParent : public iPlayerCallback {
public:
    RecordingParent() : settings(std::make_shared<cAudioSettings>()) {}
    void PlayerEvent(int16_t& player, enPlayerEvent& code, float& a, float& b) override {
        reports.push_back({player, code, a, b});
    }
    void RecorderEvent(enRecorderEvent& code, float& a, float& b) override {
        recorderReports.push_back({0, code, a, b});
    }
    std::shared_ptr<cAudioSettings> AudioSettings() override { return settings; }

    // The codes reported, leaving out the frequent ones (position, level,
    // volume) unless asked.
    std::vector<int32_t> codes(bool all = false) const {
        std::vector<int32_t> out;
        for (const Report& r : reports)
            if (all || (r.code != 111 && r.code != 101 && r.code != 102)) out.push_back(r.code);
        return out;
    }
    std::vector<int32_t> recorderCodes(bool all = false) const {
        std::vector<int32_t> out;
        for (const Report& r : recorderReports)
            if (all || (r.code != 111 && r.code != 101)) out.push_back(r.code);
        return out;
    }
    void clear() {
        reports.clear();
        recorderReports.clear();
    }

    std::shared_ptr<cAudioSettings> settings;
    std::vector<Report> reports;
    std::vector<Report> recorderReports;
};

// A list's course through a lost device, from its reports: how many errors
// it raised (and whether each was the lost device), its largest step and
// any step back of its position, where it stood when it changed items, and
// where it ended.
struct ListCourse {
    int errors = 0;
    bool onlyDeviceLost = true;
    float largestStep = 0;
    bool wentBack = false;
    float changedAt = -1;
    float last = 0;
};
inline ListCourse CourseOf(const std::vector<Report>& reports) {
    ListCourse course;
    for (const Report& r : reports) {
        if (r.code == peError) {
            ++course.errors;
            course.onlyDeviceLost = course.onlyDeviceLost && r.value1 == float(components::aeeDeviceLost);
        }
        if (r.code == pePlayerListCurrentItemChanged) course.changedAt = course.last;
        if (r.code == pePositionChanged && r.value1 > 0) {
            course.wentBack = course.wentBack || r.value1 < course.last;
            course.largestStep = std::max(course.largestStep, r.value1 - course.last);
            course.last = r.value1;
        }
    }
    return course;
}

// A cart over generated audio (the position code unless a tone is given),
// `seconds` long, with its audio end there and no other point set.
inline std::shared_ptr<cHardDiskItem> MakeCart(const QString& reference, double seconds,
                                                FixtureShape shape = {}) {
    auto cart = std::make_shared<cHardDiskItem>();
    cart->Reference = reference;
    cart->ItemTitle = QStringLiteral("Title ") + reference;
    const QString path = QDir(MachineRoot()).filePath(QStringLiteral("cart%1.wav").arg(reference));
    shape.seconds = seconds;
    EXPECT_TRUE(WriteFixtureAudio(path, shape));
    cart->AudioFileName = path;
    cart->AudioEnd = float(seconds);
    cart->TotalLength = float(seconds);
    return cart;
}

} // namespace orvale::testing
