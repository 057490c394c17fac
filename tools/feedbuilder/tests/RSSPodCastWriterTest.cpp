// The RSS writer: the exact text of a fixture feed (which xmllint accepts),
// escaping, refusals and the file form.
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "tools/feedbuilder/cRSSPodCastWriter.h"
#include <QDir>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>

using orvale::cRSSPodCastWriter;

namespace {

// Single-digit hour, minute and second show the zero padding: 9:05:07 must be written as 09:05:07.
QDateTime fixedNow() { return QDateTime(QDate(2026, 12, 19), QTime(9, 5, 7), Qt::UTC); }

// The clock is a static setting of the writer, shared by all its instances. It is fixed before
// each test so that the channel's pubDate can be compared as text, and reset afterwards so that it
// does not leak into other tests.
class RSSPodCastWriterTest : public ::testing::Test {
protected:
    void SetUp() override { cRSSPodCastWriter::SetClock(&fixedNow); }
    void TearDown() override { cRSSPodCastWriter::SetClock(nullptr); }

    // Fills the channel with values that hold markup characters, so every feed built from it also
    // goes through the escaping. Author is left unset.
    void channel(cRSSPodCastWriter& writer) {
        writer.Title = QStringLiteral("Radio Kestrel & Friends");
        writer.description = QStringLiteral("News <and> views");
        writer.SiteURL = QStringLiteral("http://kestrel.example/");
        writer.Copyright = QStringLiteral("Copyright Kestrel");
    }

    // xmllint's verdict on the text written as a file: empty when it parses.
    static QString lint(const cRSSPodCastWriter& writer) {
        const QString file = QDir(orvale::platform::paths::MachineRoot()).filePath(QStringLiteral("feed.xml"));
        if (!writer.WriteToFile(file))
            return QStringLiteral("not written");
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        // Also returns false when xmllint can't be started, so a machine without the tool fails
        // the test instead of passing it.
        if (!xmllint.waitForFinished(60000))
            return QStringLiteral("xmllint did not finish");
        // The tool's own messages are the result, so a failed comparison with the empty string
        // prints what is wrong with the feed.
        return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAllStandardError());
    }
};

// Follows the order the writer expects, header, item, footer, and checks the status after each
// step. The item has no author, and the expected text has no author element.
TEST_F(RSSPodCastWriterTest, OneItemFeedIsExactlyThisTextAndParses) {
    cRSSPodCastWriter writer;
    channel(writer);
    ASSERT_TRUE(writer.CreateHeader());
    EXPECT_EQ(writer.Status(), cRSSPodCastWriter::rsHeader);
    ASSERT_TRUE(writer.AddItem(QStringLiteral("Morning Show - Sam's \"best\" bits"), QStringLiteral("Part 1"),
                               QStringLiteral("http://kestrel.example/pod/show.mp3?a=1&b=2"), 123456,
                               QStringLiteral("audio/mpeg"), QDateTime(QDate(2026, 3, 1), QTime(23, 59, 1), Qt::UTC),
                               QStringLiteral("http://kestrel.example/show.htm"), QString()));
    EXPECT_EQ(writer.Status(), cRSSPodCastWriter::rsItem);
    ASSERT_TRUE(writer.AppendFooter());
    EXPECT_EQ(writer.Status(), cRSSPodCastWriter::rsFooter);

    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?><rss version=\"2.0\" "
        "xmlns:media=\"http://search.yahoo.com/mrss/\">\r\n"
        "<channel>\r\n"
        "<title>Radio Kestrel &amp; Friends</title>\r\n"
        "<link>http://kestrel.example/</link>\r\n"
        "<description>News &lt;and&gt; views</description>\r\n"
        "<language>en-gb</language>\r\n"
        "<pubDate>Sat, 19 Dec 26 09:05:07 GMT</pubDate>\r\n"
        "<copyright>Copyright Kestrel</copyright>\r\n"
        "<item>\r\n"
        "<title>Morning Show - Sam&apos;s &quot;best&quot; bits</title>\r\n"
        "<description>Part 1</description>\r\n"
        "<enclosure url=\"http://kestrel.example/pod/show.mp3?a=1&amp;b=2\" length=\"123456\" type=\"audio/mpeg\" />\r\n"
        "<link>http://kestrel.example/show.htm</link>\r\n"
        "<pubDate>Sun, 01 Mar 26 23:59:01 GMT</pubDate>\r\n"
        "</item>\r\n"
        "</channel>\r\n"
        "</rss>\r\n");
    EXPECT_EQ(writer.RSSXML(), expected);
    EXPECT_EQ(lint(writer), QString());

    // The file: the text, one further line end, in the code page.
    const QString file = QDir(orvale::platform::paths::MachineRoot()).filePath(QStringLiteral("feed.xml"));
    // The text already ends with a line end, and WriteToFile adds another. The file read here is
    // the one lint() wrote just above, so that call has to come first.
    EXPECT_TRUE(orvale::platform::fs::ReadAll(file)->endsWith("</rss>\r\n\r\n"));
    EXPECT_FALSE(writer.WriteToFile(QString()));
}

