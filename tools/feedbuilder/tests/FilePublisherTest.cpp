// The file publisher against a real FTP server and into folders: prepare,
// upload under temporary names, rename into place, and the failures (a
// server over its quota, a server that goes away, a cancel) that must leave
// the published files as they were.
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "testsupport/FtpTestServer.h"
#include "tools/feedbuilder/cFilePublisher.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::FtpTestServer;

namespace {

// The size is what serverFiles() compares and the fill letter tells one episode's audio from
// another's, so each publication in a test uses a different letter.
QByteArray bytes(int size, char fill) { return QByteArray(size, fill); }

// Each test gets its own home folder, which is the FTP server's root. It outlives any single
// server, so a test can restart the server with other behaviour and still find the files published
// before. The usual order is startServer(), ftp(), prepare(), then PublishFiles(), with
// serverFiles() and onServer() looking at the result on disk and not through the client.
class FilePublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted UI records prompts, so a test can check through Prompts() whether the user
        // would have been shown anything. It is installed globally, which is why TearDown takes it
        // out again.
        ui = std::make_shared<platform::ScriptedUi>();
        platform::SetUi(ui);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // usable home folder.
        ASSERT_TRUE(home.isValid());
    }
    void TearDown() override { platform::SetUi(nullptr); }

    // The quirks are option strings for the test server, such as "--refuse-rename" followed by its
    // pattern. An ASSERT here leaves only this helper; it marks the test as failed but does not
    // stop the calling test.
    void startServer(int64_t quota = -1, const QStringList& quirks = {}) {
        server.reset();   // one server at a time on the home folder
        server = std::make_unique<FtpTestServer>(home.path(), QStringLiteral("pod"), QStringLiteral("Ftp-Pw-77"), quota);
        server->Quirks = quirks;
        ASSERT_TRUE(server->Start());
    }
    void ftp(cFilePublisher& publisher, const QString& folder = QStringLiteral("uploads/podcasts/")) {
        publisher.DestinationType = pdFTPServer;
        publisher.DestinationLocation = QStringLiteral("127.0.0.1/") + folder;
        publisher.PortNumber = server->Port();
        publisher.UserName = QStringLiteral("pod");
        publisher.Password = QStringLiteral("Ftp-Pw-77");
    }
    // Writes a source file outside the server's home, so it can't show up in serverFiles(). A
    // second call with the same name replaces the content. The check is an EXPECT because ASSERT
    // can't be used in a function that returns a value.
    QString source(const QString& name, const QByteArray& content) {
        const QString path = QDir(platform::paths::MachineRoot()).filePath(name);
        EXPECT_TRUE(platform::fs::WriteAllAtomic(path, content));
        return path;
    }
    // Audio and feed of one episode, the audio first.
    void prepare(cFilePublisher& publisher, const QByteArray& audio, const QString& feed) {
        // Drops the files of an earlier episode but leaves the destination and the login, which is
        // why the tests can call ftp() once and prepare() several times.
        publisher.Clear();
        // The order matters: the first file is uploaded under .tmp1 and the second under .tmp2,
        // and the rename patterns and expected messages further down rely on those numbers.
        ASSERT_TRUE(publisher.AddFileToPrepared(source(QStringLiteral("a.mp3"), audio), QStringLiteral("podcast.mp3")));
        ASSERT_TRUE(publisher.WritePreparedFile(QStringLiteral("podcast.xml"), feed));
    }
    // Every file below the server's home, relative, with its size.
    QStringList serverFiles() const {
        // Hidden files are listed too, so a leftover temporary file would make a comparison fail
        // whatever its name. Folders are not listed: a server with nothing but an empty
        // uploads/podcasts gives an empty list.
        QStringList files;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            files << QDir(home.path()).relativeFilePath(it.filePath()) + QLatin1Char('=') +
                         QString::number(it.fileInfo().size());
        }
        // The directory iterator promises no order, so the list is sorted to make it comparable
        // with a fixed list.
        files.sort();
        return files;
    }
    QByteArray onServer(const QString& name) const {
        // A missing file gives a text that no test publishes, so a comparison fails with a
        // readable message instead of reading an empty optional.
        return platform::fs::ReadAll(QDir(home.path()).filePath(name)).value_or("<missing>");
    }

    std::shared_ptr<platform::ScriptedUi> ui;
    // Declared before the server, so it is destroyed after it: the server is gone before its root
    // folder is removed.
    QTemporaryDir home;
    std::unique_ptr<FtpTestServer> server;
};

