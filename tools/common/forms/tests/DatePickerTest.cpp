/*
 * Checks the date picker and the About box, partly by setting widgets directly and partly by
 * running the modal dialog. Tests of SelectDate queue their user action first, since that call
 * does not return until the dialog ends. The About tests work with files, registry values and
 * recorded prompts, and share one audio engine between two boxes. Times are seconds of the day
 * held as floats, compared exactly because the whole seconds used here fit a float.
 */
#include "tools/common/forms/frmAbout.h"
#include "tools/common/forms/frmDatePicker.h"
#include "components/audioengine/AudioEngine.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "testsupport/TestRoot.h"
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvale;
namespace t = orvale::testing;

namespace {
// Runs the action once the modal dialog's own event loop is running.
void WhenShown(frmDatePicker& picker, std::function<void()> action) {
    // A zero timer fires only when events are processed, so it waits for the loop SelectDate
    // starts and must be set before that call. Naming the picker as context drops the action if
    // the picker is destroyed first.
    QTimer::singleShot(0, &picker, std::move(action));
}
const tySerialDate kStart{46000, 9.0f * 3600 + 125};   // 9:02:05
} // namespace

TEST(DatePicker, ProposalsAndAnswersByMode) {
    frmDatePicker picker;
    picker.Propose(kStart, true, false);
    // isHidden() tells what Propose asked for even though this window is not shown; isVisible()
    // would be false for both boxes.
    EXPECT_FALSE(picker.TimeBox()->isHidden());
    EXPECT_TRUE(picker.HourBox()->isHidden());
    EXPECT_EQ(picker.Answer(), kStart);

    picker.Propose(kStart, true, true);
    EXPECT_TRUE(picker.TimeBox()->isHidden());
    EXPECT_FALSE(picker.HourBox()->isHidden());
    EXPECT_EQ(picker.HourBox()->text(), "09");
    // The hour mode drops minutes and seconds: 32525 s becomes 9 x 3600 = 32400.
    EXPECT_EQ(picker.Answer(), (tySerialDate{46000, 9.0f * 3600}));
    picker.HourBox()->setText(QStringLiteral("7"));
    EXPECT_EQ(picker.Answer().SerialTime, 25200.0f);

    // Without the time the day comes at 0 s and the window is the shorter one.
    picker.Propose(kStart, false, false);
    EXPECT_EQ(picker.Answer(), (tySerialDate{46000, 0.0f}));
    const int shortHeight = picker.height();
    picker.Propose(kStart, true, false);
    EXPECT_GT(picker.height(), shortHeight);

    // Day 0 proposes today and the present hour.
    const tySerialDate now = helpers::DateTime().CurrentSerialDate();
    picker.Propose(tySerialDate{}, true, true);
    EXPECT_EQ(frmDatePicker::DayOfDate(picker.Calendar()->selectedDate()), now.SerialDate);
    // The cast binds before the division, so this is whole-number division: 32525 s gives 9.
    EXPECT_EQ(picker.HourBox()->text().toInt(), static_cast<int>(now.SerialTime) / 3600);
}

TEST(DatePicker, OkEscAndCloseBox) {
    {
        frmDatePicker picker;
        WhenShown(picker, [&] { picker.OKButton()->click(); });
        EXPECT_EQ(picker.SelectDate(kStart, true, false), kStart);
        EXPECT_FALSE(picker.bCancelled);
    }
    {
        frmDatePicker picker;
        WhenShown(picker, [&] { QTest::keyClick(&picker, Qt::Key_Escape); });
        // Cancelling gives the empty date, not the proposal, and bCancelled says so separately.
        EXPECT_EQ(picker.SelectDate(kStart, true, false), tySerialDate{});
        EXPECT_TRUE(picker.bCancelled);
    }
    {
        frmDatePicker picker;
        WhenShown(picker, [&] { picker.close(); });
        EXPECT_EQ(picker.SelectDate(kStart, true, true), tySerialDate{});
        EXPECT_TRUE(picker.bCancelled);
    }
    {
        // A chosen day (Enter on the calendar) with the hour box's hour.
        frmDatePicker picker;
        WhenShown(picker, [&] {
            picker.Calendar()->setSelectedDate(frmDatePicker::DateOfDay(46003));
            picker.HourBox()->setText(QStringLiteral("99"));
            // Emitted by hand in place of Enter on the calendar; it alone ends SelectDate here, as
            // no button is clicked. The 99 is taken as 23, so the time is 82800 s.
            emit picker.Calendar()->activated(picker.Calendar()->selectedDate());
        });
        EXPECT_EQ(picker.SelectDate(kStart, true, true), (tySerialDate{46003, 23.0f * 3600}));
        EXPECT_EQ(picker.HourBox()->text(), "23");
    }
}

