/*
 * Pairs one Locate with one Gather for each break, both working on the shared current line and its
 * time. Gather counts on Locate having just returned true, and it clears started_ so that the next
 * Locate reads a fresh line. Breaks therefore have to be asked for in ascending time.
 */
#include "tools/rundownintake/AdvertBreakReader.h"
#include "platform/VbText.h"
#include "tools/rundownintake/AdvertLog_FN.h"

namespace orvale::rundownintake {

void cAdvertBreakReader::readLine() {
    line_ = file_.Next();
    lineSeconds_ = static_cast<int32_t>(platform::vb::RoundHalfEven(GetAdvertLineTime(line_)));
    started_ = true;
}

// A line later than the break stays current, so a break absent from the log does not use up the
// next one.
bool cAdvertBreakReader::Locate(int32_t breakSeconds) {
    while (!file_.AtEnd() && (!started_ || lineSeconds_ < breakSeconds)) readLine();
    return started_ && lineSeconds_ == breakSeconds;
}

QStringList cAdvertBreakReader::Gather(const QString& chainCode, bool& corrupt) {
    corrupt = false;
    QStringList taken;
    const QString chain = chainCode.trimmed();
    while (!line_.trimmed().isEmpty()) {
        if (chain.isEmpty() || GetAdvertLineChain(line_).compare(chain, Qt::CaseInsensitive) == 0) {
            if (AdvertCartWithOffset(line_, false, 0).isEmpty() && GetAdvertLineTitle(line_).isEmpty()) {
                corrupt = true;
                return taken;
            }
            taken << line_;
        }
        if (file_.AtEnd()) {
            line_.clear();
            break;
        }
        readLine();
    }
    // The search for the next break starts with the next line read.
    started_ = false;
    return taken;
}

} // namespace orvale::rundownintake
