// The record of one played item: which cart, on which player, from when and
// for how long, for which station-log item and in which mode.  A player makes
// one when it closes an item; the playout host completes it (login, computer,
// hardware state, log folder, on-air flags) and hands it to the play-log
// store, which makes new ones when it reads stored plays back.  A plain
// record: every member keeps the value last set, nothing is checked.
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

class cHardDiskItem;

// How an item was played.  The on-air values already hold plfOnAir.
enum enPlayLogFlags : int32_t {
    plfOnAir = 1,
    plfAlwaysOnAir = 3,
    plfSimpleOnAir = 5,
    plfAdvancedOnAir = 9,
    plfAdvancedOnAirRelay = 25,
    plfPreviewMode = 4096,
    plfHookMode = 8192,
    plfListMode = 16384,
};

class HVORVALE3_EXPORT cPlayLog {
public:
    static constexpr const char* ClassId = "{9A0FF40E-60BD-4FC2-86BC-328876B31C02}";
    static constexpr const char* InterfaceId = "{758E33FA-90FA-4D0F-AF36-88924D5E21B9}";   // _cPlayLog
    static constexpr const char* FlagsTypeId = "{7607FBA7-1B14-4C7C-81D5-BFBC3BA1EE54}";  // enPlayLogFlags

    cPlayLog();
    ~cPlayLog();

    int32_t StartDate = 0;        // day of the start (days since 30 December 1899); the day file
    float StartTime = 0.0f;       // seconds after midnight
    float Duration = 0.0f;        // seconds played
    QString LoginName;
    int32_t ComputerID = 0;
    int32_t PlayerNumber = 0;
    std::shared_ptr<cHardDiskItem> HardDiskItem;   // the cart played, shared with the player
    QString PlayReference;        // the player's scheduler reference
    double LogReference = 0.0;    // the station-log entry played; 0 for none
    QString HardwareState;        // as the host supplies it
    QString OnAirReference;       // the host's own
    QString LogPath;              // folder of the day file the play goes to
    enPlayLogFlags Flags = static_cast<enPlayLogFlags>(0);   // a bitwise or of enPlayLogFlags
};

} // namespace orvale
