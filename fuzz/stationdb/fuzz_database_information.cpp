// A damaged station database file (a good one edited by the input, see
// FileEdits.h) through the description reader and the structure check, as
// a workstation meets a file another one left half-written.  The user's
// answers are the default ones.
#include "fuzz/common/FileEdits.h"
#include "fuzz/stationdb/DatabaseFiles.h"
#include "platform/UiService.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto ui = [] {
        auto scripted = std::make_shared<platform::ScriptedUi>();
        platform::SetUi(scripted);
        return scripted;
    }();
    const fuzzing::DamagedStationRun* run = nullptr;
    QByteArray damaged;
    if (!fuzzing::WriteDamagedStation(data, size, run, damaged)) return 0;
    const QString& path = run->path;

    tyDatabaseInfo info;
    (void)ReadDatabaseInformation(path, info, true);
    QString description = QStringLiteral("Fuzz FM");
    (void)ValidateDatabase(path, kStationDatabaseType, true, description);
    ui->Clear();
    return 0;
}
