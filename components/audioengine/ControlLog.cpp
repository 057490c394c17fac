/*
 * Appends time-stamped UTF-8 lines to a control's log, opening and closing the file for each one.
 */
#include "components/audioengine/ControlLog.h"
#include "platform/Paths.h"
#include <QDateTime>
#include <QFile>

namespace orvale::components::audioengine {

void ControlLog::write(const QString& line, int32_t lineLevel) const {
    // Level -1 passes every line; at level 5 a line of level 6 is dropped.
    if (name_.isEmpty() || level_ == 0 || (level_ != -1 && level_ < lineLevel)) return;
    QFile file(platform::paths::ToNative(name_));
    // A line whose file cannot be opened is lost without telling the caller.
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    file.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) + line +
                QLatin1Char('\n'))
                   .toUtf8());
}

} // namespace orvale::components::audioengine
