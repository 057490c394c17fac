// A damaged station database file (a good one edited by the input, see
// FileEdits.h) through the unattended repair, which reads the file's pages
// itself: it must end with a file that opens (what could be read of the old
// one) or leave the file as it was, never crash.
#include "fuzz/common/FileEdits.h"
#include "fuzz/stationdb/DatabaseFiles.h"

#include <cstddef>
#include <cstdint>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::DamagedStationRun* run = nullptr;
    QByteArray damaged;
    if (!fuzzing::WriteDamagedStation(data, size, run, damaged)) return 0;
    const QString& path = run->path;

    QString outcome;
    if (CompactRepairDatabase(path, nullptr, {}, true, &outcome)) {
        // what the repair put in place opens, and the old file is kept
        if (!platform::dao::Workspace::Default().OpenDatabase(path)) __builtin_trap();
        if (!QFile::exists(run->folder + QStringLiteral("/Station-0001.BAK"))) __builtin_trap();
    } else if (fuzzing::FileBytes(path).mid(100) != damaged.mid(100)) {
        __builtin_trap();   // a refused repair changes no page of the file
    }
    return 0;
}
