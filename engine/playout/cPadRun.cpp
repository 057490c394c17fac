/*
 * Keeps an ordered list of carts and pauses, plays it through a set of players and can join its
 * audio into one new cart. Edits to the list go through a few guarded methods that keep the
 * current and next positions on the right items, then refresh the display and the timing. During a
 * run, events from the current player drive PlaybackStep, which first picks and cues the next item
 * and later moves on to it. A run must be started with StartRun, and ends through endRun or
 * StopRun, both of which reset the shared run state. Positions count from 1 throughout, and 0
 * means no item or no player.
 */
#include "engine/playout/cPadRun.h"
#include "Common/General/ParameterText.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include "engine/audiocopy/cCopyAudioFileNCT.h"
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace orvale {

using platform::vb::Val;
using platform::codepage::AppendAnsi;

namespace {
constexpr int kExclamation = 48;        // message box icons
constexpr int kInformation = 64;
constexpr double kLookAhead = 10.0;     // seconds before the end point the next cart is prepared
constexpr double kStarted = 0.1;        // a player counts as started past this
constexpr float kHookLead = 0.25f;      // a hook counts as finished this early
const QString kDragPrefix = QStringLiteral("!HVHardDiskItem");

// Gives 0 for a value that is not finite and clamps the rest, because converting a double outside
// the range of int32_t is undefined in C++.
int32_t leadingNumber(const QString& text) {
    const double v = Val(text);
    if (!std::isfinite(v)) return 0;
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

// The leading decimal number of a cart-list line: blanks and tabs before it,
// an optional sign, digits with an optional point and digits; 0 when the line
// does not begin so ("&H10", a word, an empty line).  The rest of the line is
// not read.
double leadingDecimalNumber(const QString& line) {
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))) ++i;
    const qsizetype start = i;
    if (i < n && (line[i] == QLatin1Char('+') || line[i] == QLatin1Char('-'))) ++i;
    // Digits on both sides of the point share one counter, so ".5" and "5." are numbers, while "+"
    // or "." alone leaves it at 0 and is refused below.
    qsizetype digits = 0;
    const auto digitsFrom = [&] {
        for (; i < n && line[i] >= QLatin1Char('0') && line[i] <= QLatin1Char('9'); ++i) ++digits;
    };
    digitsFrom();
    if (i < n && line[i] == QLatin1Char('.')) {
        ++i;
        digitsFrom();
    }
    if (digits == 0) return 0;
    const double v = Val(line.mid(start, i - start));   // point-only, whatever the locale
    return std::isfinite(v) ? v : 0;
}
} // namespace

// The number marks drags that start on this pad. It lies between 1 and 1000000, so a drag text
// whose number reads as 0 can never match it.
cPadRun::cPadRun() : randomAudioBaseReference_(int32_t(QRandomGenerator::global()->bounded(1, 1000001))) {}

cPadRun::~cPadRun() {
    QObject::disconnect(playerEvents_);
}

// The old connection is dropped first, so an earlier set of players can no longer step this run.
// Passing null detaches the pad. The pointer is not deleted here, so the caller keeps ownership.
void cPadRun::SetPlayers(cPlayers* players) {
    QObject::disconnect(playerEvents_);
    players_ = players;
    if (players) playerEvents_ = connect(players, &cPlayers::PlayerEvent, this, &cPadRun::onPlayerEvent);
}

// Returns null outside 1 to Count(), which lets StopRun ask for position 0 when there is no
// current or next item.
cPadRun::CartPtr cPadRun::Item(int32_t position) const {
    if (position < 1 || position > Count()) return nullptr;
    return items_[size_t(position - 1)];
}

// A pause is an ordinary list item that carries the pause reference instead of a cart number, so
// list edits and saving need no special case for it.
cPadRun::CartPtr cPadRun::MakePause() {
    auto pause = std::make_shared<cHardDiskItem>();
    pause->Reference = QString::fromLatin1(PauseReference);
    pause->ItemTitle = QString::fromLatin1(PauseReference);
    pause->BackColour = 0;
    pause->TextColour = 0xFFFFFF;
    return pause;
}

// Anything that does not read as a positive finite number counts as a pause, including a reference
// that starts with a word.
bool cPadRun::IsPauseReference(const QString& reference) {
    return Val(reference) <= 0 || !std::isfinite(Val(reference));
}

// Timing and export call this to read the cart from the store again instead of using the copy held
// in the list. Null comes back when no store is set.
cPadRun::CartPtr cPadRun::readCart(const QString& reference) const {
    if (!store_) return nullptr;
    enHDInfoLevel level = hiilBasic;
    return store_->GetHDItem(reference, level);
}

