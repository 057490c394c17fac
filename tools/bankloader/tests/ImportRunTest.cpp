// The file import run against the store in memory and the recording engine.
#include "cartbank/cHardDiskItem.h"
#include "tools/bankloader/tests/WizardFixture.h"
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace orvale;
using namespace orvale::testing;

namespace {

const QString kIn = QStringLiteral("e:\\In\\");
const auto kWav44 = [] { return Format(components::aftWave, 44100, 2); };

// The bytes of a file to import: a WAV file (a sound header and one frame)
// for a ".wav" name, which the run checks before anything, else a stand-in.
QByteArray contentFor(const QString& name) {
    if (!name.endsWith(".wav", Qt::CaseInsensitive)) return "audio";
    QByteArray bytes("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0data\x04\0\0\0", 44);
    return bytes + QByteArray(4, '\0');
}

class ImportRun : public ImportWizard {
public:
    // The files in the list and the summary made; the run not yet started.
    // Once the wizard is open, the same files are ticked again.
    void Ready(const QStringList& names, const QString& first = "10") {
        if (!opened) {
            ASSERT_TRUE(Open(2));
        }
        opened = true;
        for (const QString& name : names) {
            WriteFile(kIn + name, contentFor(name));
            if (!wizard->lvwFiles->FindRow("f" + kIn + name)) wizard->AddFileToList(kIn + name);
            wizard->lvwFiles->SetChecked(wizard->lvwFiles->FindRow("f" + kIn + name), true);
        }
        wizard->txtInitialHDRef->setText(first);
        wizard->chkNormalise->setChecked(false);
        wizard->BuildImportSummary();
        Ui().Clear();
    }
    bool Run() { return wizard->ImportFiles(); }
    bool opened = false;
};

TEST_F(ImportRun, AWaveFileInTheStoresFormatIsImportedWithoutACopy) {
    formats[kIn + "a.wav"] = kWav44();
    Ready({"a.wav"});
    ASSERT_TRUE(Run());
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_EQ(fake->calls, (QStringList{"import 10 e:\\In\\a.wav copy info=e:\\In\\a.wav", "save 10"}));
    EXPECT_EQ(Lines(), (QStringList{"Importing 'e:\\In\\a.wav' into cart 10...OK", "e:\\In\\a.wav -> cart 10: imported",
                                    "Finished!"}));
    EXPECT_EQ(Cart("10")->ItemTitle, "a");
    EXPECT_FALSE(wizard->lvwFiles->Checked(wizard->lvwFiles->Row(1)));
    EXPECT_EQ(wizard->prgOverall->value(), 100);
    EXPECT_EQ(handler.seen, (QStringList{"pre", "e:\\In\\a.wav -> 10"}));
}

TEST_F(ImportRun, OnlyWaveFilesLeftAsTheyAreNeedNoConverterAndMayBeLinked) {
    fake->cartbank->AllowAudioFileLinking = 1;
    Ready({"a.wav", "b.wav"});
    wizard->optAudioFormatLeave->setChecked(true);
    wizard->chkFilesCreateLink->setChecked(true);
    wizard->chkFilesDeleteOriginal->setEnabled(true);
    wizard->chkFilesDeleteOriginal->setChecked(true);
    ASSERT_TRUE(Run());
    EXPECT_EQ(lastConverter, nullptr);
    EXPECT_FALSE(wizard->chkFilesDeleteOriginal->isChecked());
    EXPECT_TRUE(fake->calls[0].contains(" link "));
    EXPECT_TRUE(fake->calls[2].contains(" link "));
    EXPECT_TRUE(platform::fs::FileExists(kIn + "a.wav"));
}

TEST_F(ImportRun, ATransportFileForcesTheConverterSoNothingIsLinked) {
    fake->cartbank->AllowAudioFileLinking = 1;
    formats[kIn + "a.wav"] = kWav44();
    Ready({"a.wav", "pack.zip"});
    wizard->optAudioFormatLeave->setChecked(true);
    wizard->chkFilesCreateLink->setChecked(true);
    ASSERT_TRUE(Run());
    ASSERT_NE(lastConverter, nullptr);
    EXPECT_FALSE(wizard->chkFilesCreateLink->isChecked());
    EXPECT_EQ(fake->calls, (QStringList{"import 10 e:\\In\\a.wav copy info=e:\\In\\a.wav", "save 10",
                                        "transport 11 e:\\In\\pack.zip"}));
    EXPECT_EQ(Lines()[2], "Unpacking Transport File 'e:\\In\\pack.zip'...OK");
    EXPECT_EQ(Lines()[3], "e:\\In\\pack.zip -> cart 11: imported");
}

// An MP3 file with the leave option is still converted into a WAV file in
// the cart's folder, and its results line says "Normalising".
TEST_F(ImportRun, AnMp3IsConvertedIntoATemporaryFileInTheCartsFolder) {
    formats[kIn + "song.mp3"] = Format(components::aftMPEGLayer3, 48000, 2);
    Ready({"song.mp3"});
    wizard->optAudioFormatLeave->setChecked(true);
    ASSERT_TRUE(Run());
    EXPECT_EQ(copies, QStringList{"e:\\In\\song.mp3 -> d:\\Carts 2 44100 2"});
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Normalising 'e:\\In\\song.mp3'...Processing 'song'...Finished");
    EXPECT_EQ(lines[1], "OK");
    // the results name the source and its cart, not the converted copy
    EXPECT_EQ(lines[2], "Importing 'e:\\In\\song.mp3' into cart 10...OK");
    EXPECT_EQ(lines[3], "e:\\In\\song.mp3 -> cart 10: imported");
    EXPECT_TRUE(fake->calls[0].endsWith("copy info=e:\\In\\song.mp3"));   // the source gives the titles
    // The converted copy is gone once the store has it.
    EXPECT_TRUE(QDir(NativePath("d:\\Carts")).entryList(QDir::Files).isEmpty());
}

TEST_F(ImportRun, TheCartbanksFormatReplacesAChosenOneAtTheRun) {
    formats[kIn + "a.wav"] = Format(components::aftWave, 22050, 1);
    Ready({"a.wav"});
    *wizard->ImportFormat = *Format(components::aftWave, 32000, 1);
    wizard->optAudioFormatDefault->setChecked(true);
    ASSERT_TRUE(Run());
    EXPECT_EQ(copies, QStringList{"e:\\In\\a.wav -> d:\\Carts 2 44100 2"});
    EXPECT_EQ(wizard->ImportFormat->SampleRate, 44100);
}

TEST_F(ImportRun, WithNormalisingTheScanComesFirst) {
    formats[kIn + "a.wav"] = kWav44();
    Ready({"a.wav"});
    wizard->chkNormalise->setChecked(true);
    wizard->txtNormalise->setText("85");
    ASSERT_TRUE(Run());
    EXPECT_TRUE(lastConverter->normalise);
    EXPECT_FLOAT_EQ(lastConverter->percentage, 85.0f);
    const QStringList lines = Lines();
    EXPECT_EQ(lines[0], "Converting 'e:\\In\\a.wav'...Scanning 'a'...Finished");
    EXPECT_EQ(lines[1], "Processing 'a'...Finished");
    EXPECT_EQ(lines[2], "OK");
}

TEST_F(ImportRun, AFormatThatCannotBeReadFailsAnMp3ButNotAWaveAndTheRunGoesOn) {
    Ready({"a.wav", "b.mp3", "c.wav"});
    EXPECT_FALSE(Run());
    EXPECT_EQ(fake->calls, (QStringList{"import 10 e:\\In\\a.wav copy info=e:\\In\\a.wav", "save 10",
                                        "import 12 e:\\In\\c.wav copy info=e:\\In\\c.wav", "save 12"}));
    EXPECT_EQ(Lines()[2], "Couldn't import 'e:\\In\\b.mp3' because its audio format could not be read");
    EXPECT_EQ(Lines()[3], "e:\\In\\b.mp3: not imported: its audio format could not be read");
    EXPECT_EQ(Ui().Prompts().back(), "Some files were not imported");
    EXPECT_TRUE(wizard->lvwFiles->Checked(wizard->lvwFiles->Row(2)));
    EXPECT_FALSE(wizard->lvwFiles->Checked(wizard->lvwFiles->Row(3)));
}

// A cart filled after the summary was made (by another run) is reported in
// use and the file goes to the next free cart of the numbering, and so on.
TEST_F(ImportRun, ACartInUseIsPassedOverAndTheRunGoesOn) {
    formats[kIn + "a.wav"] = formats[kIn + "b.wav"] = kWav44();
    Ready({"a.wav", "b.wav"});
    fake->Add("10", 5, 5);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Lines(), (QStringList{"Couldn't import 'e:\\In\\a.wav' into cart 10 because the cart is in use",
                                    "Importing 'e:\\In\\a.wav' into cart 11...OK", "e:\\In\\a.wav -> cart 11: imported",
                                    "Couldn't import 'e:\\In\\b.wav' into cart 11 because the cart is in use",
                                    "Importing 'e:\\In\\b.wav' into cart 12...OK", "e:\\In\\b.wav -> cart 12: imported",
                                    "Finished!"}));
    EXPECT_FALSE(wizard->lvwFiles->Checked(wizard->lvwFiles->Row(1)));
    EXPECT_FALSE(wizard->lvwFiles->Checked(wizard->lvwFiles->Row(2)));
}

