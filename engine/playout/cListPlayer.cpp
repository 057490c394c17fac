#include "engine/playout/cListPlayer.h"

#include "components/audioengine/VelvoPlayer.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/playout/cBasePlayer.h"
#include <algorithm>
#include <cmath>

namespace orvale {

namespace {
constexpr float kLookAheadSeconds = 10.0f;   // the next item is cued this long before the segue
constexpr float kSegueTolerance = 0.1f;      // hooks and separators segue this early

} // namespace

cListPlayer::cListPlayer(std::shared_ptr<components::audioengine::AudioEngine> engine) {
    for (auto& p : basePlayers_) {
        p = std::make_unique<cBasePlayer>(engine);
        p->SetParentPlayers(this);
    }
    synthetic_ = std::make_shared<cHardDiskItem>();
    synthetic_->Reference = QStringLiteral("List");
    SetInitialVolume(100);
}

cListPlayer::~cListPlayer() { Terminate(); }

void cListPlayer::Initialise(int16_t PlayerNumber, const std::shared_ptr<cAudioSettings>& AudioSettings) {
    reference_ = PlayerNumber;
    for (int16_t i = 0; i < NumberInnerPlayers; ++i) {
        if (!basePlayers_[i]) continue;
        basePlayers_[i]->Initialise(PlayerNumber, AudioSettings);
        basePlayers_[i]->SetReference(int16_t(i + 1));
    }
}

// A list that still plays closes as CloseItems closes it, and its inner
// players' closing is not taken for the end of an item: the list does not
// step on to its next one while they go.
void cListPlayer::Terminate() {
    if (status_ != psClosed) stop(true, true);
    stopInProgress_ = true;
    for (auto& p : basePlayers_) {
        if (!p) continue;
        p->Terminate();
        p.reset();
    }
    stopInProgress_ = false;
    parent_ = nullptr;
}

cBasePlayer* cListPlayer::InnerPlayer(int16_t index) const {
    return index >= 1 && index <= NumberInnerPlayers ? basePlayers_[index - 1].get() : nullptr;
}

std::shared_ptr<cAudioSettings> cListPlayer::AudioSettings() {
    return parent_ ? parent_->AudioSettings() : nullptr;
}

void cListPlayer::report(enPlayerEvent code, float value1, float value2, bool always) {
    if (!raiseEvents_ && !always) return;
    const bool typedFirst = code == pePaused || code == peClosing;
    auto typed = [&] {
        switch (code) {
        case peOpening: emit Opening(); break;
        case peOpened: emit Opened(); break;
        case peCued: emit Cued(); break;
        case pePlaying: emit Playing(); break;
        case pePaused: emit Paused(); break;
        case peClosing: emit Closing(); break;
        case peClosed: emit Closed(); break;
        case pePositionChanged: emit PositionChanged(secondsPlayed_, secondsRemain_); break;
        case peAudioLevelChanged: emit LevelChanged(0, 0); break;
        case pePlayerListCurrentItemChanged: emit ListCurrentItemChanged(int16_t(value1)); break;
        case pePlayerListCleared: emit ListCleared(); break;
        case pePlayerListItemAdded: emit ListItemAdded(int16_t(value1)); break;
        case pePlayerListItemRemoved: emit ListItemRemoved(int16_t(value1)); break;
        default: break;
        }
    };
    if (typedFirst) typed();
    emit PlayerEvent(code, value1, value2);
    if (!typedFirst) typed();
    if (parent_) {
        int16_t ref = reference_;
        enPlayerEvent c = code;
        float v1 = value1, v2 = value2;
        parent_->PlayerEvent(ref, c, v1, v2);
    }
}

cListPlayer::CueResult cListPlayer::cueOnFreePlayer(const tyListItem& item) {
    CueResult result;
    if (!item.hdItem || item.ItemType == 0 || !(item.hdItem->TotalLength > 0)) return result;
    const bool full = item.ItemType & hlitFull, hook = item.ItemType & hlitHook;
    if (!full && !hook) return result;
    bool anyFree = false;
    for (int16_t i = 1; i <= NumberInnerPlayers; ++i) {
        cBasePlayer* p = InnerPlayer(i);
        if (!p || p->Status() != psClosed) continue;
        anyFree = true;
        if (full) {
            if (p->CueItem(item.hdItem, cueVolume_)) return {i, false};
        } else if (p->CueItemHook(item.hdItem, cueVolume_)) {
            p->SetCloseAtHookEnd(true);
            return {i, false};
        }
    }
    result.noPlayer = !anyFree;
    return result;
}

void cListPlayer::copyTitles() {
    const tyListItem item = items_.Item(currentItem_);
    if (!item.hdItem || !synthetic_) return;
    synthetic_->ItemTitle = item.hdItem->ItemTitle;
    synthetic_->SetArtistName(1, item.hdItem->ArtistName(1));
    synthetic_->SetDescription(1, item.hdItem->description(1));
}

void cListPlayer::updateSynthetic() {
    if (!synthetic_) return;
    synthetic_->TotalLength = items_.ListLength();
    synthetic_->AudioEnd = items_.ListLength();
    synthetic_->SetExtro(items_.TotalLength());
}

// Item 1 on a free inner player; an item that cannot be cued is passed over.
bool cListPlayer::prepareFirstItem() {
    if (listActive_ || items_.NumberItems() == 0) return false;
    currentItem_ = currentPlayer_ = nextPlayer_ = 0;
    extroReported_ = false;
    passedOver_ = 0;
    for (int16_t i = 1; i <= items_.NumberItems(); ++i) {
        const tyListItem item = items_.Item(i);
        const CueResult cued = cueOnFreePlayer(item);
        if (cued.player) {
            currentItem_ = i;
            currentPlayer_ = cued.player;
            nextCued_ = false;
            listActive_ = true;
            return true;
        }
        if (cued.noPlayer) return false;
        passedOver_ += item.ImpactLength;
    }
    return false;
}

bool cListPlayer::CueItems(int16_t& InitialVolume) {
    if (InitialVolume == -1) InitialVolume = initialVolume_;
    cueVolume_ = InitialVolume;
    if (items_.NumberItems() == 0) return false;
    if (status_ == psCued) return true;
    const enPlayerStatus entry = status_;
    if (status_ != psClosed && status_ != psOpen) stop(false, false);
    if (!prepareFirstItem()) return false;
    copyTitles();
    section_ = epsMain;
    playedOffset_ = passedOver_;
    passedOver_ = 0;
    secondsPlayed_ = playedOffset_;
    secondsRemainingExtro_ = std::max(0.0f, items_.TotalLength() - secondsPlayed_);
    secondsRemain_ = items_.ListLength() - secondsPlayed_;
    if (entry == psClosed) {
        start_ = {};   // as for a single cart: no start until it plays
        report(peOpening, 0, 0, true);
        status_ = psOpen;
        report(peOpened);
        status_ = psCued;
    } else {
        status_ = psCued;
        report(pePlayerListCurrentItemChanged, 1);
    }
    report(peCued);
    report(pePositionChanged, secondsPlayed_, secondsRemain_);
    report(peAudioLevelChanged);
    return true;
}

bool cListPlayer::PlayItems() {
    if (items_.NumberItems() == 0) return false;
    if (status_ == psPlaying) return true;
    if (status_ == psPaused) {
        cBasePlayer* p = current();
        if (!p || !p->PlayItem(nullptr, -1)) return false;
        armNext();
    } else {
        if ((status_ == psClosed || status_ == psOpen) && !CueItems()) return false;
        cBasePlayer* p = current();
        if (!p || !p->PlayItem(nullptr, -1)) return false;
        start_ = helpers::DateTime().CurrentSerialDate();
    }
    status_ = psPlaying;
    report(pePlaying);
    return true;
}

bool cListPlayer::PauseItems() {
    if (status_ == psClosed) return false;
    if (status_ == psCued || status_ == psPaused) return true;
    cBasePlayer* p = current();
    if (!p) return false;
    // The next item waits for the current one to play its segue point again.
    // It is held back before the current one stops: a leader that stops
    // would start it.
    if (cBasePlayer* next = nextCued_ ? InnerPlayer(nextPlayer_) : nullptr)
        if (next->PlayerControl()) next->PlayerControl()->CancelLinkedStart();
    if (!p->PauseItem()) {
        armNext();
        return false;
    }
    status_ = psPaused;
    report(pePaused);
    return true;
}

bool cListPlayer::CloseItems() {
    if (status_ == psClosed) return true;
    stop(true, true);
    return true;
}

void cListPlayer::stop(bool clear, bool notify) {
    stopInProgress_ = true;
    previousHDItem_ = synthetic_;
    previousSecondsPlayed_ = secondsPlayed_;
    if (notify) report(peClosing, 0, 0, true);
    listActive_ = false;
    for (auto& p : basePlayers_)
        if (p) p->CloseItem();
    currentItem_ = currentPlayer_ = nextPlayer_ = nextItem_ = 0;
    nextCued_ = false;
    status_ = psClosed;
    section_ = epsEmpty;
    stopInProgress_ = false;
    if (clear) {
        logReference_ = 0;
        schedulerReference_.clear();
        ClearItems();
    }
    if (notify) {
        report(pePositionChanged, 0, 0);
        report(peAudioLevelChanged, 0, 0);
        report(peClosed);
    }
}

void cListPlayer::PlayerEvent(int16_t& PlayerReference, enPlayerEvent& EventReference, float& sValue1,
                              float& sValue2) {
    if (PlayerReference < 1 || PlayerReference > NumberInnerPlayers) return;
    const int16_t from = PlayerReference;
    const enPlayerEvent code = EventReference;
    if (code == peError) passOnError(from, sValue1, sValue2);
    if (from == currentPlayer_ && listActive_ && !stopInProgress_ && currentItem_ > 0) {
        switch (code) {
        case pePositionChanged:
        case peClosed:
        case peAudioEndReached:
        case peVolumeChangeStartNotify:
        case peVolumeChangeNotify:
            listStep();
            break;
        case peHookEndReached:
            if (items_.Item(currentItem_).ItemType == hlitHook) listStep();
            return;
        case peExtroReached:
            extroReached();
            listStep();
            break;
        case peAudioLevelChanged:
            emit LevelChanged(int16_t(std::lrint(sValue1)), int16_t(std::lrint(sValue2)));
            break;
        default:
            return;
        }
    }
    if (code == peAudioEndReached)
        if (cBasePlayer* p = InnerPlayer(from)) p->CloseItem();
}

// Errors of the current item reach the host as the list's own, as a plain
// player's do.  A lost device is told by every inner player with a file
// open: the host hears it once, from the current item, or from another one
// when no current item is open.
void cListPlayer::passOnError(int16_t from, float value1, float value2) {
    if (stopInProgress_) return;
    const cBasePlayer* now = listActive_ ? current() : nullptr;
    const bool fromCurrent = now && from == currentPlayer_;
    const bool noneOpen = !now || now->Status() == psClosed;
    if (fromCurrent || (int32_t(value1) == components::aeeDeviceLost && noneOpen)) report(peError, value1, value2);
}

// The next item to be cued from `current`: later items that cannot be cued
// are passed over.  False when no inner player is free yet (tried again at
// the next report).
bool cListPlayer::lookAhead(cBasePlayer& /*current*/) {
    for (int16_t i = int16_t(currentItem_ + 1); i <= items_.NumberItems(); ++i) {
        const tyListItem item = items_.Item(i);
        const CueResult cued = cueOnFreePlayer(item);
        if (cued.player) {
            nextItem_ = i;
            nextPlayer_ = cued.player;
            nextCued_ = true;
            return true;
        }
        if (cued.noPlayer) return false;
        passedOver_ += item.ImpactLength;
    }
    nextItem_ = 0;
    return false;
}

// The next item is heard from the frame of the current item's segue point
// (its extro; for a separator 0.1 s before it, for a hook 0.1 s before the
// hook end), not from the report that finds the point passed: the list step
// of that report starts the next item as it always did, and finds it
// already sounding.  Timing only known from a report (a fade that notified,
// an item that closed) keeps the report's block.
void cListPlayer::armNext() {
    cBasePlayer* p = current();
    cBasePlayer* next = InnerPlayer(nextPlayer_);
    if (!nextCued_ || !p || !next || !p->PlayerControl() || !next->PlayerControl()) return;
    const tyListItem item = items_.Item(currentItem_);
    const CartPtr cart = p->hdItem() ? p->hdItem() : item.hdItem;
    if (!cart) return;
    float at = cart->Extro();
    if (item.ItemType & hlitHook)
        at = cart->HookEnd - kSegueTolerance;
    else if (item.ItemType & hlitSeparator)
        at = cart->Extro() - kSegueTolerance;
    next->PlayerControl()->StartAudioWith(*p->PlayerControl(), std::max(0.0f, at));
}

void cListPlayer::extroReached() {
    if (extroReported_) return;
    extroReported_ = true;
    section_ = epsExtro;
    if (!raiseEvents_) return;
    emit PlayerEvent(peExtroReached, 0, 0);
    if (parent_) {
        int16_t ref = reference_;
        enPlayerEvent c = peExtroReached;
        float v1 = 0, v2 = 0;
        parent_->PlayerEvent(ref, c, v1, v2);
    }
}

void cListPlayer::listStep() {
    cBasePlayer* p = current();
    if (!p) return;
    const tyListItem item = items_.Item(currentItem_);
    const CartPtr cart = p->hdItem() ? p->hdItem() : item.hdItem;
    bool segue = false;

    // Look-ahead.
    if (!nextCued_ && currentPlayer_ > 0) {
        const bool closed = p->Status() == psClosed;
        if (currentItem_ < items_.NumberItems()) {
            bool prepare = closed || p->FadeNotified();
            segue = prepare;
            if (p->SecondsPlayed() > 0.1f && cart) {
                const float left = (item.ItemType & hlitHook) ? cart->HookEnd - p->SecondsPlayed()
                                                               : cart->Extro() - p->SecondsPlayed();
                if (p->FadeActive() || left <= kLookAheadSeconds) prepare = true;
            }
            if (prepare) {
                passedOver_ = 0;
                if (lookAhead(*p)) armNext();
            }
        }
        // Nothing more can follow and the current item is over: the list ends.
        if (!nextCued_ && closed && (currentItem_ >= items_.NumberItems() || nextItem_ == 0)) {
            listActive_ = false;
            currentPlayer_ = currentItem_ = 0;
            CloseItems();
            return;
        }
    }

    // Segue.
    if (nextCued_) {
        if (!segue) {
            if (p->Status() == psClosed)
                segue = true;
            else if (cart) {
                const float played = p->SecondsPlayed();
                if (item.ItemType & hlitHook)
                    segue = played + kSegueTolerance >= cart->HookEnd;
                else if (item.ItemType & hlitSeparator)
                    segue = played + kSegueTolerance >= cart->Extro();
                else
                    segue = played >= cart->Extro();
            }
            if (p->FadeNotified()) segue = true;
        }
        if (segue && nextItem_ > items_.NumberItems()) {
            nextCued_ = false;
        } else if (segue) {
            // The position report that starts the segue comes before the
            // inner player's own extro report of the same moment, which then
            // belongs to an item no longer current: the extro is told here.
            const bool hook = (item.ItemType & hlitHook) != 0;
            const float early = (item.ItemType & hlitSeparator) ? kSegueTolerance : 0.0f;
            if (!hook && (p->Status() == psClosed || (cart && p->SecondsPlayed() + early >= cart->Extro())))
                extroReached();
            extroReported_ = false;
            playedOffset_ += item.ImpactLength + passedOver_;
            passedOver_ = 0;
            cBasePlayer* next = InnerPlayer(nextPlayer_);
            const tyListItem nextItem = items_.Item(nextItem_);
            currentItem_ = nextItem_;
            currentPlayer_ = nextPlayer_;
            nextItem_ = nextPlayer_ = 0;
            nextCued_ = false;
            copyTitles();
            if (next) {
                if (nextItem.ItemType & hlitHook)
                    next->PlayItemHook(nullptr, -1);
                else
                    next->PlayItem(nullptr, -1);
            }
            report(pePlayerListCurrentItemChanged, currentItem_);
            p = current();
            if (!p || !listActive_) return;
        }
    }

    // Position.
    if (currentPlayer_ > 0 && currentItem_ > 0) {
        const tyListItem now = items_.Item(currentItem_);
        float position = 0;
        if (now.ItemType & hlitFull)
            position = p->SecondsPlayed();
        else if ((now.ItemType & hlitHook) && now.hdItem)
            position = p->SecondsPlayed() - now.hdItem->HookStart;
        secondsPlayed_ = position + playedOffset_;
        secondsRemainingExtro_ = std::max(0.0f, items_.TotalLength() - secondsPlayed_);
        secondsRemain_ = items_.ListLength() - secondsPlayed_;
        report(pePositionChanged, secondsPlayed_, secondsRemain_);
    }
}

bool cListPlayer::AddItem(CartPtr hdItem, enListItemType ItemType) {
    if (!items_.AddItem(std::move(hdItem), ItemType)) return false;
    updateSynthetic();
    report(pePlayerListItemAdded, items_.NumberItems());
    return true;
}

bool cListPlayer::AddList(const cHardDiskItemsList* cHDList) {
    if (!cHDList || cHDList->NumberItems() == 0) return false;
    raiseEvents_ = false;
    for (int16_t i = 1; i <= cHDList->NumberItems(); ++i) {
        const tyListItem item = cHDList->Item(i);
        AddItem(item.hdItem, item.ItemType);
    }
    raiseEvents_ = true;
    return true;
}

// The current and next indexes keep pointing at the same items; the item
// that plays (or is paused) cannot be removed, nor, while playing, one
// already played.
bool cListPlayer::RemoveItem(int16_t index) {
    if (index < 1 || index > items_.NumberItems()) return false;
    const bool running = status_ == psPlaying || status_ == psPaused;
    if (status_ == psPlaying && index <= currentItem_) return false;
    if (running && index == currentItem_) return false;
    if (items_.NumberItems() == 1 && index == 1) {
        ClearItems();
        return true;
    }
    const bool recue = index == 1 && status_ == psCued;
    if (recue) stop(false, false);
    const tyListItem removed = items_.Item(index);
    if (running && nextCued_ && index == nextItem_) {
        // The item cued to follow goes: its inner player is freed and the
        // look-ahead starts again from the current item.
        if (cBasePlayer* next = InnerPlayer(nextPlayer_)) {
            stopInProgress_ = true;
            next->CloseItem();
            stopInProgress_ = false;
        }
        nextCued_ = false;
        nextItem_ = nextPlayer_ = 0;
    }
    items_.RemoveItem(index);
    updateSynthetic();
    if (running) {
        if (index < currentItem_) {
            --currentItem_;
            playedOffset_ -= removed.ImpactLength;
        }
        if (nextItem_ > index) --nextItem_;
    }
    if (recue) {
        CueItems();
        report(pePlayerListCurrentItemChanged, index);
    }
    report(pePlayerListItemRemoved, index);
    return true;
}

void cListPlayer::ClearItems() {
    if (status_ != psClosed) {
        CloseItems();
        return;
    }
    if (items_.NumberItems() == 0) return;
    synthetic_ = std::make_shared<cHardDiskItem>();
    synthetic_->Reference = QStringLiteral("List");
    items_.ClearItems();
    updateSynthetic();
    report(pePlayerListCleared);
}

float cListPlayer::PercentagePlayed() const {
    const float total = items_.TotalLength();
    if (status_ == psClosed || total == 0) return 0;
    if (secondsPlayed_ > total) return 100;
    return secondsPlayed_ / total * 100.0f;
}

float cListPlayer::TotalPercentagePlayed() const {
    const float length = items_.ListLength();
    if (status_ == psClosed || length == 0) return 0;
    return secondsPlayed_ / length * 100.0f;
}

void cListPlayer::SetInitialVolume(int16_t Volume) {
    initialVolume_ = int16_t(std::clamp<int32_t>(Volume, 0, 100));
    for (auto& p : basePlayers_)
        if (p && p->InitialVolume() != Volume) p->SetInitialVolume(Volume);
}

void cListPlayer::SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode) {
    for (auto& p : basePlayers_)
        if (p) p->SetDebugFile(DebugFileName, DebugMode);
}

} // namespace orvale
