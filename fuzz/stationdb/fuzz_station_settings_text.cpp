// The station settings' text form, as another workstation sends it: the
// input as text and as pairs of the settings' own keys (taken from the
// text the settings write, so every key the reader knows is met).  What was
// read writes a text that reads back to the same settings.
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "fuzz/common/PairText.h"

#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::vector<const char*>& keys() {
    static std::vector<std::string> names;
    static std::vector<const char*> pointers;
    if (pointers.empty()) {
        const orvale::cStationDatabaseSettings settings;
        static const QRegularExpression key(QStringLiteral("(?:^| )([A-Za-z0-9_.]+)="));
        for (const auto& match : key.globalMatch(settings.Serialisation()))
            names.push_back(match.captured(1).toStdString());
        for (const std::string& name : names) pointers.push_back(name.c_str());
    }
    return pointers;
}

void readAndCheck(const QString& text) {
    orvale::cStationDatabaseSettings first;
    (void)first.SetSerialisation(text);
    const QString written = first.Serialisation();
    orvale::cStationDatabaseSettings second;
    if (!second.SetSerialisation(written)) __builtin_trap();
    if (second.Serialisation() != written) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (keys().size() < 20) __builtin_trap();   // the settings write every key
    readAndCheck(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    readAndCheck(orvale::fuzzing::PairsFromBytes(data, size, keys()));
    return 0;
}
