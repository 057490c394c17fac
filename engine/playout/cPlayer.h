// One numbered player as the host, the faces and the pad see it: one base
// player for single carts and one list player for lists, shown as one
// surface.  Calls go to the list player while the player is in list mode,
// else to the base player; every event of both is raised again as the
// player's own; the transport calls write "Start cPlayer" / "Finish cPlayer"
// trace lines at level 5; and each item that closes leaves its play-log
// record in PreviousItemPlayLog.
//
// Internal members (marked below) are for the player set and the faces.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include "engine/playout/PlayerEventCodes.h"
#include "engine/playout/PlayerTypes.h"
#include "engine/playout/cHardDiskItemsList.h"
#include <QObject>
#include <QString>
#include <memory>

namespace orvale {

namespace components::audioengine {
class AudioEngine;
}
class cAudioSettings;
class cBasePlayer;
class cListPlayer;
class cPlayLog;
class iPlayerCallback;

class HVORVALE3_EXPORT cPlayer : public QObject {
    Q_OBJECT
public:
    using CartPtr = std::shared_ptr<cHardDiskItem>;

    explicit cPlayer(std::shared_ptr<components::audioengine::AudioEngine> engine = nullptr);
    ~cPlayer() override;

    cBasePlayer* BasePlayer() const { return base_.get(); }
    cListPlayer* BaseListPlayer() const { return list_.get(); }
    bool ListMode() const { return listMode_; }
    void ListClearItems();
    bool ListAddItem(CartPtr hdItem, enListItemType ItemType);
    bool ListAddList(const cHardDiskItemsList* HDItemsList);
    bool ListRemoveItem(int16_t index);
    bool AddVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber, float StartTime, float Duration,
                              float StartVolume, float EndVolume, float NotifyVolume, bool RemoveWhenComplete,
                              bool SetVolumePermanently);
    bool ChangeHDItemParameter(enChangeHDItemParam Param, float NewSetting);
    void ClearReservation();
    bool CloseAtHookEnd() const;
    void SetCloseAtHookEnd(bool value);
    bool CloseItem();
    bool CueItem(CartPtr CueHDItem = nullptr, int16_t InitialVolume = -1);
    bool CueItemHook(CartPtr CueHDItem = nullptr, int16_t InitialVolume = -1);
    bool Fade(float FadeStart, float FadeDurationSecs, enPlayerVolumeChange FadeReference);
    bool FadeActive() const;
    bool FadeNotified() const;
    CartPtr hdItem() const;
    QString HDReference() const;
    int16_t InitialVolume() const;
    void SetInitialVolume(int16_t Volume);
    bool InLoop() const;
    bool IsSameHDReference(const QString& HDReference, double TestLogReference = 0) const;
    bool LockPlayer();
    bool OpenItem(CartPtr OpenHDItem, int16_t InitialVolume);
    bool PauseItem();
    float PercentagePlayed() const;
    float TotalPercentagePlayed() const;
    bool PlayHookMode() const;
    void PlayHookMode(bool value);   // the let (SetPlayHookMode names the event)
    bool PlayItem(CartPtr PlayHDItem = nullptr, int16_t InitialVolume = -1);
    bool PlayItemHook(CartPtr PlayHDItem = nullptr, int16_t InitialVolume = -1);
    int16_t PlayVolume() const;
    void SetPlayVolume(int16_t Volume);
    bool PreviewMode() const;
    void PreviewMode(bool value);    // the let (SetPreviewMode names the event)
    CartPtr PreviousHDItem() const;
    std::shared_ptr<cPlayLog> PreviousItemPlayLog() const { return previousItemPlayLog_; }
    double LogReference() const;
    void SetLogReference(double value);
    int16_t Reference() const { return int16_t(number_); }
    void RemoveSweeperPlayerLink(bool ResetVolumes);
    bool RemoveVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber);
    QString ReservationCaption() const;
    int32_t ReservationReference() const;
    QString SchedulerReference() const;
    void SetSchedulerReference(const QString& value);
    float SecondsPlayed() const;
    void SetSecondsPlayed(float value);
    float SecondsRemaining() const;
    float SecondsRemainingExtro() const;
    enPlayerSection Section() const;
    bool SeekItem(float Position, CartPtr SeekHDItem = nullptr, int16_t InitialVolume = -1);
    void SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode);
    void SetReservation(int32_t Reference, const QString& Caption);
    tySerialDate Start() const;
    enPlayerStatus Status() const;
    bool Sweeper() const;
    void SetSweeper(bool value);
    float SweeperStart() const;
    void SetSweeperStart(float value);
    bool UnLockPlayer();
    bool UseLoop() const;
    void SetUseLoop(bool value);

    // ---- internal ----
    void SetParentPlayers(iPlayerCallback* parent);
    iPlayerCallback* ParentPlayers() const;
    void Initialise(int16_t PlayerNumber, const std::shared_ptr<cAudioSettings>& AudioSettings);
    void Terminate();
    void SetReference(int16_t PlayerNumber);
    cBasePlayer* LinkedToPlayer() const;

signals:
    void Opening();
    void Opened();
    void Cued();
    void Playing();
    void Paused();
    void Closed();
    void Closing();
    void FadingOut();
    void Locked();
    void Unlocked();
    void SetPlayHookMode();
    void ClearPlayHookMode();
    void SetPreviewMode();
    void ClearPreviewMode();
    void Reserved(int32_t Reference, const QString& Caption);
    void ReservationCleared(int32_t Reference);
    void LinkedToPlayer(cBasePlayer* LinkPlayer, bool LinkPlayerFirst);
    void PlayerLinkCleared();
    void LevelChanged(int16_t MaxLeftLevel, int16_t MaxRightLevel);
    void VolumeChanged(int16_t Volume);
    void ListCurrentItemChanged(int16_t PlayingItem);
    void ListCleared();
    void ListItemAdded(int16_t NewIndex);
    void ListItemRemoved(int16_t RemovedIndex);
    void PositionChanged(float NewPosition, bool AudioPartChanging);
    void PlayerEvent(enPlayerEvent EventReference, float sValue1, float sValue2);

private:
    void connectBase();
    void connectList();
    // The record of the item the inner player is closing, then Closing.
    void itemClosing(bool fromList);
    void traceStart(const QString& text) const;
    void traceItem(const QString& prefix, const CartPtr& cart) const;
    void traceFinish(const QString& text) const;
    QString name() const;

    std::unique_ptr<cBasePlayer> base_;
    std::unique_ptr<cListPlayer> list_;
    bool listMode_ = false;
    bool previousListMode_ = false;
    std::shared_ptr<cPlayLog> previousItemPlayLog_;
    int32_t number_ = 0;
};

} // namespace orvale
