// Shared fixtures of the browser tests: small WAV files of a given length
// and format, directory users with chosen rights, and a click on a row of a
// list as the user makes it.
#pragma once
#include "components/directory/DirectoryObject.h"
#include "testsupport/TestRoot.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QMouseEvent>
#include <QString>
#include <QtEndian>
#include <memory>

namespace orvale::testing {

// A PCM (format tag 1) or IMA ADPCM (17) WAV file of silence; Windows form
// under the test's root.
inline QString WriteWav(const QString& windowsPath, double seconds, int rate = 44100, int channels = 2,
                        int formatTag = 1) {
    const int bits = 16;
    const int blockAlign = channels * bits / 8;
    const int byteRate = rate * blockAlign;
    const int dataSize = int(seconds * byteRate) / blockAlign * blockAlign;
    QByteArray wav;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav += "RIFF";
    u32(quint32(36 + dataSize));
    wav += "WAVEfmt ";
    u32(16);
    u16(quint16(formatTag));
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(byteRate));
    u16(quint16(blockAlign));
    u16(quint16(bits));
    wav += "data";
    u32(quint32(dataSize));
    wav.append(QByteArray(dataSize, '\0'));
    WriteFile(windowsPath, wav);
    return windowsPath;
}

// A user who may edit the carts of the range list ("" every cart, "none" no cart).
inline std::shared_ptr<components::DirectoryUser> MakeUser(const QString& editRanges = {},
                                                           const QString& playRanges = {}) {
    const bool none = editRanges == QLatin1String("none");
    components::CartPermissions rights(none ? -1 : 0, none ? QString() : editRanges);
    if (!playRanges.isEmpty()) rights.SetPlayRanges(playRanges == QLatin1String("none") ? QStringLiteral("x") : playRanges);
    return std::make_shared<components::DirectoryUser>(QStringLiteral("tester"), rights, false);
}

// A left click (press and release) on the row's first shown cell, on the
// list's viewport, with the modifiers held: the view selects as it does for
// the user and raises its clicked signal.
inline void ClickListRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QModelIndex cell = view->model()->index(row, 1);
    view->scrollTo(cell);
    const QPointF at = view->visualRect(cell).center();
    QWidget* viewport = view->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(viewport, &event);
    }
}

} // namespace orvale::testing
