// Day-file bytes through the play-log record reader and its text fields.
#include "adapter/PlayLogFile.h"

#include <QByteArray>

// Parses the whole input into records, then decodes four texts and the packed info of each one.
// The results are dropped, so a fault shows only as a crash or sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const orvale::PlayLogRecord& r : orvale::ParsePlayLogRecords(bytes)) {
        (void)orvale::PlayLogText(r.Reference, 32);
        (void)orvale::PlayLogText(r.LoginName, 20);
        (void)orvale::PlayLogText(r.PlayReference, 20);
        (void)orvale::PlayLogText(r.HardwareState, 40);
        (void)orvale::UnpackInfoRecord(r.Info);
    }
    return 0;
}
