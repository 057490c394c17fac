// A cart store held in memory, for tests of code that reads carts through
// iPlaySysAudio: carts are put in by number, every read hands out a fresh
// copy that belongs to the caller, and the reads are counted.  Numbers from 1
// to HighestCart are valid; a valid number without a cart reads as an empty
// cart (negative TotalLength), as the file store gives it.  The walk
// (first, last, next, previous reference) follows the file store's rules, and
// an audio import reads the WAV file's length into the cart.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace orvale::testing {

class MemoryCartStore : public iPlaySysAudio {
public:
    int32_t HighestCart = 99999;
    // What Flags answers: the file store's flags unless a test sets others.
    int32_t StoreFlags = 12383;

    // Puts a cart whose audio runs from 0 to audioLength with its segue point
    // at extro, and returns the stored record for further points.
    cHardDiskItem& Add(const QString& reference, float audioLength, float extro);
    // Puts a copy of the record under its Reference.
    void Put(const cHardDiskItem& cart);
    bool Holds(const QString& reference) const { return carts_.count(reference) != 0; }

    // The references read so far, in order, and the levels asked for.
    const std::vector<QString>& Reads() const { return reads_; }
    const std::vector<enHDInfoLevel>& Levels() const { return levels_; }
    void ClearReads() { reads_.clear(); levels_.clear(); }
    // The references saved and imported into so far, in order.
    const std::vector<QString>& Saves() const { return saves_; }
    const std::vector<QString>& Imports() const { return imports_; }
    // A stored copy of the cart (none when the number holds no cart).
    const cHardDiskItem* Stored(const QString& reference) const;
    // Removes a cart so that its number reads as unreadable (GetHDItem null).
    void MakeUnreadable(const QString& reference) { unreadable_.push_back(key(reference)); }

    // Every DeleteHDItem call, in order, with its two switches.
    struct Deletion {
        QString reference;
        bool writeHistory;
        bool silent;
        bool operator==(const Deletion&) const = default;
    };
    const std::vector<Deletion>& Deletions() const { return deletions_; }
    // Every DeleteHDItem fails (and is still recorded), as a store that
    // refuses the user the right or cannot remove the files.
    bool RefuseDeletions = false;

    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) override;
    int32_t SaveHDItem(const QString& HDRef, cHardDiskItem& cHDItem, enHDInfoLevel InfoLevel, bool WriteHistory,
                       bool WriteCartChunk) override;
    bool IsHDReferenceValid(const QString& HDRef) override;
    bool IsHDReferenceInRange(const QString& HDRef, const QString& RangeStart, const QString& RangeEnd) override;
    bool DeleteHDItem(const QString& HDRef, bool WriteHistory, bool SilentMode) override;
    int32_t Flags() const override { return StoreFlags; }
    QString GetFirstHDReference(const QString& StartHDRef) override;
    QString GetLastHDReference(const QString& EndHDRef) override;
    QString GetNextHDReference(const QString& StartHDRef) override;
    QString GetPreviousHDReference(const QString& StartHDRef) override;
    float HDPercentagePositionInRange(const QString& HDRef, const QString& RangeStart,
                                      const QString& RangeEnd) override;
    bool ImportAudioFile(int32_t hwnd, const QString& HDRef, const QString& Filename, bool LinkToFile,
                         bool DeleteOriginal, bool* ReturnInformationRead, const QString& InformationFileName,
                         bool WriteHistory) override;

private:
    static QString key(const QString& reference);

    std::map<QString, cHardDiskItem> carts_;
    std::vector<QString> reads_;
    std::vector<enHDInfoLevel> levels_;
    std::vector<Deletion> deletions_;
    std::vector<QString> saves_;
    std::vector<QString> imports_;
    std::vector<QString> unreadable_;
};

} // namespace orvale::testing
