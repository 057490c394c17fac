// The frame a screenshot program runs in: the usage check, the output
// folder, a temporary machine root (the workstation's own registry and drives
// are never touched) and the scripted UI service, then the program's own
// rendering.  Header only; each screenshot program is one source file.
#pragma once
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace orvale::screenshots {

// Shows the widget, lets it paint, and writes "<folder>/<name>.png".
inline bool SaveWidget(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const bool ok = widget.grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

// A stereo 16-bit 48 kHz WAV file of a quiet tone, `seconds` long, for the
// carts a picture plays or joins.
inline bool WriteToneWave(const QString& path, double seconds, double frequency = 440.0) {
    const int rate = 48000, channels = 2;
    const auto frames = int32_t(seconds * rate);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const uint32_t dataBytes = uint32_t(frames) * channels * 2;
    out.writeRawData("RIFF", 4);
    out << uint32_t(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << uint32_t(16) << uint16_t(1) << uint16_t(channels) << uint32_t(rate) << uint32_t(rate * channels * 2)
        << uint16_t(channels * 2) << uint16_t(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int32_t n = 0; n < frames; ++n) {
        const auto v = int16_t(9000 * std::sin(2 * M_PI * frequency * n / rate));
        out << v << v;
    }
    return file.error() == QFile::NoError;
}

// Makes the drive folders ("c", "d", ...) of the temporary machine root.
inline void MakeDrives(std::initializer_list<const char*> drives) {
    for (const char* drive : drives)
        QDir(platform::paths::MachineRoot()).mkpath(QStringLiteral("drives/") + QLatin1String(drive));
}

// 2 without an output folder, 1 when the folders cannot be made or render
// reports a failed picture, else 0.  The temporary root is also ORVALE_ROOT,
// which a tool's start-up reads.  `render` takes the output folder, and the
// scripted UI service when it asks for it.
template <class Render>
int Run(int argc, char** argv, const char* program, Render render) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", program);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir root;
    if (!QDir().mkpath(out) || !root.isValid()) return 1;
    qputenv("ORVALE_ROOT", QFile::encodeName(root.path()));
    platform::paths::SetMachineRoot(root.path());
    const auto ui = std::make_shared<platform::ScriptedUi>();
    platform::SetUi(ui);
    bool ok;
    if constexpr (std::is_invocable_v<Render, const QString&, platform::ScriptedUi&>) ok = render(out, *ui);
    else ok = render(out);
    platform::SetUi(nullptr);
    return ok ? 0 : 1;
}

} // namespace orvale::screenshots
