// Archive bytes through the unpacking control: counting, stepping and
// extracting into a private folder, which must only ever receive bare names.
// The input's first line (up to 128 bytes) is the file pattern, the rest the
// archive; an input without such a line is all archive, with the pattern "*".
#include "components/zip/ZipControl.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString pattern = QStringLiteral("*");
    const auto* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', std::min<size_t>(size, 129)));
    if (newline) {
        pattern = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(newline - data));
        size -= size_t(newline + 1 - data);
        data = newline + 1;
    }
    static QTemporaryDir root;
    const QString archive = root.path() + QStringLiteral("/in.zip");
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString out = root.path() + QStringLiteral("/out");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    orvale::components::UnzipControl unzip;
    unzip.ZIPFile = archive;
    unzip.Filespec = pattern;
    unzip.Destination = out;
    unzip.Run(orvale::components::UnzipControl::ActionCount);
    for (int k = 0; k < unzip.ReturnCount && k < 64; ++k) unzip.Run(orvale::components::UnzipControl::ActionNext);
    unzip.Run(orvale::components::UnzipControl::ActionExtract);
    // Nothing may land outside the folder, and nothing but plain files in it.
    if (!QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System).isEmpty()) __builtin_trap();
    if (QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() != 2) __builtin_trap();
    return 0;
}
