#include "tools/common/frame/ToolOutcome.h"
#include "tools/common/frame/ToolFrame.h"
#include <QCoreApplication>
#include <cstdio>

namespace orvale {
namespace {

struct tyOutcome {
    int32_t notDone = 0;
    bool unattended = false;
    bool attended = true;
    QString usage;
};

tyOutcome& Outcome() {
    static tyOutcome outcome;
    return outcome;
}

QString ProgramName() {
    const QString name = ToolApplication().ExeName;
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

void WriteStderr(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void ToolStderr(const QString& text) { WriteStderr(ProgramName() + QStringLiteral(": ") + text + QLatin1Char('\n')); }

void ReportNotDone(const QString& item, const QString& reason) {
    ++Outcome().notDone;
    ToolStderr(item.isEmpty() ? reason : item + QStringLiteral(": ") + reason);
}

int32_t ToolNotDoneCount() { return Outcome().notDone; }

int ToolExitStatus(int status) {
    if (status == kToolDone && Outcome().notDone > 0) return kToolNotDone;
    return status;
}

int RefuseCommandLine(const QString& line) {
    ToolStderr(line);
    WriteStderr(Outcome().usage);
    return kToolBadCommandLine;
}

void SetToolUsageText(const QString& text) { Outcome().usage = text; }

bool ToolUnattended() { return Outcome().unattended; }
void SetToolUnattended(bool unattended) { Outcome().unattended = unattended; }
bool ToolAttended() { return Outcome().attended; }
void SetToolAttended(bool attended) { Outcome().attended = attended; }

QString CartRangeFault(const QString& name, const QString& value, int32_t noCarts) {
    return QStringLiteral("\"%1=%2\" is not a cart number: cart numbers run from 1 to %3").arg(name, value).arg(noCarts);
}

std::optional<int32_t> CartNumberSwitch(const QString& name, int32_t noCarts, QString* fault) {
    if (fault) fault->clear();
    const QString value = ToolSwitchValue(name).trimmed();
    if (value.isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok && number >= 1 && number <= noCarts) return int32_t(number);
    if (fault) *fault = CartRangeFault(name, value, noCarts);
    return std::nullopt;
}

} // namespace orvale
