// The CD rip run over a generated disc image into the store in memory: what
// reaches the carts (the image's samples, complete), the results and event
// log texts, the tracks that stop the run or are skipped, Stop, the rights
// check, a failed import, the status lines and the progress arithmetic.
#include "cartbank/cHardDiskItem.h"
#include "platform/Paths.h"
#include "tools/bankloader/ImportConverter.h"
#include "tools/bankloader/tests/CDWizardFixture.h"
#include <QDir>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

using namespace orvale;
using namespace orvale::testing;

namespace {

// The store keeps what each import was given, as it stood then.
class RippingStore : public FakeStore {
public:
    std::map<QString, QByteArray> audio;
    bool ImportAudioFile(int32_t hwnd, const QString& ref, const QString& file, bool link, bool del, bool* read,
                         const QString& info, bool history) override {
        audio[ref] = ReadFile(file);
        return FakeStore::ImportAudioFile(hwnd, ref, file, link, del, read, info, history);
    }
};

class CDRipRun : public CDWizard {
public:
    void SetUp() override {
        fake = ripping;
        CDWizard::SetUp();
    }
    // The disc read, the given tracks ticked, the summary made from cart 10
    // on, the store's own format (PCM) chosen, no normalising.
    void Ready(const std::vector<int>& ticked, const std::vector<components::tyCDImageTrack>& tracks = ThreeTracks()) {
        OpenOnCD(tracks);
        Poll();
        for (int t : ticked) wizard->lvwCDTracks->SetChecked(Row(t), true);
        wizard->txtInitialHDRef->setText("10");
        wizard->optAudioFormatDefault->setChecked(true);
        wizard->chkNormalise->setChecked(false);
        wizard->chkCDAutoTop->setChecked(false);
        wizard->BuildImportSummary();
        Ui().Clear();
    }
    QStringList CartFolder() const {
        return QDir(platform::paths::ToNative("d:\\Carts")).entryList(QDir::Files);
    }
    std::shared_ptr<RippingStore> ripping = std::make_shared<RippingStore>();
};

TEST_F(CDRipRun, RipsEachTickedTrackIntoItsCart) {
    Ready({1, 3});
    wizard->lvwCDTracks->SetText(Row(3), " Title=\"Ann Lee - Night Song\"");
    wizard->SplitCDTrackTitles();
    wizard->BuildImportSummary();
    ASSERT_TRUE(wizard->RipTracks());
    EXPECT_TRUE(Ui().Prompts().isEmpty()) << Ui().Prompts().join('|').toStdString();
    EXPECT_EQ(Lines(), (QStringList{"Ripping 01 - 'Track 1'...Finished", "Ripping 03 - 'Night Song'...Finished",
                                    "Finished!"}));
    // Complete rips of the image's samples, in the store's PCM format: no conversion.
    ASSERT_EQ(ripping->audio.count("10"), 1u);
    EXPECT_TRUE(ripping->audio["10"].mid(44) == pcm[0]);
    EXPECT_TRUE(ripping->audio["11"].mid(44) == pcm[2]);
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_EQ(Cart("11")->ItemTitle, "Night Song");
    EXPECT_EQ(Cart("11")->ArtistName(1), "Ann Lee");
    EXPECT_EQ(Events(), (QStringList{"7 Import CD Track: CD Track : 01 '(Track 1') into Cart 10 = 1",
                                     "7 Import CD Track: CD Track : 03 '(Night Song') into Cart 11 = 1"}));
    // The temporary rips are gone from the cart folder.
    EXPECT_TRUE(CartFolder().isEmpty()) << CartFolder().join('|').toStdString();
    EXPECT_EQ(handler.seen, (QStringList{"pre", "d:\\Carts\\OVL00010.WAV -> 10", "d:\\Carts\\OVL00011.WAV -> 11"}));
    EXPECT_EQ(wizard->prgOverall->value(), 100);
}

// The summary sorted by title (a click on its header) before the run: each
// cart still gets its own row's track, titles and result lines.
TEST_F(CDRipRun, ASortedSummaryPairsEachTrackWithItsOwnCart) {
    Ready({1, 2, 3});
    wizard->lvwCDTracks->SetText(Row(1), " Title=\"Cee\"");
    wizard->lvwCDTracks->SetText(Row(2), " Title=\"Bee\"");
    wizard->lvwCDTracks->SetText(Row(3), " Title=\"Ay\"");
    wizard->SplitCDTrackTitles();
    wizard->BuildImportSummary();
    // Carts 10, 11, 12 go to tracks 1, 2, 3; the header click sorts the rows Ay, Bee, Cee.
    GoTo(6);
    wizard->show();
    QApplication::processEvents();
    QHeaderView* header = wizard->lvwSummary->header();
    const int titleColumn = 2;
    ASSERT_TRUE(header->isVisible());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(titleColumn) + 4, header->height() / 2));
    ASSERT_EQ(ImportListView::SubItem(wizard->lvwSummary->Row(1), QStringLiteral("TITLE")), "Ay");
    ASSERT_TRUE(wizard->RipTracks());
    const std::map<QString, int> trackOfCart{{"10", 1}, {"11", 2}, {"12", 3}};
    const std::map<int, QString> titleOfTrack{{1, "Cee"}, {2, "Bee"}, {3, "Ay"}};
    for (const auto& [cart, track] : trackOfCart) {
        SCOPED_TRACE(cart.toStdString());
        ASSERT_EQ(ripping->audio.count(cart), 1u);
        EXPECT_TRUE(ripping->audio[cart].mid(44) == pcm[std::size_t(track - 1)]);
        EXPECT_EQ(Cart(cart)->ItemTitle, titleOfTrack.at(track));
    }
    EXPECT_EQ(Lines(), (QStringList{"Ripping 03 - 'Ay'...Finished", "Ripping 02 - 'Bee'...Finished",
                                    "Ripping 01 - 'Cee'...Finished", "Finished!"}));
    EXPECT_EQ(Events(), (QStringList{"7 Import CD Track: CD Track : 03 '(Ay') into Cart 12 = 1",
                                     "7 Import CD Track: CD Track : 02 '(Bee') into Cart 11 = 1",
                                     "7 Import CD Track: CD Track : 01 '(Cee') into Cart 10 = 1"}));
}

