// The station database's shell: creation and teardown, the plain properties,
// the settings dialog, the last-sent records, the library query, the locking
// mode and the event-log writer.
#include "engine/stationdb/cStationDatabase.h"
#include "cartbank/cAudioSettings.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/cOrvale3.h"
#include "Common/General/DebugLog.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/LastSentRecords.h"
#include "engine/stationdb/cDatabaseQuery.h"
#include "engine/stationdb/cOnAirControl.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/FileSystem.h"
#include "platform/dao/Dao.h"

namespace orvale {

using namespace platform::dao;

// The handler looks up orvale_ when an event is raised, not here, so the engine root can be set
// later. Events raised before then write no entry.
cStationDatabase::cStationDatabase(QObject* parent)
    : QObject(parent), settings_(std::make_shared<cStationDatabaseSettings>()),
      clsOnAirControl_(new cOnAirControl(this)) {
    ConnectOnAirEventLog(*clsOnAirControl_, this,
                         [this](int32_t code, const QString& text, const QString& detail, int32_t result) {
                             return WriteDirectoryEvent(code, text, detail, result);
                         });
}

// Closing comes first, while the engine root and the settings are still alive, because the close
// writes its own event-log entry through them.
cStationDatabase::~cStationDatabase() {
    try {
        if (dbDatabase_)
            CloseStationDatabase();
    } catch (...) {
        // A destructor is noexcept by default, so an exception leaving it would end the program;
        // it is logged and dropped here.
        LogEscapedError("cStationDatabase.~cStationDatabase");
        // a teardown never throws; the file was closed as far as it could be
    }
    // the on-air control goes before the references its handlers use
    delete clsOnAirControl_;
    // Deleting the control also takes it off this object's child list. Left to QObject's
    // destructor, it would go only after the members were destroyed.
    clsOnAirControl_ = nullptr;
}

QString cStationDatabase::DatabaseReference() const { return platform::fs::FileBaseName(databaseInfo_.Location); }

// The settings object keeps a silent flag of its own, so both must change together.
void cStationDatabase::SetSilentMode(bool value) {
    silentMode_ = value;
    if (settings_)
        settings_->SetSilentMode(value);
}

// The level belongs to the process: a change made through one database object shows in all others.
int32_t cStationDatabase::DebugMode() const { return helpers::General().ProcessDebugLevel(); }

void cStationDatabase::SetDebugMode(int32_t value) { helpers::General().SetProcessDebugLevel(value); }

bool cStationDatabase::DisplaySettings() {
    try {
        // A cancelled dialog leaves before anything is written or logged.
        if (!settings_ || !settings_->ShowSettingsForm())
            return false;
        // The result tells whether the settings were written, so false can also follow an OK.
        const bool written = settings_->WriteSettings(dbDatabase_.get());
        WriteDirectoryEvent(17, QStringLiteral("Database Settings Changed"), QString(), 1);
        return written;
    } catch (...) {
        LogEscapedError("cStationDatabase.DisplaySettings");
        return false;
    }
}

std::unique_ptr<cDatabaseQuery> cStationDatabase::GetDatabaseItems(const QString& SQLQuery) {
    try {
        // A query that throws gives the caller null, the same answer as one without rows.
        return cDatabaseQuery::GetDatabaseItems(dbDatabase_.get(), SQLQuery);
    } catch (...) {
        LogEscapedError("cStationDatabase.GetDatabaseItems");
        return nullptr;
    }
}

void cStationDatabase::UpdateMusicLastSent(const QString& SentBy, double SentDate) {
    try {
        // The caller learns nothing of a failure here: an exception goes to the debug log only.
        if (settings_)
            RecordMusicLastSent(dbDatabase_.get(), *settings_, SentBy, SentDate, silentMode_);
    } catch (...) {
        LogEscapedError("cStationDatabase.UpdateMusicLastSent");
    }
}

void cStationDatabase::UpdateAdvertsLastSent(const QString& SentBy, double SentDate) {
    try {
        if (settings_)
            RecordAdvertsLastSent(dbDatabase_.get(), *settings_, SentBy, SentDate, silentMode_);
    } catch (...) {
        LogEscapedError("cStationDatabase.UpdateAdvertsLastSent");
    }
}

bool cStationDatabase::UpdateCache(double, int32_t, bool) { return false; }

// The mode of the open file; -1 with nothing open.
int32_t cStationDatabase::DatabaseLockingMode() const {
    // An empty location is what counts as nothing open, so the locking mode is not read then.
    if (databaseInfo_.Location.isEmpty())
        return -1;
    return ReadLockingMode(dbDatabase_.get());
}

bool cStationDatabase::WriteDirectoryEvent(int32_t EventCode, const QString& Text, const QString& Detail,
                                           int32_t Result) {
    try {
        // Having no engine root yet is a normal state, so it gives false without a debug-log line.
        if (!orvale_)
            return false;
        // The local shared pointer keeps the directory alive until the entry has been added.
        const std::shared_ptr<components::DirectoryObject> directory = orvale_->HVDirectory();
        if (!directory || !directory->EventLog())
            return false;
        // AddEvent answers with a number, and anything but 0 counts as written.
        return directory->EventLog()->AddEvent(kStationDatabaseApplicationCode, EventCode, Text, Detail, Result, 0) !=
               0;
    } catch (...) {
        // The on-air handlers run inside an emit, so an exception let out here would travel back
        // into SetRequested or SetGranted.
        LogEscapedError("cStationDatabase.WriteDirectoryEvent");
        return false;
    }
}

} // namespace orvale