// Adds a cart or a pause at the end. Even a pause needs a store, and a cart is refused when the
// store does not know it or its length is not above zero. LoadList passes false for updateDisplay
// and refreshes once after its last item.
bool cPadRun::AppendCart(const QString& HDReference, bool updateDisplay) {
    if (!store_) return false;
    CartPtr item;
    if (!IsPauseReference(HDReference)) {
        if (!store_->IsHDReferenceValid(HDReference)) return false;
        item = readCart(HDReference);
        if (!item || !(item->TotalLength > 0)) return false;
    } else {
        item = MakePause();
    }
    // busy_ is held across the refresh, so a slot that answers TimingChanged directly cannot add,
    // insert or remove an item halfway through this edit.
    if (busy_) return false;
    busy_ = true;
    items_.push_back(item);
    // Scrolls far enough to leave one free row below the new item. With 10 visible rows and 10
    // items at offset 0, the offset becomes 1 and the tenth item sits in the ninth row.
    if (Count() - ScrollOffset >= VisibleRows) ScrollOffset = std::max(0, Count() - VisibleRows + 1);
    if (updateDisplay) {
        display();
        UpdateTiming();
    }
    busy_ = false;
    return true;
}

// Position Count() + 1 appends. Bounds are checked after the cart is read and before anything
// changes, so a refusal leaves the list as it was.
bool cPadRun::InsertHDItem(int32_t position, const QString& HDReference) {
    if (!store_ || !store_->IsHDReferenceValid(HDReference) || busy_) return false;
    CartPtr item = readCart(HDReference);
    if (!item || !(item->TotalLength > 0) || position < 1 || position > Count() + 1) return false;
    busy_ = true;
    items_.insert(items_.begin() + (position - 1), item);
    // Positions at or after the insertion move up by one to stay on the same cart: with item 3
    // current, an insertion at 3 makes it item 4.
    if (currentIndex_ >= position) ++currentIndex_;
    if (nextIndex_ >= position) ++nextIndex_;
    // An item landing in the last visible row scrolls the list by one, so the row after it stays
    // in view.
    if (position - ScrollOffset == VisibleRows) ++ScrollOffset;
    display();
    UpdateTiming();
    busy_ = false;
    return true;
}

bool cPadRun::RemoveHDItem(int32_t position) {
    if (position < 1 || position > Count() || busy_) return false;
    // The current item and those played before it stay while the run plays.
    if (running_ && position <= currentIndex_) return false;
    busy_ = true;
    items_.erase(items_.begin() + (position - 1));
    // The comparison is strict, so when the next item itself is removed, nextIndex_ stays and
    // names the item that followed it. PlaybackStep then finds that the cued player holds another
    // cart and cues again.
    if (currentIndex_ > position) --currentIndex_;
    if (nextIndex_ > position) --nextIndex_;
    // Keeps at least the last item in view after the list shrinks; an empty list goes back to
    // offset 0.
    if (ScrollOffset >= Count()) ScrollOffset = std::max(0, Count() - 1);
    display();
    UpdateTiming();
    busy_ = false;
    return true;
}

// Moves are allowed during a run, even for the current item, because the run positions follow
// their carts. A target outside the list is clamped to its nearest end.
bool cPadRun::MoveItem(int32_t from, int32_t to) {
    if (from < 1 || from > Count() || busy_) return false;
    to = std::clamp(to, 1, Count());
    if (from == to) return true;
    const CartPtr item = items_[size_t(from - 1)];
    items_.erase(items_.begin() + (from - 1));
    items_.insert(items_.begin() + (to - 1), item);
    // Maps an old position to its new one. Moving item 2 to 5 sends 2 to 5 and shifts 3, 4 and 5
    // down to 2, 3 and 4; positions outside the moved stretch, and 0, stay unchanged.
    auto follow = [&](int32_t index) {
        if (index < 1) return index;
        if (index == from) return to;
        if (from < to && index > from && index <= to) return index - 1;
        if (to < from && index >= to && index < from) return index + 1;
        return index;
    };
    currentIndex_ = follow(currentIndex_);
    nextIndex_ = follow(nextIndex_);
    display();
    UpdateTiming();
    return true;
}

// Does nothing during a run. Otherwise it also leaves loop and hook mode, and forgets a cart
// inserted from a player so that a later stop does not remove item 1 of a new list.
void cPadRun::Clear() {
    if (running_) return;
    LoopMode = false;
    hooksOnly_ = false;
    items_.clear();
    ScrollOffset = 0;
    insertedFromPlayer_ = false;
    padLength_ = lengthAfterCurrent_ = 0;
    display();
    emit TimingChanged();
}

