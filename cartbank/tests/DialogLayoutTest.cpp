// The cart library's windows as a user sees them: every text whole, a fixed
// border that still fits the content, fields that grey with their labels, a
// check list without fold arrows, and a Tab key that reads like the page.
#include "cartbank/MultimediaDevices.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "cartbank/frmAudioFormat.h"
#include "cartbank/frmAudioLocations.h"
#include "cartbank/frmAudioSettings.h"
#include "cartbank/frmGlobalCartbankSettings.h"
#include "cartbank/uListSettings.h"
#include "components/devices/FakeWaveDevices.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace components::waveformat;

// Builds the dialogs with sample data and looks for clipped texts and faults in the Tab order.
// Those helpers return lists, which are joined into one text and compared with an empty one, so a
// failure prints the faults themselves. This function shows the dialog and lets Qt handle the
// waiting events first, so that the layout has settled before it is measured. It then brings each
// tab to the front, where the size must not change, and expects equal smallest and largest sizes.
// The remaining tests compare labels, lists and row positions directly.
void expectLaidOut(QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    const QSize size = dialog.size();
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_EQ(dialog.size(), size) << "the same size with tab " << i << " in front";
        }
    }
    EXPECT_EQ(testing::ClippedTexts(dialog).join("; ").toStdString(), "") << qPrintable(dialog.objectName());
    EXPECT_EQ(testing::TabOrderFaults(dialog).join("; ").toStdString(), "") << qPrintable(dialog.objectName());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed border";
}

class DialogLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is installed before a test builds its form, so the names and number of devices
        // do not depend on the machine. The long names give the layout something to fit.
        auto devices = std::make_shared<components::FakeWaveDeviceTable>();
        for (const char* name : {"Studio Desk Channel 1", "Studio Desk Channel 2", "Studio Desk Channel 3",
                                 "Studio Desk Channel 4"})
            devices->AddOut(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16, name);
        devices->AddIn(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16, "Studio Microphone");
        SetWaveDeviceTable(devices);
        // Four players go with the four outputs above.
        settings.NumberPlayers = 4;
        settings.AutomaticPlayerAssignment = false;
        settings.LastPlayer = cAudioSettings::LastPlayerCode;
        settings.AudioEditor = "c:\\Program Files\\Editor\\editor.exe";
    }
    void TearDown() override { SetWaveDeviceTable(nullptr); }

    // The forms receive a pointer to this object. As a member of the fixture it outlives the
    // forms, which are local to the tests.
    cAudioSettings settings;
};

TEST_F(DialogLayout, AudioSettingsFitsEveryTabInBothModes) {
    for (bool limited : {false, true}) {
        // Each mode gets a new form, so the layout of the limited mode cannot lean on what the
        // normal mode left behind.
        frmAudioSettings form;
        form.SetSettings(&settings);
        form.SetLimitedMode(limited);
        SCOPED_TRACE(limited ? "limited" : "normal");
        expectLaidOut(form);
    }
}

TEST_F(DialogLayout, StoreSettingsAndLocationsFit) {
    cCartbank cartbank;
    // The store is filled with long values before the forms receive it, so that the texts are
    // measured with real content.
    cartbank.NumberCarts = 20000;
    cartbank.CDDBEnabled = 1;
    cartbank.CDDBServer = QLatin1String(cCartbank::DefaultCDDBServer);
    cartbank.CDDBEmailAddress = "engineer@station.example";
    // Locations 1 to 5 end in bank1 and 6 to 11 in bank2, which gives network paths of realistic
    // length.
    for (int16_t i = 1; i <= 11; ++i)
        cartbank.SetAudioLocation(i, QString("\\\\playout\\carts\\bank%1").arg(i > 5 ? 2 : 1));
    frmGlobalCartbankSettings settingsForm;
    settingsForm.SetCartbank(&cartbank);
    expectLaidOut(settingsForm);
    // If the box is already ticked, setChecked(true) sends no signal. The first round then tests
    // the state the form set up itself, and the second tests the change.
    for (bool on : {true, false}) {   // "percent" greys with its box
        settingsForm.chkNormalise->setChecked(on);
        EXPECT_EQ(settingsForm.lblNormalisePercent->isEnabled(), on);
        EXPECT_EQ(settingsForm.txtNormaliseLevel->isEnabled(), on);
    }
    frmAudioLocations locations;
    locations.SetCartbank(&cartbank);
    // This form is measured without being shown, and its size and border are not checked here.
    EXPECT_EQ(testing::ClippedTexts(locations).join("; ").toStdString(), "");
    EXPECT_EQ(testing::TabOrderFaults(locations).join("; ").toStdString(), "");
}

TEST_F(DialogLayout, FormatChooserGreysEachLabelWithItsList) {
    // All four fields are asked for, so each list has a label to compare and the audio type alone
    // decides what is grey.
    frmAudioFormat chooser(components::aftWave | components::aftMPEGLayer3,
                           afcSampleRate | afcChannels | afcSampleSize | afcBitRate);
    chooser.SetFormat(*settings.AudioFormat());
    // The label is found through the form layout, so a list that sits outside that layout would
    // give a null pointer here.
    const auto labelOf = [&](QComboBox* list) {
        return chooser.findChild<QFormLayout*>()->labelForField(list);
    };
    EXPECT_EQ(testing::ClippedTexts(chooser).join("; ").toStdString(), "");
    EXPECT_EQ(testing::TabOrderFaults(chooser).join("; ").toStdString(), "");
    for (int type : {components::aftWave, components::aftMPEGLayer3}) {
        // The entry is found by its stored type and not by its position, so the order of the list
        // does not matter.
        chooser.comboType->setCurrentIndex(chooser.comboType->findData(type));
        // This does not say which lists a type enables, just that a label is grey exactly when its
        // list is.
        for (QComboBox* list : {chooser.comboSampleRate, chooser.comboChannels, chooser.comboSampleSize,
                                chooser.comboBitRate})
            EXPECT_EQ(labelOf(list)->isEnabled(), list->isEnabled()) << qPrintable(list->currentText());
    }
}

TEST_F(DialogLayout, CheckListRowsStandApartWithoutFoldArrows) {
    uListSettings list;
    QTreeWidgetItem* group = list.AddGroup("AUDIO", "Audio Files:");
    QTreeWidgetItem* first = list.AddSetting(group, "A", "Use 'Legacy' mode to copy/move carts.", false);
    QTreeWidgetItem* second = list.AddSetting(group, "B", "Increase the size of the buffers", true);
    list.show();
    // The rectangles read below depend on a finished layout, so the events caused by show() must
    // be handled first.
    QApplication::processEvents();
    EXPECT_FALSE(list.rootIsDecorated());
    EXPECT_FALSE(list.itemsExpandable());
    const QRect a = list.visualItemRect(first);
    const QRect b = list.visualItemRect(second);
    // The distance between the tops of two neighbouring rows is the height of one row. With a font
    // 16 pixels high it must be at least 20.
    EXPECT_GE(b.top() - a.top(), list.fontMetrics().height() + 4) << "rows a little taller than their text";
    // The list asks for the room of its longest caption.
    EXPECT_GE(list.sizeHint().width(), list.fontMetrics().horizontalAdvance(first->text(0)) + list.indentation());
}

} // namespace
} // namespace orvale
