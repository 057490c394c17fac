/*
 * Checks the options dialog that edits the browser's filter text. FillFrom loads a text into the
 * widgets, with the store supplying the default audio format, and BuildText turns the widgets back
 * into text. The tests look at both ends and at the widgets between them, found by object name.
 * The last two cover the checks made by cmdOK_Click and the modal path through GetSettings, where
 * a queued timer plays the user.
 */
#include "cartbank/cAudioSettings.h"
#include "engine/browser/BrowserFilters.h"
#include "engine/browser/frmAudioBrowserOptions.h"
#include "testsupport/MemoryCartStore.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace orvale;
namespace ts = orvale::testing;

namespace {

// A store whose audio settings name a 48000 Hz mono format.
class StoreWithFormat : public ts::MemoryCartStore {
public:
    // The rate is set to 48000, unlike the 44100 the filters start with, so a test can tell that
    // the dialog took its format from the store. AudioFormat() may be null and is checked first.
    StoreWithFormat() : settings_(std::make_shared<cAudioSettings>()) {
        if (settings_->AudioFormat()) {
            settings_->AudioFormat()->SampleRate = 48000;
            settings_->AudioFormat()->Channels = 1;
        }
    }
    std::shared_ptr<cAudioSettings> AudioSettings() const override { return settings_; }

private:
    std::shared_ptr<cAudioSettings> settings_;
};

class BrowserOptionsTest : public ::testing::Test {
protected:
    StoreWithFormat store;
    // A widget needs a running QApplication before it is constructed, so one must exist before the
    // fixture is. Each test gets its own dialog in its load state.
    frmAudioBrowserOptions dialog;

    // findChild returns null when the name or the type does not fit, and callers use the result
    // directly, so these strings must follow the dialog's object names.
    template <typename T>
    T* child(const char* name) const { return dialog.findChild<T*>(QLatin1String(name)); }
    QString filled(const QString& text) {
        dialog.FillFrom(text, store);
        return dialog.BuildText().trimmed();
    }
};

// Switched-off options still show useful defaults, such as 20 for the extro and 30 for the length
// end, but BuildText leaves them out. Unlike the browser's own writer, the dialog also omits
// content flags that are all zero.
TEST_F(BrowserOptionsTest, EmptyTextGivesTheLoadStateAndOkWritesOnlyTheFormatMode) {
    EXPECT_EQ(filled(QString()), QStringLiteral("AudFmtMode=0"));
    EXPECT_FALSE(child<QCheckBox>("chkOversizeExtros")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtOversizeExtros")->text(), QStringLiteral("20"));
    EXPECT_FALSE(child<QLineEdit>("txtOversizeExtros")->isEnabled());
    EXPECT_EQ(child<QComboBox>("comboKHz")->currentText(), QStringLiteral("48000"));   // the store's format
    EXPECT_EQ(child<QComboBox>("comboChannels")->currentText(), QStringLiteral("Mono"));
    EXPECT_FALSE(child<QComboBox>("comboKHz")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("txtLengthRangeEnd")->text(), QStringLiteral("30"));
    EXPECT_FALSE(child<QCheckBox>("chkFixIncorrectLengths")->isEnabled());
    EXPECT_EQ(child<QComboBox>("comboEnding")->currentText(), QStringLiteral("Ends"));
    EXPECT_TRUE(child<QRadioButton>("optPlayedAny")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("optModifiedAny")->isChecked());
    EXPECT_FALSE(child<QDateEdit>("dtPlayedStart")->isEnabled());
    EXPECT_EQ(child<QDateEdit>("dtPlayedStart")->date(), QDate(2000, 1, 1));
    EXPECT_EQ(child<QDateEdit>("dtModifiedEnd")->date(), QDate::currentDate());
}

TEST_F(BrowserOptionsTest, ValuesAreReadAsTheDialogShowsThemAndWrittenBackInItsForms) {
    // The extro is rounded to a whole number with halves going to the even one: 20.5 gives 20 and
    // 21.5 gives 22, while 0.4 gives 0 and drops the filter. An unknown mode such as 9 falls back
    // to 0, and PlayedRec=12 comes back as 24. In MustHave=0005 the 5 counts as set, is written as
    // 1 and is filled up with zeros.
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"OvSizeExtro=20.5", "OvSizeExtro=20 AudFmtMode=0"},
        {"OvSizeExtro=21.5", "OvSizeExtro=22 AudFmtMode=0"},
        {"OvSizeExtro=0.4", "AudFmtMode=0"},
        {"AudFmtMode=1 AudKHZ=8000 AudCh=2", "AudFmtMode=1"},
        {"AudFmtMode=4 AudKHZ=22050 AudCh=2", "AudFmtMode=4 AudKHZ=22050 AudCh=2"},
        {"AudFmtMode=9", "AudFmtMode=0"},
        {"LenFixErr=1", "AudFmtMode=0 LenFixErr=1"},
        {"EndingType=0", "AudFmtMode=0 EndingType=0"},
        {"EndingType=3", "AudFmtMode=0 EndingType=1"},
        {"PlayedRec=12", "AudFmtMode=0 PlayedRec=24"},
        {"PlayedRec=48 PlayedSt=37000", "AudFmtMode=0 PlayedRec=48"},
        {"ModifiedSt=40000 ModifiedEnd=40010", "AudFmtMode=0 ModifiedSt=40000 ModifiedEnd=40010"},
        {"StLen=-2 EndLen=9", "AudFmtMode=0"},
        {"MustHave=0005", "AudFmtMode=0 MustHave=0001000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new dialog per case, so no widget state carries over from the previous text.
        frmAudioBrowserOptions fresh;
        fresh.FillFrom(QLatin1String(c.text), store);
        EXPECT_EQ(fresh.BuildText().trimmed(), QLatin1String(c.written));
    }
    // The box is disabled because LenErr is off, yet it keeps its check mark. BuildText goes by
    // the mark, which is why LenFixErr=1 is still written in the case above.
    dialog.FillFrom(QStringLiteral("LenFixErr=1"), store);
    EXPECT_TRUE(child<QCheckBox>("chkFixIncorrectLengths")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkFixIncorrectLengths")->isEnabled());
}

// The input uses only values the dialog can hold unchanged, such as a whole 25 for the extro. A
// value it rounds or replaces would make the two sides differ.
TEST_F(BrowserOptionsTest, DialogTextAndBrowserTextReadBackToTheSameFilters) {
    const QString text = QStringLiteral("OvSizeExtro=25 AudFmtMode=3 AudKHZ=44100 AudCh=1 EndingType=8 LenErr=1 "
                                        "LenFixErr=1 StLen=5 EndLen=60 PlayedSt=45000 PlayedEnd=45100 "
                                        "ModifiedRec=720 MustHave=1 CantHave=0000001");
    tyBrowserFilters fromBrowser, fromDialog;
    fromBrowser.SetText(text);
    dialog.FillFrom(fromBrowser.Text(), store);
    fromDialog.SetText(dialog.BuildText());
    // The two writers order the keys differently; the values agree.
    EXPECT_EQ(fromDialog.Text(), fromBrowser.Text());
    EXPECT_NE(dialog.BuildText(), fromBrowser.Text());
}

TEST_F(BrowserOptionsTest, OkChecksInOrderAndLeavesTheDialogOpen) {
    // A start without an end leaves the end box blank instead of at its default of 30, which
    // triggers the first check.
    dialog.FillFrom(QStringLiteral("StLen=5"), store);
    EXPECT_TRUE(child<QLineEdit>("txtLengthRangeEnd")->text().isEmpty());
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_EQ(ts::Ui().Prompts().last(), QStringLiteral("You must enter a start and end cart length"));
    child<QLineEdit>("txtLengthRangeEnd")->setText(QStringLiteral("9"));

    // A start after the end picker's load value (one month back) is refused on its tab.
    dialog.FillFrom(QStringLiteral("StLen=5 EndLen=9 PlayedSt=") +
                        QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate())),
                    store);
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_EQ(ts::Ui().Prompts().last(), QStringLiteral("The Played Start date cannot be after the End date"));
    EXPECT_EQ(child<QTabWidget>("tbsOptions")->currentIndex(), 1);
    // Takes the played range out of play, so that OK gets as far as the Last Modified check.
    child<QRadioButton>("optPlayedAny")->setChecked(true);

