#include "testsupport/RunProgram.h"
#include <QCoreApplication>
#include <QProcess>

namespace orvale::testing {

QString ProgramPath(const QString& program) { return QCoreApplication::applicationDirPath() + u'/' + program; }

ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input) {
    ProgramRun run;
    QProcess process;
    process.start(ProgramPath(program), arguments);
    if (!process.waitForStarted(30000)) return run;
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    // A generous bound, only so that a hung program fails the test instead of the run.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
    return run;
}

} // namespace orvale::testing
