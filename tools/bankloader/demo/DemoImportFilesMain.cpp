// orvale-demo-import-files: writes the audio files the demo imports into its
// Cartbank through BankLoader3: an MP3 file with tags and a WAV file whose
// cart chunk carries its titles.
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "components/audio/AudioModules.h"
#include "platform/CommandLineRefusal.h"
#include "platform/Paths.h"
#include <QCoreApplication>
#include <cstdio>

namespace {

// Goes to stdout for --help and is handed to RefuseCommandLine for a bad command line. The file
// names and exit statuses in it have to match what main does.
const char kUsage[] =
    "Usage: orvale-demo-import-files FOLDER\n"
    "Writes \"Sunrise Song.mp3\" (with title, artist and album tags) and \"0042 Station Ident.wav\"\n"
    "(with a cart chunk) into FOLDER (a Windows path under $ORVALE_ROOT or a native path), and prints\n"
    "their paths.\n"
    "\n"
    "  --help, -h  this text\n"
    "\n"
    "Exit status: 0 when both files were written; 1 when they were not (the folder and the reason on\n"
    "stderr); 2 for a bad command line (the problem named, then this text).\n";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Runs before the argument count is checked, so --help works beside other arguments too and
    // ends with status 0.
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--help" || QByteArray(argv[i]) == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (argc != 2)
        return orvale::platform::RefuseCommandLine(
            QStringLiteral("orvale-demo-import-files"),
            argc < 2 ? QStringLiteral("no FOLDER given") : QStringLiteral("only one FOLDER is taken"),
            QString::fromLatin1(kUsage));
    // The argument arrives in the local 8-bit encoding; the error message below prints the
    // original bytes of argv[1] instead.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mp3 = orvale::platform::paths::Join(folder, QStringLiteral("Sunrise Song.mp3"));
    const QString wav = orvale::platform::paths::Join(folder, QStringLiteral("0042 Station Ident.wav"));
    // The order matters: the chain stops at the first failure, and WriteCartTitles needs the WAV
    // file that WriteToneWav has just made.
    if (!orvale::demo::WriteToneMp3(mp3, 8.0, 440.0, QStringLiteral("Sunrise Song"), QStringLiteral("The Early Birds"),
                                    QStringLiteral("Morning Album")) ||
        !orvale::demo::WriteToneWav(wav, 4.0, 880.0) ||
        !orvale::demo::WriteCartTitles(wav, QStringLiteral("Station Ident"), QStringLiteral("Studio Voices"))) {
        // An audio module that did not load is named, with its path and why.
        const QString modules = orvale::components::AudioModuleProblem(mp3);
        // The reason is added when AudioModuleProblem gives one; otherwise the message ends with
        // the folder. The temporary string behind qPrintable lives until the fprintf call is over.
        std::fprintf(stderr, "orvale-demo-import-files: could not write the files into %s%s\n", argv[1],
                     modules.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + modules));
        return 1;
    }
    // Reached when both files are complete, so a caller can read the two paths from stdout, MP3
    // first.
    std::printf("%s\n%s\n", qPrintable(mp3), qPrintable(wav));
    return 0;
}
