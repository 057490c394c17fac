/*
 * Builds a small progress window and gives the process one shared instance of it, created at the
 * first request and again after an unload. The caller's loop sets the task text and the
 * percentage; a changed text also runs pending events, which is what keeps the window painted.
 * Those events may delete the window, so both the text setter and the shared instance go through
 * guarded pointers.
 */
#include "engine/stationdb/frmPlayoutProgress.h"
#include "platform/VbText.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <cmath>

namespace orvale {

frmPlayoutProgress::frmPlayoutProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmPlayoutProgress"));
    setWindowTitle(QStringLiteral("Scheduled Log Progress"));
    setModal(false);
    // placed on top without taking the focus: nothing in it is to be clicked
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    lblCurrentTaskDesc = new QLabel(QStringLiteral("Current Task:"), this);
    lblCurrentTaskDesc->setObjectName(QStringLiteral("lblCurrentTaskDesc"));
    lblCurrentTask = new QLabel(this);
    lblCurrentTask->setObjectName(QStringLiteral("lblCurrentTask"));
    lblCurrentTask->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblCurrentTask->setMinimumWidth(300);
    progOverallProcess = new QProgressBar(this);
    progOverallProcess->setObjectName(QStringLiteral("progOverallProcess"));
    progOverallProcess->setRange(0, 100);
    progOverallProcess->setValue(0);
    progOverallProcess->setTextVisible(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCurrentTaskDesc, 0, 0);
    layout->addWidget(lblCurrentTask, 0, 1);
    layout->addWidget(progOverallProcess, 1, 0, 1, 2);
    // a fixed single border: the window keeps its size
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmPlayoutProgress::CurrentTask() const { return lblCurrentTask->text(); }

// An unchanged text returns at once and runs no events, so repeating the same step costs nothing.
void frmPlayoutProgress::SetCurrentTask(const QString& text) {
    if (text == lblCurrentTask->text())
        return;
    lblCurrentTask->setText(text);
    if (yielding_)
        return;   // a handler run by the yield set a new text: painted with this yield
    // An event handler may unload the window during processEvents. The guard then turns null, and
    // the flag, a member of the deleted object, is left alone.
    QPointer<frmPlayoutProgress> self(this);
    yielding_ = true;
    QCoreApplication::processEvents();
    if (self)
        yielding_ = false;
}

void frmPlayoutProgress::SetOverallProcess(float percent) {
    // Infinities and NaN count as 0, which keeps them out of the integer conversion below.
    if (!std::isfinite(percent))
        percent = 0.0f;
    overallProcess_ = std::fmin(100.0f, std::fmax(0.0f, percent));
    // The bar takes whole numbers, rounded half to even: 62.5 shows as 62, while OverallProcess
    // still returns 62.5.
    progOverallProcess->setValue(int(platform::vb::RoundHalfEven(overallProcess_)));
}

void frmPlayoutProgress::closeEvent(QCloseEvent* event) { event->ignore(); }

void frmPlayoutProgress::reject() {}

void frmPlayoutProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    raise();
}

namespace {
// The QPointer turns null however the window is destroyed, so PlayoutProgress never hands out a
// deleted one.
QPointer<frmPlayoutProgress>& instance() {
    static QPointer<frmPlayoutProgress> form;
    return form;
}
} // namespace

frmPlayoutProgress& PlayoutProgress() {
    QPointer<frmPlayoutProgress>& form = instance();
    if (!form) {
        form = new frmPlayoutProgress;
        form->raise();
    }
    return *form;
}

bool PlayoutProgressLoaded() { return !instance().isNull(); }

// Deleting a null pointer does nothing, so unloading twice is harmless.
void UnloadPlayoutProgress() { delete instance().data(); }

} // namespace orvale
