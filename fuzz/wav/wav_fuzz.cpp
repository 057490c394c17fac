// Feeds arbitrary bytes as a WAV file through every reader of the WAV module
// and the cart record's loader: the RIFF walk, "fmt " (and the check of its
// fields against one another), "cue ", "cart", "bext".
// Nothing may crash, read out of bounds or leak.
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace orvale;
using namespace orvale::MultimediaAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/fuzz.wav");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    tyWaveFormat format;
    int32_t dataSize = 0;
    ReadWaveFormat(path, format, dataSize);
    GetWaveFileLength(path);
    WaveFileFormatFault(path);
    std::vector<tyCuePoint> cues;
    ReadCueChunk(path, cues);
    tyCartChunk cart;
    QString tag;
    ReadCartChunk(path, cart, tag);
    tyBextChunk bext;
    QString history;
    ReadBextChunk(path, bext, history);
    GetCompressionFormatTag(path);
    cHardDiskItem record;
    record.LoadFromWAVFile(path, llfAutoDetect);
    record.LoadFromWAVFile(path, llfKestrelRadio | llfCopyrightFromTitle);
    // A double-byte code page decodes fixed-width fields into fewer characters
    // than bytes: the readers must not count on one character per byte.
    const int codePage = platform::codepage::CurrentCodePage();
    platform::codepage::SetCurrentCodePage(932);
    cHardDiskItem dbcs;
    dbcs.LoadFromWAVFile(path, llfAutoDetect);
    dbcs.LoadFromWAVFile(path, llfKestrelRadio);
    platform::codepage::SetCurrentCodePage(codePage);
    return 0;
}
