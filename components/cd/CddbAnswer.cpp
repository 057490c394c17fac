/*
 * Turns the raw bytes of a title server's answer into lines, and those lines into codes, matches
 * and the details of a disc. Bytes enter the reader through Feed and leave through Next one line
 * at a time, with running counts that hold the answer to its limits. The parsing functions keep no
 * state between calls, and ParseXmcd gathers a whole record before it decodes and splits the
 * values.
 */
#include "components/cd/CddbAnswer.h"
#include <algorithm>
#include <map>

namespace orvale::components {

bool cCddbLineReader::Feed(const char* data, qsizetype size) {
    received_ += size;
    // The bytes that cross the limit are dropped, and received_ stays above it, so later calls
    // fail as well. Lines already pending can still be taken with Next.
    if (received_ > limits_.MaxBytes) {
        tooMuch_ = true;
        return false;
    }
    pending_.append(data, size);
    return true;
}

cCddbLineReader::enLine cCddbLineReader::Next(QByteArray& line) {
    const qsizetype end = pending_.indexOf('\n');
    if (end < 0) {
        // Stops a line that never ends long before the limit of the whole answer would.
        if (pending_.size() > limits_.MaxLineBytes) return TooLong;
        return tooMuch_ ? TooMuch : NeedMore;
    }
    // The CR still counts here: at a limit of 4096, 4095 characters and a CR pass, one more does
    // not.
    if (end > limits_.MaxLineBytes) return TooLong;
    if (++lines_ > limits_.MaxLines) return TooMuch;
    line = pending_.left(end);
    pending_.remove(0, end + 1);
    if (line.endsWith('\r')) line.chop(1);
    return Line;
}

int32_t CddbCode(const QByteArray& line) {
    if (line.size() < 3) return 0;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return 0;
    // The number must end after three digits: "2000 x" gives 0, "210-" gives 210.
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-') return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

bool ParseCddbMatch(const QByteArray& line, bool withCode, tyCddbMatch& match) {
    QByteArray rest = line;
    if (withCode) {
        if (CddbCode(line) == 0) return false;
        rest = line.mid(4);
    }
    const QString text = QString::fromUtf8(rest).trimmed();
    const qsizetype first = text.indexOf(u' ');
    if (first <= 0) return false;
    // In "rock 0e000703 Title" first is 4 and second 13, so the identifier is the 8 characters
    // from 5. Two blanks after the category leave it empty and the line is refused, though match
    // has been written by then.
    const qsizetype second = text.indexOf(u' ', first + 1);
    match.Category = text.left(first);
    match.DiscId = (second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1)).trimmed();
    match.Title = second < 0 ? QString() : text.mid(second + 1).trimmed();
    return !match.DiscId.isEmpty();
}

namespace {

// "\n", "\t" and "\\" of a record's values.
QString unescaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it is.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// "Artist / Title" in its two parts; no artist when there is no " / ".
std::pair<QString, QString> artistAndTitle(const QString& text) {
    const qsizetype split = text.indexOf(QStringLiteral(" / "));
    if (split < 0) return {QString(), text.trimmed()};
    return {text.left(split).trimmed(), text.mid(split + 3).trimmed()};
}

constexpr int kLargestTrackCount = 99;

} // namespace

tyCDDiscDetails ParseXmcd(const QList<QByteArray>& lines, const QString& category) {
    QString discTitle, year, genre, notes;
    std::map<int, QString> tracks;
    int offsets = 0;
    bool inOffsets = false;
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(u'#')) {
            // The comment block lists the tracks' frame offsets.
            const QString comment = line.mid(1).trimmed();
            // Counting starts after this heading, takes one line per number, and ends at the first
            // comment that does not begin with a digit.
            if (comment.startsWith(QStringLiteral("Track frame offsets"), Qt::CaseInsensitive)) inOffsets = true;
            else if (inOffsets && !comment.isEmpty() && comment[0].isDigit()) ++offsets;
            else if (inOffsets) inOffsets = false;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1);
        // A long value may be spread over several lines with the same key. The parts are joined
        // first and decoded after the loop, so an escape cut in two between lines is whole again.
        if (key == QLatin1String("DTITLE")) discTitle += value;
        else if (key == QLatin1String("DYEAR")) year += value;
        else if (key == QLatin1String("DGENRE")) genre += value;
        else if (key == QLatin1String("EXTD")) notes += value;
        else if (key.startsWith(QLatin1String("TTITLE"))) {
            bool ok = false;
            const int index = key.mid(6).toInt(&ok);
            if (ok && index >= 0 && index < kLargestTrackCount) tracks[index] += value;
        }
    }
    tyCDDiscDetails details;
    const auto [artist, album] = artistAndTitle(unescaped(discTitle));
    details.AlbumName = album;
    details.AlbumArtist = artist == album ? QString() : artist;
    details.AlbumGenre = unescaped(genre).trimmed();
    if (details.AlbumGenre.isEmpty()) details.AlbumGenre = category.trimmed();
    details.AlbumNotes = unescaped(notes).trimmed();
    bool ok = false;
    const uint number = year.trimmed().toUInt(&ok);
    // A year that is not a number, or is zero, leaves AlbumYear empty.
    if (ok && number > 0) details.AlbumYear = QString::number(number);
    // Three offsets with a highest key of TTITLE4 give 5 tracks; those without a title keep an
    // empty one.
    const int count = std::min(kLargestTrackCount, std::max(offsets, tracks.empty() ? 0 : tracks.rbegin()->first + 1));
    details.NumberOfTracks = int16_t(count);
    // Titles are stored by track number, so TTITLE0 goes to element 1 and element 0 stays empty.
    details.TrackTitles.assign(size_t(count) + 1, QString());
    for (const auto& [index, value] : tracks) {
        if (index >= count) continue;
        // A title naming the disc's own artist keeps only its title.
        const QString whole = unescaped(value).trimmed();
        const auto [trackArtist, title] = artistAndTitle(whole);
        details.TrackTitles[size_t(index) + 1] =
            !trackArtist.isEmpty() && trackArtist == details.AlbumArtist ? title : whole;
    }
    return details;
}

} // namespace orvale::components
