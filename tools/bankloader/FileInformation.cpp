/*
 * Gathers what can be learned of a file before its import. ReadFileInformation picks the reader by
 * extension: readWave fills the chunk fields directly, while readTags puts its values into a
 * Found. readSideFile then runs for every kind and overwrites in Found what it has values for, so
 * it must come after the tags. Only at the end are the Found values trimmed and moved into the
 * result. A reader that cannot open its source returns without touching the values.
 */
#include "tools/bankloader/FileInformation.h"
#include "Common/General/TextTrim.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioTagObject.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "tools/common/csv/cCSVFile.h"

namespace orvale {
namespace {

QString addItem(const QString& text, const QString& name, const QString& value) {
    return helpers::General().AddParameter(text, name, value, QStringLiteral("="), false, QStringLiteral(" "));
}

// A column's value in the side file's first record, blanks removed at both
// ends and, when a spreadsheet saved it in quotes, without them; empty when
// the column is missing.
QString sideValue(const cCSVFile& csv, const QStringList& record, const QString& column) {
    const QStringList fields = csv.Fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(column, Qt::CaseInsensitive) == 0) return cCSVFile::UnquotedValue(record.value(i));
    return {};
}

bool hasColumn(const cCSVFile& csv, const QString& column) {
    for (const QString& field : csv.Fields())
        if (field.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Holds the values that tags and side file compete for, until both have been read. Chunk texts do
// not pass through it.
struct Found {
    QString title, artist, album;
    double introEnd = 0;
};

void readWave(const QString& path, tyFileReading& reading) {
    MultimediaAPI::tyCartChunk cart{};
    QString tagText;
    // The chunk fields are set only when the chunk was read, so an absent optional means no chunk
    // and an empty text means an empty field.
    if (MultimediaAPI::ReadCartChunk(path, cart, tagText)) {
        // The chunk fields have a fixed width, so their size is passed along with them.
        reading.Info.CartChunkTitle = TrimBlanks(MultimediaAPI::FieldText(cart.Title, sizeof cart.Title));
        reading.Info.CartChunkArtist = TrimBlanks(MultimediaAPI::FieldText(cart.Artist, sizeof cart.Artist));
    }
    MultimediaAPI::tyBextChunk bext{};
    QString history;
    if (MultimediaAPI::ReadBextChunk(path, bext, history)) {
        reading.Info.BextChunkDescription =
            TrimBlanks(MultimediaAPI::FieldText(bext.Description, sizeof bext.Description));
        reading.Info.BextChunkOriginator = TrimBlanks(MultimediaAPI::FieldText(bext.Originator, sizeof bext.Originator));
    }
    reading.LengthSeconds = MultimediaAPI::GetWaveFileLength(path);
    reading.LengthKnown = true;
}

void readTags(const QString& path, tyFileReading& reading, Found& found) {
    components::AudioTagObject tags;
    tags.SetOption(true);
    // A file the tag reader cannot open keeps LengthKnown false, and its titles can then come only
    // from the side file.
    if (!tags.Read(path)) return;
    found.title = TrimBlanks(tags.Title());
    found.artist = TrimBlanks(tags.Artist());
    found.album = TrimBlanks(tags.Album());
    // The tag reader counts in milliseconds: 205500 becomes 205.5 seconds.
    reading.LengthSeconds = double(tags.PlayLengthMs()) / 1000.0;
    reading.LengthKnown = true;
    tags.CloseFile();
}

// The side file wins over the tags: with an "Interpret" column it gives
// title, artist, album (author and composer) and intro; otherwise only a
// title, from "ItemTitle" or else "Title".
void readSideFile(const QString& path, Found& found) {
    const QString side = SideFileName(path);
    // A missing or empty side file is the normal case and ends the reading here, leaving the tag
    // values as they are.
    if (!(helpers::Files().FileLength(side) > 0)) return;
    cCSVFile csv;
    if (csv.OpenFile(side) != 0) return;
    QStringList record;
    // A side file with only its heading line has no record and changes nothing.
    const bool haveRecord = csv.ReadRecord(record) == 0 && !record.isEmpty();
    if (haveRecord) {
        if (hasColumn(csv, QStringLiteral("Interpret"))) {
            const QString title = sideValue(csv, record, QStringLiteral("Title"));
            const QString artist = sideValue(csv, record, QStringLiteral("Interpret"));
            const QString author = sideValue(csv, record, QStringLiteral("Author"));
            const QString composer = sideValue(csv, record, QStringLiteral("Composer"));
            const QString intro = sideValue(csv, record, QStringLiteral("Intro"));
            // An empty field does not erase what the tags gave: the side file wins value by value,
            // not as a whole.
            if (!title.isEmpty()) found.title = title;
            if (!artist.isEmpty()) found.artist = artist;
            if (!author.isEmpty() || !composer.isEmpty())
                found.album = author + (author.isEmpty() ? QString() : QStringLiteral(" / ")) + composer;
            if (!intro.isEmpty()) found.introEnd = IntroTextToSeconds(intro);
        } else {
            // The heading decides, not the value: when "ItemTitle" exists but is empty, "Title" is
            // not tried.
            const QString column = hasColumn(csv, QStringLiteral("ItemTitle")) ? QStringLiteral("ItemTitle")
                                                                              : QStringLiteral("Title");
            const QString title = sideValue(csv, record, column);
            if (!title.isEmpty()) found.title = title;
        }
    }
    csv.CloseFile();
}

} // namespace

enImportFileKind ImportFileKind(const QString& path) {
    // Only the extension is looked at, never the content, and its case does not matter: "WAV" and
    // "wav" are both waves. Kinds not listed here end as ifkOther, for which only the side file is
    // read.
    const QString ext = helpers::Files().FileExtension(path).toLower();
    if (ext == QLatin1String("wav")) return ifkWave;
    if (ext == QLatin1String("zip")) return ifkTransport;
    if (ext == QLatin1String("mp2") || ext == QLatin1String("mp3") || ext == QLatin1String("ogg") ||
        ext == QLatin1String("wma"))
        return ifkCompressed;
    return ifkOther;
}

QString tyFileInformation::Text() const {
    QString text = addItem(QString(), QStringLiteral("FileName"), FileName);
    // A chunk item is added as soon as its chunk was read, even when its text is empty; the tag
    // items below need a text.
    if (CartChunkTitle) text = addItem(text, QStringLiteral("CartChunkTitle"), *CartChunkTitle);
    if (CartChunkArtist) text = addItem(text, QStringLiteral("CartChunkArtist"), *CartChunkArtist);
    if (BextChunkDescription) text = addItem(text, QStringLiteral("BextChunkDescription"), *BextChunkDescription);
    if (BextChunkOriginator) text = addItem(text, QStringLiteral("BextChunkOriginator"), *BextChunkOriginator);
    if (!ItemTitle.isEmpty()) text = addItem(text, QStringLiteral("ItemTitle"), ItemTitle);
    if (!ItemArtist.isEmpty()) text = addItem(text, QStringLiteral("ItemArtist"), ItemArtist);
    if (!ItemAlbum.isEmpty()) text = addItem(text, QStringLiteral("ItemAlbum"), ItemAlbum);
    return TrimBlanks(text);
}

QString SideFileName(const QString& path) {
    // "Song.mp3" and "Song.wav" in one folder both lead to "Song.CSV" and so share its values.
    return helpers::Files().RemoveExtension(path) + QStringLiteral(".CSV");
}

// Brings the value into the form hh:mm:ss.hh by looking at its last characters, then has it read
// as a duration. "03'25" becomes "03:25", then "03:25.00", then "00:03:25.00", which is 205
// seconds.
double IntroTextToSeconds(const QString& value) {
    QString text = value;
    text.replace(QLatin1Char('\''), QLatin1Char(':'));
    // Gives a null character when the text is too short, so the tests below need no length check.
    const auto at = [&](int fromEnd) { return text.size() >= fromEnd ? text[text.size() - fromEnd] : QChar(); };
    // A single digit after the point counts as hundredths: "25.5" becomes "25.05". This must come
    // before the next test, which looks for a point with two digits behind it.
    if (at(2) == QLatin1Char('.')) text.insert(text.size() - 1, QLatin1Char('0'));
    if (at(3) != QLatin1Char('.')) text += QStringLiteral(".00");
    // Eight characters are mm:ss.hh, which lacks only the hours.
    if (text.size() == 8) text.prepend(QStringLiteral("00:"));
    double seconds = 0;
    if (!helpers::General().TimeTextToSeconds(text, helpers::fsDuration, seconds)) return 0;
    return seconds;
}

QString LengthText(double seconds) { return helpers::DateTime().FormatSeconds(seconds, helpers::fsShortTenths); }

tyFileReading ReadFileInformation(const QString& path) {
    tyFileReading reading;
    reading.Info.FileName = path;
    reading.Kind = ImportFileKind(path);
    Found found;
    // Transport files and other kinds have no reader of their own and go straight to the side
    // file.
    if (reading.Kind == ifkWave) readWave(path, reading);
    else if (reading.Kind == ifkCompressed) readTags(path, reading, found);
    readSideFile(path, found);
    // For a WAV file these fields can come only from the side file. MakeFileTitles asks for
    // ItemTitle before the chunk titles, so there too the side file goes first.
    reading.Info.ItemTitle = TrimBlanks(found.title);
    reading.Info.ItemArtist = TrimBlanks(found.artist);
    reading.Info.ItemAlbum = TrimBlanks(found.album);
    reading.IntroEnd = found.introEnd;
    return reading;
}

} // namespace orvale
