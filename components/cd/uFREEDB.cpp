#include "components/cd/uFREEDB.h"
#include <QStringList>
#include <cddb/cddb.h>
#include <memory>

namespace orvale::components {
namespace {

void quietLog(cddb_log_level_t, const char*) {}

void quietLibcddb() {
    static const bool once = [] {
        cddb_log_set_handler(quietLog);
        return true;
    }();
    (void)once;
}

struct ConnDeleter {
    void operator()(cddb_conn_t* c) const { cddb_destroy(c); }
};
struct DiscDeleter {
    void operator()(cddb_disc_t* d) const { cddb_disc_destroy(d); }
};
using Conn = std::unique_ptr<cddb_conn_t, ConnDeleter>;
using Disc = std::unique_ptr<cddb_disc_t, DiscDeleter>;

QString text(const char* value) { return value ? QString::fromUtf8(value).trimmed() : QString(); }

// The disc with the layout's tracks; the identifier worked out.
Disc makeDisc(const std::vector<int32_t>& offsets, int32_t seconds) {
    Disc disc(cddb_disc_new());
    if (!disc) return disc;
    for (const int32_t offset : offsets) {
        cddb_track_t* track = cddb_track_new();
        if (!track) return nullptr;
        cddb_track_set_frame_offset(track, offset);
        cddb_disc_add_track(disc.get(), track);
    }
    cddb_disc_set_length(disc.get(), unsigned(seconds));
    if (cddb_disc_calc_discid(disc.get()) != 1) return nullptr;
    return disc;
}

// libcddb splits a track title "Artist / Title" into the track's artist and
// title; the page wants the title as the record gives it.
QString trackTitle(cddb_disc_t* disc, int index) {
    cddb_track_t* track = cddb_disc_get_track(disc, index);
    if (!track) return {};
    const QString title = text(cddb_track_get_title(track));
    const QString artist = text(cddb_track_get_artist(track));
    const QString discArtist = text(cddb_disc_get_artist(disc));
    if (!artist.isEmpty() && artist != discArtist) return artist + QStringLiteral(" / ") + title;
    return title;
}

tyCDDiscDetails detailsOf(cddb_disc_t* disc) {
    tyCDDiscDetails details;
    details.AlbumName = text(cddb_disc_get_title(disc));
    details.AlbumArtist = text(cddb_disc_get_artist(disc));
    // A record whose disc title names no artist gets the title as its artist.
    if (details.AlbumArtist == details.AlbumName) details.AlbumArtist.clear();
    details.AlbumGenre = text(cddb_disc_get_genre(disc));
    if (details.AlbumGenre.isEmpty()) details.AlbumGenre = text(cddb_disc_get_category_str(disc));
    details.AlbumNotes = text(cddb_disc_get_ext_data(disc));
    if (const unsigned year = cddb_disc_get_year(disc)) details.AlbumYear = QString::number(year);
    const int count = std::clamp(cddb_disc_get_track_count(disc), 0, 99);
    details.NumberOfTracks = int16_t(count);
    details.TrackTitles.assign(size_t(count) + 1, QString());
    for (int t = 1; t <= count; ++t) details.TrackTitles[size_t(t)] = trackTitle(disc, t - 1);
    return details;
}

} // namespace

QString uFREEDB::CalculateDiscId(const QString& TableOfContents) {
    offsets_.clear();
    seconds_ = 0;
    discId_.clear();
    const QStringList parts = TableOfContents.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = !parts.isEmpty();
    const int count = ok ? parts[0].toInt(&ok) : 0;
    if (!ok || count < 1 || count > 99 || parts.size() != count + 2) return {};
    std::vector<int32_t> offsets;
    for (int i = 1; i <= count; ++i) {
        const int32_t offset = parts[i].toInt(&ok);
        if (!ok || offset < 0 || (!offsets.empty() && offset <= offsets.back())) return {};
        offsets.push_back(offset);
    }
    const int32_t seconds = parts.last().toInt(&ok);
    if (!ok || seconds < offsets.back() / 75) return {};
    Disc disc = makeDisc(offsets, seconds);
    if (!disc) return {};
    offsets_ = std::move(offsets);
    seconds_ = seconds;
    discId_ = QStringLiteral("%1").arg(cddb_disc_get_discid(disc.get()), 8, 16, QLatin1Char('0'));
    return discId_;
}

int32_t uFREEDB::LookUpDisc(const QString& DiscId) {
    quietLibcddb();
    details_ = {};
    error_.clear();
    if (UserEmail.trimmed().isEmpty()) {
        error_ = QStringLiteral("No email address");
        return 0;
    }
    if (offsets_.empty() || DiscId.compare(discId_, Qt::CaseInsensitive) != 0) {
        error_ = QStringLiteral("The disc's layout is not known");
        return 0;
    }
    QString host = LookupServer.trimmed();
    int port = UseHttp ? 80 : kDefaultPort;
    if (const int colon = host.lastIndexOf(QLatin1Char(':')); colon > 0) {
        bool ok = false;
        const int given = host.mid(colon + 1).toInt(&ok);
        if (ok && given > 0 && given < 65536) port = given;
        host.truncate(colon);
    }
    if (host.isEmpty()) {
        error_ = QStringLiteral("No server set");
        return 0;
    }
    Conn conn(cddb_new());
    Disc disc = makeDisc(offsets_, seconds_);
    if (!conn || !disc) {
        error_ = QStringLiteral("Out of memory");
        return 0;
    }
    cddb_cache_disable(conn.get());
    if (UseHttp) cddb_http_enable(conn.get());
    else cddb_http_disable(conn.get());
    cddb_set_server_name(conn.get(), host.toUtf8().constData());
    cddb_set_server_port(conn.get(), port);
    cddb_set_timeout(conn.get(), unsigned(std::max(TimeoutSeconds, 1)));
    cddb_set_charset(conn.get(), "UTF-8");
    cddb_set_email_address(conn.get(), UserEmail.trimmed().toUtf8().constData());
    cddb_set_client(conn.get(), AppTitle.isEmpty() ? "Orvale" : AppTitle.toUtf8().constData(),
                    AppVersion.isEmpty() ? "3" : AppVersion.toUtf8().constData());
    const int matches = cddb_query(conn.get(), disc.get());
    if (matches < 0) {
        error_ = QString::fromUtf8(cddb_error_str(cddb_errno(conn.get())));
        return 0;
    }
    if (matches == 0) return 0;
    // The record is read into a disc of its own, so that its tracks are the
    // record's (it may list fewer than the disc has).
    Disc record(cddb_disc_new());
    if (!record) {
        error_ = QStringLiteral("Out of memory");
        return 0;
    }
    cddb_disc_set_category(record.get(), cddb_disc_get_category(disc.get()));
    cddb_disc_set_discid(record.get(), cddb_disc_get_discid(disc.get()));
    if (cddb_read(conn.get(), record.get()) != 1) {
        error_ = QString::fromUtf8(cddb_error_str(cddb_errno(conn.get())));
        return 0;
    }
    details_ = detailsOf(record.get());
    return matches;
}

} // namespace orvale::components
