// The radio-clock receiver's replies as the tester reads them: characters
// gather into lines ended by a carriage return, taken whole from the front;
// a part line waits for the rest.  Only two-character lines report a
// strength ("I" and 0 to 5), so a line keeps at most its first three
// characters: a receiver that sends without end cannot make it grow.
#pragma once
#include "engine/export.h"
#include <QByteArray>
#include <deque>
#include <optional>

namespace orvale {

class HVORVALE3_EXPORT RadioClockReplies {
public:
    // Characters as they arrive, upper-cased.
    void Append(const QByteArray& received);
    // The next whole line without its carriage return, cut to three characters.
    std::optional<QByteArray> TakeLine();
    // The strength a line reports in per cent (0, 20 ... 100): a line of two
    // characters whose second is a digit 0 to 5, or another character (which
    // reads as 0); none for any other line.
    static std::optional<int> Strength(const QByteArray& line);

private:
    std::deque<QByteArray> lines_;
    QByteArray partial_;
};

} // namespace orvale
