// A list of carts, hooks and separators played back to back as one item.
// Four base players take turns: the current item plays on one; shortly
// before its segue point the next item is cued on a free one, which starts
// at the segue point and becomes current, while the item left goes on
// sounding until its audio ends.  The list player hears its base players
// through iPlayerCallback and reports as one player, under its own number,
// to its parent: of the inner players' reports it passes on the current
// item's level and errors, and a lost device once (every inner player with a
// file open reports it).  Its position and lengths count over the whole list, and
// its synthetic cart "List" carries the totals and the current item's titles.
//
// An item that cannot be cued (no audio, no player control can open it, a
// bare separator) is passed over; when nothing is left the list ends, so a
// list never stays "playing" in silence.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include "engine/playout/PlayerEventCodes.h"
#include "engine/playout/PlayerTypes.h"
#include "engine/playout/cHardDiskItemsList.h"
#include "engine/playout/iPlayerCallback.h"
#include <QObject>
#include <QString>
#include <array>
#include <memory>

namespace orvale {

namespace components::audioengine {
class AudioEngine;
}
class cBasePlayer;

class HVORVALE3_EXPORT cListPlayer : public QObject, public iPlayerCallback {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{F5FFE2B5-11EF-4980-ABCD-9AA914522F58}";
    static constexpr char InterfaceId[] = "{14CDE22E-8FDB-48E5-9737-A5340032E9D6}";
    static constexpr char EventInterfaceId[] = "{DE2F7256-F736-46E4-9EC5-178D3206952E}";
    static constexpr int16_t NumberInnerPlayers = 4;

    using CartPtr = std::shared_ptr<cHardDiskItem>;

    explicit cListPlayer(std::shared_ptr<components::audioengine::AudioEngine> engine = nullptr);
    ~cListPlayer() override;

    bool PlayItems();
    // -1: this list player's InitialVolume (written back).
    bool CueItems(int16_t& InitialVolume);
    bool CueItems() {
        int16_t v = -1;
        return CueItems(v);
    }
    bool PauseItems();
    bool CloseItems();
    int16_t Reference() const { return reference_; }
    enPlayerStatus Status() const { return status_; }
    enPlayerSection Section() const { return section_; }
    void ClearItems();
    bool AddList(const cHardDiskItemsList* cHDList);
    bool AddItem(CartPtr hdItem, enListItemType ItemType);
    bool RemoveItem(int16_t index);
    int16_t NumberItems() const { return items_.NumberItems(); }
    int16_t NumberSeparatorItems() const { return items_.NumberSeparatorItems(); }
    int16_t NumberHookItems() const { return items_.NumberHookItems(); }
    tyListItem Item(int16_t index) const { return items_.Item(index); }
    float TotalLength() const { return items_.TotalLength(); }
    float ListLength() const { return items_.ListLength(); }
    float SecondsPlayed() const { return secondsPlayed_; }
    float SecondsRemain() const { return secondsRemain_; }
    float SecondsRemainingExtro() const { return secondsRemainingExtro_; }
    int16_t CurrentItem() const { return currentItem_; }
    float PercentagePlayed() const;
    float TotalPercentagePlayed() const;
    void SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode);
    tySerialDate Start() const { return start_; }
    CartPtr hdItem() const { return status_ == psClosed ? nullptr : synthetic_; }
    double LogReference() const { return logReference_; }
    void SetLogReference(double value) { logReference_ = value; }
    QString SchedulerReference() const { return schedulerReference_; }
    void SetSchedulerReference(const QString& value) { schedulerReference_ = value; }
    CartPtr PreviousHDItem() const { return previousHDItem_; }
    float PreviousSecondsPlayed() const { return previousSecondsPlayed_; }
    QString HDReference() const { return status_ == psClosed || !synthetic_ ? QString() : synthetic_->Reference; }
    bool RaiseEvents() const { return raiseEvents_; }
    void SetRaiseEvents(bool value) { raiseEvents_ = value; }
    int16_t InitialVolume() const { return initialVolume_; }
    void SetInitialVolume(int16_t Volume);

    // iPlayerCallback, as the four inner players see it.
    void PlayerEvent(int16_t& PlayerReference, enPlayerEvent& EventReference, float& sValue1,
                     float& sValue2) override;
    void RecorderEvent(enRecorderEvent&, float&, float&) override {}
    std::shared_ptr<cAudioSettings> AudioSettings() override;
    int16_t NumberPlayers() override { return NumberInnerPlayers; }
    std::shared_ptr<cPlayer> Player(int16_t) override { return nullptr; }

    // ---- internal ----
    void Initialise(int16_t PlayerNumber, const std::shared_ptr<cAudioSettings>& AudioSettings);
    void Terminate();
    iPlayerCallback* ParentPlayers() const { return parent_; }
    void SetParentPlayers(iPlayerCallback* parent) { parent_ = parent; }
    void SetReference(int16_t value) { reference_ = value; }
    // Inner player 1 to 4 (none outside), for the engine's own checks.
    cBasePlayer* InnerPlayer(int16_t index) const;

signals:
    void Playing();
    void Paused();
    void Cued();
    void Opened();
    void Opening();
    void Closing();
    void Closed();
    void PositionChanged(float SecondsPlayed, float SecondsRemain);
    void LevelChanged(int16_t MaxLeftLevel, int16_t MaxRightLevel);
    void ListCurrentItemChanged(int16_t PlayingItem);
    void ListCleared();
    void ListItemAdded(int16_t NewIndex);
    void ListItemRemoved(int16_t RemovedIndex);
    void PlayerEvent(enPlayerEvent EventReference, float sValue1, float sValue2);

private:
    struct CueResult {
        int16_t player = 0;       // the inner player that took the item; 0 for none
        bool noPlayer = false;    // the item could be cued but no inner player was free
    };

    void report(enPlayerEvent code, float value1 = 0.0f, float value2 = 0.0f, bool always = false);
    void passOnError(int16_t from, float value1, float value2);
    CueResult cueOnFreePlayer(const tyListItem& item);
    bool prepareFirstItem();
    void copyTitles();
    void stop(bool clear, bool notify);
    void listStep();
    // The current item reached its extro: Section and report 61, once an item.
    void extroReached();
    bool lookAhead(cBasePlayer& current);
    void armNext();
    void updateSynthetic();
    cBasePlayer* current() const { return InnerPlayer(currentPlayer_); }

    std::array<std::unique_ptr<cBasePlayer>, NumberInnerPlayers> basePlayers_;
    iPlayerCallback* parent_ = nullptr;
    int16_t reference_ = 0;
    enPlayerStatus status_ = psClosed;
    int16_t cueVolume_ = 100;
    int16_t initialVolume_ = 100;
    cHardDiskItemsList items_;
    tySerialDate start_{};
    QString schedulerReference_;
    double logReference_ = 0.0;
    float playedOffset_ = 0.0f;
    float passedOver_ = 0.0f;   // impact of the items the look-ahead passed over
    float secondsPlayed_ = 0.0f;
    float secondsRemain_ = 0.0f;
    float secondsRemainingExtro_ = 0.0f;
    enPlayerSection section_ = epsEmpty;
    bool extroReported_ = false;   // for the current item
    CartPtr synthetic_;
    CartPtr previousHDItem_;
    float previousSecondsPlayed_ = 0.0f;
    int16_t currentPlayer_ = 0;
    int16_t currentItem_ = 0;
    int16_t nextPlayer_ = 0;
    bool nextCued_ = false;
    int16_t nextItem_ = 0;
    bool listActive_ = false;
    bool stopInProgress_ = false;
    bool raiseEvents_ = true;
};

} // namespace orvale
