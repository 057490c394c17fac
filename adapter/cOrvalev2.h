// The file-based cart store and play-log adapter: the one implementation of
// the playout-system interfaces over the Cartbank's files.  Carts are
// numbered files and 300-byte information records in the list files of 11
// locations (CartStore); plays go to daily play-log files; commands are the
// profile's command files.
//
// The members are defined by topic in files of their own:
//   cOrvalev2.cpp             creation, destruction and the simple properties
//   cOrvalev2_Initialise.cpp  Initialise
//   cOrvalev2_Read.cpp        reading carts and their small files
//   cOrvalev2_Navigation.cpp  cart numbers and navigation
//   cOrvalev2_Support.cpp     support files, backups, jump-file conversion
//   cOrvalev2_Commands.cpp    command files (iPlaySysGeneral)
//   cOrvalev2_Save.cpp        saving carts, link files, the copyright section
//   cOrvalev2_CartChunk.cpp   the cart chunk of the store's audio files
//   cOrvalev2_PlayLog.cpp     the play-log store (iPlaySysPlayLog)
//   cOrvalev2_Copy.cpp        copying, moving and deleting carts, event entries
//   cOrvalev2_Import.cpp      importing audio into a cart
//   cOrvalev2_Transport.cpp   cart transport files
#pragma once
#include "adapter/CartStore.h"
#include "adapter/ExtraInfoFile.h"
#include "adapter/export.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/core/iPlaySysGeneral.h"
#include "engine/core/iPlaySysPlayLog.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orvale {

class cAudioSettings;
class cCartbank;
class cHardDiskItem;
class cOrvale3;
class cPlayLog;
struct TransferResult;

// The adapter's install folder: the registry value "InstallationPath" under
// HKLM "Software\Halvern\Orvale v3", trimmed, else the folder of the adapter
// library itself.
HVORVALEV2_EXPORT QString AdapterInstallFolder();

class HVORVALEV2_EXPORT cOrvalev2 : public iPlaySysAudio, public iPlaySysGeneral, public iPlaySysPlayLog {
public:
    static constexpr const char* TypeLibraryId = "{6B79D439-34C7-4A87-A261-A660DA2D0239}";
    static constexpr const char* TypeLibraryDescription = "Halvern Orvale v2 Playout Interface";
    static constexpr const char* ClassId = "{DF9FB2A2-2FD3-489C-985E-64BA2020A1D6}";
    static constexpr const char* InterfaceId = "{98F5B863-0124-4DBE-8E20-EE5380D9009D}";   // _cOrvalev2
    // The caption of the adapter's message boxes.
    static constexpr const char* MessageCaption = "Halvern Cartbank v2/v3 Interface";
    // Every capability but the configuration path and the advanced settings.
    static constexpr int32_t kFlags = afReadableAudio | afPlayableAudio | afSaveableAudio | afEditableAudio |
                                      afLinkableAudioFiles | afBrowseableAudio | afNumericReference |
                                      afExtraContent;
    static constexpr const char* DefaultAdvancedSettings =
        "SongTitles=1 ArtistName1=2 ArtistName2=3 ArtistName3=0 LinkTitles=1 LinkOtherInfo=2";

    cOrvalev2();
    ~cOrvalev2() override;
    cOrvalev2(const cOrvalev2&) = delete;
    cOrvalev2& operator=(const cOrvalev2&) = delete;

    // --- shared by the three interfaces: the library's process debug level ---
    DebugLevel DebugMode() const override;
    void SetDebugMode(DebugLevel level) override;

    // --- iPlaySysAudio: properties ---
    int32_t Reference() const override { return reference_; }
    void SetReference(int32_t value) override { reference_ = value; }
    std::shared_ptr<cAudioSettings> AudioSettings() const override { return audioSettings_; }
    void SetAudioSettings(std::shared_ptr<cAudioSettings> settings) override;
    std::shared_ptr<cCartbank> CartBank() const override { return cartbank_; }
    std::shared_ptr<iPlaySysAudio> EmptyCopy() const override;
    bool Initialise() override;
    QString Settings() const override { return settings_; }
    void SetSettings(const QString& value) override { settings_ = value; }
    QString AdvancedSettings() const override { return advancedSettings_; }
    void SetAdvancedSettings(const QString& value) override { advancedSettings_ = value; }
    int32_t Flags() const override { return kFlags; }
    QString ConfigurationPathExplanation() const override { return {}; }
    void DisplayAdvancedSettings() override {}

