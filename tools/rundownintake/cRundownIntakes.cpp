/*
 * Answers the log import window's questions about music and advert logs through one interface:
 * whether the log folder is usable, which file belongs to a day and which dates the files cover.
 * Each importer's Naming() turns the station settings into a folder, prefix and pattern, and the
 * readiness check and the scans over many files start from that value. The work of reading files
 * is passed on to functions of the rundownintake namespace. The music scans also get the progress
 * window; the advert scans run without it.
 */
#include "tools/rundownintake/cRundownIntakes.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "components/helpers/FileHelper.h"
#include "platform/UiService.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/rundownintake/AdvertLog_FN.h"
#include "tools/rundownintake/LogSpans.h"

namespace orvale {

using rundownintake::tyLogFileNaming;

namespace {
// A log folder that is set and exists; otherwise the message of what is
// wrong (information icon).
bool LogFolderReady(const QString& folder, const QString& notSet, const QString& name) {
    // An unset folder is told apart from a missing one, so the user learns whether to fill in the
    // setting or to correct it.
    if (folder.isEmpty()) {
        // ReportNotDone comes before the message box, so the reason is recorded as well as shown;
        // ImportLogs gives up when this check returns false.
        ReportNotDone(name, notSet);
        platform::Ui().MsgBox(notSet, platform::mb::Information);
        return false;
    }
    if (!helpers::Files().FolderExists(folder)) {
        ReportNotDone(folder, QStringLiteral("the '") + name + QStringLiteral("' set in Station Database Settings cannot be found"));
        platform::Ui().MsgBox(QStringLiteral("The '") + name +
                                  QStringLiteral("' you have entered in Station Database Settings cannot be found ('") +
                                  folder + QStringLiteral("')"),
                              platform::mb::Information);
        return false;
    }
    return true;
}
} // namespace

cMusicRundownIntake::cMusicRundownIntake(std::shared_ptr<cStationDatabase> database, frmLogImportProgress* progress)
    : database_(std::move(database)), progress_(progress) {}

// Without a database or settings object the naming stays as constructed. Trimming makes a folder
// setting of spaces only count as empty, so CheckReady reports it as not set.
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

// The window passes a start of 99999 and an end of 0, an inverted range that any real day can
// narrow; on false it replaces both with its own dates.
bool cMusicRundownIntake::ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) {
    return rundownintake::ScanMusicLogFiles(Naming(), sdStart, sdEnd, progress_);
}

bool cMusicRundownIntake::CheckReady() {
    return LogFolderReady(Naming().Folder,
                          QStringLiteral("You must enter a 'Music Logs Directory' in Station Database Settings"),
                          QStringLiteral("Music Logs Directory"));
}

cAdvertRundownIntake::cAdvertRundownIntake(std::shared_ptr<cStationDatabase> database, frmLogImportProgress* progress)
    : database_(std::move(database)), progress_(progress) {}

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

// Unlike the music importer, this hands over the database itself instead of Naming(); the pointer
// is null when the importer holds no database.
QString cAdvertRundownIntake::GetImportLogFileName(int32_t CurDate) {
    return rundownintake::GetAdvertLogFileName(database_.get(), CurDate);
}

bool cAdvertRundownIntake::ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) {
    return rundownintake::ScanAdvertLogFile(SourceFile, sdStart, sdEnd);
}

bool cAdvertRundownIntake::ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) {
    return rundownintake::ScanAdvertLogFiles(Naming(), sdStart, sdEnd);
}

bool cAdvertRundownIntake::CheckReady() {
    return LogFolderReady(Naming().Folder,
                          QStringLiteral("You must enter an 'Adverts Logs Directory' in Station Database Settings"),
                          QStringLiteral("Adverts Logs Directory"));
}

} // namespace orvale