TEST_F(ImportRun, EveryFailureIsReportedAsOne) {
    const struct {
        const char* name;
        std::function<void(ImportRun&)> set;
        QString line;
        // The item's outcome line: "not imported" unless the cart holds the
        // file all the same, and then what it lacks.
        QString outcome = "e:\\In\\a.wav: not imported: ";
        QString prompt = "Some files were not imported";   // the run's last message
    } cases[] = {
        {"no cart", [](ImportRun& t) { t.wizard->lvwSummary->SetSubItem(t.wizard->lvwSummary->Row(1), "DEST", ""); },
         "Couldn't import e:\\In\\a.wav because no cart number"},
        {"cart 0", [](ImportRun& t) { t.wizard->lvwSummary->SetSubItem(t.wizard->lvwSummary->Row(1), "DEST", "0"); },
         "Couldn't import e:\\In\\a.wav because no cart number"},
        {"no right", [](ImportRun& t) { t.wizard->lvwSummary->SetSubItem(t.wizard->lvwSummary->Row(1), "DEST", "501"); t.fake->HighestCart = 600; },
         "Couldn't import 'e:\\In\\a.wav' into cart 501 because you are not allowed to edit it"},
        {"import", [](ImportRun& t) { t.fake->importResult = false; }, "Importing 'e:\\In\\a.wav' into cart 10...Failed!"},
        // Both files are in their carts: the run does not say they failed.
        {"save", [](ImportRun& t) { t.fake->saveResult = 3; },
         "Importing 'e:\\In\\a.wav' into cart 10...Imported, but incomplete",
         "e:\\In\\a.wav -> cart 10: imported, but its titles and timing points could not be saved in its record (",
         "All files were imported, but some carts lack part of what their file brought (see the results)"},
        {"copy", [](ImportRun& t) { t.copyResult = -5; t.wizard->chkNormalise->setChecked(true); },
         "Failed! The source file could not be opened"},
    };
    for (const auto& c : cases) {
        TearDown();
        fake = std::make_shared<FakeStore>();
        copies.clear();
        copyResult = 0;
        SetUp();
        opened = false;
        formats[kIn + "a.wav"] = kWav44();
        Ready({"a.wav", "b.wav"});
        c.set(*this);
        EXPECT_FALSE(Run()) << c.name;
        const QStringList lines = Lines();
        EXPECT_TRUE(lines.contains(c.line)) << c.name << "\n" << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter(c.outcome).size(), 1) << c.name;
        EXPECT_EQ(lines.filter("e:\\In\\a.wav: not imported").size(), c.outcome.contains("not imported") ? 1 : 0)
            << c.name;
        EXPECT_EQ(lines.last(), "Finished!") << c.name;
        EXPECT_EQ(Ui().Prompts().back(), c.prompt) << c.name;
        // the failure of one file is not the end of the run: the next is still tried
        EXPECT_TRUE(fake->calls.join(" ").contains("e:\\In\\b.wav")) << c.name;
    }
}

