#include "tools/rundownintake/cRundownIntakes.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/rundownintake/AdvertLog_FN.h"
#include "tools/rundownintake/LogSpans.h"

namespace orvale {

using rundownintake::tyLogFileNaming;

cMusicRundownIntake::cMusicRundownIntake(std::shared_ptr<cStationDatabase> database, frmLogImportProgress* progress)
    : database_(std::move(database)), progress_(progress) {}

tyLogFileNaming cMusicRundownIntake::Naming() const {
    tyLogFileNaming naming;
    const auto settings = database_ ? database_->Settings() : nullptr;
    if (settings) {
        naming.Folder = settings->MusicLogPath.trimmed();
        naming.Prefix = settings->MusicFilenamePrefix.trimmed();
        naming.Pattern = settings->MusicFilenameFormat.trimmed();
    }
    return naming;
}

QString cMusicRundownIntake::GetImportLogFileName(int32_t CurDate) { return Naming().FileName(CurDate); }

bool cMusicRundownIntake::ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) {
    return rundownintake::ScanMusicLogFile(SourceFile, sdStart, sdEnd, progress_);
}

bool cMusicRundownIntake::ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) {
    return rundownintake::ScanMusicLogFiles(Naming(), sdStart, sdEnd, progress_);
}

cAdvertRundownIntake::cAdvertRundownIntake(std::shared_ptr<cStationDatabase> database) : database_(std::move(database)) {}

tyLogFileNaming cAdvertRundownIntake::Naming() const {
    tyLogFileNaming naming;
    const auto settings = database_ ? database_->Settings() : nullptr;
    if (settings) {
        naming.Folder = settings->AdsLogPath.trimmed();
        naming.Prefix = settings->AdsFilenamePrefix.trimmed();
        naming.Pattern = settings->AdsFilenameFormat.trimmed();
    }
    return naming;
}

QString cAdvertRundownIntake::GetImportLogFileName(int32_t CurDate) {
    return rundownintake::GetAdvertLogFileName(database_.get(), CurDate);
}

bool cAdvertRundownIntake::ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) {
    return rundownintake::ScanAdvertLogFile(SourceFile, sdStart, sdEnd);
}

bool cAdvertRundownIntake::ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) {
    return rundownintake::ScanAdvertLogFiles(Naming(), sdStart, sdEnd);
}

} // namespace orvale
