// The podcast window and its settings on a demo station: a whole run into a
// folder, the run's refusals, the settings window's checks, and the FTP
// password kept in its store and nowhere else.
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/RegistryHelper.h"
#include "components/net/PasswordStore.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/FtpTestServer.h"
#include "testsupport/RunProgram.h"
#include "testsupport/SecretScan.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include "tools/feedbuilder/FeedBuilderSettings.h"
#include "tools/feedbuilder/cFilePublisher.h"
#include "tools/feedbuilder/frmFeedBuilder.h"
#include "tools/feedbuilder/frmSettings.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvale;
using helpers::HKEY_LOCAL_MACHINE;
using helpers::Registry;

namespace {

// Each test gets a fresh demo station, a scripted UI and a loaded window that publishes into a
// folder. Cart 1 has audio; the audio file of cart 2 has been removed.
class FeedBuilderWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window and its publisher are made, and taken back in TearDown so that it
        // does not reach other tests.
        qputenv("ORVALE_PASSWORD_STORE", "file");
        // Message boxes go to this object, and the tests compare the prompts it has collected.
        ui = std::make_shared<platform::ScriptedUi>();
        platform::SetUi(ui);
        SetToolApplication(FeedBuilderApplication());
        SetToolCommandLine(QStringList{});
        UseFileBasedCartStore();
        demo::tyImportStation station;
        station.NumberCarts = 50;
        ASSERT_TRUE(demo::MakeImportStation(station));
        ASSERT_TRUE(InitialiseTool(2, false, QString()));
        putCart(1, QStringLiteral("Morning Show"), QStringLiteral("Sam Carter"), QStringLiteral("Best bits"));
        putCart(2, QStringLiteral("Lost Audio"), QString(), QString());
        enHDInfoLevel level = hiilBasic;
        // Just the file goes: the cart still names it, and that makes the conversion of cart 2
        // fail later.
        ASSERT_TRUE(platform::fs::RemoveFile(Tool().ToolPlaySysAudio->GetHDItem(QStringLiteral("2"), level)->AudioFileName));
        // This is a path and no more. The folder is not created here, so a test can show that a
        // stopped run did not create it either.
        destination = QDir(platform::paths::MachineRoot()).filePath(QStringLiteral("web/pods"));
        window = std::make_unique<frmFeedBuilder>();
        ASSERT_TRUE(window->Load());
        window->show();   // the browser follows a new cart number only when shown
        // Set after Load, because Load brings the stored settings into the publisher.
        window->Publisher().DestinationType = pdFolder;
        window->Publisher().DestinationLocation = destination + QLatin1Char('/');
        // Drops prompts from the start-up, so that a test sees those of its own steps.
        ui->Clear();
    }
    // The window goes before the tool because it works on the tool's store, and the UI stays until
    // both are finished.
    void TearDown() override {
        window.reset();
        TerminateTool();
        platform::SetUi(nullptr);
        qunsetenv("ORVALE_PASSWORD_STORE");
    }

    // A failed ASSERT in here leaves this helper and not the test that called it; the failure is
    // still recorded.
    void putCart(int n, const QString& title, const QString& artist, const QString& description) {
        const QString reference = QString::number(n);
        enHDInfoLevel level = hiilFull;
        std::shared_ptr<cHardDiskItem> cart = Tool().ToolPlaySysAudio->GetHDItem(reference, level);
        ASSERT_TRUE(cart);
        cart->Reference = reference;
        cart->ItemTitle = title;
        cart->SetArtistName(1, artist);
        cart->SetDescription(1, description);
        cart->AudioEnd = cart->TotalLength = 2.0f;
        orvale::testing::WriteWav(cart->AudioFileName, 2.0);
        ASSERT_EQ(Tool().ToolPlaySysAudio->SaveHDItem(reference, *cart, hiilFull, false, false), 0);
    }
    // A missing file and an empty one both give an empty result, so isEmpty() serves as the check
    // that nothing was published.
    QByteArray published(const QString& name) const {
        return platform::fs::ReadAll(QDir(destination).filePath(name)).value_or(QByteArray());
    }
    QString stored(const QString& value) const {
        return Registry().ReadRegistryString(HKEY_LOCAL_MACHINE, kFeedBuilderKey, value, QStringLiteral("<none>"));
    }

    // Shared with the platform layer, which is given the same object in SetUp.
    std::shared_ptr<platform::ScriptedUi> ui;
    std::unique_ptr<frmFeedBuilder> window;
    // Has no slash at the end: QDir uses it as it is, and a slash is added where it goes into the
    // publisher.
    QString destination;
};

