// A cart's extra-information file (base + ".INF"): an INI text in the code
// page with the sections Copyright and Internet.
//   [Copyright] ProductTitle MusicTitle RecordLabel RecordNumber Composer
//               Performer Publisher CopyrightCode TotalDuration MusicDuration
//   [Internet]  WebNotes (encoded) ArtistWebLink OnlineStoreRef (encoded)
#pragma once
#include "adapter/export.h"
#include <QByteArray>
#include <QString>

namespace orvale {

class cHardDiskItem;

// The copyright texts the cart chunk carries (ReadExtraInfoFile).
struct CopyrightInfo {
    QString ProductTitle, MusicTitle, RecordLabel, RecordNumber, Composer, Performer, Publisher,
        CopyrightCode;
    float TotalDuration = 0.0f;
    float MusicDuration = 0.0f;
};

struct HVORVALEV2_EXPORT ExtraInfo {
    CopyrightInfo Copyright;
    QString WebNotes;                // decoded
    QString ArtistWebLink;
    QString OnlineStoreRef;          // decoded

    // Missing keys read as empty text (durations 0).
    static ExtraInfo Parse(const QByteArray& ansiBytes);
    // The file's content; an unreadable or missing file reads as empty.
    static ExtraInfo Read(const QString& path);

    // Sets the 13 cart members in the order of the file's keys.
    void ApplyTo(cHardDiskItem& cart) const;
};

// Writes the [Copyright] section of an extra-information file, keeping the
// rest of the file; an all-empty CopyrightInfo removes the section (and
// writes nothing when there is no file).  False for a file name that is only
// the extension, or when the file could not be written.
HVORVALEV2_EXPORT bool WriteCopyrightSection(const QString& infoFile, const CopyrightInfo& C);

} // namespace orvale
