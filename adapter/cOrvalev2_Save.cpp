// Saving carts: the information record, the extra-information file, the
// notes files and the link file.  Every file is written whole to a temporary
// file and renamed over the old one, so a failed write leaves the old file.
#include "adapter/cOrvalev2.h"

#include "adapter/CartReference.h"
#include "adapter/FileErrors.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/VbText.h"

#include <cerrno>

namespace orvale {
namespace {

const QString kCopyright = QStringLiteral("Copyright");
const QString kInternet = QStringLiteral("Internet");

// The most loops a cart stores: bit 9 of the count's bits marks an endless
// loop, so a finite count keeps below it (512 would read back as endless).
constexpr int32_t kMostLoops = 511;

// The loop word of a cart: bit 15 a loop, bit 9 endless, bits 0-8 the count,
// bit 14 play to the end.  A larger count is stored as the most there is,
// and the debug log says so.
int16_t buildLoopWord(const cHardDiskItem& cart) {
    if (!(cart.LoopEnd > 0)) return 0;
    uint16_t word = kLoopDefined;
    if (cart.LoopNumberLoops < 1) {
        word |= kLoopEndless;
    } else {
        if (cart.LoopNumberLoops > kMostLoops)
            WriteDebugLog(QStringLiteral("Cart %1: a loop of %2 passes is stored as %3 passes, the most a cart holds")
                              .arg(cart.Reference)
                              .arg(cart.LoopNumberLoops)
                              .arg(kMostLoops),
                          5);
        word |= uint16_t(std::min<int32_t>(cart.LoopNumberLoops, kMostLoops));
    }
    if (cart.LoopPlayToEnd) word |= kLoopPlayToEnd;
    return int16_t(word);
}

void copyCartIntoRecord(const cHardDiskItem& cart, InfoWorkRecord& w) {
    w.Line1 = FixedLengthText(cart.ItemTitle, InfoWorkRecord::kLineLength);
    w.Line2 = FixedLengthText(cart.ArtistName(1), InfoWorkRecord::kLineLength);
    w.Line3 = FixedLengthText(cart.description(1), InfoWorkRecord::kLineLength);
    w.TotalLength = cart.TotalLength;
    w.AudioStart = cart.AudioStart();
    w.AudioEnd = cart.AudioEnd;
    w.AudioLength = cart.AudioLength();
    w.IntroStart = cart.IntroStart();
    w.IntroEnd = cart.IntroEnd();
    w.Extro = cart.Extro();
    w.HookStart = cart.HookStart;
    w.HookEnd = cart.HookEnd;
    w.LoopStart = cart.LoopStart;
    w.LoopEnd = cart.LoopEnd;
    w.LoopWord = buildLoopWord(cart);
    w.BackColour = cart.BackColour;
    w.TextColour = cart.TextColour;
    w.EndType = int16_t(cart.EndType);
    for (int16_t k = 1; k <= 5; ++k) {
        w.LastPlay[k - 1] = cart.LastPlay(k);
        w.LastPlayLocation[k - 1] = cart.LastPlayLocation(k);
    }
    w.IntroStartHW = cart.IntroStartHW;
    w.IntroEndHW = cart.IntroEndHW;
    w.ExtroHW = cart.ExtroHW;
    w.HookStartHW = cart.HookStartHW;
    w.HookEndHW = cart.HookEndHW;
}

// A duration as the file keeps it: the Single's general text, a point as the
// decimal separator whatever the locale.
QString durationText(float value) { return platform::vb::CStrSingle(value); }

void setCopyrightKeys(platform::ini::IniDocument& ini, const CopyrightInfo& c) {
    ini.SetValue(kCopyright, QStringLiteral("ProductTitle"), TrimBlanks(c.ProductTitle));
    ini.SetValue(kCopyright, QStringLiteral("MusicTitle"), TrimBlanks(c.MusicTitle));
    ini.SetValue(kCopyright, QStringLiteral("RecordLabel"), TrimBlanks(c.RecordLabel));
    ini.SetValue(kCopyright, QStringLiteral("RecordNumber"), TrimBlanks(c.RecordNumber));
    ini.SetValue(kCopyright, QStringLiteral("Composer"), TrimBlanks(c.Composer));
    ini.SetValue(kCopyright, QStringLiteral("Performer"), TrimBlanks(c.Performer));
    ini.SetValue(kCopyright, QStringLiteral("Publisher"), TrimBlanks(c.Publisher));
    ini.SetValue(kCopyright, QStringLiteral("CopyrightCode"), TrimBlanks(c.CopyrightCode));
    ini.SetValue(kCopyright, QStringLiteral("TotalDuration"), durationText(c.TotalDuration));
    ini.SetValue(kCopyright, QStringLiteral("MusicDuration"), durationText(c.MusicDuration));
}

// The INI file as it is, or a new one; nullopt for a file that exists but
// cannot be read (it is then left alone).
std::optional<platform::ini::IniDocument> loadIni(const QString& file) {
    if (!platform::fs::FileExists(file)) return platform::ini::IniDocument();
    return platform::ini::IniDocument::Load(file);
}

// Replaces a notes file with the text, or removes it when the text is blank.
// False only when new notes could not be written.
bool replaceNotes(const QString& file, const QString& text) {
    if (TrimBlanks(text).isEmpty()) {
        if (helpers::Files().FileLength(file) > 0) platform::fs::RemoveFile(file);
        return true;
    }
    return platform::fs::WriteAllAtomic(file, platform::codepage::ToAnsi(text));
}

} // namespace

int32_t cOrvalev2::SaveHDItem(const QString& HDRef, cHardDiskItem& cHDItem, enHDInfoLevel InfoLevel,
                              bool WriteHistory, bool WriteCartChunk) {
    try {
        WriteDebugLog(QStringLiteral("SaveHDItem - Orvale2 - ") + HDRef, 10, dmIndent);
        cartChunkFault_.clear();
        const int32_t n = ReferenceNumber(HDRef);
        if (n > store_->NumberCarts() || n < 1) {
            WriteDebugLog(QStringLiteral("Invalid Cart Number ") + QString::number(n), 10, dmOutdent);
            return -1;
        }
        // A location this account may only read refuses the save at once.
        if (const QString refusal = store_->WriteRefusal(n); !refusal.isEmpty()) {
            if (WriteHistory)
                WriteCartStoreEvent(3, QStringLiteral("Save Cart"),
                                    HDRef + QStringLiteral(" - Fail code: ") + QString::number(kErrPermissionDenied) +
                                        QStringLiteral(" (") + refusal + QLatin1Char(')'),
                                    0);
            WriteDebugLog(QStringLiteral("Cart ") + HDRef + QStringLiteral(" cannot be saved: ") + refusal, 5, dmOutdent);
            return kErrPermissionDenied;
        }
        // Another workstation's read-modify-write of this record waits.
        const auto lock = store_->LockInfoRecord(n);
        if (lock.Error() == EAGAIN) {
            // Another workstation keeps the record: the save fails as a file in use.
            const int32_t error = LockError(lock);
            if (WriteHistory)
                WriteCartStoreEvent(3, QStringLiteral("Save Cart"),
                                    HDRef + QStringLiteral(" - Fail code: ") + QString::number(error), 0);
            WriteDebugLog(QStringLiteral("Cart in use"), 10, dmOutdent);
            return error;
        }
        InfoWorkRecord w;
        if (store_->ReadInfoRecord(w, n) != 0) {
            WriteDebugLog(QStringLiteral("Failed to read cart"), 10, dmOutdent);
            return -1;
        }
        const bool fillsEmptyCart = w.TotalLength < 0 && cHDItem.TotalLength >= 0;

        cHDItem.Reference = QString::number(n);
        cHDItem.AudioFileName = store_->CartAudioFileName(n, false);
        copyCartIntoRecord(cHDItem, w);

        const QString base = store_->CartFileBase(n);
        const int32_t level = int32_t(InfoLevel);
        int32_t result = 0;
        if ((level & 65) == 65) {
            const QString infoFile = base + QStringLiteral(".INF");
            if (auto ini = loadIni(infoFile)) {
                CopyrightInfo c;
                c.ProductTitle = cHDItem.CopyrightProductTitle;
                c.MusicTitle = cHDItem.CopyrightMusicTitle;
                c.RecordLabel = cHDItem.CopyrightRecordLabel;
                c.RecordNumber = cHDItem.CopyrightRecordNumber;
                c.Composer = cHDItem.CopyrightComposer;
                c.Performer = cHDItem.CopyrightPerformer;
                c.Publisher = cHDItem.CopyrightPublisher;
                c.CopyrightCode = cHDItem.CopyrightCode;
                c.TotalDuration = cHDItem.CopyrightTotalDuration;
                c.MusicDuration = cHDItem.CopyrightMusicDuration;
                setCopyrightKeys(*ini, c);
                ini->SetValue(kInternet, QStringLiteral("WebNotes"),
                              helpers::General().EncodeText(TrimBlanks(cHDItem.WebNotes)));
                ini->SetValue(kInternet, QStringLiteral("ArtistWebLink"), cHDItem.ArtistURL);
                // Encoded like the web notes: the reader decodes both, and a
                // plain value stored earlier decodes to itself.
                ini->SetValue(kInternet, QStringLiteral("OnlineStoreRef"),
                              helpers::General().EncodeText(cHDItem.OnlineStoreReference));
                if (!ini->Save(infoFile)) WriteDebugLog(QStringLiteral("Could not write ") + infoFile, 10);
                store_->FileOperations().StepDone();
            }
            if (!cHDItem.WebNotes.isEmpty()) w.ExtraContentFlags |= kExtraWebNotes;
        }
        if ((level & 255) == 255) {
            // The new notes replace the old ones before anything is removed.
            const bool hasNotes = !TrimBlanks(cHDItem.NotesRTF).isEmpty();
            if (!replaceNotes(base + QStringLiteral(".RTF"), cHDItem.NotesRTF)) result = kErrPathFileAccess;
            else if (helpers::Files().FileLength(base + QStringLiteral(".TXT")) > 0)
                platform::fs::RemoveFile(base + QStringLiteral(".TXT"));
            store_->FileOperations().StepDone();
            if (hasNotes) w.ExtraContentFlags |= kExtraNotes;
            const bool hasDab = !TrimBlanks(cHDItem.DABNotes).isEmpty();
            if (result == 0 && !replaceNotes(base + QStringLiteral(".DAB"), cHDItem.DABNotes))
                result = kErrPathFileAccess;
            store_->FileOperations().StepDone();
            if (hasDab) w.ExtraContentFlags |= kExtraDABNotes;
            cHDItem.FullInfo = true;
        }

        // A notes file that could not be written keeps the record as it was.
        if (result == 0) result = store_->WriteInfoRecord(w, n, WriteCartChunk);
        store_->FileOperations().StepDone();

        if (WriteHistory) {
            if (result != 0) {
                WriteCartStoreEvent(3, QStringLiteral("Save Cart"),
                                    HDRef + QStringLiteral(" - Fail code: ") + QString::number(result), 0);
            } else {
                if (fillsEmptyCart) WriteCartStoreEvent(1, QStringLiteral("New Cart"), HDRef, 1);
                WriteCartStoreEvent(3, QStringLiteral("Save Cart"), HDRef, 1);
            }
        }
        WriteDebugLog(QStringLiteral("Finished OK"), 10, dmOutdent);
        return result;
    } catch (...) {
        LogEscapedError("cOrvalev2.SaveHDItem");
        WriteDebugLog(QStringLiteral("SaveHDItem failed"), 10, dmOutdent);
        return -1;
    }
}

bool cOrvalev2::SetHDLinkFileName(const QString& HDRef, const QString& LinkFileName) {
    try {
        // Nothing is written for a reference that names no cart.
        if (!IsHDReferenceValid(HDRef)) return false;
        const int32_t n = ReferenceNumber(HDRef);
        const QString linkFile = store_->CartFileBase(n) + QStringLiteral(".FLK");
        if (!LinkFileName.isEmpty()) {
            QString path = LinkFileName;
            path.remove(QLatin1Char('"'));
            // One line: a line break would make the rest another line.
            path.remove(QLatin1Char('\r'));
            path.remove(QLatin1Char('\n'));
            errno = 0;
            if (!platform::fs::WriteAllAtomic(linkFile, platform::codepage::ToAnsi(path + QStringLiteral("\r\n")))) {
                // The system's reason ("Disk full"), not a guess.
                ReportError(QStringLiteral("deleting the link information for this cart"),
                            errno != 0 ? FileErrorFromErrno(errno) : kErrPathFileAccess, false);
                return false;
            }
            return true;
        }
        if (helpers::Files().FileLength(linkFile) < 0) return true;
        if (!platform::fs::RemoveFile(linkFile)) {
            ReportError(QStringLiteral("deleting the link information for cart ") + HDRef, kErrPathFileAccess, false);
            return false;
        }
        return true;
    } catch (...) {
        LogEscapedError("cOrvalev2.SetHDLinkFileName");
        return false;
    }
}

bool WriteCopyrightSection(const QString& infoFile, const CopyrightInfo& C) {
    if (infoFile.size() <= 4) return false;
    const bool empty = C.ProductTitle.isEmpty() && C.MusicTitle.isEmpty() && C.RecordLabel.isEmpty() &&
                       C.RecordNumber.isEmpty() && C.Composer.isEmpty() && C.Performer.isEmpty() &&
                       C.Publisher.isEmpty() && C.CopyrightCode.isEmpty() && C.TotalDuration == 0 &&
                       C.MusicDuration == 0;
    auto ini = loadIni(infoFile);
    if (!ini) return false;
    if (empty) {
        if (!platform::fs::FileExists(infoFile)) return true;
        ini->RemoveSection(kCopyright);
    } else {
        setCopyrightKeys(*ini, C);
    }
    return ini->Save(infoFile);
}

bool cOrvalev2::WriteExtraInfoFile(int32_t n, const CopyrightInfo& C) {
    return WriteCopyrightSection(store_->CartFileBase(n) + QStringLiteral(".INF"), C);
}

} // namespace orvale
