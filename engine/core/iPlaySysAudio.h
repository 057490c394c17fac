// The cart-store contract between the engine and the tools on one side and the
// store that holds the carts on the other.  The bodies here are the engine's
// defaults (empty answers); the file-based adapter implements every member.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace orvale {

class cHardDiskItem;
class cAudioSettings;
class cCartbank;
namespace components { class ZipControl; class UnzipControl; }

enum enPlaySysAudioFlags : int32_t {
    afReadableAudio = 1,
    afPlayableAudio = 2,
    afSaveableAudio = 4,
    afEditableAudio = 8,
    afLinkableAudioFiles = 16,
    afBrowseableAudio = 64,
    afNumericReference = 4096,
    afExtraContent = 8192,
    afUsesConfigurationPath = 16384,
    afAdvancedSettings = 65536,
};

// How much of a cart record is asked for; the levels nest as bits.
enum enHDInfoLevel : int32_t {
    hiilBasic = 1,
    hiilExtended = 65,
    hiilFull = 255,
};

// What a list of carts shows of one cart and what it needs to tell a used
// cart from an empty one: the basic record's title lines (trimmed), its
// marks and its length.  A walk that lists thousands of carts and tests
// nothing else reads only this, without a whole cart record each.
struct tyHDListItem {
    QString ItemTitle, ArtistName, Description;   // line 1 of each
    float IntroEnd = 0, Extro = 0, HookEnd = 0;
    float LoopEnd = -1;                           // -1: no loop
    float TotalLength = -1;                       // negative for an empty cart
    int32_t EndType = 0;                          // enHDEND

    bool operator==(const tyHDListItem&) const = default;
};

// A hold on one cart against every other writer of its store (other
// programs and workstations) while a change of several steps is made; the
// holder's own saves and imports of the cart go through.  Released when
// destroyed.
class HVORVALE3_EXPORT HDItemClaim {
public:
    virtual ~HDItemClaim();
};

class HVORVALE3_EXPORT iPlaySysAudio {
public:
    static constexpr const char* InterfaceId = "{FFA91548-9BEF-4430-9796-250A086D0C30}";
    static constexpr const char* ClassId = "{8E844C3A-DF7F-470B-9CB9-8FEC97EE18EC}";

    virtual ~iPlaySysAudio();

    virtual DebugLevel DebugMode() const { return 0; }
    virtual void SetDebugMode(DebugLevel) {}
    virtual int32_t Reference() const { return 0; }
    virtual void SetReference(int32_t) {}
    virtual std::shared_ptr<cAudioSettings> AudioSettings() const { return nullptr; }
    virtual void SetAudioSettings(std::shared_ptr<cAudioSettings>) {}
    virtual std::shared_ptr<cCartbank> CartBank() const { return nullptr; }
    virtual std::shared_ptr<iPlaySysAudio> EmptyCopy() const { return nullptr; }
    virtual bool Initialise() { return false; }
    virtual QString Settings() const { return {}; }
    virtual void SetSettings(const QString&) {}
    virtual QString AdvancedSettings() const { return {}; }
    virtual void SetAdvancedSettings(const QString&) {}
    virtual int32_t Flags() const { return 0; }   // enPlaySysAudioFlags bits
    virtual QString ConfigurationPathExplanation() const { return {}; }
    virtual void DisplayAdvancedSettings() {}