TEST_F(FilePublisherTest, PreparesUnderSafeNamesOnly) {
    cFilePublisher publisher;
    ASSERT_FALSE(publisher.PreparationPath.isEmpty());
    const QString file = source(QStringLiteral("a.mp3"), "abc");
    // The refused names would climb out of the folder, directly or after a harmless first part,
    // start at a root, carry a drive letter with or without a slash, name no file, or hold a line
    // break. A backslash inside a relative name is accepted as a folder separator.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"podcast.mp3", true},   {"shows/2026/ep1.mp3", true}, {"shows\\ep2.mp3", true}, {"../escape.mp3", false},
        {"shows/../../x.mp3", false}, {"/etc/passwd", false}, {"\\root.mp3", false},        {"c:\\x.mp3", false},
        {"D:x.mp3", false},      {"", false},                  {"folder/", false},         {"a\nb.mp3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(publisher.AddFileToPrepared(file, QString::fromUtf8(c.name)), c.accepted) << c.name;
    // The target name is fine here; the missing source file is the reason for the refusal.
    EXPECT_FALSE(publisher.AddFileToPrepared(QStringLiteral("/no/such.mp3"), QStringLiteral("x.mp3")));
    EXPECT_FALSE(publisher.WritePreparedFile(QStringLiteral("../feed.xml"), QStringLiteral("x")));
    // Again a good name, this time with no text to write.
    EXPECT_FALSE(publisher.WritePreparedFile(QStringLiteral("feed.xml"), QString()));
    // Three of the twelve names were accepted and the refused calls left no entry. The name given
    // as shows\ep2.mp3 is listed with a forward slash.
    EXPECT_EQ(publisher.PreparedFiles(),
              (QStringList{"podcast.mp3", "shows/2026/ep1.mp3", "shows/ep2.mp3"}));
    EXPECT_EQ(platform::fs::ReadAll(platform::paths::Join(publisher.PreparationPath, "shows/2026/ep1.mp3")),
              QByteArray("abc"));
    // Nothing landed outside the preparation folder.
    EXPECT_FALSE(QFile::exists(QDir(publisher.PreparationPath).filePath(QStringLiteral("../escape.mp3"))));
    // Must clear both sides: the list of prepared files and the copies on disk.
    publisher.DeletePreparedFiles();
    EXPECT_EQ(publisher.PreparedFilesCount(), 0);
    EXPECT_FALSE(QFile::exists(platform::paths::Join(publisher.PreparationPath, "podcast.mp3")));
}

TEST_F(FilePublisherTest, FtpUploadsThenRenamesAndReplacesAnEarlierEpisode) {
    startServer();
    cFilePublisher publisher;
    ftp(publisher);
    QStringList events;
    // The lambda runs directly inside PublishFiles(), so all events are in the list when the call
    // returns.
    QObject::connect(&publisher, &cFilePublisher::PublishStatus,
                     [&](const QString& current, const QString& overall) { events << current + "|" + overall; });
    prepare(publisher, bytes(5000, 'a'), QStringLiteral("<rss>1</rss>"));
    ASSERT_TRUE(publisher.PublishFiles());
    // The feed has 12 characters, and the prepared file ends with a CR LF, which makes 14 bytes.
    EXPECT_EQ(serverFiles(), (QStringList{"uploads/podcasts/podcast.mp3=5000", "uploads/podcasts/podcast.xml=14"}));
    // The two texts show the two phases: files are uploaded first, and a separate publishing phase
    // gives them their final names.
    EXPECT_TRUE(events.contains(QStringLiteral("Uploading podcast.mp3...|Uploading Files...")));
    EXPECT_TRUE(events.contains(QStringLiteral("Publishing podcast.xml...|Publishing Files...")));

    // The same names again: the old files give way, no temporary name stays.
    prepare(publisher, bytes(3000, 'b'), QStringLiteral("<rss>2</rss>"));
    ASSERT_TRUE(publisher.PublishFiles());
    EXPECT_EQ(serverFiles(), (QStringList{"uploads/podcasts/podcast.mp3=3000", "uploads/podcasts/podcast.xml=14"}));
    // Both feeds are 14 bytes long, so the size alone could not show that the second one replaced
    // the first.
    EXPECT_EQ(onServer(QStringLiteral("uploads/podcasts/podcast.xml")), QByteArray("<rss>2</rss>\r\n"));
    EXPECT_TRUE(publisher.TransferFailures().isEmpty());
    EXPECT_TRUE(ui->Prompts().isEmpty());

    // No remote folder: the login folder.
    cFilePublisher top;
    ftp(top, QString());
    top.DestinationLocation = QStringLiteral("127.0.0.1");
    prepare(top, bytes(10, 'c'), QStringLiteral("x"));
    ASSERT_TRUE(top.PublishFiles());
    EXPECT_EQ(onServer(QStringLiteral("podcast.mp3")), bytes(10, 'c'));
}

// The first episode, 3000 bytes, fits under the limit of 4000; the second, 9000 bytes, does not.
// Its feed is small enough to be accepted, so this shows that one failed upload keeps the whole
// set from being renamed into place.
TEST_F(FilePublisherTest, AFailedTransferPublishesNothingAndKeepsThePublishedEpisode) {
    startServer(4000);   // the server takes no file above 4000 bytes
    cFilePublisher publisher;
    ftp(publisher);
    prepare(publisher, bytes(3000, 'a'), QStringLiteral("<rss>1</rss>"));
    ASSERT_TRUE(publisher.PublishFiles());
    const QStringList published = serverFiles();

    // Starts as true, so the check for false also proves that PublishFinish was emitted.
    bool finished = true;
    QObject::connect(&publisher, &cFilePublisher::PublishFinish, [&](bool ok) { finished = ok; });
    prepare(publisher, bytes(9000, 'b'), QStringLiteral("<rss>2</rss>"));
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_FALSE(finished);
    // The new feed did arrive, but it never went live without its audio.
    EXPECT_EQ(serverFiles(), published);
    EXPECT_EQ(onServer(QStringLiteral("uploads/podcasts/podcast.xml")), QByteArray("<rss>1</rss>\r\n"));
    // One entry for the audio and none for the feed, whose own upload succeeded.
    ASSERT_EQ(publisher.TransferFailures().size(), 1);
    EXPECT_TRUE(publisher.TransferFailures()[0].startsWith(QStringLiteral("Problem Uploading : podcast.mp3")));
}

TEST_F(FilePublisherTest, AServerThatGoesAwayOrACancelLeavesThePublishedEpisode) {
    startServer();
    cFilePublisher publisher;
    ftp(publisher);
    prepare(publisher, bytes(3000, 'a'), QStringLiteral("<rss>1</rss>"));
    ASSERT_TRUE(publisher.PublishFiles());
    const QStringList published = serverFiles();

    // A cancel between two blocks of the audio.
    prepare(publisher, bytes(9000, 'b'), QStringLiteral("<rss>2</rss>"));
    // The cancel flag is a reference that the slot writes and the publisher reads afterwards. The
    // connection is kept so that it can be removed before the next run.
    const auto cancelMidFile = QObject::connect(&publisher, &cFilePublisher::PublishProgress,
                                                [](double current, double, bool& cancel) {
                                                    // Strictly between 0 and 100 means that part of the
                                                    // file has been sent. The audio must be large enough
                                                    // to report such a value, or the cancel would not
                                                    // happen and PublishFiles() would succeed.
                                                    if (current > 0 && current < 100)
                                                        cancel = true;
                                                });
    EXPECT_FALSE(publisher.PublishFiles());
    // Without this the next run would be cancelled as well, and the loss of the server would not
    // be what ends it.
    QObject::disconnect(cancelMidFile);
    EXPECT_EQ(serverFiles(), published);

    // The server ends in the middle of the audio: what it had received stays
    // under its temporary name, and the published names are untouched.
    QObject::connect(&publisher, &cFilePublisher::PublishProgress, [&](double current, double, bool&) {
        if (current > 0 && current < 100)
            server->Kill();
    });
    EXPECT_FALSE(publisher.PublishFiles());
    // Only the two published names are checked, not the whole listing, because the partly received
    // temporary file may still be there.
    EXPECT_EQ(onServer(QStringLiteral("uploads/podcasts/podcast.mp3")), bytes(3000, 'a'));
    EXPECT_EQ(onServer(QStringLiteral("uploads/podcasts/podcast.xml")), QByteArray("<rss>1</rss>\r\n"));
}

// A server that answers 213 to every MDTM (each name "exists") gets a
// bounded number of commands: the publication fails at once with the reason
// and nothing is uploaded.
TEST_F(FilePublisherTest, AServerThatReportsEveryNameAsPresentEndsThePublication) {
    // The counter file lies outside the server's home, so it does not disturb the check that the
    // home is empty.
    const QString counter = QDir(platform::paths::MachineRoot()).filePath(QStringLiteral("commands.txt"));
    startServer(-1, {QStringLiteral("--mdtm-always"), QStringLiteral("--count-commands"), counter});
    cFilePublisher publisher;
    ftp(publisher);
    prepare(publisher, bytes(100, 'a'), QStringLiteral("<rss>1</rss>"));
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_TRUE(serverFiles().isEmpty()) << qPrintable(serverFiles().join(' '));
    const QStringList failures = publisher.TransferFailures();
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Problem Uploading : podcast.mp3: the server reported each of "
                                                      "20 names tried beside uploads/podcasts/podcast.tmp1 as taken")))
        << qPrintable(failures.join('\n'));
    // A counter file that is missing counts as 0 and fails the lower bound below.
    const int commands = platform::fs::ReadAll(counter).value_or("0").toInt();
    // Twenty names were asked for, and the login needs commands too, so the count must be above
    // 20. The upper bound is loose on purpose of nothing but showing that the search for a free
    // name ends.
    EXPECT_GT(commands, 20);
    EXPECT_LT(commands, 200);
}