    // --- iPlaySysAudio: reading carts ---
    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) override;
    bool GetHDListItem(const QString& HDRef, tyHDListItem& Item) override;
    void SetSequentialReads(bool on) override {
        if (store_) store_->SetSequentialReads(on);
    }
    QString GetHDAudioFileName(const QString& HDRef, bool IgnoreLinkedFiles = false) override;
    QString GetHDLinkFileName(const QString& HDRef) override;
    int16_t GetHDNumberPictures(const QString& HDRef) override;
    QString GetHDPictureFileName(const QString& HDRef, int16_t PictureIndex) override;
    QString GetHDItemNotes(const QString& HDRef) override;

    // --- iPlaySysAudio: saving, copying, moving, deleting, importing ---
    int32_t SaveHDItem(const QString& HDRef, cHardDiskItem& cHDItem, enHDInfoLevel InfoLevel, bool WriteHistory,
                       bool WriteCartChunk) override;
    bool SetHDLinkFileName(const QString& HDRef, const QString& LinkFileName) override;
    bool UpdateHDItemCartChunk(const QString& HDRef) override;
    QString LastCartChunkFault() const override { return cartChunkFault_; }
    bool CopyHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode, int32_t ParentHWND) override;
    bool MoveHDItem(const QString& SourceHDRef, const QString& DestHDRef, bool SilentMode, int32_t ParentHWND) override;
    bool DeleteHDItem(const QString& HDRef, bool WriteHistory, bool SilentMode) override;
    std::unique_ptr<HDItemClaim> ClaimHDItem(const QString& HDRef, bool& InUse) override;
    QString HDItemWriteRefusal(const QString& HDRef) override;
    QString LastImportProblem() const override { return lastImportProblem_; }
    bool ImportAudioFile(int32_t hwnd, const QString& HDRef, const QString& Filename, bool LinkToFile,
                         bool DeleteOriginal, bool* ReturnInformationRead = nullptr,
                         const QString& InformationFileName = {}, bool WriteHistory = true) override;
    bool ImportTransportFile(int32_t hwnd, const QString& HDRef, const QString& Filename,
                             components::UnzipControl* duzip = nullptr, const QString& ImportItem = {},
                             bool SilentMode = false, QString* ReturnError = nullptr,
                             bool WriteHistory = true) override;
    bool ExportHDTransportFile(int32_t hwnd, const QString& HDRef, const QString& DestFileName,
                               components::ZipControl* dzip = nullptr, const QString& ExtraFiles = {},
                               bool SilentMode = false, QString* ReturnError = nullptr,
                               bool WriteHistory = true) override;

    // --- iPlaySysPlayLog ---
    bool AddPlayLog(std::shared_ptr<cPlayLog> PlayLog) override;
    int32_t GetPlayLogs(const tySerialDate& sdStart, const tySerialDate& sdEnd,
                        std::vector<std::shared_ptr<cPlayLog>>& PlayLogs) override;
    // The one member of the class's default interface: AddPlayLog.
    bool iPlaySysPlayLog_AddPlayLog(std::shared_ptr<cPlayLog> PlayLog) { return AddPlayLog(std::move(PlayLog)); }

    // --- iPlaySysAudio: cart numbers and navigation ---
    bool IsHDReferenceValid(const QString& HDRef) override;
    bool IsHDReferenceInRange(const QString& HDRef, const QString& RangeStart, const QString& RangeEnd) override;
    float HDPercentagePositionInRange(const QString& HDRef, const QString& RangeStart,
                                      const QString& RangeEnd) override;
    QString GetFirstHDReference(const QString& StartHDRef) override;
    QString GetLastHDReference(const QString& EndHDRef) override;
    QString GetNextHDReference(const QString& StartHDRef) override;
    QString GetPreviousHDReference(const QString& StartHDRef) override;
    QString GetFirstUsedHDReference(const QString& StartHDRef) override;
    QString GetFirstEmptyHDReference(const QString& StartHDRef) override;

    // --- iPlaySysAudio: support files and backups ---
    std::optional<QStringList> GetSupportFiles() override;
    bool CreateBackup(bool ForceBackup) override;

    // --- iPlaySysGeneral ---
    std::optional<QStringList> GetCommandReferences() override;
    tyCommandInfo GetCommand(const QString& CommandReference) override;
    std::shared_ptr<cOrvale3> Orvale3() const override { return orvale3_; }
    void SetOrvale3(std::shared_ptr<cOrvale3> root) override;

    // The store on disk, for the adapter's own parts.
    CartStore& Store() { return *store_; }
    const CartStore& Store() const { return *store_; }

