// Test support: every test gets a fresh temporary machine root with the
// drives c: and d: in it and a scripted UI service, set before the test body
// runs and removed after it.
#pragma once
#include "platform/UiService.h"
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace orvale::testing {

// The current test's machine root (native path), e.g. for writing fixtures.
QString MachineRoot();
// Native path of a Windows-form path under the current test's root.
QString NativePath(const QString& windowsPath);
// The scripted UI service of the current test.
platform::ScriptedUi& Ui();
// Folder of the source tree (for reading checked-in fixtures).
QString SourceDir();
// The example workstation registry (".reg") the build lays out beside its
// programs, as the install does (bin/../share/orvale/station.reg.example).
QString ExampleStationRegistry();
// Writes bytes to a file (Windows or native form), making its folders.
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

} // namespace orvale::testing
