// The title control against the CDDBP test server: the disc identifier, a
// found disc and what the server was asked, not found, no e-mail address,
// a server that does not answer and one that is not there.
#include "components/cd/uFREEDB.h"
#include "testsupport/CddbTestServer.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

using components::uFREEDB;

const QString kToc = QStringLiteral("3 150 375 525 9");

CddbEntry Album() {
    CddbEntry e;
    e.Offsets = {150, 375, 525};
    e.Seconds = 9;
    e.DiscTitle = QStringLiteral("Various / Morning Songs");
    e.Year = QStringLiteral("1999");
    e.Genre = QStringLiteral("Pop");
    e.Notes = QStringLiteral("Live at the studio");
    e.TrackTitles = {QStringLiteral("Ann Lee / First Light"), QStringLiteral("Bo Day / Second Wind"), QString()};
    return e;
}

uFREEDB Control(const QString& server) {
    uFREEDB control;
    control.AppTitle = QStringLiteral("BankLoader3");
    control.AppVersion = QStringLiteral("3.1.7");
    control.UserEmail = QStringLiteral("studio@example.org");
    control.LookupServer = server;
    // libcddb measures its time limit in whole seconds of the clock, so a
    // limit of 1 can run out at once on a busy machine.
    control.TimeoutSeconds = 5;
    return control;
}

TEST(DiscId, OfATableOfContents) {
    struct Case {
        const char* toc;
        const char* id;
    } cases[] = {
        {"3 150 375 525 9", "0e000703"},
        {"1 150 3000", "020bb601"},
        {"", ""},
        {"3 150 375 9", ""},          // an offset missing
        {"2 375 150 9", ""},          // offsets out of order
        {"1 150 x", ""},
        {"0 9", ""},
        {"2 150 75000 100", ""},      // the disc ends before its last track starts
    };
    for (const Case& c : cases) {
        uFREEDB control;
        EXPECT_EQ(control.CalculateDiscId(QString::fromLatin1(c.toc)), QString::fromLatin1(c.id)) << c.toc;
    }
}

TEST(TitleLookup, FindsTheDiscAndKeepsWholeTitles) {
    CddbTestServer server;
    server.Add(QStringLiteral("0e000703"), Album());
    uFREEDB control = Control(server.Address());
    const QString id = control.CalculateDiscId(kToc);
    ASSERT_EQ(control.LookUpDisc(id), 1) << control.LastError().toStdString();
    EXPECT_EQ(control.LastError(), "");
    const auto& d = control.DiscDetails();
    EXPECT_EQ(d.AlbumName, "Morning Songs");
    EXPECT_EQ(d.AlbumArtist, "Various");
    EXPECT_EQ(d.AlbumGenre, "Pop");
    EXPECT_EQ(d.AlbumYear, "1999");
    EXPECT_EQ(d.AlbumNotes, "Live at the studio");
    ASSERT_EQ(d.NumberOfTracks, 3);
    EXPECT_EQ(d.TrackTitles[1], "Ann Lee / First Light");
    EXPECT_EQ(d.TrackTitles[2], "Bo Day / Second Wind");
    EXPECT_EQ(d.TrackTitles[3], "");
    const QStringList commands = server.Commands();
    ASSERT_GE(commands.size(), 4);
    EXPECT_EQ(commands[0], "cddb hello studio example.org BankLoader3 3.1.7");
    EXPECT_TRUE(commands.contains("cddb query 0e000703 3 150 375 525 9") || commands.contains("cddb query 0e000703 3 150 375 525  9")) << commands.join("|").toStdString();
    EXPECT_TRUE(commands.contains("cddb read rock 0e000703")) << commands.join("|").toStdString();
}

TEST(TitleLookup, AnAlbumWithoutArtist) {
    CddbTestServer server;
    CddbEntry e = Album();
    e.DiscTitle = QStringLiteral("Quiet Hours");
    e.TrackTitles = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    server.Add(QStringLiteral("0e000703"), e);
    uFREEDB control = Control(server.Address());
    ASSERT_EQ(control.LookUpDisc(control.CalculateDiscId(kToc)), 1) << control.LastError().toStdString();
    EXPECT_EQ(control.DiscDetails().AlbumName.toStdString(), "Quiet Hours");
    EXPECT_EQ(control.DiscDetails().AlbumArtist.toStdString(), "");
    EXPECT_EQ(control.DiscDetails().TrackTitles[2].toStdString(), "Two");
}