// A refused rename stops the publication: the files that went live are
// taken back, the files published before keep their names, no temporary
// file stays on the server, and the failures say what is live.
TEST_F(FilePublisherTest, ARefusedRenameTakesThePublicationBackAndLeavesNoTemporaryFile) {
    // The patterns are matched against the temporary and the final name. Refusing .tmp2 lets the
    // audio go live first, so it has to be taken back. Refusing .tmp1, or any .tmp digit, stops at
    // the audio, the first file to be renamed. The cases with an earlier episode also require the
    // old files to return to their names.
    const struct {
        const char* refused;   // the renames the server refuses, as "from>to"
        bool publishedBefore;
        const char* failure;
    } cases[] = {
        {"\\.tmp2>podcast\\.xml$", true, "Error renaming file - podcast.xml: 550 Rename refused"},
        {"\\.tmp2>podcast\\.xml$", false, "Error renaming file - podcast.xml: 550 Rename refused"},
        {"\\.tmp\\d>", false, "Error renaming file - podcast.mp3: 550 Rename refused"},
        {"\\.tmp1>podcast\\.mp3$", true, "Error renaming file - podcast.mp3: 550 Rename refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + (c.publishedBefore ? " over an episode" : " first"));
        // Every case starts from an empty home, so files of the case before can't be mistaken for
        // its result.
        QDir(home.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(home.path()));
        QStringList published;
        if (c.publishedBefore) {
            // The earlier episode goes through a server that refuses nothing; the one with the
            // refusals then starts on the same home and finds these files.
            startServer();
            cFilePublisher first;
            ftp(first);
            prepare(first, bytes(3000, 'a'), QStringLiteral("<rss>1</rss>"));
            ASSERT_TRUE(first.PublishFiles());
            published = serverFiles();
        }
        startServer(-1, {QStringLiteral("--refuse-rename"), QString::fromUtf8(c.refused)});
        cFilePublisher publisher;
        ftp(publisher);
        prepare(publisher, bytes(5000, 'b'), QStringLiteral("<rss>2</rss>"));
        EXPECT_FALSE(publisher.PublishFiles());
        // Without an earlier episode the expected list is empty, so this also proves that the new
        // files are gone. Joined strings give a readable difference when it fails.
        EXPECT_EQ(serverFiles().join(' ').toStdString(), published.join(' ').toStdString());
        if (c.publishedBefore) {
            EXPECT_EQ(onServer(QStringLiteral("uploads/podcasts/podcast.mp3")), bytes(3000, 'a'));
            EXPECT_EQ(onServer(QStringLiteral("uploads/podcasts/podcast.xml")), QByteArray("<rss>1</rss>\r\n"));
        }
        // The whole text is compared, so any further failure, for instance while taking files
        // back, would show here.
        EXPECT_EQ(publisher.TransferFailures().join('\n').toStdString(),
                  std::string(c.failure) + " by the test server.\n"
                                           "Nothing of this publication is live: the files published before are in place.");
        EXPECT_TRUE(publisher.LiveFiles().isEmpty());
    }
}

TEST_F(FilePublisherTest, ConnectionFailuresAreShownWithoutThePassword) {
    startServer();
    cFilePublisher publisher;
    ftp(publisher);
    publisher.Password = QStringLiteral("Wrong-Pw-31");
    prepare(publisher, bytes(10, 'a'), QStringLiteral("x"));
    // The login fails before any transfer, and the reason reaches the user as a prompt. 530 is the
    // FTP reply for a refused login.
    EXPECT_FALSE(publisher.PublishFiles());
    ASSERT_EQ(ui->Prompts().size(), 1);
    EXPECT_TRUE(ui->Prompts()[0].startsWith(
        QStringLiteral("There was a problem opening the connection to the FTP server, and the problem was reported as "
                       "\n\n530")))
        << qPrintable(ui->Prompts()[0]);
    EXPECT_FALSE(ui->Prompts()[0].contains(QStringLiteral("Wrong-Pw-31")));

    // Connected, but nothing prepared: no upload, False.
    ui->Clear();
    // Puts the right password back, so the False below comes from the empty preparation and not
    // from the login.
    ftp(publisher);
    publisher.Clear();
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_TRUE(ui->Prompts().isEmpty());
    EXPECT_TRUE(serverFiles().isEmpty());
    publisher.DestinationLocation.clear();
    EXPECT_FALSE(publisher.PublishFiles());
}

TEST_F(FilePublisherTest, FolderPublishingPutsEveryFileInPlaceOrNone) {
    const QString destination = QDir(platform::paths::MachineRoot()).filePath(QStringLiteral("web/pods"));
    cFilePublisher publisher;
    publisher.DestinationType = pdFolder;
    // The trailing slash is part of the test: the files must still land directly below the
    // destination.
    publisher.DestinationLocation = destination + QLatin1Char('/');
    publisher.Clear();
    ASSERT_TRUE(publisher.AddFileToPrepared(source(QStringLiteral("a.mp3"), "audio-1"), QStringLiteral("2026/ep.mp3")));
    ASSERT_TRUE(publisher.WritePreparedFile(QStringLiteral("podcast.xml"), QStringLiteral("<rss>1</rss>")));
    ASSERT_TRUE(publisher.PublishFiles());
    EXPECT_EQ(platform::fs::ReadAll(destination + QStringLiteral("/2026/ep.mp3")), QByteArray("audio-1"));
    EXPECT_EQ(platform::fs::ReadAll(destination + QStringLiteral("/podcast.xml")), QByteArray("<rss>1</rss>\r\n"));

    // A second episode whose audio cannot be placed (a folder holds its
    // name): the published feed stays as it was.
    publisher.Clear();
    // A file can't be renamed onto a folder, and the inner folder keeps this one from being empty
    // and easily removed.
    ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/blocked.mp3/inner")));
    ASSERT_TRUE(publisher.AddFileToPrepared(source(QStringLiteral("b.mp3"), "audio-2"), QStringLiteral("blocked.mp3")));
    ASSERT_TRUE(publisher.WritePreparedFile(QStringLiteral("podcast.xml"), QStringLiteral("<rss>2</rss>")));
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_EQ(platform::fs::ReadAll(destination + QStringLiteral("/podcast.xml")), QByteArray("<rss>1</rss>\r\n"));
    // The listing shows that the failed run left no temporary file beside the feed.
    EXPECT_EQ(QDir(destination).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("podcast.xml")});
    EXPECT_EQ(publisher.TransferFailures().size(), 2);

    // The audio of the episode over the first one takes its name, the
    // feed's is blocked: the first episode's audio gets its name back.
    publisher.Clear();
    ASSERT_TRUE(QDir(destination + QStringLiteral("/blocked.mp3")).removeRecursively());
    // The feed's file has to go first, since a folder can't be created under a name that a file
    // holds.
    ASSERT_TRUE(platform::fs::RemoveFile(destination + QStringLiteral("/podcast.xml")));
    ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/podcast.xml/inner")));
    ASSERT_TRUE(publisher.AddFileToPrepared(source(QStringLiteral("c.mp3"), "audio-3"), QStringLiteral("2026/ep.mp3")));
    ASSERT_TRUE(publisher.WritePreparedFile(QStringLiteral("podcast.xml"), QStringLiteral("<rss>3</rss>")));
    EXPECT_FALSE(publisher.PublishFiles());
    EXPECT_EQ(platform::fs::ReadAll(destination + QStringLiteral("/2026/ep.mp3")), QByteArray("audio-1"));
    // Neither the new audio nor a set-aside copy of the old one may remain beside the restored
    // file.
    EXPECT_EQ(QDir(destination + QStringLiteral("/2026")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ep.mp3")});
    EXPECT_TRUE(QDir(destination).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The reason in brackets is the system's own error text for a rename onto a folder. The second
    // line confirms that the audio, live for a moment, was taken back.
    EXPECT_EQ(publisher.TransferFailures().join('\n').toStdString(),
              "Publishing " + platform::paths::ToNative(destination + "/podcast.xml").toStdString() +
                  " failed (Is a directory).\nNothing of this publication is live: the files published before are in place.");
    EXPECT_TRUE(publisher.LiveFiles().isEmpty());

    publisher.DestinationType = 3;
    EXPECT_FALSE(publisher.PublishFiles());
}

} // namespace
