/*
 * Writes one stamped line at a time to a file named after the module and the day. A free function
 * passes its calls to one shared log object, which tests the level, settles the indent, reads the
 * clock once, builds the line and appends it. The indent carries over from line to line, so
 * callers must pair indents with outdents.
 */
#include "Common/General/DebugLog.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/ModuleName.h"
#include "components/helpers/SystemInfoHelper.h"
#include "Common/General/SmallHelpers.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include <QFile>

namespace orvale {
namespace {

constexpr int32_t kDefaultLineLevel = 5;
constexpr int kIndentWidth = 4;   // blanks per indent step

// The order matters: 0 shuts the log before the line's level is looked at, and -1 differs by side.
// A process level of -1 passes every line, while a line level of -1 counts as 5, so at process
// level 3 it is dropped.
bool passesLevelGate(int32_t processLevel, int32_t lineLevel) {
    if (processLevel == 0) return false;
    if (processLevel == -1) return true;
    if (lineLevel == -1) lineLevel = kDefaultLineLevel;
    return lineLevel <= processLevel;
}

bool onNtPlatform() {
    helpers::OsVersionInfo info;
    helpers::SystemInfo().WindowsVersionInfo(info);
    return info.PlatformId == helpers::VER_PLATFORM_WIN32_NT;
}

// Appends one line; every failure is swallowed.
void appendLine(const QString& windowsName, const QString& line) {
    QFile file(platform::paths::ToNative(windowsName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.write(platform::codepage::ToAnsi(line));
    file.close();
}

} // namespace

DebugLog::DebugLog(Clock clock) : clock_(std::move(clock)) {
    // Calling an empty std::function throws, so the local clock takes its place.
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

QString DebugLog::FileNameFor(const QDate& day) {
    return QStringLiteral("c:\\") + helpers::ModuleName() + QLatin1Char('.') +
           day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

QString DebugLog::buildLine(const QString& text, const QTime& time, int32_t processLevel) const {
    QString line = time.toString(QStringLiteral("HH:mm:ss"));
    // A process level of -1 passes every line but is below 10, so its lines carry no memory
    // figures.
    if (processLevel >= 10 && onNtPlatform()) {
        uint64_t workingSet = 0, pagefileUsage = 0;
        GetProcessMemoryUsage(workingSet, pagefileUsage);
        line += QLatin1Char(' ') + QString::number(workingSet).rightJustified(10, QLatin1Char(' '));
        line += QLatin1Char(' ') + QString::number(pagefileUsage).rightJustified(10, QLatin1Char(' '));
    }
    line += QString(qsizetype(indent_) * kIndentWidth, QLatin1Char(' '));
    line += QLatin1Char(' ') + text + QStringLiteral("\r\n");
    return line;
}

void DebugLog::Write(const QString& text, int32_t level, int32_t mode) {
    const int32_t processLevel = helpers::General().ProcessDebugLevel();
    if (!passesLevelGate(processLevel, level)) return;

    // Outdent and reset act before the line is built, indent after it is written, so opening and
    // closing lines stand at the same depth.
    if (mode == dmOutdent) indent_ = indent_ > 0 ? indent_ - 1 : 0;
    else if (mode == dmReset) indent_ = 0;

    // The date and the time come from one reading, so a line just after
    // midnight goes into the new day's file.
    const QDateTime now = clock_();
    appendLine(FileNameFor(now.date()), buildLine(text, now.time(), processLevel));

    if (mode == dmIndent) ++indent_;
}

bool DebugLogWants(int32_t Level) {
    try {
        return passesLevelGate(helpers::General().ProcessDebugLevel(), Level);
    } catch (...) {
        return false;
    }
}

DebugLog& ModuleDebugLog() {
    // Built on first use and shared by all callers, together with its indent.
    static DebugLog log;
    return log;
}

void WriteDebugLog(const QString& Text, int32_t Level, int32_t Mode) {
    try {
        ModuleDebugLog().Write(Text, Level, Mode);
    } catch (...) {
        // The debug log never reports a failure: the line is lost.
    }
}

} // namespace orvale
