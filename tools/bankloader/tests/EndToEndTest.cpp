// A WAV file with a cart chunk, an MP3 file with tags and a transport file
// imported into a temporary Cartbank through the whole wizard, then read
// back through the cart store.
#include "adapter/CartStore.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/cd/CDImageWriter.h"
#include "components/cd/CDRipperX.h"
#include "components/wizard/WizardManager.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include "testsupport/TestRoot.h"
#include "tools/bankloader/CBLoader.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/bankloader/frmImportAudio.h"
#include "engine/audiocopy/MultimediaNCTAdditions.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include <QtEndian>
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

const QString kIn = QStringLiteral("e:\\In\\");

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Tool() = tyToolState{};
        SetToolApplication(BankLoaderApplication());
        UseFileBasedCartStore();
        qputenv("ORVALE_USERNAME", "editor");
        demo::tyImportStation station;
        station.NumberCarts = 100;
        ASSERT_TRUE(demo::MakeImportStation(station));
        ASSERT_TRUE(InitialiseTool(2, false, QString()));
        Ui().Clear();
    }
    void TearDown() override {
        TerminateTool();
        Tool() = tyToolState{};
        qunsetenv("ORVALE_USERNAME");
    }
    std::shared_ptr<cHardDiskItem> Cart(const QString& n) {
        enHDInfoLevel level = hiilBasic;
        return Tool().ToolPlaySysAudio->GetHDItem(n, level);
    }
};

TEST_F(EndToEnd, WavMp3AndTransportFileIntoTheCartbank) {
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    ASSERT_TRUE(demo::WriteToneWav(kIn + "Ident.wav", 2.0, 880.0));
    ASSERT_TRUE(demo::WriteCartTitles(kIn + "Ident.wav", "Station Ident", "Studio Voices"));
    ASSERT_TRUE(demo::WriteToneMp3(kIn + "Song.mp3", 3.0, 440.0, "Sunrise Song", "The Early Birds", "Morning"));
    // A transport file of a cart made here, which then leaves the store.
    ASSERT_TRUE(demo::WriteToneWav(kIn + "Bed.wav", 1.5, 220.0, 22050, 1));
    ASSERT_TRUE(store.ImportAudioFile(0, "90", kIn + "Bed.wav", false, false));
    ASSERT_TRUE(store.ExportHDTransportFile(0, "90", kIn + "Bed.zip", nullptr, {}, true));
    ASSERT_TRUE(store.DeleteHDItem("90", false, true));

    frmImportAudio wizard;
    ASSERT_TRUE(wizard.PrepareWizard(2, "20", kIn + "Ident.wav|" + kIn + "Song.mp3|" + kIn + "Bed.zip", nullptr));
    ASSERT_EQ(wizard.lvwFiles->RowCount(), 3);
    wizard.chkNormalise->setChecked(false);
    for (int page : {2, 4, 5, 6}) {
        ASSERT_EQ(wizard.ctlWizard->CurrentPageNumber(), page);
        wizard.ctlWizard->PressNext();   // the question on page 6 takes its default answer, Yes
    }
    EXPECT_EQ(wizard.ctlWizard->CurrentPageNumber(), components::WizardManager::kFinishPage)
        << wizard.ResultsText().toStdString();
    EXPECT_TRUE(wizard.ResultsText().endsWith(": imported\r\nFinished!\r\n")) << wizard.ResultsText().toStdString();
    EXPECT_FALSE(wizard.ResultsText().contains("not imported"));

    const auto ident = Cart("20");
    ASSERT_TRUE(ident);
    EXPECT_EQ(ident->ItemTitle, "Station Ident");
    EXPECT_EQ(ident->ArtistName(1), "Studio Voices");
    EXPECT_NEAR(ident->TotalLength, 2.0, 0.01);

    const auto song = Cart("21");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->ItemTitle, "Sunrise Song");
    EXPECT_EQ(song->ArtistName(1), "The Early Birds");
    EXPECT_EQ(song->description(1), "Morning");
    EXPECT_NEAR(song->TotalLength, 3.0, 0.1);
    int32_t samples = 0;
    const auto format = GetAudioFileFormatNCT(store.GetHDAudioFileName("21", true), samples);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Type, components::aftWave);   // converted to the store's format
    EXPECT_EQ(format->SampleRate, 44100);

    const auto bed = Cart("22");
    ASSERT_TRUE(bed);
    EXPECT_NEAR(bed->TotalLength, 1.5, 0.01);
    EXPECT_TRUE(platform::fs::FileExists(store.GetHDAudioFileName("22", true)));
    // No converted copy is left beside the carts.
    EXPECT_EQ(QDir(platform::paths::ToNative(demo::CartFolder(1))).entryList({"*.WAV", "*.wav"}, QDir::Files),
              (QStringList{"OVL00020.WAV", "OVL00021.WAV", "OVL00022.WAV"}));
}

