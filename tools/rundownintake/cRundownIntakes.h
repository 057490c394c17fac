// The two importers of the log import window: music logs and advert logs.
// Both read their settings from the station database's settings object at
// each call, so a change of settings takes effect on the next call.
#pragma once
#include "tools/rundownintake/LogFileScan.h"
#include "tools/rundownintake/MusicLogFile.h"
#include "tools/rundownintake/iRundownIntake.h"
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

namespace orvale {
class cLogItem;
class cLogItems;
class cStationDatabase;
class frmLogImportProgress;
namespace rundownintake {
class cImportReports;
class cRunProgress;
}

class cMusicRundownIntake : public iRundownIntake {
public:
    cMusicRundownIntake(std::shared_ptr<cStationDatabase> database, frmLogImportProgress* progress);
    QString GetImportLogFileName(int32_t CurDate) override;
    bool ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) override;
    bool ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) override;
    // True when the music log folder is set and exists; else says why.
    bool CheckReady() override;
    // Tidies the report files, purges old log entries, sends the hours of
    // the range that the log does not hold yet and shows the error report;
    // true when at least one hour was written.  A silent station database
    // (an unattended run) shows nothing and never waits.
    bool ImportLogFiles(tySerialDate& sdStart, tySerialDate& sdEnd) override;
    int32_t HoursWritten() const override { return hoursWritten_; }
    rundownintake::tyLogFileNaming Naming() const;
    // Hours before the range that the next import sends as well: hours an
    // earlier run left out of the log (a write that failed).  One the log
    // holds by then, or the day's file does not hold, is passed by without
    // a word.  The next import uses them up.
    void SetCatchUpHours(std::vector<tySerialDate> hours) { catchUp_ = std::move(hours); }
    // Where the report files go; the program's folder unless set.
    void SetReportFolder(const QString& folder) { reportFolder_ = folder; }
    QString ReportFolder() const;
    // The last import ended early because another program kept the
    // database locked past the wait: nothing more can be written now.
    bool StoppedByLock() const { return stoppedByLock_; }

private:
    using Progress = rundownintake::cRunProgress;
    using Reports = rundownintake::cImportReports;
    bool SendMusicLogs(const tySerialDate& start, const tySerialDate& end, const Reports& reports, Progress& progress);
    bool CheckCartAudio(cLogItems* list, const tySerialDate& hour, const std::shared_ptr<cLogItem>& entry,
                        int16_t playoutMode, const Reports& reports, Progress& progress);
    bool CheckHourLength(const tySerialDate& hour, cLogItems* list, const rundownintake::tyMusicHourState& state,
                         const Reports& reports, Progress& progress);
    bool HourInLog(const tySerialDate& hour) const;
    rundownintake::tyMusicCartRanges CartRanges() const;

    std::shared_ptr<cStationDatabase> database_;
    QPointer<frmLogImportProgress> progress_;
    QString reportFolder_;
    int32_t hoursWritten_ = 0;
    bool stoppedByLock_ = false;
    std::vector<tySerialDate> catchUp_;
};

class cAdvertRundownIntake : public iRundownIntake {
public:
    explicit cAdvertRundownIntake(std::shared_ptr<cStationDatabase> database, frmLogImportProgress* progress = nullptr);
    QString GetImportLogFileName(int32_t CurDate) override;
    bool ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) override;
    bool ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) override;
    // True when the advert log folder is set and exists; else says why.
    bool CheckReady() override;
    // Fills the empty advert breaks of the range's hours from the day files
    // and shows the error report; true when the push ran over the whole
    // range, even with nothing pushed.  Each hour's adverts, its times and
    // its "adverts scheduled" mark are written in one transaction: an hour
    // is pushed whole or not at all, so a push cut short is taken up again
    // by the next one.
    bool ImportLogFiles(tySerialDate& sdStart, tySerialDate& sdEnd) override;
    int32_t HoursWritten() const override { return hoursWritten_; }
    rundownintake::tyLogFileNaming Naming() const;
    // The next import adds its problems to the error report of the import
    // before it instead of starting the report afresh.
    void SetContinuesReport(bool continues) { continuesReport_ = continues; }
    // Hours before the range that the next import pushes as well: hours with
    // empty breaks and no mark that an earlier run left behind.  One that
    // has its mark or is no longer in the log by then is passed by without a
    // word.  The next import uses them up.
    void SetCatchUpHours(std::vector<tySerialDate> hours) { catchUp_ = std::move(hours); }
    // Hours whose adverts a removal could not take out, with why: a push
    // that finds them still marked says so instead of only "already had
    // adverts".  The next import uses them up.
    void SetHoursNotEmptied(std::map<std::pair<int32_t, int>, QString> hours) { notEmptied_ = std::move(hours); }
    void SetReportFolder(const QString& folder) { reportFolder_ = folder; }
    QString ReportFolder() const;
    // The last push ended early because another program kept the database
    // locked past the wait.
    bool StoppedByLock() const { return stoppedByLock_; }

private:
    bool PushAdvertLogs(const tySerialDate& start, const tySerialDate& end, const rundownintake::cImportReports& reports,
                        rundownintake::cRunProgress& progress);

    std::shared_ptr<cStationDatabase> database_;
    QPointer<frmLogImportProgress> progress_;
    bool continuesReport_ = false;
    QString reportFolder_;
    int32_t hoursWritten_ = 0;
    bool stoppedByLock_ = false;
    std::vector<tySerialDate> catchUp_;
    std::map<std::pair<int32_t, int>, QString> notEmptied_;   // (day, hour) -> why
};

} // namespace orvale