TEST(TitleLookup, SeveralMatchesReadTheFirst) {
    CddbTestServer server;
    CddbEntry e = Album();
    e.Matches = 2;
    server.Add(QStringLiteral("0e000703"), e);
    uFREEDB control = Control(server.Address());
    ASSERT_EQ(control.LookUpDisc(control.CalculateDiscId(kToc)), 2) << control.LastError().toStdString();
    EXPECT_EQ(control.DiscDetails().AlbumName.toStdString(), "Morning Songs");
}

TEST(TitleLookup, AnUnknownDiscIsNoMatchAndNoError) {
    CddbTestServer server;
    uFREEDB control = Control(server.Address());
    EXPECT_EQ(control.LookUpDisc(control.CalculateDiscId(kToc)), 0);
    EXPECT_EQ(control.LastError(), "");
    EXPECT_EQ(control.DiscDetails().NumberOfTracks, 0);
}

TEST(TitleLookup, WithoutAnEmailAddressNothingIsSent) {
    CddbTestServer server;
    server.Add(QStringLiteral("0e000703"), Album());
    uFREEDB control = Control(server.Address());
    control.UserEmail = QStringLiteral("  ");
    EXPECT_EQ(control.LookUpDisc(control.CalculateDiscId(kToc)), 0);
    EXPECT_EQ(control.LastError(), "No email address");
    EXPECT_EQ(server.Connections(), 0);
}

// Servers that stall, trickle, flood or send a line without end: every
// lookup ends within its overall limit (or sooner, at a bound of lines or
// bytes) with the reason, and holds no more than its bound.
TEST(TitleLookup, MisbehavingServersEndWithinTheBounds) {
    struct Case {
        const char* name;
        bool silent;
        enCddbFault fault;
        const char* error;
    } cases[] = {
        {"silent", true, enCddbFault::None, "the server did not answer"},
        {"stall", false, enCddbFault::Stall, "the server stopped answering"},
        {"trickle", false, enCddbFault::Trickle, "the lookup took longer than 3 seconds"},
        {"flood", false, enCddbFault::Flood, "the server's answer was longer than 4000 lines or 262144 bytes"},
        {"huge line", false, enCddbFault::HugeLine, "the server sent a line longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        CddbTestServer server;
        server.Add(QStringLiteral("0e000703"), Album());
        server.SetSilent(c.silent);
        server.SetFault(c.fault);
        uFREEDB control = Control(server.Address());
        control.TimeoutSeconds = 2;
        control.TotalSeconds = 3;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(control.LookUpDisc(control.CalculateDiscId(kToc)), 0) << c.name;
        EXPECT_LT(clock.elapsed(), 4500) << c.name;
        EXPECT_EQ(control.LastError().toStdString(), c.error) << c.name;
        EXPECT_EQ(control.DiscDetails().NumberOfTracks, 0) << c.name;
    }
}

// A lookup on another thread stops within a moment of Cancel.
TEST(TitleLookup, ACancelledLookupEndsAtOnce) {
    CddbTestServer server;
    server.SetSilent(true);
    uFREEDB control = Control(server.Address());
    control.TimeoutSeconds = 60;
    control.TotalSeconds = 60;
    const QString id = control.CalculateDiscId(kToc);
    std::thread worker([&] { control.LookUpDisc(id); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    control.Cancel();
    worker.join();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(control.LastError(), "the lookup was cancelled");
    control.ClearCancel();
    server.SetSilent(false);
    server.Add(QStringLiteral("0e000703"), Album());
    EXPECT_EQ(control.LookUpDisc(id), 1) << control.LastError().toStdString();
}

// What is sent is one field each: blanks and line ends of the settings never
// split a command or start another.
TEST(TitleLookup, SettingsNeverSplitACommand) {
    CddbTestServer server;
    uFREEDB control = Control(server.Address());
    control.AppTitle = QStringLiteral("Orvale Bank\r\nquit");
    control.UserEmail = QStringLiteral("a b@example.org");
    control.LookUpDisc(control.CalculateDiscId(kToc));
    ASSERT_FALSE(server.Commands().isEmpty());
    EXPECT_EQ(server.Commands()[0], "cddb hello a_b example.org Orvale_Bank__quit 3.1.7");
    EXPECT_FALSE(server.Commands().contains("quit") && server.Commands().indexOf("quit") < 2);
}

TEST(TitleLookup, AServerThatIsNotThereIsAnError) {
    // A port that was free a moment ago and has no listener.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(probe);
    uFREEDB control = Control(QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_EQ(control.LookUpDisc(control.CalculateDiscId(kToc)), 0);
    EXPECT_NE(control.LastError(), "");
    uFREEDB noServer = Control(QString());
    EXPECT_EQ(noServer.LookUpDisc(noServer.CalculateDiscId(kToc)), 0);
    EXPECT_EQ(noServer.LastError(), "No server set");
}

} // namespace
} // namespace orvale::testing
