// The automatic hook list: a run of the hook sections of several carts,
// optionally framed by a pre-roll cart, a separator cart between the hooks
// and a post-roll cart, built as a cart list the list player plays through.
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

class cHardDiskItems;
class cHardDiskItemsList;
class iPlaySysAudio;

enum enAutoHookItemSelection : int32_t {
    laisNext = 1,     // the first carts, in order
    laisRandom = 2,   // a seeded random subset, played in the candidates' order
};

// The most hooks one run holds, and the most candidate positions drawn from.
inline constexpr int16_t kMaximumAutoHooks = 255;

// None when a list or store is missing or no hook is asked for.  Framing carts
// are read at the basic level through the store and added in full; hooks are
// added as hooks and the separator as a full separator.  One seed always gives
// the same subset.
HVORVALE3_EXPORT std::shared_ptr<cHardDiskItemsList>
BuildAutoHookList(const cHardDiskItems* cHDItems, iPlaySysAudio* clsPlaySysAudio, int16_t NumberItems,
                  const QString& PreRollHDRef, const QString& SeparatorHDRef, const QString& PostRollHDRef,
                  enAutoHookItemSelection Mode, double RandomSeed);

// Sorts entries 1 to the upper index ascending in place (a shell sort);
// entry 0 is not used.
HVORVALE3_EXPORT void SortIndexes(std::vector<int16_t>& indexes);

} // namespace orvale