TEST_F(CDRipRun, ADataTrackInTheQueueEndsTheRun) {
    for (const int data : {1, 2}) {
        SCOPED_TRACE(data);
        wizard = std::make_unique<frmImportAudio>();
        ripping->audio.clear();
        auto tracks = ThreeTracks();
        tracks[size_t(data - 1)].Audio = false;
        Ready({1, 2, 3}, tracks);
        EXPECT_FALSE(wizard->RipTracks());
        EXPECT_EQ(Ui().Prompts(), (QStringList{QStringLiteral("Track #0%1 is a data track and cannot be Ripped!").arg(data),
                                               "Some files were not ripped"}));
        EXPECT_EQ(ripping->audio.count("10"), data == 2 ? 1u : 0u);
        EXPECT_EQ(ripping->audio.count("12"), 0u);
        EXPECT_TRUE(CartFolder().isEmpty());
    }
}

TEST_F(CDRipRun, CartsFilledSinceTheSummaryAreSkipped) {
    Ready({1, 2, 3});
    fake->Add("11", 30, 30);
    ASSERT_TRUE(wizard->RipTracks());
    EXPECT_EQ(Lines(), (QStringList{"Ripping 01 - 'Track 1'...Finished",
                                    "Couldn't import '02' into cart 11 because the cart is in use",
                                    "Ripping 03 - 'Track 3'...Finished", "Finished!"}));
    EXPECT_EQ(ripping->audio.count("11"), 0u);
    EXPECT_EQ(Cart("11")->TotalLength, 30);
}

TEST_F(CDRipRun, WhenEveryQueuedCartIsInUseTheQueueIsDone) {
    Ready({2, 3});
    fake->Add("10", 30, 30);
    fake->Add("11", 30, 30);
    EXPECT_TRUE(wizard->RipTracks());
    EXPECT_TRUE(Ui().Prompts().isEmpty()) << Ui().Prompts().join('|').toStdString();
    EXPECT_TRUE(ripping->audio.empty());
}

