// The carts a selection command works on and the run over them.  A run shows
// the hourglass, disables the control, shows its text and a progress bar and
// looks at the stop request before each cart; between carts it lets window
// events run, after which it checks that the control still exists and that
// no other run took it over before it goes on.
#include "engine/browser/uAudioBrowser.h"
#include "components/directory/DirectoryObject.h"
#include "engine/browser/CartListColumns.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include "engine/browser/CartListWidgets.h"
#include <algorithm>
#include <cmath>

namespace orvale {

QStringList uAudioBrowser::GetSelectedHDReferences() const {
    QStringList references{QString()};
    if (displayMode_ == dmList) {
        for (const int row : lvwHDItems_->SelectedRows()) {
            references << lvwHDItems_->RowReference(row);
        }
    } else if (selectedButton_ > 0 && !hdReference_.isEmpty()) {
        references << hdReference_;
    }
    return references;
}

void uAudioBrowser::startSelectionRun(SelectionRun& run, const QString& startText) {
    setCursor(Qt::WaitCursor);
    setEnabled(false);
    statusPanel1_->setText(startText);
    stopRequested_ = false;
    busy_ = true;
    prgProgress_->setValue(0);
    prgProgress_->show();
    run.generation = ++runGeneration_;
}

void uAudioBrowser::showRunProgress(int32_t i, int32_t n, const QString& statusText) {
    const float percent = n > 0 ? float(i) / float(n) * 100.0f : 100.0f;
    prgProgress_->setValue(std::clamp(int(std::lround(percent)), 0, 100));
    statusPanel1_->setText(statusText);
    statusPanel1_->repaint();
}

void uAudioBrowser::failRunStep() {
    unsetCursor();
    prgProgress_->hide();
    statusPanel1_->clear();
}

bool uAudioBrowser::yieldInRun(const SelectionRun& run) {
    const QPointer<uAudioBrowser> alive(this);
    QCoreApplication::processEvents();
    return alive && !terminating_ && run.generation == runGeneration_;
}

void uAudioBrowser::endSelectionRun() {
    prgProgress_->setValue(100);
    stopRequested_ = false;
    busy_ = false;
    prgProgress_->hide();
    statusPanel1_->clear();
    unsetCursor();
    setEnabled(true);
}

bool uAudioBrowser::mayEditCart(const QString& reference) {
    if (currentUser_ && currentUser_->Permissions().CanEditCart(numberOf(reference))) return true;
    platform::Ui().MsgBox(QStringLiteral("You are not allowed to edit cart ") + reference, platform::mb::Exclamation);
    return false;
}

} // namespace orvale
