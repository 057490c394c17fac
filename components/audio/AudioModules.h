// The audio toolkit's modules as a caller meets them: a call that needs one
// that cannot be loaded fails with its own error; a caller that sees only
// that the call failed (a format that "could not be read") asks here whether
// a module was the cause.
#pragma once
#include <QString>

namespace orvale::components {

// Why a module that the audio of `path` (a Windows-form or native path)
// needs could not be loaded, with every path tried and the loader's reason;
// empty when each such module loaded or has not been needed yet.
QString AudioModuleProblem(const QString& path);

} // namespace orvale::components