// Follows one run from the cart to the finished feed and then looks at what it stored, logged and
// tidied up.
TEST_F(FeedBuilderWindowTest, ARunConvertsPublishesAndRemembers) {
    // Both calls are needed: Upload takes the cart from the browser, while ItemClick fills the
    // item's texts.
    window->ctlBrowser->SetHDReference(QStringLiteral("1"));
    window->ItemClick(QStringLiteral("1"));
    EXPECT_EQ(window->txtItemTitle->text(), QStringLiteral("Morning Show - Sam Carter"));
    EXPECT_EQ(window->txtItemDescription->text(), QStringLiteral("Best bits"));
    // The ampersand tests both sides: the feed has to escape it, and the stored setting has to
    // keep it plain.
    window->txtPodcastTitle->setText(QStringLiteral("Kestrel & Co"));
    window->Publisher().PublishedBaseLocation = QStringLiteral("http://kestrel.example/pods/");
    // The folder in the name does not exist yet, so the run has to create it below the
    // destination, and the enclosure address has to contain it.
    window->txtItemFilename->setText(QStringLiteral("shows/morning.mp3"));

    // A close asked for during the run is refused.
    bool stayed = false;
    // PublishBegin is emitted from inside Upload, so the close request arrives while the run is
    // active. The result is kept in a variable because Upload has to finish before it is checked.
    QObject::connect(&window->Publisher(), &cFilePublisher::PublishBegin, window.get(), [&] {
        window->close();
        stayed = window->isVisible();
    });
    ASSERT_TRUE(window->Upload());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ui->Prompts(), QStringList{QStringLiteral("The Podcast has been published.")});
    const QByteArray audio = published(QStringLiteral("shows/morning.mp3"));
    ASSERT_GT(audio.size(), 1000);
    // An MP3 file begins with an ID3 tag or directly with a frame, whose sync pattern starts with
    // the byte 0xFF.
    EXPECT_TRUE(audio.startsWith("ID3") || uchar(audio[0]) == 0xFF);   // an MP3 file
    const QString feed = QString::fromLatin1(published(QStringLiteral("podcast.xml")));
    EXPECT_TRUE(feed.contains(QStringLiteral("<title>Kestrel &amp; Co</title>")));
    // The length in the enclosure is compared with the size of the published file, so a size taken
    // from the cart's WAV file would fail here.
    EXPECT_TRUE(feed.contains(QStringLiteral("<enclosure url=\"http://kestrel.example/pods/shows/morning.mp3\" length=\"") +
                              QString::number(audio.size()) + QStringLiteral("\" type=\"audio/mpeg\" />")));
    // A separate XML parser judges whether the feed is well formed. With --noout it prints errors
    // alone, and exit code 0 means the file was parsed; xmllint has to be installed for this test.
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QDir(destination).filePath("podcast.xml")});
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();

    // The texts and the cart are kept; the event log has the export; the
    // temporary and prepared files are gone; the bar is hidden again.
    EXPECT_EQ(stored(QStringLiteral("PodcastTitle")), QStringLiteral("Kestrel & Co"));
    EXPECT_EQ(stored(QStringLiteral("ItemFileName")), QStringLiteral("shows/morning.mp3"));
    EXPECT_EQ(Tool().ToolDirectory->UserSetting(QStringLiteral("FeedBuilder.LastHDReference")), QStringLiteral("1"));
    const auto events = Tool().ToolDirectory->EventLog()->Events(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Title, QStringLiteral("PodCast Exported"));
    // 1 is the result logged for a conversion that worked; the test of the missing audio expects
    // 0.
    EXPECT_EQ(events[0].Result, 1);
    EXPECT_EQ(window->Publisher().PreparedFilesCount(), 0);
    EXPECT_TRUE(QDir(platform::paths::ToNative(window->Publisher().PreparationPath))
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty());
    // isVisibleTo asks about the bar's own state within the window, whether or not the window
    // itself is on the screen.
    EXPECT_FALSE(window->prgProgress->isVisibleTo(window.get()));
    EXPECT_TRUE(window->lblPublishAction->text().isEmpty());
}

