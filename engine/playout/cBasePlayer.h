// One player of one cart through one player control: opens the cart's audio,
// hands the control its timing points, cues, plays, pauses, seeks and closes
// it, keeps the status and position, and turns what it does and what the
// control reports into events.  Every report goes out as the typed signal,
// then PlayerEvent, then (with its number) to the parent iPlayerCallback.
//
// Status.  The player sets its own status before it commands the control and
// restores it when the control fails; the control's own state reports never
// set it.  psLocked refuses everything but UnLockPlayer.
//
// The control's events arrive on the user-interface thread, inside the calls
// that cause them or from the engine's delivery; listeners may call back into
// the player from any of its signals.
//
// Internal members (marked below) are for the engine library's own classes:
// the player, the list player, the player set and the faces.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include "engine/playout/PlayerEventCodes.h"
#include "engine/playout/PlayerTypes.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

namespace components {
class VelvoPlayer;
namespace audioengine {
class AudioEngine;
}
} // namespace components

class cAudioSettings;
class iPlayerCallback;

class HVORVALE3_EXPORT cBasePlayer : public QObject {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{FCD5D1E9-32CF-4210-94C9-A4B7A4E57EBE}";
    static constexpr char InterfaceId[] = "{5E1B380A-80DB-4AA6-A7FF-05FD5E24CBCE}";
    static constexpr char EventInterfaceId[] = "{1267DBAD-5817-4A0E-95C3-E8681F094DF0}";

    using CartPtr = std::shared_ptr<cHardDiskItem>;

    // The control plays through `engine`, or through the process's engine
    // (made when first needed) when none is given.
    explicit cBasePlayer(std::shared_ptr<components::audioengine::AudioEngine> engine = nullptr);
    ~cBasePlayer() override;

    int16_t Reference() const { return reference_; }
    cBasePlayer* LinkedToPlayer() const { return linkedToPlayer_.data(); }

    // Transport.  A null cart means the loaded one; an InitialVolume of -1
    // this player's InitialVolume.  False when refused (see the .cpp).
    bool OpenItem(CartPtr OpenHDItem, int16_t InitialVolume);
    bool CueItem(CartPtr CueHDItem = nullptr, int16_t InitialVolume = -1);
    bool PlayItem(CartPtr PlayHDItem = nullptr, int16_t InitialVolume = -1);
    bool PauseItem();
    bool SeekItem(float Position, CartPtr SeekHDItem = nullptr, int16_t InitialVolume = -1);
    bool CueItemHook(CartPtr CueHDItem = nullptr, int16_t InitialVolume = -1);
    bool PlayItemHook(CartPtr PlayHDItem = nullptr, int16_t InitialVolume = -1);
    bool CloseItem();
    bool Fade(float FadeStart, float FadeDurationSecs, enPlayerVolumeChange FadeReference);
    bool LockPlayer();
    bool UnLockPlayer();

