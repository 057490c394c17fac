// Test support: finds the files under the current test's machine root that
// hold a secret (a test password), in UTF-8, UTF-16 LE or the ANSI code page,
// so a test can show that none was written to a log, a trace, an exported
// .reg file, a CSV or a store.
#pragma once
#include <QStringList>

namespace orvale::testing {

// The files (relative to the machine root) holding any of `secrets`.
QStringList FilesHolding(const QStringList& secrets);

} // namespace orvale::testing