// The cases run one after another in the same window, so each one has to repair what the case
// before it broke, or the earlier message would come up again.
TEST_F(FeedBuilderWindowTest, RunsThatStopBeforePublishing) {
    // Without a channel description the feed would be broken: a message,
    // and nothing is converted.
    window->ctlBrowser->SetHDReference(QStringLiteral("1"));
    window->ItemClick(QStringLiteral("1"));
    window->txtPodcastDescription->clear();
    EXPECT_FALSE(window->Upload());
    EXPECT_EQ(ui->Prompts(),
              QStringList{QStringLiteral("You must enter a Description and a Link URL for the Podcast Channel.")});
    // The log may hold other events, so the check is that the newest one is not an export.
    EXPECT_TRUE(Tool().ToolDirectory->EventLog()->Events(1).empty() ||
                Tool().ToolDirectory->EventLog()->Events(1)[0].Title != QStringLiteral("PodCast Exported"));

    // A name leaving the destination folder is refused.
    ui->Clear();
    window->txtPodcastDescription->setText(QStringLiteral("d"));
    window->txtItemFilename->setText(QStringLiteral("../../etc/podcast.mp3"));
    EXPECT_FALSE(window->Upload());
    ASSERT_EQ(ui->Prompts().size(), 1);
    EXPECT_TRUE(ui->Prompts()[0].startsWith(QStringLiteral("The file name '../../etc/podcast.mp3' cannot be used")));

    // An empty title, of the channel or of the item: the feed cannot be
    // written without it, so the run is refused before any conversion.
    window->txtItemFilename->setText(QStringLiteral("podcast.mp3"));
    // Each title is emptied in turn and put back at the end, so that the second pass meets the
    // check on the item's title and not again the one on the channel's.
    for (QLineEdit* title : {window->txtPodcastTitle, window->txtItemTitle}) {
        ui->Clear();
        const QString kept = title->text();
        title->clear();
        EXPECT_FALSE(window->Upload());
        EXPECT_EQ(ui->Prompts(), QStringList{title == window->txtPodcastTitle
                                                 ? QStringLiteral("You must enter a Title for the Podcast Channel.")
                                                 : QStringLiteral("You must enter a Title for the Audio in the Podcast.")});
        const auto events = Tool().ToolDirectory->EventLog()->Events(1);   // nothing converted
        EXPECT_TRUE(events.empty() || events[0].Title != QStringLiteral("PodCast Exported"));
        EXPECT_TRUE(published(QStringLiteral("podcast.xml")).isEmpty());
        title->setText(kept);
    }

    // A cart whose audio file has gone: the conversion fails, the run and
    // the event log say why, and nothing is published.
    ui->Clear();
    window->txtPodcastTitle->setText(QStringLiteral("t"));
    // The item's texts are still those of cart 1, as ItemClick is not called; what counts here is
    // the cart whose audio gets converted.
    window->ctlBrowser->SetHDReference(QStringLiteral("2"));
    // Without this check a browser that stayed on cart 1 would make the run succeed and hide the
    // real cause.
    ASSERT_EQ(window->ctlBrowser->HDReference(), QStringLiteral("2"));
    EXPECT_FALSE(window->Upload());
    ASSERT_EQ(ui->Prompts().size(), 1);
    // The message is checked at its start and its end, because the name of the converted file in
    // between is not fixed by the test.
    EXPECT_TRUE(ui->Prompts()[0].startsWith(QStringLiteral("The audio of cart 2 could not be converted into ") +
                                            platform::paths::ToNative(window->Publisher().WorkPath())))
        << qPrintable(ui->Prompts()[0]);
    EXPECT_TRUE(ui->Prompts()[0].endsWith(QStringLiteral(": The source file was invalid\n\nNothing was published.")))
        << qPrintable(ui->Prompts()[0]);
    const auto events = Tool().ToolDirectory->EventLog()->Events(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Title, QStringLiteral("PodCast Exported"));
    // A failed conversion is logged as well, with result 0 and the cart's number at the start of
    // the message.
    EXPECT_EQ(events[0].Result, 0);
    EXPECT_TRUE(events[0].Message.startsWith(QStringLiteral("2 to '")));
    // The destination folder itself was not created, so the run ended before it touched the place
    // of publication.
    EXPECT_FALSE(QDir(destination).exists());
}

