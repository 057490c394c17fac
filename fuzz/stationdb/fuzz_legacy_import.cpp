// A damaged station database of the older layout (a good one with Songs and
// Jingles tables, edited by the input, see FileEdits.h) opened as the
// station database and imported into its library.
#include "fuzz/common/FileEdits.h"
#include "fuzz/stationdb/DatabaseFiles.h"
#include "platform/UiService.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString folder = dir.path() + QStringLiteral("/run");
    static const QString path = folder + QStringLiteral("/Legacy.mdb");
    static const QByteArray good = fuzzing::GoodLegacyDatabase(dir.path() + QStringLiteral("/good.mdb"));
    static const auto ui = [] {
        auto scripted = std::make_shared<platform::ScriptedUi>();
        platform::SetUi(scripted);
        return scripted;
    }();
    if (good.isEmpty()) __builtin_trap();
    QDir().mkpath(folder);
    if (!fuzzing::WriteFresh(folder, path, fuzzing::EditedFile(good, data, size))) return 0;
    {
        cStationDatabase station;
        station.SetSilentMode(true);
        (void)station.OpenStationDatabase(path, QString());
        (void)station.ImportLegacyInformation();
    }
    ui->Clear();
    return 0;
}
