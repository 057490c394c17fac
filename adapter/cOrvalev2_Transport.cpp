// Cart transport files: ZIP archives of every file of a cart with a fresh
// copy of its information record.  The import checks and unpacks the
// archive into a private folder first; only then do its files replace the
// destination cart's, as one change.
#include "adapter/cOrvalev2.h"

#include "adapter/CartFiles.h"
#include "Common/General/DebugLog.h"

#include "adapter/CartReference.h"
#include "adapter/CartTransfer.h"
#include "adapter/ZIPFunctions.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/zip/ZipEntryNames.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"

#include <QFile>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <cerrno>

namespace orvale {
namespace {

// A new folder of its own under a reserved base ("~OVnnnnn.~TF", made by
// this object alone, private to its user), removed with what it holds when
// the object goes; one a dead process left is tidied away with its base.
class PrivateFolder {
public:
    // The path is stored only when mkdir itself made the folder. A name that already exists makes
    // mkdir fail, so a folder that was there before is neither used nor removed by this object;
    // IsValid() is false then, and also when no base could be reserved.
    explicit PrivateFolder(const QString& parent) : reserved_(parent) {
        if (!reserved_.IsValid()) return;
        const QString path = reserved_.Path(QStringLiteral(".~TF"));
        if (::mkdir(QFile::encodeName(platform::paths::ToNative(path)).constData(), 0700) == 0) path_ = path;
    }
    // Deletes the names listed directly in the folder and then the folder, without descending, so
    // users of this class must keep their files flat in it.
    ~PrivateFolder() {
        if (path_.isEmpty()) return;
        for (const QString& name : platform::paths::ListDirectory(path_, QStringLiteral("*")))
            platform::fs::RemoveFile(platform::paths::Join(path_, name));
        platform::fs::RemoveFolder(path_);
    }
    bool IsValid() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }

private:
    // Outlives the folder: the destructor's body removes the folder before this member is
    // destroyed.
    ReservedBase reserved_;
    QString path_;
};

// Looks at no more than the first 32768 bytes, cuts at the first line feed, drops carriage returns
// and decodes the rest from ANSI. A file that cannot be read gives an empty string, the same as an
// empty first line.
QString firstLine(const QString& path) {
    const auto bytes = platform::fs::ReadAll(path);
    if (!bytes) return {};
    QByteArray line = bytes->left(32768);
    const qsizetype end = line.indexOf('\n');
    if (end >= 0) line.truncate(end);
    line.replace('\r', QByteArray());
    return platform::codepage::FromAnsi(line);
}

// The leading blank lets the pieces be joined as they come: two calls give ' "a" "b"', and the
// first blank is trimmed when the item list is handed to the control.
QString quoted(const QString& path) { return QStringLiteral(" \"") + path + QLatin1Char('"'); }

} // namespace