TEST_F(ImportRun, RefusalsBeforeTheFirstItem) {
    ASSERT_TRUE(Open(2));
    EXPECT_FALSE(Run());
    EXPECT_EQ(Ui().Prompts(), QStringList{"There are no Files to import!"});

    Ready({"a.wav"}, "0");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must set the initial Cart number to start importing to."});

    Ready({"a.wav"});
    handler.pre = false;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Ui().Prompts().isEmpty());
    EXPECT_TRUE(fake->calls.isEmpty());
}

TEST_F(ImportRun, AHandlerThatDeclinesEndsTheRun) {
    formats[kIn + "a.wav"] = formats[kIn + "b.wav"] = kWav44();
    Ready({"a.wav", "b.wav"});
    handler.imported = false;
    EXPECT_FALSE(Run());
    EXPECT_EQ(Lines(), (QStringList{"Importing 'e:\\In\\a.wav' into cart 10...e:\\In\\a.wav: not imported: the program "
                                    "that started the import refused it",
                                    "Finished!"}));
    EXPECT_EQ(fake->calls.size(), 2);
}

TEST_F(ImportRun, StopFinishesTheItemUnderWayThenEnds) {
    formats[kIn + "a.wav"] = formats[kIn + "b.wav"] = kWav44();
    Ready({"a.wav", "b.wav"});
    wizard->chkNormalise->setChecked(true);
    wizard->chkFilesDeleteOriginal->setChecked(true);
    duringCopy = [this](FakeConverter&) { wizard->cmdStopImport->click(); };
    ASSERT_TRUE(Run());
    EXPECT_TRUE(wizard->bStopImport);
    EXPECT_FALSE(wizard->cmdStopImport->isEnabled());
    EXPECT_FALSE(platform::fs::FileExists(kIn + "a.wav"));   // the item is finished, its deletion included
    EXPECT_TRUE(platform::fs::FileExists(kIn + "b.wav"));
    EXPECT_EQ(Lines().mid(3), (QStringList{"Importing 'e:\\In\\a.wav' into cart 10...OK", "Deleting 'a.wav'...OK",
                                           "e:\\In\\a.wav -> cart 10: imported", "Finished!"}));
    EXPECT_EQ(wizard->prgOverall->value(), 100);
}

