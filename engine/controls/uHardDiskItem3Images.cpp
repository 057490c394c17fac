// The cart button's three status images and its recent-play test.
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/uHardDiskItem3.h"
#include "platform/VbText.h"
#include <QLocale>
#include <cmath>

namespace orvale {
namespace {

// Chooses the picture, tooltip and enabled state of the three status images, and decides whether
// the cart counts as recently played. UpdateImages runs at the start of a layout pass and takes
// cartEmpty_ and audioFilePresent_ as they stand, without working them out. CheckRecentPlays runs
// before the texts are drawn and leaves its answer in recentlyPlayed_, which the drawing code
// reads to place the marker. Both read the cart through item_ and accept that there is none.
QString t212(double seconds) { return helpers::DateTime().FormatSeconds(seconds, helpers::fsShortTenths); }

// Whole seconds on a date value, to the millisecond, so that a play an exact
// number of seconds ago counts as exactly that many.
double wholeSeconds(double date) { return std::floor(std::round(date * 86400.0 * 1000.0) / 1000.0); }

} // namespace

void uHardDiskItem3Image::SetPicture(const QString& key) {
    key_ = key;
    setPixmap(QPixmap::fromImage(controls::frmGraphicsHolder::Instance().List(QStringLiteral("imgList21")).Image(key)));
}

// Raises layoutBusy_ so that Paint does nothing while the images change, and lowers it on both
// ways out. An image switched off by its property is hidden and keeps its former picture and
// tooltip.
void uHardDiskItem3::UpdateImages() {
    layoutBusy_ = true;
    imgStatus->setVisible(statusImage_ && !cartEmpty_);
    imgHookLoop->setVisible(hookLoopImage_ && !cartEmpty_);
    imgInfo->setVisible(infoImage_ && !cartEmpty_);
    if (!item_) {
        if (statusImage_) {
            imgStatus->setEnabled(false);
            imgStatus->SetPicture(QStringLiteral("disaudio"));
            imgStatus->setToolTip(QStringLiteral("This cart is empty"));
        }
        if (hookLoopImage_) {
            imgHookLoop->setEnabled(false);
            imgHookLoop->SetPicture(QStringLiteral("dishookloop"));
            imgHookLoop->setToolTip(QString());
        }
        if (infoImage_) {
            imgInfo->setEnabled(false);
            imgInfo->SetPicture(QStringLiteral("disinfo"));
            imgInfo->setToolTip(QString());
        }
        layoutBusy_ = false;
        return;
    }
    const cHardDiskItem& cart = *item_;
    if (statusImage_) {
        imgStatus->setEnabled(true);
        // The first test that holds wins, so a cart without audio is not also reported as having a
        // missing file.
        if (cart.AudioLength() <= 0) {
            imgStatus->SetPicture(QStringLiteral("disaudio"));
            imgStatus->setToolTip(QStringLiteral("This cart has no Audio"));
        } else if (!audioFilePresent_) {
            imgStatus->SetPicture(QStringLiteral("audiocross"));
            imgStatus->setToolTip(QStringLiteral("This carts Audio File is missing!"));
        } else if (platform::vb::RoundHalfEven(cart.Extro(), 2) >= platform::vb::RoundHalfEven(cart.AudioEnd, 2) - 0.2) {
            // An Extro within 0.2 seconds of the audio's end, or past it, counts as not set. With
            // AudioEnd at 180.00 the limit is 179.80: an Extro of 179.85 lands here, one of 179.75
            // gets the tick.
            imgStatus->SetPicture(QStringLiteral("audioexclamation"));
            imgStatus->setToolTip(QStringLiteral("This cart has Audio but does not have an Extro set"));
        } else {
            imgStatus->SetPicture(QStringLiteral("audiotick"));
            imgStatus->setToolTip(QStringLiteral("This cart has Audio and has an Extro set"));
        }
    }
    if (hookLoopImage_) {
        // Only the end points decide, because a hook or loop may start at 0.
        const bool hook = cart.HookEnd > 0, loop = cart.LoopEnd > 0;
        const QString hookText = QStringLiteral("Hook: ") + t212(cart.HookStart) + QStringLiteral(" to ") + t212(cart.HookEnd);
        const QString loopText = QStringLiteral("Loop: ") + t212(cart.LoopStart) + QStringLiteral(" to ") + t212(cart.LoopEnd) +
                                 (cart.LoopNumberLoops > 0
                                      ? QStringLiteral(" ") + QString::number(cart.LoopNumberLoops) + QStringLiteral(" times")
                                      : QString());
        imgHookLoop->setEnabled(hook || loop);
        if (hook && loop) {
            imgHookLoop->SetPicture(QStringLiteral("hookloop"));
            imgHookLoop->setToolTip(hookText + QLatin1Char(' ') + loopText);
        } else if (loop) {
            imgHookLoop->SetPicture(QStringLiteral("loop"));
            imgHookLoop->setToolTip(loopText);
        } else if (hook) {
            imgHookLoop->SetPicture(QStringLiteral("hook"));
            imgHookLoop->setToolTip(hookText);
        } else {
            imgHookLoop->SetPicture(QStringLiteral("dishookloop"));
            imgHookLoop->setToolTip(QStringLiteral("No Hooks or Loops defined"));
        }
    }
    if (infoImage_) {
        const bool any = !cart.Notes.isEmpty() || !cart.NotesFileName.isEmpty() || !cart.DABNotes.isEmpty() ||
                         !cart.DABNotesRTF.isEmpty() || !cart.WebNotes.isEmpty();
        imgInfo->setEnabled(any);
        imgInfo->SetPicture(any ? QStringLiteral("info") : QStringLiteral("disinfo"));
        QString tip;
        // The first note kind that is filled in supplies the tooltip. FullInfo shows the note
        // itself, but a notes file or RTF notes are only announced as available.
        if (!cart.Notes.isEmpty()) tip = cart.FullInfo ? cart.Notes : QStringLiteral("Notes available");
        else if (!cart.NotesFileName.isEmpty()) tip = QStringLiteral("Notes available");
        else if (!cart.DABNotes.isEmpty()) tip = cart.FullInfo ? cart.DABNotes : QStringLiteral("DAB Notes available");
        else if (!cart.DABNotesRTF.isEmpty()) tip = QStringLiteral("DAB Notes available");
        else if (!cart.WebNotes.isEmpty()) tip = cart.FullInfo ? cart.WebNotes : QStringLiteral("Web Notes available");
        else tip = QStringLiteral("No notes");
        imgInfo->setToolTip(tip);
    }
    layoutBusy_ = false;
}

// The container keeps a tooltip for its controls unless the host says it
// does not (the dynamic property "KeepsToolTips" set to false).
bool uHardDiskItem3::ToolTipKept() const {
    const QWidget* host = parentWidget();
    // An unset property also reads as false, so isValid is needed to tell it from a host that
    // really said no.
    return !host || host->property("KeepsToolTips").toBool() || !host->property("KeepsToolTips").isValid();
}

bool uHardDiskItem3::CheckRecentPlays(bool SetToolTip) {
    if (SetToolTip) {
        if (!ToolTipKept()) return false;
        // Cleared first, so that a cart without a matching play does not keep the previous cart's
        // tooltip.
        setToolTip(QString());
    }
    recentlyPlayed_ = false;
    // Whether the cart is empty is taken from the record itself, so the test
    // is right also while an assignment has not yet updated CartEmpty.
    if (!item_ || item_->TotalLength < 0) return false;
    double mostRecent = 0;
    if (recentLocation_ > 0) {
        // The window is in seconds: a 180 second cart with a multiple of 2 gives 360, so a play
        // 359 seconds ago counts and one 360 seconds ago does not. In any other mode it stays 0
        // and no past play counts.
        float window = 0;
        if (recentMode_ == drpDurationMultiple) window = item_->AudioLength() * float(recentDuration_);
        else if (recentMode_ == drpDurationFixed) window = float(recentDuration_);
        // Read once, so that the plays in the loop are measured against the same moment.
        const double now = wholeSeconds(kit_.Now());
        for (int16_t i = 1; i <= 5; ++i) {
            const double play = item_->LastPlay(i);
            if (!(play > 0) || item_->LastPlayLocation(i) != recentLocation_) continue;
            if (play > mostRecent) mostRecent = play;
            if (now - wholeSeconds(play) < window) recentlyPlayed_ = true;
        }
    }
    if (mostRecent > 0 && SetToolTip) {
        // The tooltip does not depend on the window: a play too old for the marker, or found with
        // the marker mode off, is still shown.
        const QDateTime when = platform::vb::FromVbDate(mostRecent);
        setToolTip(QStringLiteral("Most Recent Local Play: ") + QLocale().toString(when.date(), QLocale::ShortFormat) +
                   QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss")));
    }
    return recentlyPlayed_;
}

} // namespace orvale