TEST_F(FeedBuilderWindowTest, AFailedPublicationIsShown) {
    window->ctlBrowser->SetHDReference(QStringLiteral("1"));
    window->ItemClick(QStringLiteral("1"));
    // A folder that is not empty stands where the audio file should go, and a file cannot replace
    // it; "taken" is there to make it not empty.
    ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/podcast.mp3/taken")));
    EXPECT_FALSE(window->Upload());
    ASSERT_EQ(ui->Prompts().size(), 1);
    EXPECT_TRUE(ui->Prompts()[0].startsWith(
        QStringLiteral("The Podcast could not be published: nothing of it went live.\n\nPublishing ")));
    // The audio is published first, so after its failure the feed must not appear.
    EXPECT_TRUE(published(QStringLiteral("podcast.xml")).isEmpty());

    // The audio takes its name, the feed's is blocked: the audio is taken
    // back and the window says nothing went live.
    ui->Clear();
    ASSERT_TRUE(QDir(destination + QStringLiteral("/podcast.mp3")).removeRecursively());
    // Now the same obstacle stands in the way of the second file, so the run has already put the
    // audio in place when it fails.
    ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/podcast.xml/taken")));
    EXPECT_FALSE(window->Upload());
    ASSERT_EQ(ui->Prompts().size(), 1);
    EXPECT_TRUE(ui->Prompts()[0].startsWith(
        QStringLiteral("The Podcast could not be published: nothing of it went live.\n\nPublishing ")))
        << qPrintable(ui->Prompts()[0]);
    EXPECT_TRUE(published(QStringLiteral("podcast.mp3")).isEmpty());
}

// A full drive, under the run's own folder (where the audio is converted and
// the files prepared) or under the destination folder: the window names the
// file and the system's reason, and nothing is published.
TEST_F(FeedBuilderWindowTest, AFullDiskIsNamedWithItsFileAndNothingIsPublished) {
    // The folder above this run's own one. The child's new publisher makes its run folder here
    // too, so filling it affects the conversion.
    const QString publishers = QFileInfo(platform::paths::ToNative(window->Publisher().WorkPath())).path();
    ASSERT_TRUE(QDir().mkpath(destination));
    // In the first case the conversion fails already. In the second, converting and preparing
    // work, and the copy fails while it is written under its temporary ".publishing" name.
    const struct {
        QString folder;
        QString prompt;   // how the one message begins
        QString file;     // the file it names, with the system's reason
    } cases[] = {
        {publishers, QStringLiteral("The audio of cart 1 could not be converted"), publishers + QLatin1Char('/')},
        {destination,
         QStringLiteral("The Podcast could not be published: nothing of it went live.\n\nCopying podcast.mp3 to ") +
             platform::paths::ToNative(destination + QStringLiteral("/podcast.mp3")) + QStringLiteral(" failed ("),
         platform::paths::ToNative(destination + QStringLiteral("/.podcast.mp3.publishing"))},
    };
    for (const auto& c : cases) {
        // The body runs in a child process and hands back bytes, so it reports in text what it saw
        // and the parent does the checking.
        const QByteArray seen = orvale::testing::RunInChildWithFolderFull(c.folder, 0, [&] {
            // The run starts on the full drive (the test's own window stays
            // the parent's: the child ends without taking it down).
            window->hide();
            window.release();
            window = std::make_unique<frmFeedBuilder>();
            // Not shown: a forked test paints nothing (the painter's worker
            // threads are not in the child); the browser starts on cart 1.
            window->Load();
            window->Publisher().DestinationType = pdFolder;
            window->Publisher().DestinationLocation = destination + QLatin1Char('/');
            window->ItemClick(QStringLiteral("1"));
            ui->Clear();
            // The order of the report matters to the checks below: the result on the first line,
            // then the prompts, then the files left in the destination.
            QByteArray out = window->Upload() ? "published\n" : "not published\n";
            out += ui->Prompts().join(QStringLiteral(" | ")).toUtf8() + '\n';
            QStringList left = QDir(destination).entryList(QDir::Files | QDir::Hidden);
            // The filler is not a leftover of the run, so it must not count as one.
            left.removeAll(QStringLiteral(".orvale-filler"));
            out += "destination:" + left.join(QLatin1Char(' ')).toUtf8() + '\n';
            return out;
        });
        // A report that starts with "SKIP: " carries the reason why the case could not run; mid(6)
        // cuts off those six characters.
        if (seen.startsWith("SKIP: ")) GTEST_SKIP() << seen.mid(6).data();
        const QList<QByteArray> lines = seen.split('\n');
        ASSERT_GE(lines.size(), 3) << seen.data();
        EXPECT_EQ(lines[0], "not published") << seen.data();
        // The prompts are cut out from after the first line break and not taken from lines[1],
        // because a message contains line breaks of its own.
        EXPECT_TRUE(QString::fromUtf8(seen).section(QLatin1Char('\n'), 1).startsWith(c.prompt)) << seen.data();
        // The path is escaped since its dots would match any character. The part after it allows
        // for the rest of a name that the test cannot know, such as the child's run folder; in the
        // second case it matches nothing.
        const QRegularExpression named(QRegularExpression::escape(c.file) + QStringLiteral("[^ ]*: No space left on device"));
        EXPECT_TRUE(QString::fromUtf8(seen).contains(named)) << seen.data();
        EXPECT_TRUE(seen.contains("Nothing was published.") || seen.contains("nothing of it went live"))
            << seen.data();
        // Nothing may follow "destination:". Hidden files are listed too, so a temporary copy left
        // behind would show up here.
        EXPECT_TRUE(seen.endsWith("destination:\n")) << seen.data();
    }
}

