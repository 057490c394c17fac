// Arbitrary bytes as a WAV file into which the cart and broadcast-extension
// chunks are written: the in-place rewrite and the append must stay within
// the file's chunks, and the readers must read back what was written.
#include "cartbank/wav/MultimediaAPI.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace orvale::MultimediaAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/write.wav");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    tyCartChunk cart = ZeroCartChunk();
    SetFieldText(cart.Title, QStringLiteral("Fuzz title"));
    const QString tag = QStringLiteral("<NOTES>n</NOTES>");
    if (WriteCartChunk(path, cart, tag)) {
        tyCartChunk back;
        QString backTag;
        if (!ReadCartChunk(path, back, backTag)) std::abort();
        // What is read back is what was written, cut only where an existing
        // chunk was too short to hold it.
        if (!QStringLiteral("Fuzz title").startsWith(FieldText(back.Title).trimmed())) std::abort();
    }
    tyBextChunk bext = ZeroBextChunk();
    SetFieldText(bext.Description, QStringLiteral("Fuzz"));
    if (WriteBextChunk(path, bext)) {
        tyBextChunk back;
        QString history;
        if (!ReadBextChunk(path, back, history)) std::abort();
        if (!QStringLiteral("Fuzz").startsWith(FieldText(back.Description).trimmed())) std::abort();
    }
    return 0;
}
