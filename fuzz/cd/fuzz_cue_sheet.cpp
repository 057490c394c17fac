// Any bytes as the cue sheet of a disc image beside a small .bin file: the
// sheet's file names are read, and the image is opened and its track table
// read.  A sheet naming something that is no plain file is no disc.
#include "components/cd/CDDrive.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cdio/cdio.h>
#include <cstddef>
#include <cstdint>

using namespace orvale::components;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const bool bin = [] {
        QFile file(folder.filePath(QStringLiteral("disc.bin")));
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(QByteArray(2352 * 150, '\0'));
        return true;
    }();
    if (!bin) return 0;
    const QByteArray sheet(reinterpret_cast<const char*>(data), qsizetype(size));
    CueSheetFileNames(sheet);
    const QString path = folder.filePath(QStringLiteral("disc.cue"));
    QFile cue(path);
    if (!cue.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    cue.write(sheet);
    cue.close();
    CueImageDrive drive(path);
    if (CdIo_t* cdio = drive.Open()) {
        const track_t first = cdio_get_first_track_num(cdio);
        const track_t count = cdio_get_num_tracks(cdio);
        if (first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK)
            for (track_t t = first; t < first + count && t <= 99; ++t) {
                cdio_get_track_lsn(cdio, t);
                cdio_get_track_format(cdio, t);
            }
    }
    return 0;
}
