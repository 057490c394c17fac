// The online CD title control of the import wizard's CD page: it works out a
// disc's identifier from its track layout and asks a title server of the
// FreeDB kind for the disc's record, over the CDDBP protocol (libcddb; its
// local cache off, so every lookup asks the server, and a time limit on
// every wait for the server).
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace orvale::components {

struct tyCDDiscDetails {
    QString AlbumName;
    QString AlbumArtist;
    QString AlbumGenre;
    QString AlbumNotes;
    QString AlbumYear;
    int16_t NumberOfTracks = 0;
    // Indexed by track number (entry 0 unused).  A title the record gives as
    // "Artist / Title" is kept whole.
    std::vector<QString> TrackTitles;
};

class uFREEDB {
public:
    static constexpr int kDefaultPort = 8880;

    QString AppTitle;
    QString AppVersion;
    QString UserEmail;
    // "host" or "host:port" (the CDDBP port 8880 when none is given).
    QString LookupServer;
    // Ask over HTTP instead of CDDBP (off unless set).
    bool UseHttp = false;
    int32_t cddbifc = 0;
    int32_t cddbmode = 1;
    // Seconds the lookup waits for the server at each step.
    int32_t TimeoutSeconds = 10;

    // The identifier of a layout "count offset... seconds" (as the ripper's
    // DiscTableOfContents gives it), as eight lower-case hex digits; empty
    // for a text that is no disc layout.  The layout is kept for LookUpDisc.
    QString CalculateDiscId(const QString& TableOfContents);
    // Asks the server for the disc of the last calculated layout: the number
    // of matches, 0 when the server does not know the disc or the lookup
    // failed (LastError then says why).  Nothing is sent without an e-mail
    // address.
    int32_t LookUpDisc(const QString& DiscId);
    const tyCDDiscDetails& DiscDetails() const { return details_; }
    // Empty after a lookup that reached the server.
    QString LastError() const { return error_; }

private:
    std::vector<int32_t> offsets_;
    int32_t seconds_ = 0;
    QString discId_;
    tyCDDiscDetails details_;
    QString error_;
};

} // namespace orvale::components
