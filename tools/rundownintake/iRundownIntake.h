// The contract between the log import window and its two importers (music
// logs and advert logs): file names, the date range the files cover, whether
// the importer is ready, and the import of a range.  The base does nothing
// and gives the empty result of each operation.
#pragma once
#include "components/common/hvcomct3.h"
#include <QString>
#include <cstdint>

namespace orvale {

class iRundownIntake {
public:
    virtual ~iRundownIntake() = default;
    // The importer's log file of the day; -1: a search pattern ("*" for the date).
    virtual QString GetImportLogFileName(int32_t CurDate) { return {}; }
    virtual bool ScanLogFileForDateRange(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd) {
        return false;
    }
    virtual bool ImportLogFiles(tySerialDate& sdStart, tySerialDate& sdEnd) { return false; }
    // Hours the last ImportLogFiles wrote: new hours of music, or hours that
    // received their adverts.
    virtual int32_t HoursWritten() const { return 0; }
    virtual bool CheckReady() { return false; }
    virtual bool ScanLogFilesForDateRanges(tySerialDate& sdStart, tySerialDate& sdEnd) { return false; }
};

} // namespace orvale