private:
    // Copyright texts of cart n for the cart chunk; false for number 0.
    bool ReadExtraInfoFile(int32_t n, CopyrightInfo& C);
    // Writes the [Copyright] section of cart n's ".INF" (removes it when empty).
    bool WriteExtraInfoFile(int32_t n, const CopyrightInfo& C);
    // Rewrites the cart chunk of cart n's audio file from its record; when
    // it cannot, cartChunkFault_ says why (else it is cleared).
    bool WriteCartChunkToCart(int32_t n);
    bool wireCartChunkWriter();
    int32_t CopyCart(int32_t s, int32_t d, bool silent, int32_t ownerWindow);
    int32_t MoveCart(int32_t s, int32_t d, bool silent, int32_t ownerWindow);
    int32_t DeleteCart(int32_t n, bool silent, bool writeHistory);
    // The reports and "Delete Cart" entry of emptying cart n by `done`; its error.
    int32_t reportDeletion(int32_t n, bool silent, bool writeHistory, const TransferResult& done);
    bool WriteCartStoreEvent(int32_t eventCode, const QString& title, const QString& message, int32_t result);
    bool canEditCart(int32_t n, bool silent);
    bool useProgressCopy() const;
    bool ImportAudioIntoCart(int32_t hwnd, const QString& audioFile, int32_t n, bool linkToFile, bool deleteSource,
                             bool* ReturnInformationRead, QString& InformationFileName, bool writeHistory);
    // The notes of the full level; a write-back of the extra-content flags
    // that failed is said in writeBackProblem (left alone otherwise).
    void ReadFullInfo(cHardDiskItem& cart, const QString& base, int32_t n, const InfoWorkRecord& record,
                      QString& writeBackProblem);
    // GetHDItem's work, the problem of a failed write-back given to the caller.
    std::shared_ptr<cHardDiskItem> readHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel, QString& writeBackProblem);
    void ConvertJumpsList(const QString& oldListPath, const QString& newJumpFilePath);
    void ConvertIniJumps(const QString& iniFileName, const QString& newJumpFilePath);
    void upgradeStoreVersion(const QString& firstLocation);
    QString scanFrom(const QString& StartHDRef, bool wantUsed);

    // Unused by every caller; kept with the class's other private names.
    static QStringList EmptyList1() { return QStringList{QString()}; }
    static QStringList EmptyList2() { return QStringList{QString()}; }
    static QStringList EmptyList3() { return QStringList{QString()}; }
    static QString SystemDisplayName() { return QStringLiteral("Orvale v2"); }
    static QString SystemIdentifier() { return QStringLiteral("Orvalev2"); }

    std::shared_ptr<cCartbank> cartbank_;
    std::shared_ptr<cAudioSettings> audioSettings_;
    std::shared_ptr<cOrvale3> orvale3_;
    std::unique_ptr<CartStore> store_;
    // Set once the store is made: record writes that ask for it rewrite the chunk.
    bool cartChunkWired_ = wireCartChunkWriter();
    // Why the last cart chunk asked for was not written (LastCartChunkFault).
    QString cartChunkFault_;
    int32_t reference_ = 0;
    QString lastImportProblem_;   // of the last ImportAudioFile
    QString settings_;
    QString advancedSettings_ = QString::fromLatin1(DefaultAdvancedSettings);
};

} // namespace orvale
