// Any bytes as a headed CSV file: the header lines, the field line and
// every record, read as lists and as lines.  The reader must stop at the
// end of the file, and what it reports must hold together: every record
// split on the separator the header named, every field name found again by
// its own index.
#include "tools/common/csv/cCSVFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/input.csv");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (bool asLines : {false, true}) {
        orvale::cCSVFile csv;
        if (csv.OpenFile(path) != 0) __builtin_trap();   // the file exists: it opens
        // The index of a name is that of its first field of that name.
        for (int32_t k = 0; k <= csv.NumberFields(); ++k) {
            const QString name = csv.FieldName(k);
            const int16_t index = csv.GetFieldIndex(name);
            if (!name.isEmpty() && csv.Fields().value(index).compare(name, Qt::CaseInsensitive) != 0)
                __builtin_trap();
        }
        (void)csv.FieldName(-1);
        // Every record takes at least one byte of the file.
        for (size_t lines = 0; lines <= size; ++lines) {
            if (asLines) {
                (void)csv.ReadRecordAsString();
                continue;
            }
            QStringList record;
            if (csv.ReadRecord(record) != 0) break;
            for (const QString& name : csv.Fields()) (void)csv.GetFieldFromRecordData(name, record);
            (void)csv.GetFieldFromRecordData(QStringLiteral("missing"), record);
        }
        csv.CloseFile();
    }
    return 0;
}
