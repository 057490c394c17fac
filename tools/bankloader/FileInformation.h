// What the cart import wizard knows of a file before it is imported: the
// titles in a WAV file's cart and broadcast-extension chunks, the tags of a
// compressed file, the values of a CSV side file beside it, its length and
// an intro end.  The values are kept as separate fields; the Name=Value text
// the file list shows is only made from them, so no title can ever be read
// back as another item.
#pragma once
#include <QMetaType>
#include <QString>
#include <optional>

namespace orvale {

// The kinds of file the wizard tells apart by extension.
enum enImportFileKind { ifkWave, ifkTransport, ifkCompressed, ifkOther };
enImportFileKind ImportFileKind(const QString& path);

struct tyFileInformation {
    tyFileInformation() = default;
    explicit tyFileInformation(QString fileName) : FileName(std::move(fileName)) {}

    QString FileName;                           // the full path, as given
    std::optional<QString> CartChunkTitle;      // present when the cart chunk was read
    std::optional<QString> CartChunkArtist;
    std::optional<QString> BextChunkDescription;   // present when the bext chunk was read
    std::optional<QString> BextChunkOriginator;
    QString ItemTitle;                          // from tags or side file; empty when none
    QString ItemArtist;
    QString ItemAlbum;

    // The parameter text of the items, in the order FileName, the chunk
    // items, ItemTitle, ItemArtist, ItemAlbum (the last three only when not
    // empty).
    QString Text() const;
};

struct tyFileReading {
    tyFileInformation Info;
    enImportFileKind Kind = ifkOther;
    bool LengthKnown = false;   // a WAV file, or a compressed file the tag reader opened
    double LengthSeconds = 0;
    double IntroEnd = 0;        // from the side file; 0 when none
};

// Reads everything the wizard shows of the file (nothing from a ZIP file
// itself; the side file for every kind).  Never fails: a source that cannot
// be read gives nothing.
tyFileReading ReadFileInformation(const QString& path);

// The side file of an audio file: its path with the extension replaced by ".CSV".
QString SideFileName(const QString& path);

// The seconds of a side file's "Intro" value ("03'25.5" is 205.05 s); 0 when
// it does not read as a time.
double IntroTextToSeconds(const QString& text);

// The duration text of the "Length" column.
QString LengthText(double seconds);

} // namespace orvale

Q_DECLARE_METATYPE(orvale::tyFileInformation)