// Adds the carts of a list file to the end of the run; items already there stay. Carts that
// AppendCart refuses are left out silently, so true means that the file was read, not that every
// line gave an item.
bool cPadRun::LoadList(const QString& fileName) {
    if (fileName.isEmpty() || !(helpers::FileHelper().FileLength(fileName) > 0)) return false;
    QFile file(platform::paths::ToNative(fileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The whole file is read and checked before the run changes, so that a
    // file past the bounds leaves the run as it was.  Its lines are then
    // read in the code page, or as UTF-8 when the whole file is UTF-8 (an
    // editor on Linux saves so, often with a byte-order mark).
    QList<QByteArray> lines;
    platform::codepage::EditedTextScan scan;
    while (!file.atEnd()) {
        // Tested while data is still left, so a file with exactly the allowed number of lines
        // passes and one more line is refused.
        if (lines.size() >= kLargestCartList) {
            message(QStringLiteral("The Pad List %1 holds more than %2 lines and was not loaded")
                        .arg(fileName, QLocale(QLocale::English).toString(kLargestCartList)), 48);
            return false;
        }
        // One byte past the bound tells a line that is too long.
        QByteArray raw = file.readLine(kLongestCartListLine + 3);
        // The scan sees the bytes of every line before they are trimmed, since the encoding is
        // chosen for the file as a whole and not line by line.
        scan.Add(raw);
        while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
        if (lines.isEmpty()) raw.remove(0, platform::codepage::Utf8BomLength(raw.constData(), raw.size()));
        if (raw.size() > kLongestCartListLine) {
            message(QStringLiteral("The Pad List %1 has a line longer than %2 characters and was not loaded")
                        .arg(fileName, QLocale(QLocale::English).toString(kLongestCartListLine)), 48);
            return false;
        }
        lines << raw;
    }
    const platform::codepage::TextEncoding encoding = scan.Encoding();
    QStringList references;
    for (const QByteArray& raw : lines) {
        const QString line = platform::codepage::DecodeText(raw, encoding);
        if (line.trimmed() == QLatin1String(PauseReference)) {
            references << QStringLiteral("-1");
            continue;
        }
        // A line names the cart of its leading decimal number; a fraction
        // (12.7) names no cart and is skipped like a line without a number.
        const double number = leadingDecimalNumber(line);
        if (number == 0) continue;
        if (number < 0) {
            references << QStringLiteral("-1");   // a negative number adds a pause
            continue;
        }
        if (number != std::floor(number) || number > 2147483647.0) continue;
        // Writing the number out again drops leading zeros and trailing text, so "0012 News"
        // becomes "12".
        references << QString::number(int64_t(number));
    }
    file.close();
    // References are added without a refresh, because UpdateTiming reads the carts from the store
    // and would otherwise do so again for each line.
    for (const QString& reference : references) AppendCart(reference, false);
    UpdateTiming();
    display();
    return true;
}

// Writes one reference per line, pauses included, in the form LoadList reads back. An empty run is
// not saved.
bool cPadRun::SaveList(const QString& fileName) const {
    if (items_.empty() || fileName.isEmpty()) return false;
    QByteArray out;
    for (const CartPtr& item : items_) {
        AppendAnsi(out, item->Reference);
        out += "\r\n";
    }
    // Written beside the old file and renamed over it, so a failed write
    // leaves the old list as it was.
    QSaveFile file(platform::paths::ToNative(fileName));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Adds this pad's number and the item's position to the button text. DropEffect and Drop look
// these parameters up by name with a space as separator, so names and spacing must match on both
// sides.
QString cPadRun::DragText(const QString& buttonText, int32_t position) const {
    return buttonText + QStringLiteral(" RandomAudioBaseReference=%1 PadHDItemPosition=%2")
                            .arg(randomAudioBaseReference_)
                            .arg(position);
}

// Decides from the text alone, without changing the list, so it can be asked before the drop
// happens. Text without the expected first word or without a reference is refused.
enPadDropEffect cPadRun::DropEffect(const QString& text, bool ctrlHeld, bool* fromThisPad) const {
    if (fromThisPad) *fromThisPad = false;
    if (text.section(QLatin1Char(' '), 0, 0) != kDragPrefix) return enPadDropEffect::None;
    const QString space = QStringLiteral(" ");
    if (GetParameter(text, QStringLiteral("Reference"), QStringLiteral("="), false, space).isEmpty())
        return enPadDropEffect::None;
    const int32_t position =
        leadingNumber(GetParameter(text, QStringLiteral("PadHDItemPosition"), QStringLiteral("="), false, space));
    // No usable position means that the item did not come from a pad list, so there is nothing to
    // take away at the source.
    if (position <= 0) return enPadDropEffect::Copy;
    const int32_t pad =
        leadingNumber(GetParameter(text, QStringLiteral("RandomAudioBaseReference"), QStringLiteral("="), false, space));
    if (pad == randomAudioBaseReference_) {
        if (fromThisPad) *fromThisPad = true;
        return enPadDropEffect::Move;
    }
    return ctrlHeld ? enPadDropEffect::Copy : enPadDropEffect::Move;
}

// The returned effect tells the source what to do with its item, so it can differ from the effect
// DropEffect gave.
enPadDropEffect cPadRun::Drop(const QString& text, int32_t target, bool ctrlHeld) {
    bool own = false;
    const enPadDropEffect effect = DropEffect(text, ctrlHeld, &own);
    if (effect == enPadDropEffect::None) return effect;
    const QString space = QStringLiteral(" ");
    if (own) {
        const int32_t position =
            leadingNumber(GetParameter(text, QStringLiteral("PadHDItemPosition"), QStringLiteral("="), false, space));
        if (position >= 1 && position <= Count()) MoveItem(position, std::min(Count(), target));
        // A move within this pad is already complete here. None keeps the source from removing an
        // item as well.
        return enPadDropEffect::None;
    }
    const QString reference =
        GetParameter(text, QStringLiteral("Reference"), QStringLiteral("="), false, space).trimmed();
    bool inserted = false;
    if (store_ && store_->IsHDReferenceValid(reference))
        inserted = InsertHDItem(target > Count() ? Count() + 1 : std::max(1, target), reference);
    // The source removes its item only when this pad really took it.
    if (effect == enPadDropEffect::Move && !inserted) return enPadDropEffect::Copy;
    return effect;
}

void cPadRun::SetHooksOnly(bool on) {
    hooksOnly_ = on;
    UpdateTiming();
}

int16_t cPadRun::numberPlayers() const {
    if (!players_ || !players_->AudioSettings()) return 0;
    return int16_t(players_->AudioSettings()->NumberPlayers);
}

// Adds up playing time from one position to another, where 0 for the end means the last item.
// Pauses and carts that cannot be read count as nothing.
float cPadRun::ItemLengths(int32_t from, int32_t to) const {
    if (to == 0 || to > Count()) to = Count();
    float total = 0;
    const bool onePlayer = numberPlayers() <= 1;
    for (int32_t i = std::max(from, 1); i <= to; ++i) {
        const CartPtr cart = IsPauseReference(items_[size_t(i - 1)]->Reference) ? nullptr
                                                                                 : readCart(items_[size_t(i - 1)]->Reference);
        if (!cart || !(cart->AudioLength() > 0)) continue;
        if (hooksOnly_ && cart->HookLength() > 0)
            total += cart->HookLength();
        else if (onePlayer)
            total += cart->AudioLength();
        else
            total += cart->Extro();
    }
    return total;
}

// During a run only what follows the current item is summed, and padLength_ keeps the value from
// before the start. Otherwise both fields hold the length of the whole list.
void cPadRun::UpdateTiming() {
    if (running_) {
        lengthAfterCurrent_ = ItemLengths(currentIndex_ + 1, 0);
    } else {
        lengthAfterCurrent_ = ItemLengths(1, 0);
        padLength_ = lengthAfterCurrent_;
    }
    emit TimingChanged();
}

QString cPadRun::RemainingTimeText() const {
    const helpers::DateTimeHelper time;
    std::shared_ptr<cPlayer> player = running_ && currentPlayer_ > 0 && players_ ? players_->Player(currentPlayer_) : nullptr;
    if (!running_ || !player) return time.FormatSeconds(padLength_, helpers::fsTimeOfDay);
    const CartPtr cart = player->hdItem();
    if (!cart) return QStringLiteral("0");
    // With a hook ending at 20, 60 seconds still to follow and 5 played, the result is 75 seconds.
    if (hooksOnly_ && cart->HookEnd > 0)
        return time.FormatSeconds(cart->HookEnd + lengthAfterCurrent_ - player->SecondsPlayed(), helpers::fsRemainingLong);
    return time.FormatSeconds(player->SecondsRemainingExtro() + lengthAfterCurrent_, helpers::fsRemainingLong);
}

void cPadRun::message(const QString& text, int style) const {
    if (ShowMessage) ShowMessage(text, style);
}

// ---------------------------------------------------------------- playback

bool cPadRun::isHookItem(const cHardDiskItem& item) const { return hooksOnly_ && item.HookEnd > 0; }

float cPadRun::endPoint(const cHardDiskItem& item) const { return isHookItem(item) ? item.HookEnd : item.Extro(); }

// Lists the players below psClosed that hold an item, as the choices for starting a run after a
// cart already loaded.
std::vector<int16_t> cPadRun::StartMenuPlayers() const {
    std::vector<int16_t> out;
    if (!players_) return out;
    for (int16_t n = 1; n <= numberPlayers(); ++n) {
        auto player = players_->Player(n);
        if (player && player->Status() < psClosed && player->hdItem()) out.push_back(n);
    }
    return out;
}

// The ampersand makes the player number the keyboard mnemonic in Qt menu text.
QString cPadRun::StartMenuCaption(int16_t player, const QString& title) {
    return QStringLiteral("Start after: '") + title.trimmed() + QStringLiteral("' in Cart Player &") +
           QString::number(player);
}

// Returns the player that was cued, or 0 on failure. Player 0 on entry means that one is looked
// for here.
int16_t cPadRun::CueRunItem(int16_t playerNumber, const CartPtr& item) {
    if (!item || !store_ || !players_ || !store_->IsHDReferenceValid(item->Reference)) return 0;
    int16_t n = playerNumber;
    // A player that already holds the cart comes first, then a closed one. A cued player is taken
    // last, because that replaces what was prepared in it.
    if (n == 0) n = players_->IsHDReferenceLoaded(item->Reference, 0);
    if (n == 0) n = players_->GetFirstAvailablePlayer(psClosed, -1, -1, 0);
    if (n == 0) n = players_->GetFirstAvailablePlayer(psCued, -1, -1, 0);
    if (n < 1 || n > players_->NumberPlayers()) return 0;
    if (!(item->AudioLength() > 0)) return 0;
    auto player = players_->Player(n);
    if (!player) return 0;
    const bool ok = isHookItem(*item) ? player->CueItemHook(item, -1) : player->CueItem(item, -1);
    return ok ? n : 0;
}

// The item must not be null; a missing player is ignored without a report.
void cPadRun::startItem(int16_t n, const CartPtr& item) {
    auto player = players_ ? players_->Player(n) : nullptr;
    if (!player) return;
    if (isHookItem(*item))
        player->PlayItemHook(item, -1);
    else
        player->PlayItem(item, -1);
}

// A negative choice may ask the user, 0 ignores the carts in the players, and a positive one
// starts after the cart in that player. The first item of a normal start is cued here but not
// started.
bool cPadRun::StartRun(int32_t choice) {
    if (running_ || items_.empty() || !players_) return false;
    const int16_t count = numberPlayers();
    if (choice < 0) {
        // The question is asked only when a player is in use. Without a ChooseStart callback the
        // run ignores the players, and an answer out of range cancels the start.
        if (players_->GetNumberPlayersInUse() >= 1) {
            choice = ChooseStart ? ChooseStart(StartMenuPlayers()) : 0;
            if (choice < 0 || choice > count) return false;
        } else {
            choice = 0;
        }
    }
    // Cleared before InsertHDItem runs, since that method would shift positions left over from an
    // earlier run.
    currentIndex_ = nextIndex_ = 0;
    currentPlayer_ = nextPlayer_ = 0;
    std::shared_ptr<cPlayer> chosen = choice > 0 ? players_->Player(int16_t(choice)) : nullptr;
    if (!chosen || chosen->HDReference().isEmpty()) choice = 0;
    // A start after a player's cart that the store refuses goes on as a
    // start that ignores the players, so the run never removes an item of
    // its own when it ends.
    if (choice > 0 && InsertHDItem(1, chosen->HDReference())) {
        currentPlayer_ = int16_t(choice);
        currentIndex_ = 1;
        insertedFromPlayer_ = true;
        nextCued_ = false;
        running_ = true;
        UpdateTiming();
        display();
    } else {
        int16_t n = players_->GetFirstAvailablePlayer(psClosed, -1, -1, 0);
        if (n == 0) n = players_->GetFirstAvailablePlayer(psCued, -1, -1, 0);
        if (n == 0) {
            message(QStringLiteral("There are no empty Players available to use"), kExclamation);
            return false;
        }
        const int16_t cued = CueRunItem(n, items_.front());
        if (cued == 0) {
            display();
            return false;
        }
        currentPlayer_ = cued;
        currentIndex_ = 1;
        nextCued_ = false;
        running_ = true;
        UpdateTiming();
    }
    emit RunningChanged(true);
    display();
    return true;
}

// Works in two stages over several calls: first the next item is chosen and, with more than one
// player, cued; then the run moves to it when the current cart reaches its end. stepping_ turns
// away a nested call if cueing or starting a player raises another event.
void cPadRun::PlaybackStep() {
    if (!running_ || !players_ || stepping_) return;
    stepping_ = true;
    const int16_t count = numberPlayers();
    bool move = false;
    auto p = currentPlayer_ > 0 ? players_->Player(currentPlayer_) : nullptr;
    if (currentPlayer_ >= 1 && !nextCued_ && p) {
        if (currentIndex_ < Count() || LoopMode) {
            // moveOnPending_ remembers that the current cart is already over. The branch for
            // several players clears move after cueing, and without the flag the second stage
            // would have to detect the end again.
            if (p->Status() == psClosed || p->FadeNotified()) {
                moveOnPending_ = true;
                move = true;
            }
            // With an end point of 180 seconds the next item is prepared from 170 on, or sooner
            // when a fade is active. A cart that has not really started is left alone.
            if (p->SecondsPlayed() > kStarted && p->hdItem() &&
                (p->FadeActive() || endPoint(*p->hdItem()) - p->SecondsPlayed() <= kLookAhead))
                move = true;
            if (move) {
                // Being at the last item here means that loop mode is on, so the search goes back
                // to the top.
                nextIndex_ = currentIndex_ >= Count() ? 1 : currentIndex_ + 1;
                pauseMet_ = false;
                // Pauses are stepped over but remembered. With a cart, a pause and a cart, item 3
                // follows item 1 and is cued, not started.
                while (nextIndex_ <= Count() && IsPauseReference(items_[size_t(nextIndex_ - 1)]->Reference)) {
                    pauseMet_ = true;
                    ++nextIndex_;
                }
                if (nextIndex_ <= Count()) {
                    // A single player has no spare to cue in, so move stays set and the change is
                    // tried at once below.
                    if (count <= 1) {
                        nextCued_ = true;
                    } else {
                        nextPlayer_ = CueRunItem(0, items_[size_t(nextIndex_ - 1)]);
                        // Set even when cueing failed and nextPlayer_ is 0; the second stage then
                        // tries to cue once more.
                        nextCued_ = true;
                        move = false;
                    }
                } else {
                    move = false;
                }
            }
        } else if (p->Status() == psClosed) {
            endRun();
            stepping_ = false;
            return;
        }
    }
    if (nextCued_ && !move) {
        if (moveOnPending_) {
            move = true;
        } else if (currentPlayer_ > 0 && p) {
            if (p->Status() == psClosed) {
                move = true;
            } else if (count > 1 && p->hdItem()) {
                const cHardDiskItem& cart = *p->hdItem();
                // A hook hands over a quarter of a second early: one ending at 20 moves on from
                // 19.75. Other carts hand over at Extro.
                const bool reached = isHookItem(cart) ? p->SecondsPlayed() + kHookLead >= cart.HookEnd
                                                      : p->SecondsPlayed() >= cart.Extro();
                if (reached || p->FadeNotified()) move = true;
            }
        }
    }
    if (move) {
        moveOnPending_ = false;
        // The list may have become shorter since the item was chosen. Clearing nextCued_ lets the
        // next step choose again.
        if (nextIndex_ < 1 || nextIndex_ > Count()) {
            nextCued_ = false;
        } else {
            const CartPtr next = items_[size_t(nextIndex_ - 1)];
            if (count <= 1) {
                const int16_t n = CueRunItem(0, next);
                // When no player could be cued, nextCued_ stays set and the change is tried again
                // once the player has closed.
                if (n > 0) {
                    currentIndex_ = nextIndex_;
                    currentPlayer_ = n;
                    if (!pauseMet_) startItem(n, next);
                    UpdateTiming();
                    pauseMet_ = false;
                    nextCued_ = false;
                    nextPlayer_ = 0;
                }
            } else {
                auto holder = nextPlayer_ > 0 ? players_->Player(nextPlayer_) : nullptr;
                // The cued player may hold a different cart by now, because the list was edited or
                // the player was used for something else. The item is then cued afresh.
                if (!holder || !holder->IsSameHDReference(next->Reference, 0)) nextPlayer_ = CueRunItem(0, next);
                if (nextPlayer_ > 0) {
                    // After a pause the cart becomes current but stays cued, and the run waits
                    // until something else starts it.
                    if (!pauseMet_) startItem(nextPlayer_, next);
                    currentIndex_ = nextIndex_;
                    currentPlayer_ = nextPlayer_;
                    nextIndex_ = 0;
                    nextPlayer_ = 0;
                    UpdateTiming();
                    pauseMet_ = false;
                    nextCued_ = false;
                }
            }
            keepCurrentInView();
        }
    }
    stepping_ = false;
}

void cPadRun::keepCurrentInView() {
    // An item above the view moves to the top row, and one below it to the bottom row: with 10
    // rows at offset 0, item 11 gives offset 1.
    if (currentIndex_ <= ScrollOffset) ScrollOffset = std::max(0, currentIndex_ - 1);
    else if (currentIndex_ > ScrollOffset + VisibleRows) ScrollOffset = currentIndex_ - VisibleRows;
    display();
}

// The ending after the last cart, with no player to close. running_ and the positions are cleared
// first, because RemoveHDItem refuses the current item while the run plays.
void cPadRun::endRun() {
    moveOnPending_ = false;
    running_ = false;
    currentPlayer_ = 0;
    currentIndex_ = 0;
    nextIndex_ = 0;
    nextCued_ = false;
    nextPlayer_ = 0;
    if (insertedFromPlayer_) {
        insertedFromPlayer_ = false;
        RemoveHDItem(1);
    }
    emit RunningChanged(false);
    UpdateTiming();
    display();
}

// Stops the run at any point. running_ is cleared before players are closed, so events raised by
// closing them no longer step the run.
void cPadRun::StopRun() {
    const bool was = running_;
    running_ = false;
    moveOnPending_ = false;
    if (players_) {
        auto current = currentPlayer_ > 0 ? players_->Player(currentPlayer_) : nullptr;
        const CartPtr item = Item(currentIndex_);
        // Closed only when its status is above psPlaying and it still holds the run's cart. A cart
        // that is playing therefore carries on after the run has stopped.
        if (current && item && current->Status() > psPlaying && current->IsSameHDReference(item->Reference, 0))
            current->CloseItem();
        auto next = nextCued_ && nextPlayer_ > 0 ? players_->Player(nextPlayer_) : nullptr;
        const CartPtr nextItem = Item(nextIndex_);
        // The cart prepared for later is closed too, unless the player has been given another one
        // since.
        if (next && nextItem && next->IsSameHDReference(nextItem->Reference, 0)) next->CloseItem();
    }
    currentIndex_ = nextIndex_ = 0;
    nextCued_ = false;
    currentPlayer_ = nextPlayer_ = 0;
    if (insertedFromPlayer_) {
        insertedFromPlayer_ = false;
        RemoveHDItem(1);
    }
    if (was) emit RunningChanged(false);
    UpdateTiming();
    display();
}

void cPadRun::onPlayerEvent(int16_t player, enPlayerEvent code, float, float) {
    // Events from other players are ignored, including the one cued next, until it becomes the
    // current player.
    if (!running_ || currentPlayer_ == 0 || player != currentPlayer_) return;
    switch (int32_t(code)) {
    case 18: case 61: case 106: case 107:
        PlaybackStep();
        break;
    case 111:
        PlaybackStep();
        emit TimingChanged();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- export

int32_t cPadRun::ExportProgressValue(int32_t percentComplete, int32_t itemIndex, int32_t itemCount) {
    // Half of item 2 out of 4 is (0.5 + 1) * 100 / 4 = 37.5, which rounds to the even 38.
    if (itemCount <= 0) return 0;
    const double value = ((percentComplete / 100.0) + (itemIndex - 1)) * 100.0 / itemCount;
    return int32_t(std::clamp(platform::vb::RoundHalfEven(value), 0.0, 100.0));
}

// Joins the audio of the run into one file and saves it as a new cart. Progress starts at 0 and
// ends with -1. After each call that may process window events, alive has to be checked before a
// member is used.
bool cPadRun::ExportRun() {
    if (items_.empty()) {
        message(QStringLiteral("There is nothing on the pad to export."), kInformation);
        return false;
    }
    QString destination;
    // The receiver fills in the reference through the argument, so it must be connected directly.
    // Leaving it empty cancels the export.
    emit GetExportHDRef(destination);
    if (destination.isEmpty() || !store_) return false;
    if (!user_ || !UserCanEditCart(user_.get(), destination, true)) return false;
    QPointer<cPadRun> alive(this);   // the window's event processing may destroy the pad
    const QString destFile = store_->GetHDAudioFileName(destination, false);
    auto copier = std::make_unique<cCopyAudioFileNCT>();
    const int32_t total = Count();
    connect(copier.get(), &cCopyAudioFileNCT::AddAudioProgress, this, [this, total](int16_t percent) {
        emit ExportProgress(ExportProgressValue(percent, exportItemIndex_, total));
        if (ProcessEvents) ProcessEvents();
    });
    emit ExportProgress(0);
    // The unfinished file is abandoned and the copier freed before alive is checked, since both
    // are local and valid even when the pad is gone.
    auto fail = [&](const QString& text) {
        copier->AbandonDestAudioFile();
        copier.reset();
        if (!alive) return false;
        emit ExportProgress(-1);   // the pointer and toolbar come back before the message
        message(text, kExclamation);
        return false;
    };
    cCopyAudioFileNCT::FormatPtr format =
        players_ && players_->AudioSettings() ? players_->AudioSettings()->AudioFormat() : nullptr;
    if (copier->CreateDestinationFile(destFile, format) != 0)
        return fail(QStringLiteral("There was a problem creating the cart, and the problem as reported as : ") +
                    copier->GetLastErrorDescription());
    if (ProcessEvents) ProcessEvents();
    if (!alive) return false;
    float lastSegue = 0;
    const std::vector<CartPtr> run = items_;   // edits during the export do not move what is exported
    for (int32_t i = 1; i <= int32_t(run.size()); ++i) {
        const QString reference = run[size_t(i - 1)]->Reference;
        const CartPtr cart = IsPauseReference(reference) ? nullptr : readCart(reference);
        if (cart && cart->TotalLength > 0) {
            // The progress handler reads this while AddFile runs, so it has to be set first.
            exportItemIndex_ = i;
            float start = cart->AudioStart();
            float end = cart->AudioEnd;
            // The part after Extro, never negative: an audio end of 30 with Extro at 27 gives 3
            // seconds. Hook items use the fixed lead instead.
            float retain = std::max(0.0f, cart->AudioEnd - cart->Extro());
            if (isHookItem(*cart)) {
                start = cart->HookStart;
                end = cart->HookEnd;
                retain = kHookLead;
            }
            const int32_t result = copier->AddFile(store_->GetHDAudioFileName(reference, false), start, end, retain);
            // Comes before the result is looked at, because progress events during the copy may
            // have destroyed the pad.
            if (!alive) return false;
            if (result != 0)
                return fail(QStringLiteral("There was a problem adding cart ") + QString::number(leadingNumber(reference)) +
                            QStringLiteral(", and the problem as reported as : ") + copier->GetLastErrorDescription());
            // Overwritten for each added cart, so the value after the last one is left and becomes
            // the Extro of the new cart. It stays 0 when nothing was added.
            lastSegue = copier->DestinationDuration();
        }
        display();
    }
    // The file has to be finished before its length is read for the record below.
    copier->FinishDestAudioFile();
    copier.reset();
    cHardDiskItem record;
    record.Reference = destination;
    record.AudioFileName = destFile;
    record.ItemTitle = QStringLiteral("Cart Created by ") + helpers::SystemInfoHelper().UserName();
    const QDateTime now = QDateTime::currentDateTime();
    record.SetArtistName(1, QLocale().toString(now.date(), QLocale::LongFormat) + now.toString(QStringLiteral(" hh:mm:ss")));
    record.TotalLength = MultimediaAPI::GetWaveFileLength(destFile);
    record.SetAudioStart(0);
    record.AudioEnd = record.TotalLength;
    record.SetIntroEnd(0);
    record.SetIntroStart(0);
    // Clamped so that Extro cannot lie beyond the measured end of the audio.
    record.SetExtro(std::clamp(lastSegue, 0.0f, std::max(0.0f, record.AudioEnd)));
    if (store_->SaveHDItem(destination, record, hiilBasic, true, true) != 0) {
        emit ExportProgress(-1);
        message(QStringLiteral("There was a problem saving cart ") + destination, kExclamation);
        return false;
    }
    user_->AddPreferredCart(leadingNumber(destination));
    emit ExportProgress(-1);
    emit ExportComplete(destination);
    // A receiver of the signals may have destroyed the pad. The cart is already saved, so the
    // export still counts as done.
    if (!alive) return true;
    if (AskYesNo && AskYesNo(QStringLiteral("The pad run has been exported to ") + destination +
                             QStringLiteral("\n\nDo you want to hear it?")) &&
        players_)
        players_->QuickPlayHDItem(std::make_shared<cHardDiskItem>(record), 0, 0);
    return true;
}

} // namespace orvale
