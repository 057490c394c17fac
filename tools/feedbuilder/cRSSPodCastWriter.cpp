/*
 * Assembles an RSS 2.0 feed as one growing string. CreateHeader starts the text, AddItem appends
 * to it and AppendFooter closes it; the last two do not check the status, so keeping that order is
 * up to the caller. The header and each item are first built in a local string, and a refused call
 * therefore leaves text and status as they were. Text values pass through Escape on their way in,
 * so only the fixed tags around them are written raw.
 */
#include "tools/feedbuilder/cRSSPodCastWriter.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include <QLocale>
#include <QTimeZone>

namespace orvale {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QDateTime systemClock() { return QDateTime::currentDateTimeUtc(); }
// Shared by the whole process, not held per writer: a clock set through SetClock dates the channel
// of every later CreateHeader call until a null pointer restores the system clock.
QDateTime (*currentClock)() = &systemClock;

// A date at or before this moment counts as not given, and AddItem then leaves out the pubDate.
const QDateTime& zeroDate() {
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return zero;
}

bool allowedControl(char32_t c) { return c == 0x09 || c == 0x0A || c == 0x0D; }

} // namespace

cRSSPodCastWriter::cRSSPodCastWriter() { ClearRSS(); }

void cRSSPodCastWriter::SetClock(QDateTime (*clock)()) { currentClock = clock ? clock : &systemClock; }

void cRSSPodCastWriter::ClearRSS() {
    text_.clear();
    status_ = rsCleared;
}

QString cRSSPodCastWriter::Escape(const QString& value) {
    QString out;
    out.reserve(value.size());
    // Works on whole code points, not on QChars: U+1F600 takes two QChars but must come out as one
    // reference, number 128512, because XML does not allow references to surrogate halves.
    const QList<uint> codes = value.toUcs4();
    for (const uint code : codes) {
        switch (code) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            if (code < 0x20 && !allowedControl(code))
                break;   // XML 1.0 cannot carry it, not even as a reference
            // XML excludes these two noncharacters and the surrogate range as well, so they are
            // dropped like the control characters above.
            if (code == 0xFFFE || code == 0xFFFF || (code >= 0xD800 && code <= 0xDFFF))
                break;
            // The euro sign, U+20AC, is written as reference 8364, while U+00E9 stays a plain
            // character because ISO-8859-1 has a byte for it.
            if (code > 0xFF)
                out += QStringLiteral("&#%1;").arg(code);
            else
                out += QChar(char16_t(code));
        }
    }
    return out;
}

QString cRSSPodCastWriter::DateText(const QDateTime& gmt) {
    // GMT is appended as fixed text, so the conversion has to come first: 12:05 at two hours east
    // of Greenwich is written as 10:05:00 GMT.
    const QDateTime utc = gmt.toUTC();
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yy HH:mm:ss")) + QStringLiteral(" GMT");
}

void cRSSPodCastWriter::element(QString& out, const QString& name, const QString& value) const {
    out += QLatin1Char('<') + name + QLatin1Char('>') + Escape(value) + QStringLiteral("</") + name +
           QLatin1Char('>') + kLineEnd;
}

bool cRSSPodCastWriter::CreateHeader() {
    if (Title.isEmpty() || description.isEmpty() || SiteURL.isEmpty())
        return false;
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>"
                                 "<rss version=\"2.0\" xmlns:media=\"http://search.yahoo.com/mrss/\">") +
                  kLineEnd;
    out += QStringLiteral("<channel>") + kLineEnd;
    element(out, QStringLiteral("title"), Title);
    element(out, QStringLiteral("link"), SiteURL);
    element(out, QStringLiteral("description"), description);
    if (!Author.isEmpty())
        element(out, QStringLiteral("Author"), Author);
    element(out, QStringLiteral("language"), QStringLiteral("en-gb"));
    element(out, QStringLiteral("pubDate"), DateText(currentClock()));
    if (!Copyright.isEmpty())
        element(out, QStringLiteral("copyright"), Copyright);
    // Assigned, not appended, so items and footer of an earlier document go too. This happens only
    // after the checks above have passed.
    text_ = out;
    status_ = rsHeader;
    return true;
}

bool cRSSPodCastWriter::AddItem(const QString& sTitle, const QString& sDescr, const QString& sEnclosureURL,
                                int32_t lEnclosureSize, const QString& sEnclosureType, const QDateTime& dtGMTDate,
                                const QString& sLinkURL, const QString& sAuthor) {
    if (sTitle.isEmpty() || sEnclosureURL.isEmpty())
        return false;
    QString out = QStringLiteral("<item>") + kLineEnd;
    element(out, QStringLiteral("title"), sTitle);
    if (!sDescr.isEmpty())
        element(out, QStringLiteral("description"), sDescr);
    // Attribute values are escaped too: a bare "&" in a URL would end the
    // document's well-formedness.
    out += QStringLiteral("<enclosure url=\"") + Escape(sEnclosureURL) + QStringLiteral("\" length=\"") +
           QString::number(lEnclosureSize) + QStringLiteral("\" type=\"") + Escape(sEnclosureType) +
           QStringLiteral("\" />") + kLineEnd;
    if (!sLinkURL.isEmpty())
        element(out, QStringLiteral("link"), sLinkURL);
    // A default-constructed QDateTime is invalid, so a caller without a date can pass one and get
    // an item without pubDate.
    if (dtGMTDate.isValid() && dtGMTDate > zeroDate())
        element(out, QStringLiteral("pubDate"), DateText(dtGMTDate));
    if (!sAuthor.isEmpty())
        element(out, QStringLiteral("author"), sAuthor);
    out += QStringLiteral("</item>") + kLineEnd;
    text_ += out;
    status_ = rsItem;
    return true;
}

bool cRSSPodCastWriter::AppendFooter() {
    text_ += QStringLiteral("</channel>") + kLineEnd + QStringLiteral("</rss>") + kLineEnd;
    status_ = rsFooter;
    return true;
}

bool cRSSPodCastWriter::WriteToFile(const QString& sFileName) const {
    if (sFileName.isEmpty())
        return false;
    try {
        platform::fs::FileReplacer file;
        if (!file.Open(sFileName))
            return false;
        // The added line end goes to the file only: text_ is not changed, and RSSXML returns the
        // same text before and after.
        if (!file.Write(platform::codepage::ToAnsi(text_ + kLineEnd))) {
            file.Discard();
            return false;
        }
        return file.Commit();
    } catch (...) {
        return false;
    }
}

} // namespace orvale
