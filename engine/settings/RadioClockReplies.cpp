/*
 * Cuts received bytes into lines and turns a reply into a percentage; partial_ carries an
 * unfinished line from one Append to the next.
 */
#include "engine/settings/RadioClockReplies.h"
#include "platform/VbText.h"
#include <QString>

namespace orvale {

void RadioClockReplies::Append(const QByteArray& received) {
    for (const char c : received) {
        if (c == '\r') {
            // A carriage return alone queues an empty line, for which Strength gives none.
            lines_.push_back(partial_);
            partial_.clear();
        } else if (partial_.size() < 3) {
            partial_ += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
    }
}

std::optional<QByteArray> RadioClockReplies::TakeLine() {
    if (lines_.empty()) return std::nullopt;
    QByteArray line = lines_.front();
    lines_.pop_front();
    return line;
}

std::optional<int> RadioClockReplies::Strength(const QByteArray& line) {
    if (line.size() != 2) return std::nullopt;
    const double value = platform::vb::Val(QString(QLatin1Char(line.at(1))));
    if (!(value >= 0 && value <= 5)) return std::nullopt;
    // For "I3" this is 3 / 5 * 100 = 60.
    return int(platform::vb::RoundHalfEven(value / 5 * 100));
}

} // namespace orvale