    child<QRadioButton>("optModifiedRecently")->setChecked(true);
    // Index -1 means no selection, the state the period check refuses.
    child<QComboBox>("comboModifiedRecently")->setCurrentIndex(-1);
    EXPECT_FALSE(dialog.cmdOK_Click());
    EXPECT_EQ(ts::Ui().Prompts().last(), QStringLiteral("You must select a Last Modified period!"));
    EXPECT_EQ(child<QTabWidget>("tbsOptions")->currentIndex(), 2);
    child<QComboBox>("comboModifiedRecently")->setCurrentIndex(1);
    // Equal dates pass.
    child<QRadioButton>("optModifiedRange")->setChecked(true);
    child<QDateEdit>("dtModifiedStart")->setDate(QDate(2026, 1, 1));
    child<QDateEdit>("dtModifiedEnd")->setDate(QDate(2026, 1, 1));
    EXPECT_TRUE(dialog.cmdOK_Click());
}

TEST_F(BrowserOptionsTest, GetSettingsReturnsTheNewTextOnOkAndLeavesItOnCancelOrClose) {
    QString settings = QStringLiteral("AudFmtMode=2");
    // No answer is queued for this call, so with a null store GetSettings has to return without
    // opening a modal dialog, which would wait forever.
    EXPECT_FALSE(frmAudioBrowserOptions::GetSettings(settings, nullptr));
    const auto answer = [](const char* button) {
        // Queued before GetSettings is called and run by the event loop of the modal dialog, when
        // that dialog is the active modal widget. The ASSERT leaves only this lambda, not the
        // test.
        QTimer::singleShot(0, [button] {
            auto* shown = qobject_cast<frmAudioBrowserOptions*>(QApplication::activeModalWidget());
            ASSERT_TRUE(shown);
            if (qstrcmp(button, "close") == 0) shown->close();
            else shown->findChild<QPushButton*>(QLatin1String(button))->click();
        });
    };
    for (const char* button : {"cmdCancel", "close"}) {
        answer(button);
        EXPECT_FALSE(frmAudioBrowserOptions::GetSettings(settings, &store)) << button;
        EXPECT_EQ(settings, QStringLiteral("AudFmtMode=2"));
    }
    // OK on an unchanged dialog still returns true and writes the text anew, hence the trimming
    // before the comparison.
    answer("cmdOK");
    EXPECT_TRUE(frmAudioBrowserOptions::GetSettings(settings, &store));
    EXPECT_EQ(settings.trimmed(), QStringLiteral("AudFmtMode=2"));
}

} // namespace
