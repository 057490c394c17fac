// The online CD title control of the import wizard's CD page: it works out a
// disc's identifier from its track layout (libcddb) and asks a title server
// of the FreeDB kind for the disc's record, over CDDBP or HTTP.  Every
// lookup asks the server, within bounds: a time limit on each wait and on
// the whole lookup, and limits on the lines and bytes it takes in.  A lookup
// may run on a worker thread; Cancel (from any thread) stops it within a
// tenth of a second.
#pragma once
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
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
    // Seconds the lookup waits for the server at each step, and for the
    // whole lookup.
    int32_t TimeoutSeconds = 10;
    int32_t TotalSeconds = 30;
    // Lines and bytes of the server's answers.
    int32_t MaxLines = 4000;
    qsizetype MaxLineBytes = 4096;
    qsizetype MaxBytes = 256 * 1024;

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
    // Stops a lookup under way (it ends with "the lookup was cancelled");
    // ClearCancel readies the control for the next one.
    void Cancel() { cancel_->store(true); }
    void ClearCancel() { cancel_->store(false); }

private:
    std::vector<int32_t> offsets_;
    int32_t seconds_ = 0;
    QString discId_;
    tyCDDiscDetails details_;
    QString error_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace orvale::components
