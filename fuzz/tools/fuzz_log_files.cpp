// Any bytes as a music log file and as an advert log file: every hour
// header, item line (with its continuation lines) and break note of the
// music log is read, and every field of every advert line.  The readers must
// stop at the end of the bytes, and an advert line's time must be -1 only
// for an empty line.
#include "platform/UiService.h"
#include "tools/rundownintake/AdvertLog_FN.h"
#include "tools/rundownintake/MusicLogFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace orvale;
using namespace orvale::rundownintake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetUi(std::make_shared<platform::ScriptedUi>());
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RangeTest anyCart = [](const QString& ref, const QString&, const QString&) { return ref.size() % 2 == 0; };
    {
        cLogLines file(bytes);
        tyMusicHourState hour;
        tySerialDate moment;
        QString clock;
        int lines = 0;
        while (!file.AtEnd()) {
            if (++lines > int(size) + 1) __builtin_trap();   // every read takes at least one line
            const QString line = file.Next();
            if (line.startsWith(u'+')) {
                ReadHourHeader(file, line, moment, clock);
            } else if (line.startsWith(u'@') || line.startsWith(u'#')) {
                cLogItem item;
                ReadItemLine(line, file, 1000, item);
                ApplyCartRanges(line, tyMusicCartRanges{}, anyCart, hour, item);
            } else if (line.startsWith(u':')) {
                cLogItem item;
                ParseMusicLogLine(moment.SerialTime, line, &item, hour, QStringLiteral("help"), false);
            }
        }
    }
    {
        cLogLines file(bytes);
        while (!file.AtEnd()) {
            const QString line = file.Next();
            if ((GetAdvertLineTime(line) == -1.0f) != line.isEmpty()) __builtin_trap();
            GetAdvertLineChain(line);
            AdvertCartWithOffset(line, true, 1000);
            GetAdvertLineTitle(line);
            GetAdvertLineReference(line);
        }
    }
    platform::SetUi(nullptr);
    return 0;
}
