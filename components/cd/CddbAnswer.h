// What a title server of the FreeDB kind says, read within bounds: its
// answer arrives as lines that are cut from the bytes received, each line
// and the whole answer held to a size, and the disc record (the "xmcd"
// text the read command gives) turned into the disc's details.  Nothing
// here touches the network, so every rule can be fed any bytes.
#pragma once
#include "components/cd/uFREEDB.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace orvale::components {

// Bounds of one lookup: enough for any real record (a record of 99 tracks is
// a few kilobytes, a line a few hundred bytes) and far from what a faulty or
// hostile server could make the wizard hold or wait for.
struct tyCddbLimits {
    int32_t TotalSeconds = 30;         // the whole lookup, connecting included
    int32_t StepSeconds = 10;          // each wait for the server
    qsizetype MaxLineBytes = 4096;
    qsizetype MaxBytes = 256 * 1024;   // everything received
    int32_t MaxLines = 4000;
};

// Cuts received bytes into lines (ended by LF, a CR before it dropped).
class cCddbLineReader {
public:
    enum enLine { Line, NeedMore, TooLong, TooMuch };
    explicit cCddbLineReader(const tyCddbLimits& limits) : limits_(limits) {}
    // False when the bytes take the answer past its bound of bytes.
    bool Feed(const char* data, qsizetype size);
    // The next whole line, or why there is none.
    enLine Next(QByteArray& line);

private:
    tyCddbLimits limits_;
    QByteArray pending_;
    qsizetype received_ = 0;
    int32_t lines_ = 0;
    bool tooMuch_ = false;
};

// The code of an answer line ("200 rock 0e000703 Title" -> 200); 0 when the
// line does not start with three digits.
int32_t CddbCode(const QByteArray& line);

// A match of a query: category, disc identifier and title.
struct tyCddbMatch {
    QString Category;
    QString DiscId;
    QString Title;
};
// A match line ("rock 0e000703 Artist / Album"), after its code when
// withCode; false when it is not one.
bool ParseCddbMatch(const QByteArray& line, bool withCode, tyCddbMatch& match);

// The disc record's lines (between the 210 line and the "."), read into the
// disc's details.  category: the genre when the record names none.
tyCDDiscDetails ParseXmcd(const QList<QByteArray>& lines, const QString& category);

} // namespace orvale::components
