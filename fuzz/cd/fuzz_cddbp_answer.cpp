// Any bytes as a title server's answer, fed to the line reader in pieces:
// no line passes its bound, no more lines than the bound come out, and the
// lines read as matches and as a disc record give at most 99 tracks, each
// with its title slot.
#include "components/cd/CddbAnswer.h"
#include <cstddef>
#include <cstdint>

using namespace orvale::components;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tyCddbLimits limits;
    limits.MaxLineBytes = 512;
    limits.MaxLines = 200;
    limits.MaxBytes = 8192;
    cCddbLineReader reader(limits);
    QList<QByteArray> lines;
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        // Pieces of varying size, as a network gives them.
        const size_t piece = std::min<size_t>(size - at, 1 + (at % 97));
        if (piece > 0) reader.Feed(bytes + at, qsizetype(piece));
        at += piece;
        QByteArray line;
        for (;;) {
            const auto got = reader.Next(line);
            if (got == cCddbLineReader::Line) {
                if (line.size() > limits.MaxLineBytes) __builtin_trap();
                lines << line;
                continue;
            }
            if (got != cCddbLineReader::NeedMore || at >= size) ended = true;
            break;
        }
    }
    if (lines.size() > limits.MaxLines) __builtin_trap();
    for (const QByteArray& line : lines) {
        tyCddbMatch match;
        ParseCddbMatch(line, CddbCode(line) != 0, match);
    }
    const tyCDDiscDetails details = ParseXmcd(lines, QStringLiteral("rock"));
    if (details.NumberOfTracks < 0 || details.NumberOfTracks > 99) __builtin_trap();
    if (details.TrackTitles.size() != size_t(details.NumberOfTracks) + 1) __builtin_trap();
    return 0;
}
