// The title control against the CDDBP test server: the disc identifier, a
// found disc and what the server was asked, not found, no e-mail address,
// a server that does not answer and one that is not there.
#include "components/cd/uFREEDB.h"
#include "testsupport/CddbTestServer.h"
#include <gtest/gtest.h>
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

TEST(TitleLookup, AServerThatDoesNotAnswerTimesOut) {
    CddbTestServer server;
    server.SetSilent(true);
    uFREEDB control = Control(server.Address());
    control.TimeoutSeconds = 1;
    EXPECT_EQ(control.LookUpDisc(control.CalculateDiscId(kToc)), 0);
    EXPECT_NE(control.LastError(), "");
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