// The samples of a WAV file's data chunk.
QByteArray dataChunk(const QByteArray& wav) {
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        if (wav.mid(at, 4) == "data") return wav.mid(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

// Takes the wizard through its CD pages from cart 30 with every track of the
// disc image at `cue` (two tracks) selected, to its results.
void RipEveryTrack(frmImportAudio& wizard, const QString& cue) {
    std::vector<std::unique_ptr<components::CDDrive>> drives;
    drives.push_back(std::make_unique<components::CueImageDrive>(cue));
    wizard.CDRipperX1->SetDrives(std::move(drives));
    ASSERT_TRUE(wizard.PrepareWizard(1, "30", QString(), nullptr));
    wizard.tmrCD_Timer();
    ASSERT_EQ(wizard.lvwCDTracks->RowCount(), 2);
    wizard.cmdCDSelectAll_Click();
    for (int page : {3, 4, 5, 6}) {
        ASSERT_EQ(wizard.ctlWizard->CurrentPageNumber(), page) << Ui().Prompts().join('|').toStdString();
        wizard.ctlWizard->PressNext();
    }
}

TEST_F(EndToEnd, CDTracksIntoTheCartbankSampleForSample) {
    std::vector<QByteArray> pcm;
    const QString cue = components::WriteCueImage("c:\\Image", "disc", {{225, true, 440.0}, {150, true, 660.0}}, &pcm);
    ASSERT_FALSE(cue.isEmpty());
    frmImportAudio wizard;
    RipEveryTrack(wizard, cue);
    if (HasFatalFailure()) return;
    EXPECT_EQ(wizard.ctlWizard->CurrentPageNumber(), components::WizardManager::kFinishPage)
        << wizard.ResultsText().toStdString();
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    for (const int n : {0, 1}) {
        const QString cart = QString::number(30 + n);
        const auto record = Cart(cart);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->ItemTitle, QStringLiteral("Track %1").arg(n + 1));
        EXPECT_NEAR(record->TotalLength, pcm[size_t(n)].size() / 4 / 44100.0, 0.01);
        EXPECT_TRUE(dataChunk(ReadFile(store.GetHDAudioFileName(cart, true))) == pcm[size_t(n)]) << cart.toStdString();
    }
    // Only the carts' own files are left: the rips went into them.
    EXPECT_EQ(QDir(platform::paths::ToNative(demo::CartFolder(1))).entryList({"*.WAV", "*.wav"}, QDir::Files),
              (QStringList{"OVL00030.WAV", "OVL00031.WAV"}));
}

// A CD track whose cart another program holds when the rip is to go in is
// skipped as in use and not imported; the next track goes on into its own.
TEST_F(EndToEnd, ARipIntoACartHeldElsewhereIsSkipped) {
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    const QString cue = components::WriteCueImage("c:\\Image", "disc", {{150, true, 440.0}, {150, true, 660.0}});
    ASSERT_FALSE(cue.isEmpty());
    CartStore other(store.CartBank());
    ASSERT_FALSE(other.OpenLocations(0, true));
    int32_t error = 0;
    const auto held = other.ClaimInfoRecord(30, error);
    ASSERT_TRUE(held) << error;

    frmImportAudio wizard;
    RipEveryTrack(wizard, cue);
    if (HasFatalFailure()) return;
    const QString results = wizard.ResultsText();
    EXPECT_TRUE(results.contains("because the cart is in use")) << results.toStdString();
    EXPECT_TRUE(results.contains(": not imported: cart 30 is in use")) << results.toStdString();
    EXPECT_FALSE(Cart("30") && Cart("30")->TotalLength >= 0);
    ASSERT_TRUE(Cart("31"));
    EXPECT_EQ(Cart("31")->ItemTitle, "Track 2");
    EXPECT_EQ(QDir(platform::paths::ToNative(demo::CartFolder(1))).entryList({"*.WAV", "*.wav"}, QDir::Files),
              QStringList{"OVL00031.WAV"});
}

// A cart another program holds when the file's audio is to go in (filled
// by another run since the summary was made) is reported in use: the file
// goes to the next free cart when carts are numbered in order, and is not
// imported when the file's name gives the cart.
TEST_F(EndToEnd, ACartHeldElsewhereIsPassedOver) {
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    ASSERT_TRUE(demo::WriteToneWav(kIn + "0042 Ident.wav", 1.0, 880.0));
    const struct { bool fromNames; const char* held; const char* into; } cases[] = {
        {false, "20", "21"},
        {true, "42", nullptr},
    };
    for (const auto& c : cases) {
        CartStore other(store.CartBank());
        ASSERT_FALSE(other.OpenLocations(0, true));
        int32_t error = 0;
        const auto held = other.ClaimInfoRecord(QString(c.held).toInt(), error);
        ASSERT_TRUE(held) << error;

        frmImportAudio wizard;
        ASSERT_TRUE(wizard.PrepareWizard(2, "20", kIn + "0042 Ident.wav", nullptr));
        wizard.chkNormalise->setChecked(false);
        if (c.fromNames) wizard.optReadHDRefs->setChecked(true);
        for (int page : {2, 4, 5, 6}) {
            ASSERT_EQ(wizard.ctlWizard->CurrentPageNumber(), page) << c.held;
            wizard.ctlWizard->PressNext();
        }
        const QString results = wizard.ResultsText();
        EXPECT_TRUE(results.contains("Couldn't import '" + kIn + "0042 Ident.wav' into cart " + c.held +
                                     " because the cart is in use"))
            << results.toStdString();
        EXPECT_FALSE(platform::fs::FileExists(store.GetHDAudioFileName(c.held, true))) << c.held;
        if (c.into) {
            EXPECT_TRUE(results.contains(kIn + "0042 Ident.wav -> cart " + c.into + ": imported")) << results.toStdString();
            ASSERT_TRUE(Cart(c.into));
            EXPECT_NEAR(Cart(c.into)->TotalLength, 1.0, 0.01);
        } else {
            EXPECT_TRUE(results.contains(kIn + "0042 Ident.wav: not imported: cart 42 is in use")) << results.toStdString();
        }
        // No converted copy is left beside the carts.
        for (const QString& name :
             QDir(platform::paths::ToNative(demo::CartFolder(1))).entryList({"*.WAV", "*.wav"}, QDir::Files))
            EXPECT_TRUE(name.startsWith("OVL")) << name.toStdString();
    }
}

} // namespace