// A run killed while it publishes leaves its converted and prepared files in
// its own folder, and the next start of the program removes them; nothing
// of it stays in the temporary folder.
TEST_F(FeedBuilderWindowTest, WhatAKilledRunLeftIsRemovedByTheNextStart) {
    const QString publishers = QFileInfo(platform::paths::ToNative(window->Publisher().WorkPath())).path();
    // Hidden entries are included, so that a leftover with a leading dot is noticed as well.
    const auto names = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString temp = platform::paths::ToNative(platform::fs::TempFolder());
    const QStringList tempBefore = names(temp);
    // Taken before the fork; it includes the folder of this test's own window, which is still in
    // use and has to survive the clean-up.
    const QStringList before = names(publishers);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        window->hide();
        window.release();   // the parent's window and its run folder stay the parent's
        window = std::make_unique<frmFeedBuilder>();
        window->Load();   // not shown, as above
        window->Publisher().DestinationType = pdFolder;
        window->Publisher().DestinationLocation = destination + QLatin1Char('/');
        window->ItemClick(QStringLiteral("1"));
        // The conversion is over when publishing begins, so the run's files exist at this point.
        // SIGKILL cannot be caught, so nothing in the child can react to it.
        QObject::connect(&window->Publisher(), &cFilePublisher::PublishBegin, [] { ::raise(SIGKILL); });
        // If the signal does not come, the child goes on to _exit with status 0, which skips the
        // rest of the test program, and the parent's WIFSIGNALED check fails.
        window->Upload();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_EQ(names(publishers).size(), before.size() + 2);   // the killed run's folder and owner file

    // Making a publisher stands for the next start of the program: that alone has to clear away
    // the dead run's files.
    cFilePublisher next;
    QStringList expected = before;
    expected << QFileInfo(platform::paths::ToNative(next.WorkPath())).fileName()
             << QFileInfo(platform::paths::ToNative(next.WorkPath())).fileName() + QStringLiteral(".owner");
    // entryList returns its names sorted, so the expected list has to be in the same order.
    expected.sort();
    EXPECT_EQ(names(publishers), expected);
    EXPECT_EQ(names(temp), tempBefore);
    // The child was killed at the beginning of the publication, before a file reached the
    // destination.
    EXPECT_FALSE(QDir(destination).exists());
}