TEST(DatePicker, HourBoxTakesDigitsOnlyAndIsCorrectedOnLeaving) {
    frmDatePicker picker;
    picker.Propose(kStart, true, true);
    picker.show();
    picker.activateWindow();
    picker.HourBox()->setFocus();
    picker.HourBox()->clear();
    QTest::keyClicks(picker.HourBox(), QStringLiteral("a7x"));
    EXPECT_EQ(picker.HourBox()->text(), "7");
    picker.OKButton()->setFocus();
    // The event is sent by hand, so the correction is tested even where the window gets no real
    // focus; 7 becomes 07.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(picker.HourBox(), &out);
    EXPECT_EQ(picker.HourBox()->text(), "07");
}

TEST(About, VersionCopyrightSoundAndSystemInformation) {
    tyApplicationInfo info;
    info.ExeName = QStringLiteral("RundownIntake3");
    info.ProductName = QStringLiteral("RundownIntake");
    info.Major = 3;
    info.Minor = 0;
    info.Revision = 7;
    info.LegalCopyright = QStringLiteral("Copyright (C) Halvern");
    components::audioengine::AudioEngine::Options options;
    auto engine = std::make_shared<components::audioengine::AudioEngine>(options);
    {
        frmAbout about(info, QStringLiteral("c:\\prog"), nullptr, engine);
        EXPECT_EQ(about.VersionText(), "Version 3.0.7");
        EXPECT_EQ(about.CopyrightText(), "Copyright (C) Halvern");
        EXPECT_EQ(about.SupportEmailLink(),
                  "mailto:" + frmAbout::SupportEmail + "?subject=RundownIntake Version 3.0.7");
        EXPECT_EQ(about.SupportWebLink(), "http://" + frmAbout::SupportWebsite);
        // No sound file: the logo is inert.
        EXPECT_FALSE(about.LogoLive());
        about.LogoClicked();
        EXPECT_FALSE(about.SoundPlaying());

        // No system information program on this machine.
        about.StartSysInfo();
        // back() must not be called on an empty list, so this check has to end the test rather
        // than only note a failure.
        ASSERT_FALSE(t::Ui().Prompts().isEmpty());
        EXPECT_EQ(t::Ui().Prompts().back(), "System Information Is Unavailable At This Time");
    }
    // A one-second WAV beside the program plays on a click and stops on OK.
    QByteArray wav("RIFF");
    const int32_t dataBytes = 8000 * 2;
    auto le32 = [](int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](int16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows its own field: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header, 36 in all, plus the samples. Those are 8000 of 2 bytes, one
    // second of 16-bit mono sound.
    wav += le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) +
           le16(16) + "data" + le32(dataBytes) + QByteArray(dataBytes, '\0');
    // The sound is found by ExeName in the folder given to the box, and is written before the
    // second box is built.
    ASSERT_TRUE(t::WriteFile(QStringLiteral("c:\\prog\\RundownIntake3.abt"), wav));
    frmAbout about(info, QStringLiteral("c:\\prog"), nullptr, engine);
    EXPECT_TRUE(about.LogoLive());
    about.LogoClicked();
    EXPECT_TRUE(about.SoundPlaying());
    about.accept();
    EXPECT_FALSE(about.SoundPlaying());
}

TEST(About, GetKeyValueTellsMissingFromEmpty) {
    // Starting from a non-empty value shows that a missing key also clears the caller's string, so
    // only the return value tells missing from empty.
    QString value = QStringLiteral("old");
    EXPECT_FALSE(frmAbout::GetKeyValue(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nothing"),
                                       QStringLiteral("PATH"), value));
    EXPECT_TRUE(value.isEmpty());
    ASSERT_TRUE(helpers::Registry().WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\T"),
                                                        QStringLiteral("Empty"), QString()));
    ASSERT_TRUE(helpers::Registry().WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\T"),
                                                        QStringLiteral("PATH"), QStringLiteral("c:\\x.exe")));
    EXPECT_TRUE(frmAbout::GetKeyValue(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\T"),
                                      QStringLiteral("Empty"), value));
    EXPECT_TRUE(value.isEmpty());
    // Lower-case names find the same entry; value is empty before the call, so the path below can
    // only come from it.
    EXPECT_TRUE(frmAbout::GetKeyValue(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("software\\t"),
                                      QStringLiteral("path"), value));
    EXPECT_EQ(value, "c:\\x.exe");
}
