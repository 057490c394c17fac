#include "platform/Fonts.h"
#include <QCoreApplication>

namespace orvale::platform {

void InstallFontSubstitutes() {
    // insertSubstitution adds a name only once, so this may run again.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

QFont NewFontObject() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace orvale::platform

namespace {
void installAtStart() { orvale::platform::InstallFontSubstitutes(); }
} // namespace

// Runs at the start of every QApplication of a program that loads this library.
Q_COREAPP_STARTUP_FUNCTION(installAtStart)
