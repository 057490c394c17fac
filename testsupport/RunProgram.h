// Test support: runs one of the build's programs (from the folder of the test
// executable) as a user would, with the current test's machine root.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvale::testing {

struct ProgramRun {
    int exitCode = -1;      // -1 when it did not start or did not end normally
    QByteArray out;         // standard output
    QByteArray err;         // standard error
};

// Runs `program` with `arguments`, feeding `input` to its standard input
// (then closed), and waits for it to end.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {});
// The path of a program of the build.
QString ProgramPath(const QString& program);

// Runs a screenshot program of the build into a new folder under the test's
// machine root, as scripts/screenshots does, and lists what went wrong: a
// failing exit, and each expected picture ("name" for "name.png") that is
// missing or not an image.  Empty when all were rendered.
QStringList ScreenshotFaults(const QString& program, const QStringList& expected);

} // namespace orvale::testing
