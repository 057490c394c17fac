// Replacing carts' files and records as one change.  A transfer puts a set
// of files under a destination cart's base: the files are first staged in
// the destination's folder under a reserved base (copied, or renamed when
// they are already in that folder and are to leave their place), then the
// current files of every cart being replaced or emptied are moved aside
// under reserved bases, then the staged files take their cart names (audio
// as ".WA~"), the records are written, and the audio gets its ".WAV" name.
// Only then are the files moved aside deleted, and the cart chunks asked for
// are written into the audio under its final name.
//
// The records are locked and read (their stored bytes) before anything
// changes, and the whole plan - every rename and copy by name, every record
// before and after - is written to a plan file "~OVnnnnn.~TX" in the first
// destination's folder and flushed to disk before the first rename.  Once
// the records and names are all in place a commit mark is appended.  The
// plan file is owned while the transfer lives.  A failure at any step, or a
// process that died half-way (found by RecoverTransfers when the location is
// opened next), is undone from the plan: before the mark every file goes
// back and every record gets its old bytes; after it the change is finished.
// Either way each cart's record and files come from the same side.
#pragma once
#include "adapter/CartFiles.h"
#include "adapter/InfoRecord.h"
#include <QString>
#include <cstdint>
#include <set>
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
    QString Reason;                // the system's reason for the failure ("No space left on device")
    std::vector<int32_t> ChunksNotWritten;   // carts whose asked-for cart chunk could not be written
    QString ChunkReason;           // the system's reason for the first of them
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

// Finishes or undoes the transfers whose plan files in `folder` no live
// process owns.  The bare names (upper case) of the files that plans not
// recovered still need are added to `keep`.  The number of plans recovered.
int RecoverTransfers(CartStore& store, const QString& folder, std::set<QString>& keep);

} // namespace orvale