TEST_F(ImportRun, TheCartsOwnAudioFileIsNeverDeleted) {
    const QString own = fake->GetHDAudioFileName("10", true);
    ASSERT_TRUE(WriteFile(own, contentFor(own)));
    formats[own] = Format(components::aftWave, 22050, 1);
    ASSERT_TRUE(Open(2));
    wizard->AddFileToList(own);
    wizard->txtInitialHDRef->setText("10");
    wizard->chkOverwriteHDItems->setChecked(true);
    wizard->chkFilesDeleteOriginal->setChecked(true);
    wizard->BuildImportSummary();
    fake->Add("10", 5, 5);
    ASSERT_TRUE(Run());
    EXPECT_EQ(copies.size(), 1);
    EXPECT_TRUE(platform::fs::FileExists(own));
    EXPECT_FALSE(wizard->ResultsText().contains("Deleting"));
}

TEST_F(ImportRun, TimingPointsGoInOnlyWhenTheyFitBeforeTheNext) {
    formats[kIn + "a.wav"] = kWav44();
    const struct {
        const char* extro;
        const char* introEnd;
        const char* introStart;
        float wantExtro, wantIntroEnd, wantIntroStart;
    } cases[] = {
        {"50", "20", "5", 50, 20, 5},
        {"", "20", "", 60, 20, 0},      // no extro: the import's (the audio end) stays
        {"60", "70", "5", 60, 0, 0},    // an extro not below the audio end; an intro end past it
        {"0", "20", "20", 60, 20, 0},   // an intro start equal to the intro end is not set
    };
    for (const auto& c : cases) {
        fake->DeleteHDItem("10", false, true);
        Ready({"a.wav"});
        QTreeWidgetItem* item = wizard->lvwSummary->Row(1);
        wizard->lvwSummary->SetSubItem(item, "EXTRO", c.extro);
        wizard->lvwSummary->SetSubItem(item, "INTROEND", c.introEnd);
        wizard->lvwSummary->SetSubItem(item, "INTROSTART", c.introStart);
        ASSERT_TRUE(Run());
        const auto cart = Cart("10");
        EXPECT_FLOAT_EQ(cart->Extro(), c.wantExtro) << c.extro;
        EXPECT_FLOAT_EQ(cart->IntroEnd(), c.wantIntroEnd) << c.introEnd;
        EXPECT_FLOAT_EQ(cart->IntroStart(), c.wantIntroStart) << c.introStart;
    }
}

TEST_F(ImportRun, TheProgressFormula) {
    formats[kIn + "a.wav"] = formats[kIn + "b.wav"] = kWav44();
    Ready({"a.wav", "b.wav"});
    wizard->chkNormalise->setChecked(true);
    std::vector<int> seen;
    duringCopy = [&](FakeConverter&) { seen.push_back(wizard->prgOverall->value()); };
    ASSERT_TRUE(Run());
    // At 50% of the copy pass of item k of 2: (0.5 x 0.4 + k - 0.4) / 2.
    EXPECT_EQ(seen, (std::vector<int>{40, 90}));
}

// Closing the window during a run counts as Stop; the window closes once
// the run has returned.
TEST_F(ImportRun, ClosingDuringTheRunWaitsForIt) {
    formats[kIn + "a.wav"] = formats[kIn + "b.wav"] = kWav44();
    Ready({"a.wav", "b.wav"});
    wizard->chkNormalise->setChecked(true);
    wizard->show();
    GoTo(6);
    duringCopy = [this](FakeConverter&) { wizard->close(); };
    Ui().QueueResult(platform::mb::Yes);
    wizard->ctlWizard->PressNext();   // page 7: the run
    EXPECT_EQ(copies.size(), 1);
    EXPECT_TRUE(wizard->bWizardClosing);
    QCoreApplication::processEvents();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->ImportFormat, nullptr);
}

} // namespace
