/*
 * Joins problem and usage into one text, written to stderr in the locale's encoding; exiting is
 * left to the caller.
 */
#include "platform/CommandLineRefusal.h"
#include <cstdio>

namespace orvale::platform {

int RefuseCommandLine(const QString& program, const QString& problem, const QString& usage) {
    QString text = program + QStringLiteral(": ") + problem + QLatin1Char('\n') + usage;
    // An empty usage gains no second newline here.
    if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    return kBadCommandLine;
}

} // namespace orvale::platform