TEST_F(RSSPodCastWriterTest, ValuesAreEscapedAndStayWellFormed) {
    // The feed declares iso-8859-1, so a character up to U+00FF can be written as it is, while the
    // euro sign, U+20AC, becomes its decimal number 8364.
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"&lt;", "&amp;lt;"},                       // an entity in the value is text, not markup
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},             // Latin-1 stays as it is
        {"\xe2\x82\xac 5", "&#8364; 5"},            // beyond Latin-1: a character reference
        {"bell\x07here", "bellhere"},               // a character XML cannot carry is dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(cRSSPodCastWriter::Escape(QString::fromUtf8(c.value)), QString::fromUtf8(c.written)) << c.value;

    cRSSPodCastWriter writer;
    channel(writer);
    // The last character lies outside the 16-bit range and takes two QChars. It must give one
    // reference, 127925 for U+1F3B5, and not one for each half.
    writer.Title = QString::fromUtf8("\xe2\x82\xac\x07 & \xf0\x9f\x8e\xb5");
    ASSERT_TRUE(writer.CreateHeader());
    // The quote in the address would end the attribute early if it were written unescaped. Date,
    // link and author are empty, and the expected text has the end of the item directly after the
    // enclosure, so none of them leaves an empty element.
    ASSERT_TRUE(writer.AddItem(QStringLiteral("t"), {}, QStringLiteral("u\"x"), -5, QStringLiteral("a&b"), {}, {}, {}));
    writer.AppendFooter();
    EXPECT_TRUE(writer.RSSXML().contains(QStringLiteral("<title>&#8364; &amp; &#127925;</title>")));
    // No date: no pubDate; a negative size keeps its sign.
    EXPECT_TRUE(writer.RSSXML().contains(
        QStringLiteral("<enclosure url=\"u&quot;x\" length=\"-5\" type=\"a&amp;b\" />\r\n</item>")));
    EXPECT_EQ(lint(writer), QString());
}

TEST_F(RSSPodCastWriterTest, RefusalsWriteNothing) {
    cRSSPodCastWriter writer;
    channel(writer);
    // A channel without a description is refused, and the writer must stay in its cleared state
    // with no partial header in the text.
    writer.description.clear();
    EXPECT_FALSE(writer.CreateHeader());
    EXPECT_EQ(writer.Status(), cRSSPodCastWriter::rsCleared);
    EXPECT_EQ(writer.RSSXML(), QString());
    // The first call lacks a title, the second an enclosure address.
    EXPECT_FALSE(writer.AddItem(QString(), {}, QStringLiteral("u"), 1, {}, {}, {}, {}));
    EXPECT_FALSE(writer.AddItem(QStringLiteral("t"), {}, QString(), 1, {}, {}, {}, {}));
    EXPECT_EQ(writer.RSSXML(), QString());

    // A second good header starts again; the zero date writes no pubDate.
    channel(writer);
    // The channel's element is written as Author with a capital, the item's as author in lower
    // case; both spellings are checked below.
    writer.Author = QStringLiteral("Sam");
    ASSERT_TRUE(writer.CreateHeader());
    writer.AddItem(QStringLiteral("old"), {}, QStringLiteral("u"), 1, {}, {}, {}, {});
    // Called without ClearRSS(): a new header by itself must drop the item added above.
    ASSERT_TRUE(writer.CreateHeader());
    EXPECT_FALSE(writer.RSSXML().contains(QStringLiteral("old")));
    EXPECT_TRUE(writer.RSSXML().contains(QStringLiteral("<Author>Sam</Author>\r\n")));
    writer.AddItem(QStringLiteral("t"), {}, QStringLiteral("u"), 1, {},
                   QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC), {}, QStringLiteral("Jo"));
    // The header has a pubDate of its own, so only the text after the first item tag is searched.
    EXPECT_FALSE(writer.RSSXML().section(QStringLiteral("<item>"), 1).contains(QStringLiteral("pubDate")));
    EXPECT_TRUE(writer.RSSXML().contains(QStringLiteral("<author>Jo</author>")));
    writer.ClearRSS();
    EXPECT_EQ(writer.RSSXML(), QString());
    EXPECT_EQ(writer.Status(), cRSSPodCastWriter::rsCleared);
}

} // namespace
