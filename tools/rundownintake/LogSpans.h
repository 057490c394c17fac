// The span of moments the music and advert log files cover, by the dates in
// their names and the times inside the first and last file.
#pragma once
#include "components/common/hvcomct3.h"
#include "tools/rundownintake/LogFileScan.h"

namespace orvale {
class frmLogImportProgress;
}

namespace orvale::rundownintake {

// One music log file: its first hour header to the end of its last
// (3599.99 s after it).  False, with both records untouched, for a missing
// or empty file; false too when an hour header cannot be read.
bool ScanMusicLogFile(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd,
                      frmLogImportProgress* progress);
// All music log files of the folder.
bool ScanMusicLogFiles(const tyLogFileNaming& naming, tySerialDate& sdStart, tySerialDate& sdEnd,
                       frmLogImportProgress* progress);

// One advert log file: the seconds of both records become 0, then the end
// takes the latest time of day in the file.  Always false.
bool ScanAdvertLogFile(const QString& SourceFile, tySerialDate& sdStart, tySerialDate& sdEnd);
// All advert log files of the folder.
bool ScanAdvertLogFiles(const tyLogFileNaming& naming, tySerialDate& sdStart, tySerialDate& sdEnd);

} // namespace orvale::rundownintake
