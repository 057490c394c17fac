// Any bytes as a cart-list file loaded into a pad run without a store: only
// pauses join the run.  A file the reader takes adds at most one item a line
// and never more than the bound of lines; a refused file adds nothing.
#include "engine/playout/cPadRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString file = dir.path() + QStringLiteral("/run.CLS");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    cPadRun run;
    int messages = 0;
    run.ShowMessage = [&](const QString&, int) { ++messages; };
    const bool loaded = run.LoadList(file);
    const qsizetype lines = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).count('\n') + 1;
    if (loaded && (run.Count() > lines || run.Count() > cPadRun::kLargestCartList || messages != 0)) __builtin_trap();
    if (!loaded && run.Count() != 0) __builtin_trap();
    return 0;
}
