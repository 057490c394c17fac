#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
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

QStringList ScreenshotFaults(const QString& program, const QStringList& expected) {
    const QString folder = MachineRoot() + QStringLiteral("/screenshots");
    QStringList faults;
    const ProgramRun run = RunProgram(program, {folder});
    if (run.exitCode != 0)
        faults << QStringLiteral("exit %1: %2").arg(run.exitCode).arg(QString::fromLocal8Bit(run.err));
    for (const QString& name : expected) {
        const QImage picture(QDir(folder).filePath(name + QStringLiteral(".png")));
        if (picture.isNull() || picture.width() < 8 || picture.height() < 8)
            faults << name;
    }
    return faults;
}

} // namespace orvale::testing
