// The frame a screenshot program runs in: the usage check, the output
// folder, a temporary machine root (the workstation's own registry and drives
// are never touched) and the scripted UI service, then the program's own
// rendering.  Header only; each screenshot program is one source file.
#pragma once
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace orvale::screenshots {

// Shows the widget, lets it paint, and writes "<folder>/<name>.png".
inline bool SaveWidget(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const bool ok = widget.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

// 2 without an output folder, 1 when render reports a failed picture, else 0.
template <class Render>
int Run(int argc, char** argv, const char* program, Render render) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", program);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir root;
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ScriptedUi>());
    return render(out) ? 0 : 1;
}

} // namespace orvale::screenshots
