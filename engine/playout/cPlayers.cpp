/*
 * Builds a numbered set of players and one recorder from a loaded profile and answers the host's
 * questions by walking the slots. LoadProfile tears down what is there, reads fresh settings and
 * then makes the players and the recorder; Terminate undoes this, and another load may follow.
 * Reports come in through the nested Parent and leave as the set's signals within the same call,
 * while a counter shows that one is being handled so that objects torn down meanwhile live on. The
 * searches treat the player status as an ordered scale on which the states in use lie below
 * psClosed.
 */
#include "engine/playout/cPlayers.h"

#include "cartbank/cAudioSettings.h"
#include "components/audioengine/AudioEngine.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cRecorder.h"
#include <algorithm>

namespace orvale {

namespace {
constexpr int16_t kFirstFunctionKey = 112;   // F1
constexpr int16_t kLastFunctionKey = 127;    // F16
constexpr int16_t kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;
} // namespace

// The players' parent: passes each report on as the set's signal.
class cPlayers::Parent final : public iPlayerCallback {
public:
    explicit Parent(cPlayers& set) : set_(set) {}
    void PlayerEvent(int16_t& PlayerReference, enPlayerEvent& EventReference, float& sValue1, float& sValue2) override {
        // A count and not a flag: a handler may close another player, whose own report then nests
        // inside this one. With a flag the inner report would end the protection while the outer
        // one still runs.
        ++set_.reporting_;
        emit set_.PlayerEvent(PlayerReference, EventReference, sValue1, sValue2);
        --set_.reporting_;
    }
    void RecorderEvent(enRecorderEvent& EventReference, float& sValue1, float& sValue2) override {
        ++set_.reporting_;
        emit set_.RecorderEvent(EventReference, sValue1, sValue2);
        --set_.reporting_;
    }
    std::shared_ptr<cAudioSettings> AudioSettings() override { return set_.settings_; }
    int16_t NumberPlayers() override { return set_.numberPlayers_; }
    std::shared_ptr<cPlayer> Player(int16_t index) override { return set_.Player(index); }

private:
    cPlayers& set_;
};

// The settings object exists from the start because the searches and the quick methods read
// settings_ without testing it, even before a profile is loaded.
cPlayers::cPlayers(std::shared_ptr<components::audioengine::AudioEngine> engine)
    : engine_(std::move(engine)), settings_(std::make_shared<cAudioSettings>()),
      callback_(std::make_unique<Parent>(*this)) {}

// Asking makes no engine: a set whose players never sounded has no fault.
QString cPlayers::AudioFault() const {
    const auto engine = engine_ ? engine_ : components::audioengine::AudioEngine::DefaultIfMade();
    // A living engine is asked for its present fault; the text saved by Terminate serves only when
    // there is no engine to ask.
    return engine ? engine->backendFault() : closedFault_;
}

cPlayers::~cPlayers() {
    Terminate();
    // Terminate may have left objects here if it ran during a report, so the list is emptied
    // explicitly. After an earlier Terminate by the host the call above finds no players and no
    // recorder.
    retired_.clear();
    settings_.reset();
}

std::shared_ptr<cPlayer> cPlayers::Player(int16_t index) {
    // Numbers start at 1 and slots at 0. The count is tested as well as the vector, since
    // Terminate sets the count to 0 but leaves the vector's size alone. A slot within range can
    // still be empty while players are being made or torn down.
    if (index < 1 || index > numberPlayers_ || std::size_t(index) > players_.size()) return nullptr;
    return players_[std::size_t(index - 1)];
}

void cPlayers::createPlayer(int16_t i) {
    auto player = std::make_shared<cPlayer>(engine_);
    // The slot is filled before the player is given its parent and initialised, so a report raised
    // during Initialise can already find the player under its number.
    players_[std::size_t(i - 1)] = player;
    player->SetParentPlayers(callback_.get());
    player->Initialise(i, settings_);
}

void cPlayers::tearDownPlayer(int16_t i) {
    // The count must still cover i here: callers lower numberPlayers_ only after their teardown
    // loop, or the player would be skipped and left open.
    if (i < 1 || i > numberPlayers_ || std::size_t(i) > players_.size() || !players_[std::size_t(i - 1)]) return;
    // Taken out of its slot first, so reports made while it closes find it gone.
    auto player = std::move(players_[std::size_t(i - 1)]);
    player->Terminate();
    retire(std::move(player));
}

// A player or recorder torn down while a report is being handled may be the
// one that reports (a host that ends the set from its PlayerEvent handler):
// it is kept until the set next tears down outside a report, so it is never
// destroyed inside its own call.
void cPlayers::retire(std::shared_ptr<QObject> object) {
    if (reporting_ > 0) {
        retired_.push_back(std::move(object));
        return;
    }
    // Outside a report the older objects can go. The one just handed in is held by the parameter
    // and is released on return, unless someone else still shares it.
    retired_.clear();
}

void cPlayers::createRecorder() {
    recorder_ = std::make_shared<cRecorder>(engine_);
    recorder_->SetParentPlayers(callback_.get());
    recorder_->Initialise(settings_);
}

void cPlayers::tearDownRecorder() {
    if (!recorder_) return;
    // Moving empties recorder_, so Recorder() already gives null to a handler that runs while the
    // recorder closes.
    auto recorder = std::move(recorder_);
    recorder->Terminate();
    retire(std::move(recorder));
}

// A second load replaces the players and the recorder: those replaced are
// torn down (their items closed) before new ones take their numbers.
bool cPlayers::LoadProfile(const QString& ProfileName) {
    // An empty name is refused before Terminate, so the running set stays as it was.
    if (ProfileName.isEmpty()) return false;
    Terminate();
    // A new settings object is made instead of refilling the old one, so nothing from the earlier
    // profile is carried into this load.
    settings_ = std::make_shared<cAudioSettings>();
    settings_->LoadProfile(ProfileName);
    // A negative count becomes 0, which SetNumberPlayers then ignores; as Terminate has already
    // set the count to 0, the set ends up with a recorder and no players.
    const int16_t n = int16_t(std::clamp<int32_t>(settings_->NumberPlayers, 0, 32767));
    // While this is set, SetNumberPlayers only makes room and sets the count. Without it the
    // players would be made there and then a second time by the loop below.
    loading_ = true;
    SetNumberPlayers(n);
    loading_ = false;
    for (int16_t i = 1; i <= numberPlayers_; ++i) createPlayer(i);
    createRecorder();
    return true;
}

void cPlayers::SetNumberPlayers(int16_t value) {
    // Values below 1 change nothing, so the set can be emptied by Terminate but not from here.
    if (value < 1) return;
    const int16_t current = numberPlayers_;
    if (value > current) {
        if (players_.size() < std::size_t(value)) players_.resize(std::size_t(value));
        // The count is raised before the new players are made, so that Player() accepts their
        // numbers during their initialisation.
        numberPlayers_ = value;
        if (!loading_)
            for (int16_t i = int16_t(current + 1); i <= value; ++i) createPlayer(i);
    } else if (value < current) {
        // Going from 6 to 4 tears down players 5 and 6 while the count is still 6, as
        // tearDownPlayer checks against it; the slots are cut off and the count lowered
        // afterwards.
        for (int16_t i = int16_t(value + 1); i <= current; ++i) tearDownPlayer(i);
        players_.resize(std::size_t(value));
    }
    numberPlayers_ = value;
}

void cPlayers::Terminate() {
    // The engine stays while the players close (closing a stream can meet a
    // fault of its own), so that what it says is kept.
    const auto engine = engine_ ? engine_ : components::audioengine::AudioEngine::DefaultIfMade();
    for (int16_t i = 1; i <= numberPlayers_; ++i) tearDownPlayer(i);
    tearDownRecorder();
    if (engine && !engine->backendFault().isEmpty()) closedFault_ = engine->backendFault();
    // Set only after the loop above, which needs the old count both as its limit and for the check
    // in tearDownPlayer.
    numberPlayers_ = 0;
    // The faces' shared pictures go with the players; the next face to
    // paint loads them again.
    controls::frmGraphicsHolder::Unload();
}

// Reference 0 is what the searches take for an unreserved player, so asking for 0 counts the free
// ones.
int16_t cPlayers::GetNumberReservedPlayers(int32_t ReservationReference) {
    int16_t n = 0;
    for (int16_t i = 1; i <= numberPlayers_; ++i)
        if (auto p = Player(i); p && p->ReservationReference() == ReservationReference) ++n;
    return n;
}

int16_t cPlayers::GetFirstAvailablePlayer(enPlayerStatus TestStatus, int16_t FirstPlayer, int16_t LastPlayer,
                                          int32_t ReservationReference) {
    // Besides saving the search, this keeps the clamps below valid: std::clamp needs an upper
    // bound not smaller than the lower one.
    if (numberPlayers_ < 1) return 0;
    if (FirstPlayer == -1) FirstPlayer = settings_->FirstPlayer;
    if (LastPlayer == -1) LastPlayer = settings_->LastPlayer;
    // Limits outside the set are pulled to its ends: with 4 players, a range of 0 to 9 becomes 1
    // to 4.
    FirstPlayer = std::clamp<int16_t>(FirstPlayer, 1, numberPlayers_);
    LastPlayer = std::clamp<int16_t>(LastPlayer, 1, numberPlayers_);
    const int16_t step = LastPlayer < FirstPlayer ? -1 : 1;
    // The end is tested after the player has been looked at, so both limits belong to the search
    // in either direction: 4 to 2 looks at 4, 3 and 2, and equal limits look at one player.
    for (int16_t i = FirstPlayer;; i = int16_t(i + step)) {
        auto p = Player(i);
        if (p && p->Status() >= TestStatus && p->ReservationReference() == ReservationReference) return i;
        if (i == LastPlayer) break;
    }
    return 0;
}

// Counts over the whole set, whatever the profile's range or the reservations, so it can be above
// 0 when GetFirstAvailablePlayer finds nothing.
int16_t cPlayers::GetNumberAvailablePlayers(enPlayerStatus TestStatus) {
    int16_t n = 0;
    for (int16_t i = 1; i <= numberPlayers_; ++i)
        if (auto p = Player(i); p && p->Status() >= TestStatus) ++n;
    return n;
}

int16_t cPlayers::GetNumberPlayersInUse() {
    int16_t n = 0;
    for (int16_t i = 1; i <= numberPlayers_; ++i)
        if (auto p = Player(i); p && p->Status() < psClosed) ++n;
    return n;
}

template <typename Test>
int16_t cPlayers::findByReference(const QString& reference, double log, Test test) {
    // With neither a cart reference nor a log reference there is nothing to match, and the tests
    // below, which skip an empty reference, could accept an unrelated player.
    if (reference.isEmpty() && log == 0) return 0;
    for (int16_t i = 1; i <= numberPlayers_; ++i) {
        auto p = Player(i);
        if (p && test(*p)) return i;
    }
    return 0;
}

int16_t cPlayers::IsHDReferenceLoaded(const QString& HDReference, double TestLogReference) {
    return findByReference(HDReference, TestLogReference, [&](cPlayer& p) {
        const enPlayerStatus s = p.Status();
        const auto cart = p.hdItem();
        // The log reference must match exactly here, also when it is 0: a cart loaded with log
        // reference 12 is not found by a search with 0. IsHDReferenceRunning instead takes 0 as
        // any log reference.
        return s != psClosed && s >= psPaused && cart &&
               (HDReference.isEmpty() || HDReference.compare(cart->Reference, Qt::CaseInsensitive) == 0) &&
               p.LogReference() == TestLogReference;
    });
}

int16_t cPlayers::IsHDReferenceRunning(const QString& HDReference, double TestLogReference) {
    return findByReference(HDReference, TestLogReference, [&](cPlayer& p) {
        const enPlayerStatus s = p.Status();
        const auto cart = p.hdItem();
        return s != psClosed && s <= psPaused && cart &&
               (HDReference.isEmpty() || HDReference.compare(cart->Reference, Qt::CaseInsensitive) == 0) &&
               (TestLogReference == 0 || p.LogReference() == TestLogReference);
    });
}

// Looks at the references alone, whatever the player's status, unlike the two searches above.
int16_t cPlayers::GetPlayerIndexByHDReference(const QString& HDReference, double TestLogReference) {
    return findByReference(HDReference, TestLogReference, [&](cPlayer& p) {
        return (HDReference.isEmpty() || HDReference.compare(p.HDReference(), Qt::CaseInsensitive) == 0) &&
               (TestLogReference == 0 || p.LogReference() == TestLogReference);
    });
}

std::shared_ptr<cPlayer> cPlayers::GetPlayerByHDReference(const QString& HDReference, double TestLogReference) {
    // When nothing matches the index is 0, for which Player gives null.
    return Player(GetPlayerIndexByHDReference(HDReference, TestLogReference));
}

int16_t cPlayers::GetFirstUsedListPlayer() {
    for (int16_t i = 1; i <= numberPlayers_; ++i)
        if (auto p = Player(i); p && p->BaseListPlayer() && p->BaseListPlayer()->NumberItems() > 0) return i;
    return 0;
}

int16_t cPlayers::ClearPlayerReservations(int32_t ReservationReference) {
    int16_t n = 0;
    for (int16_t i = 1; i <= numberPlayers_; ++i)
        if (auto p = Player(i); p && p->ReservationReference() == ReservationReference) {
            p->ClearReservation();
            ++n;
        }
    return n;
}

int16_t cPlayers::ReservePlayers(int16_t NumberPlayers, int16_t FirstPlayer, int16_t LastPlayer,
                                 int32_t ReservationReference, const QString& ReservationCaption) {
    int16_t n = 0;
    for (int16_t k = 0; k < NumberPlayers; ++k) {
        // Each round searches afresh for a closed player whose reservation reference is 0, so the
        // count relies on the player just reserved no longer carrying 0. When the range runs out,
        // fewer than asked are reserved and the result says how many.
        const int16_t i = GetFirstAvailablePlayer(psClosed, FirstPlayer, LastPlayer, 0);
        if (i == 0) break;
        Player(i)->SetReservation(ReservationReference, ReservationCaption);
        ++n;
    }
    return n;
}

int16_t cPlayers::quick(const CartPtr& cart, int16_t playerReference, int16_t volume, bool play) {
    if (!cart || cart->Reference.isEmpty() || cart->AudioFileName.isEmpty()) return 0;
    // A number outside the set is treated as no choice: with 4 players, 9 starts the same search
    // as 0.
    if (playerReference < 0 || playerReference > numberPlayers_) playerReference = 0;
    if (playerReference == 0) {
        // The order matters: first a player that already holds this cart with log reference 0,
        // then a closed one, and last one whose status is psCued or above, whose cued cart may
        // give way. The last two keep to the profile's range and to unreserved players.
        playerReference = IsHDReferenceLoaded(cart->Reference, 0);
        if (!playerReference) playerReference = GetFirstAvailablePlayer(psClosed);
        if (!playerReference) playerReference = GetFirstAvailablePlayer(psCued);
        if (!playerReference) return 0;
    }
    // A volume of 0 stands for the profile's general volume, so silence cannot be asked for this
    // way.
    if (volume == 0) volume = settings_->GeneralVolume;
    auto p = Player(playerReference);
    if (!p) return 0;
    const bool done = play ? p->PlayItem(cart, volume) : p->CueItem(cart, volume);
    return done ? playerReference : int16_t(0);
}

int16_t cPlayers::QuickCueHDItem(CartPtr cHDItem, int16_t PlayerReference, int16_t Volume) {
    return quick(cHDItem, PlayerReference, Volume, false);
}

int16_t cPlayers::QuickPlayHDItem(CartPtr cHDItem, int16_t PlayerReference, int16_t Volume) {
    return quick(cHDItem, PlayerReference, Volume, true);
}

int16_t cPlayers::PlayAll() {
    int16_t n = 0;
    for (int16_t i = 1; i <= numberPlayers_; ++i)
        if (auto p = Player(i); p && p->Status() == psCued) {
            p->PlayItem(nullptr, -1);
            ++n;
        }
    return n;
}

bool cPlayers::allowed(int16_t player, enPlayerStatus command) {
    bool allow = true;
    // The answer comes back through the reference, so it counts only when the host's slot runs
    // directly within the emit. With no slot connected the command goes ahead.
    emit CheckPlayerCommand(player, command, allow);
    return allow;
}

int16_t cPlayers::CheckKeyPress(int16_t KeyCode, int16_t Shift, CartPtr& hdItem, bool F1to4Reserved) {
    if (KeyCode < kFirstFunctionKey || KeyCode > kLastFunctionKey) return KeyCode;
    int16_t key = KeyCode;
    if (F1to4Reserved) {
        // The first four keys go back to the host unhandled, and the rest move down by four, so
        // that F5 then acts as F1 does otherwise.
        if (key <= kFirstFunctionKey + 3) return KeyCode;
        key = int16_t(key - 4);
    }
    // Four keys serve one player: play, pause, cue and close. F7 is 118, so 6 / 4 + 1 gives player
    // 2 and 6 % 4 + 1 gives place 3, cue. With F1 to F4 reserved it becomes 114, which is cue on
    // player 1.
    const int16_t group = int16_t((key - kFirstFunctionKey) / 4 + 1);
    const int16_t place = int16_t((key - kFirstFunctionKey) % 4 + 1);
    int16_t target = group;
    if (Shift & kShiftMask) {
        // With fewer than six players, Shift and the third group work the recorder. The key counts
        // as handled even at place 3, which has no action, or when there is no recorder.
        if (group == 3 && numberPlayers_ < 6) {
            if (!recorder_) return 0;
            switch (place) {
            case 1: recorder_->ResumeItem(); break;
            case 2: recorder_->PauseItem(); break;
            case 4:
                recorder_->CloseItem((Shift & kCtrlMask) ? rcpSave : (Shift & kAltMask) ? rcpDiscard : rcpPrompt);
                break;
            default: break;
            }
            return 0;
        }
        target = int16_t(group + (F1to4Reserved ? 2 : 3));
        Shift = int16_t(Shift & ~kShiftMask);
    }
    auto p = Player(target);
    if (!p) return 0;
    const bool alt = Shift & kAltMask, ctrl = Shift & kCtrlMask;
    const enPlayerStatus status = p->Status();
    const bool loaded = status != psClosed && status != psLocked;
    // A closed player is let through only with Alt, which can bring the host's cart to it; a
    // locked one is refused in either case.
    if (!loaded && !(status == psClosed && alt)) return 0;
    int16_t volume;
    if (alt && hdItem) {
        volume = settings_->GeneralVolume;
    } else {
        // hdItem is the caller's own variable, so the host sees the target's cart in it after the
        // call.
        hdItem = p->hdItem();
        volume = p->InitialVolume();
    }
    // A seek forwards stops at the end of the player's own cart; a closed
    // player (Ctrl+Alt) holds none, so nothing is done.
    const auto own = p->hdItem();
    switch (place) {
    case 1:
        if (ctrl)
            p->SeekItem(std::max(0.0f, p->SecondsPlayed() - 5.0f), hdItem, volume);
        else if (allowed(target, psPlaying))
            p->PlayItem(hdItem, volume);
        break;
    case 2:
        if (allowed(target, psPaused)) p->PauseItem();
        break;
    case 3:
        if (ctrl)
            p->SeekItem(0, hdItem, volume);
        else if (allowed(target, psCued))
            p->CueItem(hdItem, volume);
        break;
    case 4:
        if (ctrl) {
            // Five seconds forward, held at the cart's end: 27 seconds into a cart of 30 goes to
            // 30, not 32.
            if (own) p->SeekItem(std::min(p->SecondsPlayed() + 5.0f, own->AudioLength()), hdItem, volume);
        } else if (allowed(target, psClosed)) {
            p->CloseItem();
        }
        break;
    }
    return 0;
}

} // namespace orvale
