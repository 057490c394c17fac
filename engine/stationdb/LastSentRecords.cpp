/*
 * Notes who last sent a music or an advert log and when, first in the station settings object and
 * then in the Settings table. The two public functions only choose a SendRows, which pairs two row
 * keys with the object fields they mirror, and recordSend does the work for both. As the object is
 * filled before the table is opened, it holds the new values even when the table cannot be opened.
 */
#include "engine/stationdb/LastSentRecords.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"

namespace orvale {

using namespace platform::dao;

namespace {

struct SendRows {
    const char* lastSentKey;
    const char* sentByKey;
    QString cStationDatabaseSettings::*sentBy;
    double cStationDatabaseSettings::*lastSent;
};

void recordSend(Database* db, cStationDatabaseSettings& settings, const SendRows& rows, const QString& sentBy,
                double sentDate, bool silent) {
    if (!db || !db->IsOpen())
        return;
    if (sentDate == 0.0 || sentBy.isEmpty())
        return;
    settings.*rows.sentBy = sentBy;
    settings.*rows.lastSent = sentDate;
    std::unique_ptr<Recordset> rs = db->OpenRecordset(QStringLiteral("Settings"), dbOpenTable);
    if (!rs) {
        ReportDaoError(QStringLiteral("opening the Station Database Settings table"), silent);
        return;
    }
    // WriteDatabaseSetting seeks on Main and leaves an index already selected as it is, so
    // selecting it here gives a failure its own message.
    if (!rs->SetIndex(QStringLiteral("Main"))) {
        ReportDaoError(QStringLiteral("setting the Station Database Settings index"), silent);
        return;
    }
    // the date as a date value, which the Value column keeps as ISO 8601 text
    WriteDatabaseSetting(rs.get(), QString::fromLatin1(rows.lastSentKey),
                         platform::vb::FromVbDate(settings.*rows.lastSent), 0, silent);
    // This runs whatever the date's write returned. sentBy is not empty here, so it differs from
    // the default and the row is written, not removed.
    WriteDatabaseSetting(rs.get(), QString::fromLatin1(rows.sentByKey), settings.*rows.sentBy, QString(), silent);
}

} // namespace

void RecordMusicLastSent(Database* dbStation, cStationDatabaseSettings& Settings, const QString& SentBy,
                         double SentDate, bool SilentMode) {
    static const SendRows rows{"MusicLog.LastSent", "MusicLog.SentBy", &cStationDatabaseSettings::MusicSentBy,
                               &cStationDatabaseSettings::MusicLastSent};
    recordSend(dbStation, Settings, rows, SentBy, SentDate, SilentMode);
}

void RecordAdvertsLastSent(Database* dbStation, cStationDatabaseSettings& Settings, const QString& SentBy,
                           double SentDate, bool SilentMode) {
    static const SendRows rows{"AdvertsLog.LastSent", "AdvertsLog.SentBy", &cStationDatabaseSettings::AdsSentBy,
                               &cStationDatabaseSettings::AdsLastSent};
    recordSend(dbStation, Settings, rows, SentBy, SentDate, SilentMode);
}

} // namespace orvale