TEST_F(CDRipRun, StopDuringTheSecondTrackKeepsTheFirstAndTheOldAudio) {
    Ready({1, 2}, {{150, true}, {600, true}, {150, true}});
    wizard->chkOverwriteHDItems->setChecked(true);
    fake->Add("11", 30, 30);
    wizard->BuildImportSummary();
    QStringList statuses;
    QObject::connect(wizard->CDRipperX1, &components::CDRipperX::RipStatus, wizard.get(), [&](int32_t code, int32_t) {
        statuses << wizard->lblCurrentStatus->text();
        if (code == components::rsProgress && wizard->ItemsDone == 2) wizard->cmdStopImport->click();
    });
    EXPECT_FALSE(wizard->RipTracks());
    EXPECT_TRUE(statuses.contains("Ripping Cancelled."));
    EXPECT_EQ(Ui().Prompts(), QStringList{"Some files were not ripped"});
    EXPECT_EQ(Lines(), (QStringList{"Ripping 01 - 'Track 1'...Finished", "Ripping 02 - 'Track 2'...Cancelled",
                                    "Finished!"}));
    EXPECT_EQ(ripping->audio.count("10"), 1u);
    EXPECT_EQ(ripping->audio.count("11"), 0u);
    EXPECT_EQ(Cart("11")->TotalLength, 30);
    EXPECT_TRUE(CartFolder().isEmpty());
}

TEST_F(CDRipRun, NothingIsRippedIntoACartTheUserMayNotEdit) {
    fake->cartbank->NumberCarts = 900;
    fake->HighestCart = 900;
    Ready({1});
    wizard->lvwSummary->SetSubItem(wizard->lvwSummary->Row(1), "DEST", "700");
    EXPECT_FALSE(wizard->RipTracks());
    EXPECT_EQ(Lines(), (QStringList{"Couldn't import '01' into cart 700 because you are not allowed to edit it",
                                    "Finished!"}));
    EXPECT_TRUE(ripping->audio.empty());
    EXPECT_TRUE(CartFolder().isEmpty());
}

TEST_F(CDRipRun, AFailedImportOrSaveIsReportedAndLogged) {
    for (const bool importFails : {true, false}) {
        SCOPED_TRACE(importFails);
        wizard = std::make_unique<frmImportAudio>();
        fake->importResult = !importFails;
        fake->saveResult = importFails ? 0 : 3;
        Ready({1});
        EXPECT_FALSE(wizard->RipTracks());
        // A track in its cart without its titles is not said to have failed:
        // ripping it again would put it into a second cart.
        EXPECT_EQ(Lines(), (QStringList{"Ripping 01 - 'Track 1'...Finished",
                                        importFails ? "Importing into cart 10...Failed!"
                                                    : "Importing into cart 10...Imported, but its titles could not be "
                                                      "saved in its record",
                                        "Finished!"}));
        EXPECT_EQ(Ui().Prompts().back(), importFails ? "Some files were not ripped"
                                                     : "All tracks were imported, but some carts lack their titles (see "
                                                       "the results)");
        EXPECT_EQ(Events().last(), "7 Import CD Track: CD Track : 01 '(Track 1') into Cart 10 = 0");
        EXPECT_TRUE(CartFolder().isEmpty());
        fake->DeleteHDItem("10", false, true);
    }
}

TEST_F(CDRipRun, NormalisingAndToppingGoThroughTheConverter) {
    Ready({1});
    wizard->chkNormalise->setChecked(true);
    wizard->chkCDAutoTop->setChecked(true);
    QStringList statuses;
    beforeCopy = [&](FakeConverter&) { statuses << wizard->lblCurrentStatus->text(); };
    ASSERT_TRUE(wizard->RipTracks());
    ASSERT_NE(lastConverter, nullptr);
    EXPECT_TRUE(lastConverter->normalise);
    EXPECT_TRUE(lastConverter->autoTop);
    EXPECT_EQ(lastConverter->autoTopThreshold, 0);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies[0].startsWith("d:\\Carts\\")) << copies[0].toStdString();
    EXPECT_TRUE(copies[0].contains(" -> d:\\Carts ")) << copies[0].toStdString();
    EXPECT_EQ(statuses, QStringList{"Normalising, 'Topping' CD Track..."});
    EXPECT_TRUE(CartFolder().isEmpty()) << CartFolder().join('|').toStdString();
}