    // A new record that belongs to the caller; null for an invalid reference
    // or an unreadable record; an empty cart has a negative TotalLength.
    virtual std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) {
        return nullptr;
    }
    // The list item of a cart, the values its basic record gives: false
    // (and the item left as it is) where GetHDItem gives no record.  This
    // default reads the record; a store may read the item alone.
    virtual bool GetHDListItem(const QString& HDRef, tyHDListItem& Item);
    // The list item of a cart record.
    static tyHDListItem ListItemOf(const cHardDiskItem& cart);
    // A hint for a walk that reads the carts in order: while on, the store
    // may read records ahead; off again makes the next read current.
    virtual void SetSequentialReads(bool) {}
    // 0 when saved; the record stays the caller's.
    virtual int32_t SaveHDItem(const QString& HDRef, cHardDiskItem& cHDItem, enHDInfoLevel InfoLevel,
                               bool WriteHistory, bool WriteCartChunk) {
        return 0;
    }
    virtual bool IsHDReferenceValid(const QString& HDRef) { return false; }
    virtual bool IsHDReferenceInRange(const QString& HDRef, const QString& RangeStart,
                                      const QString& RangeEnd) {
        return false;
    }
    virtual float HDPercentagePositionInRange(const QString& HDRef, const QString& RangeStart,
                                              const QString& RangeEnd) {
        return 0.0f;
    }
    virtual int16_t GetHDNumberPictures(const QString& HDRef) { return 0; }
    virtual QString GetHDPictureFileName(const QString& HDRef, int16_t PictureIndex) { return {}; }
    virtual QString GetHDLinkFileName(const QString& HDRef) { return {}; }
    virtual QString GetHDAudioFileName(const QString& HDRef, bool IgnoreLinkedFiles = false) { return {}; }
    virtual bool SetHDLinkFileName(const QString& HDRef, const QString& LinkFileName) { return false; }
    virtual QString GetHDItemNotes(const QString& HDRef) { return {}; }
    virtual QString GetFirstHDReference(const QString& StartHDRef) { return {}; }
    virtual QString GetLastHDReference(const QString& EndHDRef) { return {}; }
    virtual QString GetFirstEmptyHDReference(const QString& StartHDRef) { return {}; }
    virtual QString GetFirstUsedHDReference(const QString& StartHDRef) { return {}; }
    virtual QString GetPreviousHDReference(const QString& StartHDRef) { return {}; }
    virtual QString GetNextHDReference(const QString& StartHDRef) { return {}; }
    // nullopt: an array never sized.
    virtual std::optional<QStringList> GetSupportFiles() { return std::nullopt; }
    virtual bool CopyHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode,
                            int32_t ParentHWND) {
        return false;
    }
    virtual bool MoveHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode,
                            int32_t ParentHWND) {
        return false;
    }
    virtual bool DeleteHDItem(const QString& HDRef, bool WriteHistory, bool SilentMode) { return false; }
    virtual bool UpdateHDItemCartChunk(const QString& HDRef) { return false; }
    // Why the cart chunk that this store's last save or import asked for was
    // not written into the cart's audio ("<audio file>: Permission denied"),
    // for a tool that was asked for the chunk and names the carts that did
    // not get it; empty when it was written, or none was asked for.  The
    // save's own result does not depend on it.
    virtual QString LastCartChunkFault() const { return {}; }
    virtual bool CreateBackup(bool ForceBackup) { return false; }
    // Holds the cart for this store's own change.  Null when another holder
    // keeps it past the wait (InUse set) or it cannot be held at all.  A store
    // with no other writers holds nothing and answers a claim at once.
    virtual std::unique_ptr<HDItemClaim> ClaimHDItem(const QString& HDRef, bool& InUse) {
        InUse = false;
        return std::make_unique<HDItemClaim>();
    }
    // Empty when the cart may be written; else the file that keeps it and the
    // system's reason it cannot be written ("<list file>: Read-only file
    // system"), for a message that says why a write was refused.
    virtual QString HDItemWriteRefusal(const QString& HDRef) { return {}; }
    // After ImportAudioFile: why it failed (the file and the system's reason),
    // or, when it filled the cart, what the cart still lacks and why (its
    // cart chunk, say); empty when the import did all.
    virtual QString LastImportProblem() const { return {}; }
    virtual bool ImportAudioFile(int32_t hwnd, const QString& HDRef, const QString& Filename,
                                 bool LinkToFile, bool DeleteOriginal,
                                 bool* ReturnInformationRead = nullptr,
                                 const QString& InformationFileName = {}, bool WriteHistory = true) {
        return false;
    }
    virtual bool ImportTransportFile(int32_t hwnd, const QString& HDRef, const QString& Filename,
                                     components::UnzipControl* duzip = nullptr,
                                     const QString& ImportItem = {}, bool SilentMode = false,
                                     QString* ReturnError = nullptr, bool WriteHistory = true) {
        return false;
    }
    virtual bool ExportHDTransportFile(int32_t hwnd, const QString& HDRef, const QString& DestFileName,
                                       components::ZipControl* dzip = nullptr,
                                       const QString& ExtraFiles = {}, bool SilentMode = false,
                                       QString* ReturnError = nullptr, bool WriteHistory = true) {
        return false;
    }
};

} // namespace orvale
