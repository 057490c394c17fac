// The cart store as one import run sees it.  A week of hours schedules the
// same few carts hundreds of times, and the run reads each of them for every
// entry: to check it, and again whenever the log store times an hour with
// its carts.  Here every cart is read from the store once in the run and each
// later read hands out a fresh copy of what was read; every other call goes
// to the store as it is, and a save, move, deletion or import through it
// forgets what was read.  A cart changed elsewhere while the run goes on is
// seen as the run first read it.
#pragma once
#include "engine/core/iPlaySysAudio.h"
#include <QHash>
#include <memory>
#include <utility>

namespace orvale::rundownintake {

// GetHDItem is the one call answered from reads_; saves, copies, moves, deletions, imports and
// claims empty it before they are passed on. A new override that alters what GetHDItem would
// return needs the same forget(), or later reads hand out the old cart.
class cRunCartStore final : public iPlaySysAudio {
public:
    // Shares ownership of the store, which must not be null: the forwarding calls use it without a
    // test.
    explicit cRunCartStore(std::shared_ptr<iPlaySysAudio> store) : store_(std::move(store)) {}
    // Calls made directly on the store returned here skip the wrapper: their reads are not kept
    // and their writes do not clear reads_.
    const std::shared_ptr<iPlaySysAudio>& Store() const { return store_; }

    // InfoLevel goes in as the level asked and comes out as the level the store answered with, on
    // a repeated read too. If level 3 is asked and the store answers 1, the entry is kept under 3
    // with level 1: asking 3 again gives 1 without the store, while asking 1 is another key and a
    // read of its own.
    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) override;

