// Any bytes as what a file to import brings with it: the bytes as its CSV
// side file, and the text as a file name (split into title lines in every
// mode, with each of the separators the page offers), as a cart number from
// the name and as an "Intro" time.  Nothing may crash, and what comes back
// must hold together: a title is never empty, a cart number is plain digits.
#include "tools/bankloader/CartNumbering.h"
#include "tools/bankloader/FileInformation.h"
#include "tools/bankloader/FileTitles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString audio = dir.path() + QStringLiteral("/input.mp3");
    {
        QFile side(dir.path() + QStringLiteral("/input.CSV"));
        if (!side.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        side.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const orvale::tyFileReading reading = orvale::ReadFileInformation(audio);
    if (reading.Info.FileName != audio) __builtin_trap();
    (void)reading.Info.Text();

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const double seconds = orvale::IntroTextToSeconds(text);
    if (std::isnan(seconds)) __builtin_trap();
    const QString number = orvale::FileNameCartNumber(text, true);
    for (const QChar c : number)
        if (!c.isDigit()) __builtin_trap();
    orvale::tyFileInformation info{QStringLiteral("e:\\In\\") + text.left(200) + QStringLiteral(".wav")};
    info.ItemTitle = text.left(64);
    for (int mode = 0; mode <= 3; ++mode)
        for (const char* separator : {"-", "_", ",", "{space}", "/", "\\", ""})
            if (const auto lines = orvale::MakeFileTitles(info, mode, QLatin1String(separator), QStringLiteral("_")))
                if (lines->Title.isEmpty()) __builtin_trap();
    return 0;
}
