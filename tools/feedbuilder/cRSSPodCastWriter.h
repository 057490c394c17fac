// Builds the text of an RSS 2.0 podcast document in memory: a channel
// header, items with an audio enclosure, and a footer.  Every line ends with
// CR LF; there is no indentation.  Values and attributes are escaped, and
// characters the declared encoding (ISO-8859-1) cannot hold are written as
// character references, so the document is always well-formed.
#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace orvale {

class cRSSPodCastWriter {
public:
    // Values of Status.
    enum : int32_t { rsCleared = 0, rsHeader = 32, rsItem = 128, rsFooter = 256 };

    cRSSPodCastWriter();

    // Used by CreateHeader.
    QString Title;
    QString description;
    QString Copyright;
    QString SiteURL;
    QString Author;

    // Starts the document again with the channel header; false (nothing
    // written) without a title, description or site link.
    bool CreateHeader();
    // Appends one item; false (nothing written) without a title or an
    // enclosure URL.  dtGMTDate: no pubDate unless it is later than
    // 30 December 1899.
    bool AddItem(const QString& sTitle, const QString& sDescr, const QString& sEnclosureURL, int32_t lEnclosureSize,
                 const QString& sEnclosureType, const QDateTime& dtGMTDate, const QString& sLinkURL,
                 const QString& sAuthor);
    bool AppendFooter();
    // The text and one further CR LF, in the code page; false when the file
    // cannot be written (an existing file then stays as it was).
    bool WriteToFile(const QString& sFileName) const;
    QString RSSXML() const { return text_; }
    int32_t Status() const { return status_; }
    void ClearRSS();

    // "Sat, 19 Dec 26 10:05:00 GMT": English day and month names.
    static QString DateText(const QDateTime& gmt);
    // & < > ' " as entities, characters above U+00FF as character references,
    // and control characters XML cannot hold dropped.
    static QString Escape(const QString& value);
    // The current time in GMT (a test may fix it).
    static void SetClock(QDateTime (*clock)());

private:
    void element(QString& out, const QString& name, const QString& value) const;

    QString text_;
    int32_t status_ = rsCleared;
};

} // namespace orvale