// Gathers the cart's files into one quoted item list, adds the information record as a small list
// file and runs the zip control once. The result is true only when that run ends with error code
// 0. Every ordinary return goes through finish, so ReturnError is emptied or filled to match.
bool cOrvalev2::ExportHDTransportFile(int32_t /*hwnd*/, const QString& HDRef, const QString& DestFileName,
                                      components::ZipControl* dzip, const QString& ExtraFiles, bool SilentMode,
                                      QString* ReturnError, bool WriteHistory) {
    try {
        QString error;
        // Captures error by reference, so it hands out the text as it stands at the moment of
        // returning; callers may pass no ReturnError.
        const auto finish = [&](bool ok) {
            if (ReturnError) *ReturnError = error;
            return ok;
        };
        if (!IsHDReferenceValid(HDRef) || DestFileName.isEmpty()) return finish(false);
        const int32_t n = ReferenceNumber(HDRef);
        InfoWorkRecord record;
        if (store_->ReadInfoRecord(record, n) != 0) return finish(false);
        // Comes before the files are gathered, so that what it writes to the cart is in place when
        // the archive is made.
        WriteCartChunkToCart(n);

        // Owns a control only when the caller gave none; a caller's control is used but never
        // freed here.
        std::unique_ptr<components::ZipControl> own;
        if (!dzip) {
            own = std::make_unique<components::ZipControl>();
            dzip = own.get();
        }
        const QString cartBase = store_->CartFileBase(n);
        const QString folder = platform::fs::FolderPart(cartBase);
        const QString baseName = platform::fs::FileNamePart(cartBase);
        QString items;
        QStringList audio;
        bool linked = false;
        // Whether the cart is linked is known only once all its files have been seen, so WAV files
        // are set aside in audio while the others go straight into the item list.
        for (const CartFile& f : ListCartFiles(folder, baseName)) {
            const QString path = platform::paths::Join(folder, f.Name);
            const QString extension = platform::fs::FileExtension(f.Name).toUpper();
            if (extension == QLatin1String("FLK")) {
                // The audio goes in together with the link file: the import reads the audio's name
                // from the link file and fetches that entry from the archive.
                items += quoted(store_->CartAudioFileName(n, false)) + quoted(path);
                linked = true;
            } else if (extension == QLatin1String("WAV")) {
                audio.append(path);
            } else if (f.Suffix.compare(QLatin1String(".LST"), Qt::CaseInsensitive) != 0) {
                // The cart's own list file: the archive takes the fresh record instead.
                items += quoted(path);
            }
        }
        // Added unquoted and as given, so several names can be passed at once; names with blanks
        // must arrive already quoted.
        if (!TrimBlanks(ExtraFiles).isEmpty()) items += QLatin1Char(' ') + TrimBlanks(ExtraFiles);

        // Must live until the zip control has run, since the list file is read from this folder.
        // The file takes the cart's base name because the import selects entries by that base.
        PrivateFolder temporary(TrimBlanks(platform::fs::TempFolder()));
        const QString listFile =
            temporary.IsValid() ? platform::paths::Join(temporary.Path(), baseName + QStringLiteral(".LST")) : QString();
        if (listFile.isEmpty() || CartListFile::WriteSingleRecord(listFile, PackInfoRecord(record)) != 0) {
            error = QStringLiteral("Opening the temporary file ") + listFile;
            if (!SilentMode) {
                ReportError(error, 75, false);
                return finish(false);
            }
        }
        items += quoted(listFile);
        // A linked cart's own WAV files stay out, so its audio is represented by the linked file
        // alone.
        if (!linked)
            for (const QString& a : audio) items += quoted(a);

        // The reset comes first because a caller's control may still carry the settings of an
        // earlier run; the settings below would be lost if it came after them.
        ResetZipControl(*dzip);
        // Entries are stored without folders, which the import relies on when it matches and
        // unpacks them by plain file name.
        dzip->NoDirectoryNamesFlag = true;
        dzip->OverwriteFlag = true;
        dzip->QuietFlag = true;
        dzip->RecurseFlag = false;
        dzip->AddOption = 2;
        dzip->PathOption = 0;
        dzip->ZIPFile = TrimBlanks(DestFileName);
        dzip->ItemList = TrimBlanks(items);
        dzip->Run(components::ZipControl::ActionAdd);
        // Three outcomes: 0 is success, a positive code gets its text from ShowZipError, and a
        // negative one gets a general message built here.
        const int32_t code = dzip->ErrorCode;

        QString message = TrimBlanks(HDRef) + QStringLiteral(" to '") + DestFileName;
        int32_t result = 1;
        if (code == 0) {
            message += QLatin1Char('\'');
        } else if (code > 0) {
            ShowZipError(code, error, SilentMode);
            message += QStringLiteral("' - failed due to zip error");
            result = 0;
        } else {
            error = QStringLiteral("Creating the Transport File for cart ") + QString::number(n);
            message += QStringLiteral("' - failed due to unknown error");
            result = 0;
            if (!SilentMode) ReportError(error, 0, false);
        }
        // The event is written for failed archives too, with result 0 instead of 1. A missing
        // directory or event log just skips it and does not change the return value.
        if (WriteHistory && orvale3_ && orvale3_->HVDirectory() && orvale3_->HVDirectory()->EventLog())
            orvale3_->HVDirectory()->EventLog()->AddEvent(4, 8, QStringLiteral("Cart Exported"), message, result, 0);
        // A failed archive is reported as a failure.
        return finish(code == 0);
    } catch (...) {
        LogEscapedError("cOrvalev2.ExportHDTransportFile");
        return false;
    }
}

