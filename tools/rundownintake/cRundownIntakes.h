// The two importers of the log import window: music logs and advert logs.
// Both read their settings from the station database's settings object at
// each call, so a change of settings takes effect on the next call.
#pragma once
#include "tools/rundownintake/LogFileScan.h"
#include "tools/rundownintake/iRundownIntake.h"
#include <QPointer>
#include <memory>

namespace orvale {
class cStationDatabase;
class frmLogImportProgress;

class cMusicRundownIntake : public iRundownIntake {
public:
    cMusicRundownIntake(std::shared_ptr<cStationDatabase> database, frmLogImportProgress* progress);
    QString GetImportLogFileName(int32_t CurDate) override;
    bool ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) override;
    bool ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) override;
    // True when the music log folder is set and exists; else says why.
    bool CheckReady() override;
    rundownintake::tyLogFileNaming Naming() const;

private:
    std::shared_ptr<cStationDatabase> database_;
    QPointer<frmLogImportProgress> progress_;
};

class cAdvertRundownIntake : public iRundownIntake {
public:
    explicit cAdvertRundownIntake(std::shared_ptr<cStationDatabase> database);
    QString GetImportLogFileName(int32_t CurDate) override;
    bool ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) override;
    bool ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) override;
    // True when the advert log folder is set and exists; else says why.
    bool CheckReady() override;
    rundownintake::tyLogFileNaming Naming() const;

private:
    std::shared_ptr<cStationDatabase> database_;
};

} // namespace orvale
