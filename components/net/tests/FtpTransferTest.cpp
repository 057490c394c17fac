// Uploads against a real FTP server: what arrives in the user's home folder,
// cancel between blocks, the failures' result codes, and the login staying
// out of every response text.
#include "components/net/cWinINET.h"
#include "platform/Paths.h"
#include "testsupport/FtpTestServer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvale::components;
using orvale::testing::FtpTestServer;

namespace {

// Tests search the response texts for this exact password, so it must stay a text that no server
// reply would hold by chance.
const QString kUser = QStringLiteral("podcaster");
const QString kPassword = QStringLiteral("s3cret-Pa55");

// Repeats a to z over the whole size. As 2048 is 78 * 26 + 20, the second block of an upload
// starts with 'u' and not 'a', so a lost, repeated or swapped block changes the content and the
// comparison fails.
QByteArray pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// googletest builds a new fixture object for each test, so each one starts with an empty home
// folder and a server of its own.
class FtpTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a test does not use a
        // server that was not started.
        ASSERT_TRUE(home.isValid());
        server = std::make_unique<FtpTestServer>(home.path(), kUser, kPassword, quota);
        ASSERT_TRUE(server->Start());
    }
    // Writes a source file under the machine root and returns its path. The QFile is closed as it
    // goes out of scope, which flushes the bytes before an upload reads them.
    QString local(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(orvale::platform::paths::MachineRoot()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Reads the file from the disk and not over FTP, so the check does not depend on the
    // connection under test. "<missing>" tells an absent file from an empty one.
    QByteArray remote(const QString& name) const {
        QFile file(QDir(home.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The port is asked of the running server, so this must be called after SetUp has started it.
    tyFtpLogin login() const { return {QStringLiteral("127.0.0.1"), server->Port(), kUser, kPassword, false}; }

    // SetUp hands this to the server. A derived fixture must change it in its constructor; a test
    // body comes too late.
    int64_t quota = -1;
    // Declared before the server: members are destroyed in reverse order, so the server goes first
    // and the folder it serves is removed after it.
    QTemporaryDir home;
    std::unique_ptr<FtpTestServer> server;
};

TEST_F(FtpTransferTest, UploadsInBlocksWithProgressIntoSubFolders) {
    const QByteArray bytes = pattern(5000);   // two full blocks and 904 bytes
    const QString file = local(QStringLiteral("episode.mp3"), bytes);
    FtpConnection connection(login());
    ASSERT_TRUE(connection.Connect());
    cWinINET inet;
    std::vector<int16_t> progress;
    // Connected without a receiver object, the lambda runs directly inside UploadFile, so the list
    // is complete when the call returns.
    QObject::connect(&inet, &cWinINET::UploadProgress, [&](int16_t p, bool&) { progress.push_back(p); });

    // The home folder starts empty, so the upload has to bring about both "pod" and "2026". The
    // login arguments stay empty because the connection is already logged in.
    EXPECT_EQ(inet.UploadFile(file, QStringLiteral("pod/2026/episode.mp3"), {}, {}, &connection), urSuccessful);
    EXPECT_EQ(remote(QStringLiteral("pod/2026/episode.mp3")), bytes);
    // 2048/5000 = 40.96 %, 4096/5000 = 81.92 %, then all of it.
    EXPECT_EQ(progress, (std::vector<int16_t>{41, 82, 100}));
    EXPECT_TRUE(connection.IsOpen());

    // The same connection serves the next call from the login folder again.
    EXPECT_EQ(inet.UploadFile(file, QStringLiteral("top.mp3"), {}, {}, &connection), urSuccessful);
    EXPECT_EQ(remote(QStringLiteral("top.mp3")), bytes);
    EXPECT_TRUE(connection.Exists(QStringLiteral("pod/2026/episode.mp3")));
    // The rename also moves the file into another folder; both names are relative to the login
    // folder, although an earlier upload went into a sub-folder.
    EXPECT_TRUE(connection.Rename(QStringLiteral("top.mp3"), QStringLiteral("pod/moved.mp3")));
    EXPECT_EQ(remote(QStringLiteral("pod/moved.mp3")), bytes);
    EXPECT_TRUE(connection.Delete(QStringLiteral("pod/moved.mp3")));
    EXPECT_FALSE(connection.Exists(QStringLiteral("pod/moved.mp3")));
}

TEST_F(FtpTransferTest, OwnConnectionFromServerAndNameAndTemporaryUploadReplacesTheOldFile) {
    const QString file = local(QStringLiteral("feed.xml"), pattern(300));
    FtpConnection first(login());
    ASSERT_TRUE(first.Connect());
    cWinINET inet;
    // Puts the old 300-byte file in place. It is an ASSERT because the replacement below proves
    // nothing without a file to replace.
    ASSERT_EQ(inet.UploadFile(file, QStringLiteral("feed.xml"), {}, {}, &first), urSuccessful);

    // Differs from the old file in length and in every letter, so neither the old content nor a
    // mixture of both can pass.
    const QByteArray newer = pattern(700).toUpper();
    const QString second = local(QStringLiteral("feed2.xml"), newer);
    EXPECT_EQ(inet.UploadFile(second, QStringLiteral("feed.xml"), {}, {}, &first, true), urSuccessful);
    EXPECT_EQ(remote(QStringLiteral("feed.xml")), newer);
    // The list must hold exactly the final name; a visible file left under the temporary name
    // would be a second entry.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("feed.xml")});

    // Without a connection of the caller's: "server/name" on port 21, which
    // nothing listens on here.
    EXPECT_EQ(inet.UploadFile(file, QStringLiteral("127.0.0.1/feed.xml"), kUser, kPassword), urCannotConnect);
}

// 20000 bytes are nine full blocks and 1568 bytes, so an upload that ignored the cancel would
// report progress ten times instead of once.
TEST_F(FtpTransferTest, CancelInTheFirstProgressLeavesNothingOnTheServer) {
    const QString file = local(QStringLiteral("big.mp3"), pattern(20000));
    FtpConnection connection(login());
    ASSERT_TRUE(connection.Connect());
    cWinINET inet;
    int events = 0;
    // The flag is a reference into the running upload, which reads it after the handler returns.
    // That works because the handler is called directly and not queued.
    QObject::connect(&inet, &cWinINET::UploadProgress, [&](int16_t, bool& cancel) {
        ++events;
        cancel = true;
    });
    EXPECT_EQ(inet.UploadFile(file, QStringLiteral("big.mp3"), {}, {}, &connection), urCancelled);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("big.mp3"))));
}

TEST_F(FtpTransferTest, FailuresGiveTheirCodes) {
    FtpConnection connection(login());
    ASSERT_TRUE(connection.Connect());
    cWinINET inet;
    const QString file = local(QStringLiteral("a.mp3"), pattern(10));
    // An empty source file counts as unreadable, with the same code as a missing one; it does not
    // produce an empty file on the server.
    EXPECT_EQ(inet.UploadFile(local(QStringLiteral("empty.mp3"), {}), QStringLiteral("e.mp3"), {}, {}, &connection),
              urCannotReadSource);
    EXPECT_EQ(inet.UploadFile(QStringLiteral("/no/such/file.mp3"), QStringLiteral("e.mp3"), {}, {}, &connection),
              urCannotReadSource);
    EXPECT_EQ(inet.UploadFile(file, QString(), {}, {}, &connection), urCannotWriteDestination);
    // A name with a line break could smuggle a command of its own.
    EXPECT_EQ(inet.UploadFile(file, QStringLiteral("x\r\nDELE a.mp3"), {}, {}, &connection), urCannotWriteDestination);
    // Only the new name holds the line break here, so Rename has to check its second argument too.
    EXPECT_FALSE(connection.Rename(QStringLiteral("a"), QStringLiteral("b\nDELE c")));

    // A second connection with a wrong password, so that the failed login leaves the first
    // connection as it is. 530 is the FTP reply for "not logged in".
    FtpConnection wrong({QStringLiteral("127.0.0.1"), server->Port(), kUser, QStringLiteral("not-it-9"), false});
    EXPECT_FALSE(wrong.Connect());
    EXPECT_TRUE(wrong.LastResponse().startsWith(QStringLiteral("530"))) << qPrintable(wrong.LastResponse());
    // The static text is checked for the password just refused, the connection's own text for the
    // one that was accepted.
    EXPECT_FALSE(cWinINET::GetLastInternetResponse().contains(QStringLiteral("not-it-9")));
    EXPECT_FALSE(connection.LastResponse().contains(kPassword));
}

TEST_F(FtpTransferTest, ASecureConnectionNeverFallsBackToPlainText) {
    // This server speaks no TLS: with FTPS asked for, the login is never sent.
    tyFtpLogin secure = login();
    // Nothing but this flag differs from the login that works in the other tests, so the failed
    // Connect can be put down to it.
    secure.UseTLS = true;
    FtpConnection connection(secure);
    EXPECT_FALSE(connection.Connect());
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(FtpTransferTest, AServerThatGoesAwayMidTransferFailsTheUpload) {
    const QString file = local(QStringLiteral("big.mp3"), pattern(40000));
    FtpConnection connection(login());
    ASSERT_TRUE(connection.Connect());
    cWinINET inet;
    // Runs within the upload after the first block, with 37952 of the 40000 bytes still to send,
    // so the server is gone long before the transfer could end.
    QObject::connect(&inet, &cWinINET::UploadProgress, [&](int16_t, bool&) { server->Kill(); });
    EXPECT_EQ(inet.UploadFile(file, QStringLiteral("big.mp3"), {}, {}, &connection), urCannotWriteDestination);
    // The reason is the transfer's own error, not the "150" that opened it.
    const QString reason = connection.LastResponse();
    // Checked first because an empty text would also pass the test for not starting with "150".
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(reason.startsWith(QStringLiteral("150"))) << qPrintable(reason);
    EXPECT_EQ(cWinINET::GetLastInternetResponse(), reason);
}

class FtpQuotaTest : public FtpTransferTest {
protected:
    // Runs after the base member has its -1 and before SetUp, which is when the server takes the
    // value over.
    FtpQuotaTest() { quota = 3000; }
};

TEST_F(FtpQuotaTest, AnUploadOverTheQuotaFails) {
    FtpConnection connection(login());
    ASSERT_TRUE(connection.Connect());
    cWinINET inet;
    // 100 bytes fit into the quota of 3000. This shows that the server accepts uploads at all, so
    // the next failure comes from the size, and it leaves a file to ask for at the end.
    EXPECT_EQ(inet.UploadFile(local(QStringLiteral("small.xml"), pattern(100)), QStringLiteral("small.xml"), {}, {},
                              &connection),
              urSuccessful);
    EXPECT_EQ(inet.UploadFile(local(QStringLiteral("big.mp3"), pattern(9000)), QStringLiteral("big.mp3"), {}, {},
                              &connection),
              urCannotWriteDestination);
    // The server's last word on the transfer is the reason: its "426 ...
    // transfer aborted", not the "150" that opened the transfer.
    EXPECT_TRUE(connection.LastResponse().startsWith(QStringLiteral("426 "))) << qPrintable(connection.LastResponse());
    EXPECT_TRUE(connection.LastResponse().contains(QStringLiteral("transfer aborted")))
        << qPrintable(connection.LastResponse());
    // The connection is still usable for what follows.
    EXPECT_TRUE(connection.Exists(QStringLiteral("small.xml")));
}

} // namespace

namespace {

// A server whose reply runs on: the connection keeps a bounded part of it
// and still reads the closing code of a long reply; one past libcurl's own
// bound fails the command with a short reason.
TEST(FtpReplyTest, ALongReplyIsKeptBoundedWithItsClosingLine) {
    // The number of reply lines and whether Exists is expected to get its answer from them.
    const struct {
        int lines;
        bool answered;
    } cases[] = {{3000, true}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        FtpTestServer server(home.path(), kUser, kPassword);
        // Must be set before Start, which is why this test builds its own server: the fixture's is
        // already running when a test body begins.
        server.Quirks = {QStringLiteral("--long-reply"), QString::number(c.lines)};
        ASSERT_TRUE(server.Start());
        FtpConnection connection({QStringLiteral("127.0.0.1"), server.Port(), kUser, kPassword, false});
        ASSERT_TRUE(connection.Connect());
        // No any.mp3 was ever made in the home folder, so the true expected for 3000 lines rests
        // on the server's long reply and not on a file.
        EXPECT_EQ(connection.Exists(QStringLiteral("any.mp3")), c.answered);
        const QString reply = connection.LastResponse();
        // The limit is the kept part plus one more line, which leaves room for the closing line
        // after the kept part is full. It holds for the failed command too.
        EXPECT_LE(reply.size(), qsizetype(FtpConnection::kMaxReplyBytes + FtpConnection::kMaxReplyLineBytes));
        EXPECT_FALSE(reply.isEmpty());
        // Both ends of an answered reply must survive the shortening: its first line and the
        // closing line with the code. A failed command has a short reason instead, so neither is
        // looked for.
        if (c.answered) {
            EXPECT_TRUE(reply.startsWith(QStringLiteral("213-xxx"))) << qPrintable(reply.left(80));
            EXPECT_TRUE(reply.endsWith(QStringLiteral("\n213 end"))) << qPrintable(reply.right(80));
        }
    }
}

} // namespace