    DebugLevel DebugMode() const override { return store_->DebugMode(); }
    void SetDebugMode(DebugLevel level) override { store_->SetDebugMode(level); }
    int32_t Reference() const override { return store_->Reference(); }
    void SetReference(int32_t reference) override { store_->SetReference(reference); }
    std::shared_ptr<cAudioSettings> AudioSettings() const override { return store_->AudioSettings(); }
    void SetAudioSettings(std::shared_ptr<cAudioSettings> settings) override { store_->SetAudioSettings(std::move(settings)); }
    std::shared_ptr<cCartbank> CartBank() const override { return store_->CartBank(); }
    std::shared_ptr<iPlaySysAudio> EmptyCopy() const override { return store_->EmptyCopy(); }
    bool Initialise() override { forget(); return store_->Initialise(); }
    QString Settings() const override { return store_->Settings(); }
    void SetSettings(const QString& settings) override { forget(); store_->SetSettings(settings); }
    QString AdvancedSettings() const override { return store_->AdvancedSettings(); }
    void SetAdvancedSettings(const QString& settings) override { forget(); store_->SetAdvancedSettings(settings); }
    int32_t Flags() const override { return store_->Flags(); }
    QString ConfigurationPathExplanation() const override { return store_->ConfigurationPathExplanation(); }
    // Nothing is returned to tell whether a setting was changed, so what was read is dropped on
    // every call.
    void DisplayAdvancedSettings() override { forget(); store_->DisplayAdvancedSettings(); }
    void SetSequentialReads(bool on) override { store_->SetSequentialReads(on); }
    int32_t SaveHDItem(const QString& HDRef, cHardDiskItem& cHDItem, enHDInfoLevel InfoLevel, bool WriteHistory,
                       bool WriteCartChunk) override {
        // Cleared before the store is called, so a save that fails or throws still leaves no old
        // read behind.
        forget();
        return store_->SaveHDItem(HDRef, cHDItem, InfoLevel, WriteHistory, WriteCartChunk);
    }
    bool IsHDReferenceValid(const QString& HDRef) override { return store_->IsHDReferenceValid(HDRef); }
    bool IsHDReferenceInRange(const QString& HDRef, const QString& RangeStart, const QString& RangeEnd) override {
        return store_->IsHDReferenceInRange(HDRef, RangeStart, RangeEnd);
    }
    float HDPercentagePositionInRange(const QString& HDRef, const QString& RangeStart,
                                      const QString& RangeEnd) override {
        return store_->HDPercentagePositionInRange(HDRef, RangeStart, RangeEnd);
    }
    int16_t GetHDNumberPictures(const QString& HDRef) override { return store_->GetHDNumberPictures(HDRef); }
    QString GetHDPictureFileName(const QString& HDRef, int16_t PictureIndex) override {
        return store_->GetHDPictureFileName(HDRef, PictureIndex);
    }
    QString GetHDLinkFileName(const QString& HDRef) override { return store_->GetHDLinkFileName(HDRef); }
    QString GetHDAudioFileName(const QString& HDRef, bool IgnoreLinkedFiles = false) override {
        return store_->GetHDAudioFileName(HDRef, IgnoreLinkedFiles);
    }
    bool SetHDLinkFileName(const QString& HDRef, const QString& LinkFileName) override {
        forget();
        return store_->SetHDLinkFileName(HDRef, LinkFileName);
    }
    QString GetHDItemNotes(const QString& HDRef) override { return store_->GetHDItemNotes(HDRef); }
    // Searches are asked of the store each time, so a cart added by another program can be found
    // here while GetHDItem still gives the null it read earlier.
    QString GetFirstHDReference(const QString& StartHDRef) override { return store_->GetFirstHDReference(StartHDRef); }
    QString GetLastHDReference(const QString& EndHDRef) override { return store_->GetLastHDReference(EndHDRef); }
    QString GetFirstEmptyHDReference(const QString& StartHDRef) override {
        return store_->GetFirstEmptyHDReference(StartHDRef);
    }
    QString GetFirstUsedHDReference(const QString& StartHDRef) override {
        return store_->GetFirstUsedHDReference(StartHDRef);
    }
    QString GetPreviousHDReference(const QString& StartHDRef) override {
        return store_->GetPreviousHDReference(StartHDRef);
    }
    QString GetNextHDReference(const QString& StartHDRef) override { return store_->GetNextHDReference(StartHDRef); }
    std::optional<QStringList> GetSupportFiles() override { return store_->GetSupportFiles(); }
    bool CopyHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode, int32_t ParentHWND) override {
        // The destination may have been read as null before; without this the newly copied cart
        // would go on being reported as missing.
        forget();
        return store_->CopyHDItem(SourceHDRef, DestHDRef, SilentMode, ParentHWND);
    }
    bool MoveHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode, int32_t ParentHWND) override {
        // Both references change: kept reads would still show the cart at the source and the
        // earlier content at the destination.
        forget();
        return store_->MoveHDItem(SourceHDRef, DestHDRef, SilentMode, ParentHWND);
    }
    bool DeleteHDItem(const QString& HDRef, bool WriteHistory, bool SilentMode) override {
        forget();
        return store_->DeleteHDItem(HDRef, WriteHistory, SilentMode);
    }
    bool UpdateHDItemCartChunk(const QString& HDRef) override { return store_->UpdateHDItemCartChunk(HDRef); }
    bool CreateBackup(bool ForceBackup) override { return store_->CreateBackup(ForceBackup); }
    std::unique_ptr<HDItemClaim> ClaimHDItem(const QString& HDRef, bool& InUse) override {
        // Reads made once the claim is held must come from the store, as an earlier one may
        // predate another user's change. They are dropped even when no claim is given.
        forget();
        return store_->ClaimHDItem(HDRef, InUse);
    }
    QString HDItemWriteRefusal(const QString& HDRef) override { return store_->HDItemWriteRefusal(HDRef); }
    // Default arguments are taken from the static type a call is made through, so those here must
    // match the ones of iPlaySysAudio, or the same call would act differently through the two
    // types.
    bool ImportAudioFile(int32_t hwnd, const QString& HDRef, const QString& Filename, bool LinkToFile,
                         bool DeleteOriginal, bool* ReturnInformationRead = nullptr,
                         const QString& InformationFileName = {}, bool WriteHistory = true) override {
        forget();
        return store_->ImportAudioFile(hwnd, HDRef, Filename, LinkToFile, DeleteOriginal, ReturnInformationRead,
                                       InformationFileName, WriteHistory);
    }
    bool ImportTransportFile(int32_t hwnd, const QString& HDRef, const QString& Filename,
                             components::UnzipControl* duzip = nullptr, const QString& ImportItem = {},
                             bool SilentMode = false, QString* ReturnError = nullptr, bool WriteHistory = true) override {
        forget();
        return store_->ImportTransportFile(hwnd, HDRef, Filename, duzip, ImportItem, SilentMode, ReturnError,
                                           WriteHistory);
    }
    bool ExportHDTransportFile(int32_t hwnd, const QString& HDRef, const QString& DestFileName,
                               components::ZipControl* dzip = nullptr, const QString& ExtraFiles = {},
                               bool SilentMode = false, QString* ReturnError = nullptr,
                               bool WriteHistory = true) override {
        return store_->ExportHDTransportFile(hwnd, HDRef, DestFileName, dzip, ExtraFiles, SilentMode, ReturnError,
                                             WriteHistory);
    }

private:
    struct Read {
        std::shared_ptr<cHardDiskItem> item;   // null: the store gave none
        enHDInfoLevel level;
    };
    // The level asked and the reference as asked: a key of two parts, so
    // that a read already made costs no text built for its look-up.
    using Key = std::pair<int32_t, QString>;
    // Drops every cart, not just the one named: a cart can be held under several levels, and a
    // move touches two references. Items already handed out are copies and stay usable.
    void forget() { reads_.clear(); }
    std::shared_ptr<iPlaySysAudio> store_;
    // References are compared as text, so "100" and "0100" are two entries. No lock guards the
    // table, so calls on one instance must not overlap between threads.
    QHash<Key, Read> reads_;
};

} // namespace orvale::rundownintake
