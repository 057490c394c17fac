/*
 * Keeps one record of what a run left undone and of its attended and unattended flags, and words
 * what the run tells its caller. ReportNotDone fills the record and ToolExitStatus reads it, so
 * the final status is asked for after the last report. The usage text is built from the
 * application's description, and a refused command line shows its first line in a box.
 */
#include "tools/common/frame/ToolOutcome.h"
#include "tools/common/frame/ToolFrame.h"
#include "platform/CommandLineRefusal.h"
#include "platform/UiService.h"
#include <QCoreApplication>
#include <cstdio>

namespace orvale {
namespace {

// ReportNotDone raises notDone and appends to notDoneLines together, so the count equals the
// number of lines. The two flags are set separately; changing one leaves the other as it was.
struct tyOutcome {
    int32_t notDone = 0;
    QStringList notDoneLines;
    bool unattended = false;
    bool attended = true;
};

// Built at the first call and kept until the process ends; nothing here resets the count between
// two jobs of one process.
tyOutcome& Outcome() {
    static tyOutcome outcome;
    return outcome;
}

// Qt's application name stands in when the description has no ExeName.
QString ProgramName() {
    const QString name = ToolApplication().ExeName;
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// Writes by byte count, so a percent sign in a path or reason is plain text, not a format.
void WriteStderr(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void ToolStderr(const QString& text) { WriteStderr(ProgramName() + QStringLiteral(": ") + text + QLatin1Char('\n')); }

// Carries no program name, unlike ToolStderr. The flush keeps result lines in step with stderr
// when stdout is redirected and therefore buffered.
void ToolStdout(const QString& text) {
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// An empty item gives the reason alone, without a leading colon. The stored line lacks the
// program's name, which ToolStderr adds only to the printed one.
void ReportNotDone(const QString& item, const QString& reason) {
    ++Outcome().notDone;
    const QString line = item.isEmpty() ? reason : item + QStringLiteral(": ") + reason;
    Outcome().notDoneLines << line;
    ToolStderr(line);
}

int32_t ToolNotDoneCount() { return Outcome().notDone; }
QStringList ToolNotDoneLines() { return Outcome().notDoneLines; }

// Only status 0 is raised: with three items reported, 0 becomes 1, while 2 stays 2.
int ToolExitStatus(int status) {
    if (status == kToolDone && Outcome().notDone > 0) return kToolNotDone;
    return status;
}

int RefuseCommandLine(const QString& line) {
    // Where the run shows its messages in boxes, the person at the display
    // sees the refusal there too; a console run has it on stderr alone.
    if (!dynamic_cast<platform::ConsoleUi*>(&platform::Ui()))
        platform::Ui().MsgBox(line + QStringLiteral("\r\n\r\n") + ToolUsageLine(), platform::mb::Exclamation,
                              ToolApplication().Title);
    // The platform:: prefix matters, as this function has the same name.
    return platform::RefuseCommandLine(ProgramName(), line, ToolUsageText(ToolApplication()));
}

// Switches of one form are needed together and joined by blanks; the forms are alternatives.
QString UnattendedFormsText(const tyApplicationInfo& application) {
    QStringList forms;
    for (const QStringList& form : application.UnattendedForms) forms << form.join(QLatin1Char(' '));
    return forms.join(QStringLiteral(" or "));
}

QString ToolUsageText(const tyApplicationInfo& application) {
    QString text = QStringLiteral("Usage: ") + application.ExeName;
    if (!application.Usage.isEmpty()) text += QLatin1Char(' ') + application.Usage;
    // This newline ends the first line, which ToolUsageLine cuts out; an earlier one would shorten
    // the line shown in the refusal box.
    text += QStringLiteral(" [/Profile=<name>] [/DEBUG[=MAX|NORMAL|OFF]]\n");
    if (!application.Purpose.isEmpty()) text += application.Title + QStringLiteral(": ") + application.Purpose + '\n';
    text += '\n';
    for (const QString& note : application.UsageNotes) text += QStringLiteral("  ") + note + '\n';
    text += QStringLiteral(
        "  /Profile=<name>            the workstation profile to use (without it: \"Profile1\", or the\n"
        "                             profile chooser when the workstation keeps several profiles)\n"
        "  /DEBUG[=MAX|NORMAL|OFF]    writes the debug log c:\\<program>.<yyyymmdd>.log (MAX when no\n"
        "                             level is given, another is refused; without the switch the\n"
        "                             registry's DebugMode)\n"
        "  --help, -h                 this text; nothing is started\n"
        "\n"
        "Cart numbers are whole numbers from 1 to the Cartbank's number of carts (\"NoCarts\" in its\n"
        "Cartbnk.ini: 9999 unless set, at most 99999).  Switch names match in any case; values keep\n"
        "theirs; a value with blanks goes in double quotes.  Windows paths (c:\\lists\\carts.csv) are\n"
        "files under the machine root, $ORVALE_ROOT (default ~/.local/share/orvale): c:\\x is\n"
        "$ORVALE_ROOT/drives/c/x; a Linux path (/srv/lists/carts.csv) is used as it is.  Without a\n"
        "display, messages go to the terminal and each question takes its default answer.\n");
    // Skipped without forms, as the sentence would then name no switch.
    if (!application.UnattendedForms.empty())
        text += QStringLiteral("With %1 the run is unattended: no message box or question waits, display or not;\n"
                               "each message goes to stderr and each question takes its default answer.\n")
                    .arg(UnattendedFormsText(application));
    text += QStringLiteral(
        "\n"
        "Exit status: 0 when everything asked was done; 1 when something asked was not done (each such\n"
        "item is named on stderr with its path and the reason); 2 for a bad command line (an unknown\n"
        "switch, a missing value or a value out of range: one line naming it, then this text), or a\n"
        "program with windows started without a display and without an unattended form.\n");
    return text;
}

QString ToolUsageLine() { return ToolUsageText(ToolApplication()).section(QLatin1Char('\n'), 0, 0); }

bool ToolUnattended() { return Outcome().unattended; }
void SetToolUnattended(bool unattended) { Outcome().unattended = unattended; }
bool ToolAttended() { return Outcome().attended; }
void SetToolAttended(bool attended) { Outcome().attended = attended; }

QString CartRangeFault(const QString& name, const QString& value, int32_t noCarts) {
    return QStringLiteral("\"%1=%2\" is not a cart number: cart numbers run from 1 to %3").arg(name, value).arg(noCarts);
}

// Both an absent and a bad value return nullopt; only *fault tells them apart, so it is cleared
// first. A caller that passes null cannot distinguish them.
std::optional<int32_t> CartNumberSwitch(const QString& name, int32_t noCarts, QString* fault) {
    if (fault) fault->clear();
    const QString value = ToolSwitchValue(name).trimmed();
    // After trimming, a value of blanks counts as absent, not as a fault.
    if (value.isEmpty()) return std::nullopt;
    bool ok = false;
    // Parsed in 64 bits so that 3000000000 fails the range test instead of wrapping; text such as
    // "12a" clears ok. With noCarts 9999, "1001" passes and "0" or "10000" sets the fault. The
    // upper bound also makes the narrowing to int32_t lossless.
    const qlonglong number = value.toLongLong(&ok);
    if (ok && number >= 1 && number <= noCarts) return int32_t(number);
    if (fault) *fault = CartRangeFault(name, value, noCarts);
    return std::nullopt;
}

} // namespace orvale
