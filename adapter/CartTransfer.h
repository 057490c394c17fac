// Replacing carts' files and records as one change.  A transfer puts a set
// of files under a destination cart's base: the files are first staged in
// the destination's folder under a reserved base (copied, or renamed when
// they are already in that folder and are to leave their place), then the
// current files of every cart being replaced or emptied are moved aside
// under reserved bases, then the staged files take their cart names (audio
// as ".WA~"), the records are written, and the audio gets its ".WAV" name.
// Only then are the files moved aside deleted.  A failure at any step takes
// every file back and writes the records that were there before.
#pragma once
#include "adapter/CartFiles.h"
#include "adapter/InfoRecord.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace orvale {

class CartStore;

struct TransferSource {
    QString Path;     // the file
    QString Suffix;   // its suffix under the destination's base
};

struct CartPlacement {
    int32_t ToCart = 0;
    std::vector<TransferSource> Files;
    bool Copy = true;     // false: the files are renamed (they must lie in the destination's folder)
};

struct CartRecordWrite {
    int32_t Cart = 0;
    InfoWorkRecord Record;
    bool WriteCartChunk = false;
};

enum class TransferStep { None, Stage, Clear, Place, Record, Unhide };

struct TransferResult {
    int32_t Error = 0;             // 0 when done
    TransferStep Step = TransferStep::None;
    size_t Placement = 0;          // the placement the failing file belongs to (Stage, Place)
    QString FileName;              // the bare name of the failing file
    bool Ok() const { return Error == 0; }
};

struct CartClearing {
    int32_t Cart = 0;
    bool KeepOtherAudio = false;   // audio files other than <base>.WAV stay
};

struct TransferPlan {
    std::vector<CartPlacement> Placements;
    std::vector<CartClearing> Clear;       // carts whose present files go
    std::vector<CartRecordWrite> Records;  // written in this order
    QString CopyCaption;                   // progress caption of copies
    bool UseProgress = true;
};

// The files of cart n as transfer sources under their own suffixes.
std::vector<TransferSource> CartSources(const CartStore& store, int32_t n);

TransferResult RunTransfer(CartStore& store, const TransferPlan& plan);

} // namespace orvale
