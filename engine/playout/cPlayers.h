// The playout host's entry into the playout engine: the players numbered 1
// to n, the one recorder and the profile's audio settings they were made
// from.  Every player and the recorder report to the set, which passes each
// report on to the host at once; beside that the set answers which player is
// free or holds a cart, reserves players, cues and plays a cart on a
// suitable player, starts every cued player and maps the function keys.
//
// Host order: create, LoadProfile, use, Terminate, release.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "engine/export.h"
#include "engine/playout/PlayerEventCodes.h"
#include "engine/playout/PlayerTypes.h"
#include "engine/playout/iPlayerCallback.h"
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace orvale {

namespace components::audioengine {
class AudioEngine;
}
class cPlayer;
class cRecorder;

class HVORVALE3_EXPORT cPlayers : public QObject {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{66C4952B-7F58-4C55-8473-DEFC5AFEC35B}";
    static constexpr char InterfaceId[] = "{9D79A973-DF2B-41BD-B6B6-8EE417841BBB}";
    static constexpr char EventInterfaceId[] = "{214CA3D1-A002-4119-8A98-6A2B453872C9}";

    using CartPtr = std::shared_ptr<cHardDiskItem>;

    // Players and recorder sound through `engine`, or through the process's
    // engine (the profile's choice of backend) when none is given.
    explicit cPlayers(std::shared_ptr<components::audioengine::AudioEngine> engine = nullptr);
    ~cPlayers() override;

    // Null outside 1 to NumberPlayers.
    std::shared_ptr<cPlayer> Player(int16_t index);
    void Terminate();
    // What the audio backend the players sound through could not do (the
    // backend asked for that could not open, a device file that could not be
    // made or written, a device or sound server that stopped taking audio,
    // a device that did not close), with its path or name; empty while all
    // went well.  After Terminate: what was so when the players closed.
    QString AudioFault() const;
    // The line saying why ORVALE_AUDIO_BACKEND names no backend; empty when
    // it is unset or names one.
    static QString AudioBackendEnvironmentFault();
    std::shared_ptr<cRecorder> Recorder() const { return recorder_; }
    bool LoadProfile(const QString& ProfileName);
    int16_t NumberPlayers() const { return numberPlayers_; }
    void SetNumberPlayers(int16_t value);
    int16_t GetNumberReservedPlayers(int32_t ReservationReference);
    // 0 for none.  FirstPlayer and LastPlayer -1: the profile's range; the
    // search runs downwards when LastPlayer is below FirstPlayer.
    int16_t GetFirstAvailablePlayer(enPlayerStatus TestStatus, int16_t FirstPlayer = -1, int16_t LastPlayer = -1,
                                    int32_t ReservationReference = 0);
    int16_t GetNumberAvailablePlayers(enPlayerStatus TestStatus);
    int16_t GetNumberPlayersInUse();
    int16_t IsHDReferenceLoaded(const QString& HDReference, double TestLogReference = 0);
    int16_t IsHDReferenceRunning(const QString& HDReference, double TestLogReference = 0);
    std::shared_ptr<cPlayer> GetPlayerByHDReference(const QString& HDReference, double TestLogReference = 0);
    int16_t GetPlayerIndexByHDReference(const QString& HDReference, double TestLogReference = 0);
    int16_t GetFirstUsedListPlayer();
    int16_t ClearPlayerReservations(int32_t ReservationReference);
    int16_t ReservePlayers(int16_t NumberPlayers, int16_t FirstPlayer, int16_t LastPlayer,
                           int32_t ReservationReference, const QString& ReservationCaption);
    // The player's number, 0 when nothing was cued or played.
    int16_t QuickCueHDItem(CartPtr cHDItem, int16_t PlayerReference = 0, int16_t Volume = 0);
    int16_t QuickPlayHDItem(CartPtr cHDItem, int16_t PlayerReference = 0, int16_t Volume = 0);
    int16_t PlayAll();
    // F1 to F16 on players and the recorder: 0 for a key of the map, the key
    // code for any other.  hdItem may be replaced by the target's cart.
    int16_t CheckKeyPress(int16_t KeyCode, int16_t Shift, CartPtr& hdItem, bool F1to4Reserved = false);

    // The set's audio settings, as every player and the recorder read them.
    std::shared_ptr<cAudioSettings> AudioSettings() const { return settings_; }
    // The set as its players and recorder see it: the parent they report to
    // (each report is raised at once as the set's signal).
    iPlayerCallback* Callback() const { return callback_.get(); }

signals:
    void PlayerEvent(int16_t PlayerReference, enPlayerEvent EventReference, float sValue1, float sValue2);
    void RecorderEvent(enRecorderEvent EventReference, float sValue1, float sValue2);
    // Raised by CheckKeyPress before a command; the host may clear AllowCommand.
    void CheckPlayerCommand(int16_t PlayerReference, enPlayerStatus CommandReference, bool& AllowCommand);

private:
    class Parent;
    void createPlayer(int16_t i);
    void tearDownPlayer(int16_t i);
    void createRecorder();
    void tearDownRecorder();
    void retire(std::shared_ptr<QObject> object);
    int16_t quick(const CartPtr& cart, int16_t playerReference, int16_t volume, bool play);
    template <typename Test>
    int16_t findByReference(const QString& reference, double log, Test test);
    bool allowed(int16_t player, enPlayerStatus command);

    std::shared_ptr<components::audioengine::AudioEngine> engine_;
    QString closedFault_;   // AudioFault when the players were torn down
    std::vector<std::shared_ptr<cPlayer>> players_ = std::vector<std::shared_ptr<cPlayer>>(1);   // slot i-1 is player i
    int16_t numberPlayers_ = 0;
    std::shared_ptr<cRecorder> recorder_;
    bool loading_ = false;
    std::shared_ptr<cAudioSettings> settings_;
    std::unique_ptr<iPlayerCallback> callback_;
    int reporting_ = 0;                             // reports being handled just now
    std::vector<std::shared_ptr<QObject>> retired_;   // torn down during a report
};

} // namespace orvale