    int16_t InitialVolume() const { return initialVolume_; }
    void SetInitialVolume(int16_t Volume);
    bool AddVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber, float StartTime, float Duration,
                              float StartVolume, float EndVolume, float NotifyVolume, bool RemoveWhenComplete,
                              bool SetVolumePermanently);
    bool RemoveVolumeChangeEvent(enPlayerVolumeChange ReferenceNumber);
    void SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode);
    void RemoveSweeperPlayerLink(bool ResetVolumes);

    CartPtr hdItem() const { return hdItem_; }
    CartPtr PreviousHDItem() const { return previousHDItem_; }
    float PreviousSecondsPlayed() const { return previousSecondsPlayed_; }
    QString HDReference() const { return hdItem_ ? hdItem_->Reference : QString(); }
    double LogReference() const { return logReference_; }
    void SetLogReference(double value) { logReference_ = value; }
    QString SchedulerReference() const { return schedulerReference_; }
    void SetSchedulerReference(const QString& value) { schedulerReference_ = value; }
    float SecondsPlayed() const { return secondsPlayed_; }
    // Seeks the control; the field follows with the next position report.
    void SetSecondsPlayed(float value);
    float SecondsRemaining() const { return secondsRemaining_; }
    float SecondsRemainingExtro() const { return secondsRemainingExtro_; }
    float PercentagePlayed() const;
    float TotalPercentagePlayed() const;
    tySerialDate Start() const { return start_; }
    int16_t PlayVolume() const;
    void SetPlayVolume(int16_t Volume);
    enPlayerStatus Status() const { return status_; }
    enPlayerSection Section() const { return section_; }
    bool InLoop() const;
    bool UseLoop() const;
    void SetUseLoop(bool value);
    bool FadeActive() const { return fadeActive_; }
    bool FadeNotified() const { return fadeNotified_; }
    bool Sweeper() const { return sweeper_; }
    void SetSweeper(bool value) { sweeper_ = value; }
    float SweeperStart() const;
    void SetSweeperStart(float value);
    bool CloseAtHookEnd() const { return closeAtHookEnd_; }
    // The hook's sound also ends on its hook end frame while this is set.
    void SetCloseAtHookEnd(bool value);
    // The lets of the two modes report their change every time; they are
    // overloads of the getters because SetPlayHookMode and SetPreviewMode
    // name the events.
    bool PlayHookMode() const { return playHookMode_; }
    void PlayHookMode(bool value);
    bool PreviewMode() const { return previewMode_; }
    void PreviewMode(bool value);
    QString ReservationCaption() const { return reservationCaption_; }
    int32_t ReservationReference() const { return reservationReference_; }
    void SetReservation(int32_t Reference, const QString& Caption);
    void ClearReservation();
    bool ChangeHDItemParameter(enChangeHDItemParam Param, float NewSetting);

    // ---- internal ----
    void Initialise(int16_t PlayerNumber, const std::shared_ptr<cAudioSettings>& AudioSettings);
    void Terminate();
    iPlayerCallback* ParentPlayers() const { return parent_; }
    void SetParentPlayers(iPlayerCallback* parent) { parent_ = parent; }
    components::VelvoPlayer* PlayerControl() const { return ctl_.get(); }
    void SetReference(int16_t value) { reference_ = value; }
    // Ties the cued sweeper `Player` to this player's item (this one is the
    // main item): the sweeper's extro meets this item's intro end.
    bool SetSweeperPlayerLink(cBasePlayer* Player);
    bool SetLink(cBasePlayer* LinkPlayer, bool LinkPlayerFirst);
    void ClearLink();
    void ResetSweepVolumes();
    bool StartLinkedPlayer();
    bool LinkPlayerFirst() const { return linkPlayerFirst_; }
    // While this player plays and its linked partner waits for its sweep
    // start, the partner is armed to be heard from that very frame (the
    // sweep start's report then starts it as always); disarmed when this
    // player pauses, moves or loses the link.
    void ArmLinkedStart();
    void DisarmLinkedStart();

signals:
    void Opened();
    void Opening();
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
    void PositionChanged(float NewPosition, bool AudioPartChanging);
    void PlayerEvent(enPlayerEvent EventReference, float sValue1, float sValue2);

private:
    void connectControl();
    // Raises PlayerEvent and tells the parent.
    void report(enPlayerEvent code, float value1 = 0.0f, float value2 = 0.0f);
    // Every control event and the player's own mode reports pass here.
    void reportEvent(enPlayerEvent code, float value1 = 0.0f, float value2 = 0.0f);
    void updatePosition(bool audioPartChanging);
    void takeSectionFromControl();
    // The cart argument resolved: the loaded cart for null; false when
    // there is none or its reference is empty.
    bool resolveCart(CartPtr& cart, int16_t& volume) const;
    bool isAnotherCart(const CartPtr& cart) const;
    std::shared_ptr<cAudioSettings> settings() const;
    void setTimingPoint(enChangeHDItemParam param, float value);
    bool changeLoopParameter(enChangeHDItemParam param, float value);

    std::shared_ptr<components::audioengine::AudioEngine> engine_;
    int16_t reference_ = 0;
    std::unique_ptr<components::VelvoPlayer> ctl_;
    iPlayerCallback* parent_ = nullptr;
    CartPtr hdItem_;
    QString schedulerReference_;
    double logReference_ = 0.0;
    float secondsPlayed_ = 0.0f;
    float secondsRemaining_ = 0.0f;
    float secondsRemainingExtro_ = 0.0f;
    enPlayerSection section_ = epsEmpty;
    CartPtr previousHDItem_;
    float previousSecondsPlayed_ = 0.0f;
    enPlayerStatus status_ = psClosed;
    QString reservationCaption_;
    int32_t reservationReference_ = 0;
    bool fadeActive_ = false;
    bool fadeNotified_ = false;
    bool closeStarted_ = false;
    bool playHookMode_ = false;
    bool closeAtHookEnd_ = false;
    bool previewMode_ = false;
    QPointer<cBasePlayer> linkedToPlayer_;   // cleared by itself when the partner goes
    bool linkPlayerFirst_ = false;
    bool sweeper_ = false;
    int16_t initialVolume_ = 100;
    tySerialDate start_{};
};

} // namespace orvale
