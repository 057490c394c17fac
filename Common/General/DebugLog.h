// The debug log: dated text files with time-stamped, indented lines, gated by
// the process debug level of this program's or library's general helper.
// Each line is appended on its own (open, append, close); any failure loses
// the line and nothing is reported.
#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace orvale {

// Indent modes of a line.
inline constexpr int32_t dmNone = 0;     // leave the indent
inline constexpr int32_t dmIndent = 1;   // indent the lines after this one
inline constexpr int32_t dmOutdent = 2;  // outdent this line and the ones after it
inline constexpr int32_t dmReset = 3;    // this line and the ones after it at indent 0

class DebugLog {
public:
    using Clock = std::function<QDateTime()>;

    // Lines are stamped with the local time unless another clock is given.
    explicit DebugLog(Clock clock = {});

    void Write(const QString& text, int32_t level, int32_t mode);
    int32_t IndentLevel() const { return indent_; }

    // "c:\<module name>.<yyyymmdd>.log" for the given day.
    static QString FileNameFor(const QDate& day);

private:
    QString buildLine(const QString& text, const QTime& time, int32_t processLevel) const;

    Clock clock_;
    int32_t indent_ = 0;
};

// The debug log of this program or library.
DebugLog& ModuleDebugLog();

// Writes one line to this program's or library's debug log.  A line of level
// -1 counts as 5; the line is written when the process level is -1 or at
// least the line's level, and nothing happens when it is 0.
void WriteDebugLog(const QString& Text, int32_t Level = 5, int32_t Mode = dmNone);

// True when a line of that level would be written: a caller on a hot path
// builds its line only then.  (A line that is not written leaves the indent
// as it is, so skipping it changes nothing.)
bool DebugLogWants(int32_t Level);

} // namespace orvale

// Every writer of the debug log can mark a boundary that logs what it caught.
#include "Common/General/Boundary.h"
