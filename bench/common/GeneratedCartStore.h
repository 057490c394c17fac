// A generated Cartbank for the benchmarks that read carts: every cart used,
// with titles, so that each read unpacks a full record; the file-based store
// opened over it; and the reference's own plain reader of the same list
// files (its own packed struct and Windows-1252 table, sharing no code with
// the store).  Header only.
#pragma once
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "adapter/cOrvalev2.h"
#include "cartbank/cAudioSettings.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdio>
#include <memory>

namespace orvale::bench::store {

inline QString storeFolder(int carts) { return QStringLiteral("d:\\Bench%1").arg(carts); }

// Every cart used, with titles, so that each read unpacks a full record.
inline void generateStore(int carts) {
    const QString folder = storeFolder(carts);
    platform::fs::MakeFolder(folder);
    auto& registry = platform::RegistryStore::Machine();
    const QString key = QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\Bench%1").arg(carts);
    for (int i = 1; i <= 11; ++i)
        registry.WriteString(platform::RegRoot::LocalMachine, key, QStringLiteral("AudioLocation%1").arg(i), folder);
    QFile ini(platform::paths::ToNative(folder + QStringLiteral("\\Cartbnk.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[Cartbank]\r\nNoCarts=%1\r\nVersion=2.6\r\n").arg(carts).toLatin1());
    ini.close();

    for (int16_t i = 1; i <= CartStore::CartLocationIndex(carts); ++i) {
        const int32_t first = i == 11 ? 10001 : (i - 1) * 1000 + 1;
        const int32_t last = std::min(carts, i == 11 ? carts : i * 1000);
        QByteArray bytes;
        bytes.reserve((last - first + 1) * kInfoRecordSize);
        for (int32_t n = first; n <= last; ++n) {
            InfoWorkRecord w = MakeEmptyWorkRecord();
            w.Line1 = FixedLengthText(QStringLiteral("Cart title number %1 of the bench store").arg(n), 50);
            w.Line2 = FixedLengthText(QStringLiteral("Artist %1").arg(n % 97), 50);
            w.TotalLength = w.AudioEnd = w.AudioLength = 180.5f;
            w.LoopWord = int16_t(0x8003);
            const InfoRecord r = PackInfoRecord(w);
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        QFile list(platform::paths::ToNative(folder + QStringLiteral("\\Carts%1.lst").arg(i)));
        list.open(QIODevice::WriteOnly);
        list.write(bytes);
    }
}

inline std::shared_ptr<cOrvalev2> openStore(int carts) {
    auto adapter = std::make_shared<cOrvalev2>();
    auto settings = std::make_shared<cAudioSettings>();
    settings->ProfileName = QStringLiteral("Bench%1").arg(carts);
    adapter->SetAudioSettings(settings);
    if (!adapter->Initialise()) std::fprintf(stderr, "the bench store of %d carts did not open\n", carts);
    return adapter;
}

// The reference's own picture of the stored record: its field layout, read
// with plain struct reads.
#pragma pack(push, 1)
struct PlainRecord {
    char title1a[20], title2a[20], title3a[20];
    int32_t backColour, textColour;
    int16_t endType;
    char title1b[30], title2b[30], title3b[30];
    char unused24[24];
    int32_t extraContentFlags;
    int16_t recordVersion;
    float hookStart, hookEnd;
    int16_t unused198, unused200;
    int16_t introStartHW, introEndHW, extroHW, hookStartHW, hookEndHW;
    double lastPlay[5];
    int16_t lastPlayLocation[5];
    float introStart, introEnd, extro, totalLength, audioStart, audioEnd, audioLength, loopStart, loopEnd;
    int16_t loopWord;
};
#pragma pack(pop)
static_assert(sizeof(PlainRecord) == 300);

// What the reference takes out of a record: the texts and the numbers.
struct PlainCart {
    QString line1, line2, line3;
    int32_t backColour, textColour;
    int16_t endType;
    float introStart, introEnd, extro, totalLength, audioStart, audioEnd, loopStart, loopEnd;
    double lastPlay[5];
    int16_t loopWord;
};

// Windows-1252: 0x80 to 0x9F are the code page's own, every other byte is
// its own code point.
inline std::array<char16_t, 256> windows1252() {
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[size_t(b)] = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b);
    return table;
}
inline const std::array<char16_t, 256> kCodePage = windows1252();

// A 50-character title line from its two stored parts.
inline QString plainLine(const char (&a)[20], const char (&b)[30]) {
    QString line(50, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    for (int k = 0; k < 20; ++k) out[k] = kCodePage[uint8_t(a[k])];
    for (int k = 0; k < 30; ++k) out[20 + k] = kCodePage[uint8_t(b[k])];
    return line;
}

inline PlainCart plainUnpack(const PlainRecord& r) {
    PlainCart c;
    c.line1 = plainLine(r.title1a, r.title1b);
    c.line2 = plainLine(r.title2a, r.title2b);
    c.line3 = plainLine(r.title3a, r.title3b);
    c.backColour = r.backColour;
    c.textColour = r.textColour;
    c.endType = r.endType;
    c.introStart = r.introStart;
    c.introEnd = r.introEnd;
    c.extro = r.extro;
    c.totalLength = r.totalLength;
    c.audioStart = r.audioStart;
    c.audioEnd = r.audioEnd;
    c.loopStart = r.loopStart;
    c.loopEnd = r.loopEnd;
    for (int k = 0; k < 5; ++k) c.lastPlay[k] = r.lastPlay[k];
    c.loopWord = r.loopWord;
    return c;
}


} // namespace orvale::bench::store