// The audio of a WAV file's data chunk.
QByteArray waveData(const QByteArray& file) {
    const qsizetype at = file.indexOf("data", 12);
    return at < 0 ? QByteArray() : file.mid(at + 8);
}

// "Automatically trim the silence from the start" through the real
// converter: a track that starts with half a second of digital silence goes
// into its cart from its first sound on, every sample after it exact.
TEST_F(CDRipRun, AutoTopTrimsTheDigitalSilenceAtTheStartOfATrack) {
    Ready({1}, {{225, true, 440.0, 22050}});
    wizard->chkCDAutoTop->setChecked(true);
    wizard->ConverterFactory = [] { return std::make_unique<ImportConverter>(); };
    ASSERT_TRUE(wizard->RipTracks());
    ASSERT_EQ(ripping->audio.count("10"), 1u);
    // The image's track less its leading frames of zeros (at least the half second).
    QByteArray expected = pcm[0];
    qsizetype lead = 0;
    while (lead + 4 <= expected.size() && expected.mid(lead, 4) == QByteArray(4, '\0')) lead += 4;
    ASSERT_GE(lead, 22050 * 4);
    expected.remove(0, lead);
    EXPECT_TRUE(waveData(ripping->audio["10"]) == expected)
        << waveData(ripping->audio["10"]).size() << " bytes, expected " << expected.size();
}

TEST_F(CDRipRun, ACompressedStoreFormatAloneNamesCompressing) {
    Tool().ToolAudioSettings->AudioFormat()->FormatTag = 17;
    Ready({1});
    QStringList statuses;
    beforeCopy = [&](FakeConverter&) { statuses << wizard->lblCurrentStatus->text(); };
    ASSERT_TRUE(wizard->RipTracks());
    EXPECT_EQ(statuses, QStringList{"Compressing CD Track..."});
}

TEST_F(CDRipRun, StatusLinesAndProgress) {
    Ready({1});
    struct Case {
        int32_t code, position;
        const char* text;
    } cases[] = {
        {2, 4711, "Jitter Could Not Be Corrected.  4711"}, {3, 0, "Speed Adjusted to Correct Error."},
        {4, 0, "Read Failed."},           {5, 0, "Retrying Read."},
        {6, 0, "Retry Failed."},          {8, 0, "File Aborted."},
        {9, 0, "Buffer Could Not Be Initialized."}, {10, 0, "Error Creating File."},
        {11, 0, "Error Writing File."},   {12, 0, "Error Closing File."},
        {13, 0, "Drive Could Not Be Initialized."}, {14, 0, "Ripping Cancelled."},
        {99, 0, "Ripping Cancelled."},   // unknown codes leave the line
    };
    for (const Case& c : cases) {
        emit wizard->CDRipperX1->RipStatus(c.code, c.position);
        EXPECT_EQ(wizard->lblCurrentStatus->text().toStdString(), c.text) << c.code;
    }
    // Track 2 of 3 at half way: the overall bar at 1.2 / 3 of its maximum.
    wizard->RipFirstBlock = 1000;
    wizard->RipLastBlock = 1000 + 75 * 64;
    wizard->ItemsDone = 2;
    wizard->ItemsTotal = 3;
    emit wizard->CDRipperX1->RipStatus(7, 1000 + 75 * 32);
    EXPECT_EQ(wizard->lblCurrentStatus->text(), "Ripping 00:32 / 01:04");
    EXPECT_EQ(wizard->prgCurrent->value(), 50);
    EXPECT_EQ(wizard->prgOverall->value(), 40);
}

} // namespace