// Works in stages: choose a cart in the archive, unpack it privately, settle its audio, read its
// record, run the transfer, then import the audio and merge the timings. Every return before
// RunTransfer leaves the destination cart's files as they were. True means that the audio import
// succeeded as well.
bool cOrvalev2::ImportTransportFile(int32_t /*hwnd*/, const QString& HDRef, const QString& Filename,
                                    components::UnzipControl* duzip, const QString& ImportItem, bool SilentMode,
                                    QString* ReturnError, bool WriteHistory) {
    try {
        if (!orvale3_ || !CanEditCart(orvale3_->HVDirectory().get(), HDRef, true)) {
            if (WriteHistory)
                WriteCartStoreEvent(7, QStringLiteral("Import Transport File"),
                                    HDRef + QStringLiteral(" - user not allowed to write to destination"), 0);
            return false;
        }
        const int32_t n = ReferenceNumber(HDRef);
        // Valid cart numbers run from 1 to NumberCarts(); the number must be checked before it is
        // used to build paths.
        if (n < 1 || n > store_->NumberCarts()) return false;
        // An empty ImportItem means that the first matching entry decides which cart is taken.
        const QString item = platform::fs::FileBaseName(ImportItem);
        const QString destCartBase = store_->CartFileBase(n);
        const QString destFolder = platform::fs::FolderPart(destCartBase);

        std::unique_ptr<components::UnzipControl> own;
        if (!duzip) {
            own = std::make_unique<components::UnzipControl>();
            duzip = own.get();
        }
        // The archive is counted and checked before the destination is touched.
        ResetUnzipControl(*duzip);
        duzip->ZIPFile = Filename;
        duzip->Filespec = QStringLiteral("OVL*.WAV OVL*.LST");
        duzip->QuietFlag = SilentMode;
        duzip->Run(components::UnzipControl::ActionCount);
        if (duzip->ErrorCode != 0) return false;
        QString chosen;
        const int32_t count = duzip->ReturnCount;
        // The count run gives the number of matches, and each further run delivers the next name.
        // With ImportItem "ovl00012.wav" the entry "OVL00012.WAV" matches, as base names are
        // compared without regard to case.
        for (int32_t k = 0; k < count && chosen.isEmpty(); ++k) {
            duzip->Run(components::UnzipControl::ActionNext);
            const QString base = platform::fs::FileBaseName(duzip->ReturnString);
            if (item.isEmpty() || base.compare(item, Qt::CaseInsensitive) == 0) chosen = base;
        }
        // A base of a cart's form: "OVL" and digits, eight characters.
        if (chosen.size() != 8) chosen.clear();
        // Empty means that nothing matched or that the base was not eight characters long. The
        // length matters later, where mid(8) splits each file name into base and suffix.
        if (chosen.isEmpty()) {
            if (ReturnError) *ReturnError = QStringLiteral("This is not a valid Transport File");
            if (!SilentMode)
                platform::Ui().MsgBox(QStringLiteral("This is not a valid Transport File"),
                                      platform::mb::Exclamation | platform::mb::OKOnly,
                                      QString::fromLatin1(MessageCaption));
            return false;
        }

        // Made in the destination's folder rather than the temporary one, so unpacking needs space
        // and write access there.
        PrivateFolder temporary(destFolder);
        if (!temporary.IsValid()) return false;
        ResetUnzipControl(*duzip);
        duzip->ZIPFile = Filename;
        duzip->Destination = temporary.Path();
        duzip->QuietFlag = SilentMode;
        // Two patterns take the whole cart: for OVL00012 the first covers "OVL00012.WAV" and the
        // second "OVL00012-1.WAV". Other carts in the same archive are left packed.
        duzip->Filespec = chosen + QStringLiteral(".* ") + chosen + QStringLiteral("-*");
        duzip->Run(components::UnzipControl::ActionExtract);
        if (duzip->ErrorCode != 0) return false;

        // A linked cart brings its audio under the audio's own name: it
        // becomes the cart's audio, and the cart is not linked.
        const QString cartAudio = platform::paths::Join(temporary.Path(), chosen + QStringLiteral(".WAV"));
        for (const QString& name : platform::paths::ListDirectory(temporary.Path(), QStringLiteral("*.FLK"))) {
            const QString linkFile = platform::paths::Join(temporary.Path(), name);
            // Only the last part of the stored path counts, because the archive holds no folders:
            // "E:\Music\SONG.WAV" is looked up as "SONG.WAV".
            const QString linked = platform::fs::FileNamePart(TrimBlanks(firstLine(linkFile)));
            // The name comes out of the archive and is used in a file path, so it must pass the
            // entry name check. If it equals the cart's own audio name, that file is already
            // unpacked and must not be deleted and fetched again.
            if (components::zipnames::IsSafeEntryName(linked) &&
                linked.compare(platform::fs::FileNamePart(cartAudio), Qt::CaseInsensitive) != 0) {
                // Frees the name for the rename below. If the linked audio then cannot be
                // extracted, no audio is left and the check after this loop refuses the import.
                platform::fs::RemoveFile(cartAudio);
                ResetUnzipControl(*duzip);
                duzip->ZIPFile = Filename;
                duzip->Destination = temporary.Path();
                // Quoted because blanks separate patterns in Filespec; "MY SONG.WAV" would
                // otherwise be read as two.
                duzip->Filespec = QLatin1Char('"') + linked + QLatin1Char('"');
                duzip->Run(components::UnzipControl::ActionExtract);
                if (duzip->ErrorCode == 0)
                    platform::fs::RenameFile(platform::paths::Join(temporary.Path(), linked), cartAudio);
            }
            // Removed even when no audio was fetched, since what remains in this folder is placed
            // into the destination cart.
            platform::fs::RemoveFile(linkFile);
        }

        // A transport file without the cart's audio would leave a cart of
        // length 0 without audio, and one whose WAV header cannot be right
        // a cart no player reads: both are refused before the destination
        // is touched.
        const QString fault = platform::fs::FileExists(cartAudio) ? MultimediaAPI::WaveFileFormatFault(cartAudio)
                                                                  : QString();
        if (!platform::fs::FileExists(cartAudio) || !fault.isEmpty()) {
            // An empty fault at this point can only mean that the audio file is missing, as the
            // format is examined only for a file that exists.
            const QString text = fault.isEmpty()
                                     ? QStringLiteral("The Transport File holds no audio for its cart (no ") +
                                           platform::fs::FileNamePart(cartAudio) + QStringLiteral(")")
                                     : QStringLiteral("The Transport File's audio is a damaged WAV file: ") + fault;
            if (ReturnError) *ReturnError = text;
            if (!SilentMode)
                platform::Ui().MsgBox(text, platform::mb::Exclamation | platform::mb::OKOnly,
                                      QString::fromLatin1(MessageCaption));
            return false;
        }

        // Stays in force when the archive has no readable list file, so such an archive is still
        // imported, with an empty record.
        InfoWorkRecord archived = store_->EmptyWorkRecord();
        for (const QString& name : platform::paths::ListDirectory(temporary.Path(), QStringLiteral("*.LST"))) {
            const QString listFile = platform::paths::Join(temporary.Path(), name);
            InfoRecord stored = store_->EmptyInfoRecord();
            if (CartListFile::ReadSingleRecord(listFile, stored) == 0) archived = UnpackInfoRecord(stored);
            // The record travels in the plan's Records; the file must be gone before the remaining
            // files are collected for placement.
            platform::fs::RemoveFile(listFile);
        }

        // The archive's files replace the destination's as one change.
        CartPlacement placement{n, {}, false};
        for (const QString& name : platform::paths::ListDirectory(temporary.Path(), QStringLiteral("*"))) {
            if (name.size() < 8) continue;
            // The first eight characters, the source cart's base, are dropped: "OVL00012-1.WAV" is
            // placed as "-1.WAV" under the destination's number.
            placement.Files.push_back({platform::paths::Join(temporary.Path(), name), name.mid(8)});
        }
        TransferPlan plan;
        plan.Placements.push_back(placement);
        plan.Clear.push_back({n, true});
        plan.Records.push_back({n, archived, false});
        // The destination is emptied here, as a delete with history empties it.
        const TransferResult done = RunTransfer(*store_, plan);
        if (!done.Ok()) {
            // A failure in the Clear step is reported as a failed deletion; a failure in another
            // step only returns false.
            if (done.Step == TransferStep::Clear) reportDeletion(n, SilentMode, true, done);
            return false;
        }
        reportDeletion(n, SilentMode, true, done);

        QString info;
        // Works on the audio file the transfer has just put in place, so it cannot run earlier.
        const bool imported = ImportAudioIntoCart(0, store_->CartAudioFileName(n, false), n, false, false, nullptr,
                                                  info, false);
        if (imported) {
            if (WriteHistory)
                WriteCartStoreEvent(7, QStringLiteral("Import Audio"),
                                    QLatin1Char('\'') + Filename + QStringLiteral("' into Cart ") + TrimBlanks(HDRef), 1);
            // Held to the end of this branch, so it spans both the reading and the rewriting of
            // the record. A negative TotalLength in the archived record skips the lock and the
            // merge.
            const auto lock = archived.TotalLength >= 0 ? store_->LockInfoRecord(n) : CartListFile::RecordLock();
            // A record another workstation keeps past the wait keeps the imported values.
            if (archived.TotalLength >= 0 && lock.Error() != EAGAIN) {
                InfoWorkRecord now;
                store_->ReadInfoRecord(now, n);
                const auto& g = helpers::General();
                // The archived record keeps its other fields, while the timings come from the
                // record as it stands after the audio import. Negative values become 0 here: -1
                // gives 0, 12.5 stays 12.5.
                archived.TotalLength = float(g.MaximumOf(now.TotalLength, 0));
                archived.AudioStart = float(g.MaximumOf(now.AudioStart, 0));
                archived.AudioEnd = float(g.MaximumOf(now.AudioEnd, 0));
                archived.AudioLength = float(g.MaximumOf(now.AudioLength, 0));
                archived.IntroStart = float(g.MaximumOf(now.IntroStart, 0));
                archived.IntroEnd = float(g.MaximumOf(now.IntroEnd, 0));
                archived.Extro = float(g.MaximumOf(now.Extro, 0));
                // Hook and loop points are copied without the lower limit of 0, so negative values
                // survive.
                archived.HookStart = now.HookStart;
                archived.HookEnd = now.HookEnd;
                archived.LoopStart = now.LoopStart;
                archived.LoopEnd = now.LoopEnd;
                store_->WriteInfoRecord(archived, n, true);
            }
        } else {
            // The transfer is not undone at this point: the destination already holds the
            // archive's files although the result is false.
            if (ReturnError) *ReturnError = QStringLiteral("The audio of the Transport File could not be imported into the cart");
            if (WriteHistory)
                WriteCartStoreEvent(7, QStringLiteral("Import Audio"),
                                    QLatin1Char('\'') + Filename + QStringLiteral("' into Cart ") + HDRef, 0);
        }
        return imported;
    } catch (...) {
        LogEscapedError("cOrvalev2.ImportTransportFile");
        return false;
    }
}

} // namespace orvale
