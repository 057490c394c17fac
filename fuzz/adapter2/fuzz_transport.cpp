// Archive bytes through the unpacking control: counting, stepping and
// extracting into a private folder, which must only ever receive bare names.
#include "components/zip/ZipControl.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    unzip.Filespec = QStringLiteral("*");
    unzip.Destination = out;
    unzip.Run(orvale::components::UnzipControl::ActionCount);
    for (int k = 0; k < unzip.ReturnCount && k < 64; ++k) unzip.Run(orvale::components::UnzipControl::ActionNext);
    unzip.Run(orvale::components::UnzipControl::ActionExtract);
    // Nothing may land outside the folder, and nothing but plain files in it.
    if (!QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System).isEmpty()) __builtin_trap();
    if (QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() != 2) __builtin_trap();
    return 0;
}
