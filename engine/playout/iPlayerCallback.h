// The contract through which the players and the recorder report upwards:
// every base player and the recorder hold one as their parent, send each
// numbered report to it and ask it for the profile's audio settings.  The
// player set and the list player implement it; the player face walks the
// other players of its set through it.
//
// Reports are plain calls on the user-interface thread, made inside the
// reporting player's own processing; an implementer may call back into the
// reporting player from within a report.  The report arguments are passed by
// reference, as the players pass them.
#pragma once
#include "engine/export.h"
#include "engine/playout/PlayerEventCodes.h"
#include <cstdint>
#include <memory>

namespace orvale {

class cAudioSettings;
class cPlayer;

class HVORVALE3_EXPORT iPlayerCallback {
public:
    static constexpr char InterfaceId[] = "{F985F4BA-2D65-4DDE-A563-2402272BF28C}";   // _iPlayerCallback
    static constexpr char ClassId[] = "{5DE71D43-8EAF-4C0A-A288-710F647A8F54}";

    virtual ~iPlayerCallback();

    // A base player reports one event; PlayerReference is its number as its
    // owner gave it, sValue1 and sValue2 the event's values (0 where none).
    virtual void PlayerEvent(int16_t& PlayerReference, enPlayerEvent& EventReference, float& sValue1,
                             float& sValue2);
    // The recorder reports one event.
    virtual void RecorderEvent(enRecorderEvent& EventReference, float& sValue1, float& sValue2);
    // The audio settings of the profile the players were made from.
    virtual std::shared_ptr<cAudioSettings> AudioSettings();
    virtual int16_t NumberPlayers();
    // The player numbered index; none outside 1 to NumberPlayers.
    virtual std::shared_ptr<cPlayer> Player(int16_t index);

protected:
    // Clients cannot create the interface's own class; implementers derive from it.
    iPlayerCallback() = default;
    iPlayerCallback(const iPlayerCallback&) = default;
    iPlayerCallback& operator=(const iPlayerCallback&) = default;
};

} // namespace orvale