TEST_F(FeedBuilderWindowTest, SettingsWindowChecksAndStores) {
    cFilePublisher& publisher = window->Publisher();
    components::AudioFormatObject& format = *window->AudioFormat();
    // The cases share one publisher, so their order matters: the port 65535 accepted for FTP is
    // still there in the folder case, where the entered 0 is no port and the old one is kept.
    const struct {
        int type;   // list entry: 0 FTP, 1 folder
        const char* destination;
        const char* user;
        const char* port;
        const char* message;          // empty: accepted
        const char* storedDestination;
        int storedPort;
    } cases[] = {
        {0, "ftp.example\\up\\pods", "sam", "2121", "", "ftp.example/up/pods/", 2121},
        {0, "ftp.example/", "", "21", "You must enter a Username and Destination for the Podcast!", "", 0},
        {0, "", "sam", "21", "You must enter a Username and Destination for the Podcast!", "", 0},
        {0, "ftp.example", "sam", "0", "You must enter the Port number that the FTP server is running on!", "", 0},
        {0, "ftp.example", "sam", "", "You must enter the Port number that the FTP server is running on!", "", 0},
        {0, "ftp.example", "sam", "70000", "You must enter the Port number that the FTP server is running on!", "", 0},
        {0, "ftp.example", "sam", "65535", "", "ftp.example/", 65535},
        {1, "d:/web/pods", "", "0", "", "d:\\web\\pods\\", 65535},
        {1, "  ", "", "21", "You must enter a Destination for the Podcast!", "", 0},
    };
    for (const auto& c : cases) {
        ui->Clear();
        frmSettings settings(publisher, format, [&] { window->SaveSettings(); }, window.get());
        // Loading the stored values must not count as a change.
        EXPECT_FALSE(settings.cmdOK->isEnabled());
        settings.comboUploadType->setCurrentIndex(c.type);
        settings.txtDestination->setText(QString::fromUtf8(c.destination));
        settings.txtUsername->setText(QString::fromUtf8(c.user));
        settings.txtPortNumber->setText(QString::fromUtf8(c.port));
        settings.txtPublishedBaseLocation->setText(QStringLiteral("http://kestrel.example/pods"));
        // OK is called directly and reads the boxes, so it does not matter that setText leaves the
        // button's state unchanged.
        const bool accepted = settings.OK();
        EXPECT_EQ(accepted, QString::fromUtf8(c.message).isEmpty()) << c.destination << " " << c.port;
        if (!accepted) {
            EXPECT_EQ(ui->Prompts(), QStringList{QString::fromUtf8(c.message)});
            continue;
        }
        EXPECT_EQ(publisher.DestinationLocation, QString::fromUtf8(c.storedDestination));
        // The value is in the registry too, which shows that the save callback ran after the
        // publisher had been changed.
        EXPECT_EQ(stored(QStringLiteral("DestinationLocation")), QString::fromUtf8(c.storedDestination));
        EXPECT_EQ(publisher.PortNumber, c.storedPort);
        EXPECT_EQ(publisher.PublishedBaseLocation, QStringLiteral("http://kestrel.example/pods/"));
        // List entries 0 and 1 stand for the stored types 1 (FTP) and 2 (folder).
        EXPECT_EQ(publisher.DestinationType, c.type + 1);
    }

    // A stored type the list does not know shows the FTP entry and stays
    // until OK.
    publisher.DestinationType = 7;
    frmSettings unknown(publisher, format, {}, window.get());
    EXPECT_EQ(unknown.comboUploadType->currentIndex(), 0);
    unknown.cmdCancel->click();
    EXPECT_EQ(publisher.DestinationType, 7);
}

// Saves a password through the dialog, looks for it wherever the settings go, and then saves again
// without touching its box.
TEST_F(FeedBuilderWindowTest, ThePasswordLivesInItsStoreAlone) {
    cFilePublisher& publisher = window->Publisher();
    const QString password = QStringLiteral("Podcast-Secret-42");
    {
        frmSettings settings(publisher, *window->AudioFormat(), [&] { window->SaveSettings(); }, window.get());
        settings.comboUploadType->setCurrentIndex(0);
        settings.txtDestination->setText(QStringLiteral("ftp.example/pods"));
        settings.txtUsername->setText(QStringLiteral("sam"));
        settings.txtPassword->setText(password);
        // setText does not emit textEdited. Without this signal passwordEdited_ stays false, and
        // OK would leave the publisher's old password in place.
        emit settings.txtPassword->textEdited(password);
        ASSERT_TRUE(settings.OK());
    }
    EXPECT_EQ(components::PasswordStore(kFeedBuilderPasswordName).Read(), password);
    EXPECT_EQ(stored(QStringLiteral("Password")), QStringLiteral("<none>"));
    // The search has to find the password in its own store file and in no other file.
    EXPECT_EQ(orvale::testing::FilesHolding({password}), QStringList{QStringLiteral("private/FeedBuilder.password")});

    // Shown again, the window does not show it; untouched, it stays.
    {
        frmSettings settings(publisher, *window->AudioFormat(), [&] { window->SaveSettings(); }, window.get());
        EXPECT_TRUE(settings.txtPassword->text().isEmpty());
        EXPECT_EQ(settings.txtPassword->echoMode(), QLineEdit::Password);
        // A change of the user name alone is saved with the password box untouched, so this save
        // must not replace the password with the empty text shown there.
        settings.txtUsername->setText(QStringLiteral("jo"));
        ASSERT_TRUE(settings.OK());
    }
    // A new publisher is filled from the stored settings, so the checks see what was saved and not
    // what the window still holds in memory.
    cFilePublisher reloaded;
    components::AudioFormatObject format;
    tyFeedTexts texts;
    LoadFeedSettings(reloaded, format, texts);
    EXPECT_EQ(reloaded.Password, password);
    EXPECT_EQ(reloaded.UserName, QStringLiteral("jo"));
    // No format was chosen in the dialog, so the stored one has to read back as the default.
    EXPECT_EQ(cAudioSettings::FormatText(format), cAudioSettings::FormatText(DefaultPodcastFormat()));
    EXPECT_EQ(texts.PodcastFilename, QStringLiteral("podcast.xml"));
}

// Joins the dialog, the window and a real FTP transfer: what OK stores has to be enough for Upload
// to reach the server.
TEST_F(FeedBuilderWindowTest, ARunPublishesOnAnFtpServerSetUpInTheSettingsWindow) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    orvale::testing::FtpTestServer server(home.path(), QStringLiteral("sam"), QStringLiteral("Pod-Pw-5"));
    ASSERT_TRUE(server.Start());
    {
        frmSettings settings(window->Publisher(), *window->AudioFormat(), [&] { window->SaveSettings(); },
                             window.get());
        settings.comboUploadType->setCurrentIndex(0);
        settings.txtDestination->setText(QStringLiteral("127.0.0.1\\station\\pods"));
        // The port comes from the running server, so the server has to be started before the
        // dialog is filled.
        settings.txtPortNumber->setText(QString::number(server.Port()));
        settings.txtUsername->setText(QStringLiteral("sam"));
        settings.txtPassword->setText(QStringLiteral("Pod-Pw-5"));
        emit settings.txtPassword->textEdited(settings.txtPassword->text());
        ASSERT_TRUE(settings.OK());
    }
    window->ctlBrowser->SetHDReference(QStringLiteral("1"));
    window->ItemClick(QStringLiteral("1"));
    ASSERT_TRUE(window->Upload()) << qPrintable(ui->Prompts().join('|'));
    // The test creates nothing below the server's home folder, so the run itself has to create
    // station/pods.
    const QDir pods(home.path() + QStringLiteral("/station/pods"));
    EXPECT_EQ(pods.entryList(QDir::Files), (QStringList{"podcast.mp3", "podcast.xml"}));
    EXPECT_GT(QFileInfo(pods.filePath("podcast.mp3")).size(), 1000);
}

// Needs no station or window, hence a plain TEST. Codes 4 and 32 share one MIME type, and 64,
// which is not in the table, gives an empty string.
TEST(PodcastMimeTypeTest, Table) {
    EXPECT_EQ(PodcastMimeType(2), QStringLiteral("audio/wave"));
    EXPECT_EQ(PodcastMimeType(4), QStringLiteral("audio/mpeg"));
    EXPECT_EQ(PodcastMimeType(8), QStringLiteral("application/ogg"));
    EXPECT_EQ(PodcastMimeType(16), QStringLiteral("audio/x-ms-wma"));
    EXPECT_EQ(PodcastMimeType(32), QStringLiteral("audio/mpeg"));
    EXPECT_EQ(PodcastMimeType(64), QString());
}

} // namespace
