// Importing an audio file into a cart: the cart's record is rebuilt from the
// file's cart chunk or broadcast-extension chunk, and the audio (or a link
// to it) takes the place of the cart's files in one change, so the cart's
// old content stays until the new audio is in place.
#include "adapter/cOrvalev2.h"
#include "Common/General/DebugLog.h"

#include "adapter/CartReference.h"
#include "adapter/CartTransfer.h"
#include "adapter/ExtraInfoFile.h"
#include "adapter/FileErrors.h"
#include "adapter/StoreCartChunk.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "Common/General/ParameterText.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace orvale {
namespace {

using MultimediaAPI::FieldText;

QString trimmedField(const char* field, int width) { return TrimBlanks(FieldText(field, width)); }
// Takes the width from the array's type, so a chunk field cannot be passed with the wrong length.
template <std::size_t N>
QString trimmedField(const char (&field)[N]) { return trimmedField(field, int(N)); }

// Blanks go before the cut, so they do not use up the 50 characters; the result is then brought to
// the fixed line length of the record.
QString line(const QString& text) { return FixedLengthText(TrimBlanks(text).left(50), InfoWorkRecord::kLineLength); }

// Case does not matter, but the word must match whole. A missing or unknown word gives
// cheNonSpecific.
int16_t endingFrom(const QString& value) {
    const QString v = value.toUpper();
    if (v == QLatin1String("ENDS")) return cheEnd;
    if (v == QLatin1String("FADES")) return cheFades;
    if (v == QLatin1String("SLOWFADE")) return cheSlowFade;
    if (v == QLatin1String("SUSTAIN")) return cheSustain;
    return cheNonSpecific;
}

// Looks up name=value in the blank-separated user text. No value gives nullopt, which lets the
// caller keep the colour the record already has.
std::optional<int32_t> colourFrom(const QString& userDef, const char* name) {
    QString value = GetParameter(userDef, QString::fromLatin1(name), QStringLiteral("="), false, QStringLiteral(" "));
    if (value.isEmpty()) return std::nullopt;
    // Visual Basic's Val reads a four-digit hex number without the closing ampersand as 16 bits:
    // &HFFFF is -1, while &HFFFF& is 65535. The suffix keeps such colours from turning negative.
    if (!value.endsWith(QLatin1Char('&'))) value += QLatin1Char('&');
    const double number = platform::vb::Val(value);
    // The step through 64 bits matters for values above 2147483647, which a double cannot be
    // converted to int32_t with defined results. So 4278190080 becomes -16777216, the same 32
    // bits.
    return int32_t(int64_t(number));
}

// What the cart chunk gives the record, and the texts kept for later steps.
struct ChunkTexts {
    QString Title, Artist, Url, Tag;
};

// Expects w to hold its defaults already: colours and times that the chunk does not give stay as
// they are. The format is read from infoFile, the file the chunk came from, because the timers
// count that file's samples.
void applyCartChunk(const CartChunkRecord& c, const QString& tag, const QString& infoFile, InfoWorkRecord& w,
                    ChunkTexts& texts) {
    texts.Title = trimmedField(c.Title);
    texts.Artist = trimmedField(c.Artist);
    texts.Url = trimmedField(c.URL);
    texts.Tag = tag;
    w.Line1 = line(texts.Title);
    w.Line2 = line(texts.Artist);
    const QString client = trimmedField(c.ClientID);
    // The client fills the third line; the classification stands in when there is none.
    w.Line3 = line(client.isEmpty() ? trimmedField(c.Classification) : client);

    const QString userDef = FieldText(c.UserDef);
    if (const auto back = colourFrom(userDef, "BackColor")) w.BackColour = *back;
    if (const auto fore = colourFrom(userDef, "ForeColor")) w.TextColour = *fore;
    w.EndType = endingFrom(GetParameter(userDef, QStringLiteral("EndingType"), QStringLiteral("="), false,
                                        QStringLiteral(" ")));

    tyWaveFormat format{};
    int32_t dataSize = 0;
    // Timers are skipped when the format cannot be read or the sample rate is 0, which also keeps
    // the division below from dividing by zero.
    if (MultimediaAPI::ReadWaveFormat(infoFile, format, dataSize) == 0 && format.nSamplesPerSec > 0) {
        // The MRK codes are taken as hook and loop points just for files from this producer; in
        // other files they may mean something else and are ignored.
        const bool ours = trimmedField(c.ProducerAppID).contains(QLatin1String("Halvern"), Qt::CaseInsensitive);
        for (const auto& timer : c.PostTimer) {
            // A value of -1 marks a timer slot that is not in use.
            if (timer.Value == -1) continue;
            // Timers count samples: 441000 at 44100 samples per second is 10 seconds.
            const float seconds = float(double(timer.Value) / double(format.nSamplesPerSec));
            const QString code = platform::codepage::FromAnsi(timer.Usage, 4);
            // The first three letters choose the kind of mark and the fourth tells start from end
            // or gives a number, both without regard to case. The slots are read in order, so when
            // SEG and OUT both occur, the later one sets Extro.
            const QString head = code.left(3).toUpper();
            const QChar fourth = code.size() > 3 ? code.at(3).toLower() : QChar();
            if (head == QLatin1String("SEG") || head == QLatin1String("SEC") || head == QLatin1String("OUT")) {
                w.Extro = seconds;
            } else if (head == QLatin1String("INT")) {
                // INTs and INT1 mark the start of the intro. Any other fourth character, or none,
                // is taken as its end.
                if (fourth == QLatin1Char('s') || fourth == QLatin1Char('1')) w.IntroStart = seconds;
                else w.IntroEnd = seconds;
            } else if (head == QLatin1String("MRK") && ours) {
                if (fourth == QLatin1Char('1')) w.HookStart = seconds;
                else if (fourth == QLatin1Char('2')) w.HookEnd = seconds;
                else if (fourth == QLatin1Char('3')) w.LoopStart = seconds;
                else if (fourth == QLatin1Char('4')) w.LoopEnd = seconds;
            }
        }
    }
    // The loop word is set just when a loop end is known. The constant is larger than an int16_t
    // holds, so the cast keeps its bits and the field reads as a negative number.
    if (w.LoopEnd > 0) w.LoopWord = int16_t(0x800A);
}

// Fills the three lines and returns the text for the notes; the times in w stay as they were. A
// description of 120 characters gives characters 0 to 49 to the first line and 50 to 99 to the
// second, and the last 20 are found in the notes alone. The returned text always has the "Created
// on" part, so this source leads to a notes file.
QString applyBext(const MultimediaAPI::tyBextChunk& b, InfoWorkRecord& w) {
    const QString description = FieldText(b.Description);
    w.Line1 = line(description.left(50));
    w.Line2 = line(description.mid(50, 50));
    w.Line3 = line(trimmedField(b.Originator));
    QString notes = TrimBlanks(description);
    if (!trimmedField(b.Originator).isEmpty()) notes += QLatin1Char('\r') + trimmedField(b.Originator);
    if (!trimmedField(b.OriginatorReference).isEmpty()) notes += QLatin1Char('\r') + trimmedField(b.OriginatorReference);
    notes += QStringLiteral("\rCreated on ") + trimmedField(b.OriginationDate) + QStringLiteral(", at ") +
             trimmedField(b.OriginationTime);
    return notes;
}

// Adds write permission for the owner and leaves the other mode bits alone. A file moved in by
// renaming keeps its mode, so a read-only original would otherwise make a read-only cart. A
// failure is not reported.
void clearReadOnly(const QString& path) {
    const QByteArray native = QFile::encodeName(platform::paths::ToNative(path));
    struct stat sb;
    if (::stat(native.constData(), &sb) == 0 && !(sb.st_mode & S_IWUSR)) ::chmod(native.constData(), sb.st_mode | S_IWUSR);
}

// The store's record claim behind the engine's cart claim.
class StoreClaim : public HDItemClaim {
public:
    explicit StoreClaim(std::unique_ptr<CartStore::RecordClaim> claim) : claim_(std::move(claim)) {}

private:
    // Owned here, so the store's claim lasts as long as this object. The caller must keep the
    // object until its work on the cart is finished.
    std::unique_ptr<CartStore::RecordClaim> claim_;
};

} // namespace

// A null result has two meanings, told apart by InUse: true when the store answered with an error
// number above zero, false when there is no store or the claim failed otherwise.
std::unique_ptr<HDItemClaim> cOrvalev2::ClaimHDItem(const QString& HDRef, bool& InUse) {
    InUse = false;
    if (!store_) return nullptr;
    int32_t error = 0;
    std::unique_ptr<CartStore::RecordClaim> claim = store_->ClaimInfoRecord(ReferenceNumber(HDRef), error);
    if (!claim) {
        InUse = error > 0;
        return nullptr;
    }
    return std::make_unique<StoreClaim>(std::move(claim));
}

// An empty text means no refusal is known. It is also the answer without a store or for a
// reference that gives no positive number.
QString cOrvalev2::HDItemWriteRefusal(const QString& HDRef) {
    if (!store_) return {};
    const int32_t n = ReferenceNumber(HDRef);
    return n > 0 ? store_->WriteRefusal(n) : QString();
}

// Checks the rights, which ImportAudioIntoCart does not do, and turns exceptions into false. The
// problem text is cleared first, so it belongs to this import; it can also be set when the result
// is true, as a warning.
bool cOrvalev2::ImportAudioFile(int32_t hwnd, const QString& HDRef, const QString& Filename, bool LinkToFile,
                                bool DeleteOriginal, bool* ReturnInformationRead, const QString& InformationFileName,
                                bool WriteHistory) {
    lastImportProblem_.clear();
    try {
        if (!orvale3_ || !CanEditCart(orvale3_->HVDirectory().get(), HDRef, true)) {
            if (WriteHistory)
                WriteCartStoreEvent(7, QStringLiteral("Import Audio"),
                                    HDRef + QStringLiteral(" - user not allowed to write to destination"), 0);
            lastImportProblem_ = QStringLiteral("the user may not write to cart ") + HDRef;
            return false;
        }
        // The import fills in an empty information file name through its reference parameter, so
        // it gets a copy of the constant argument.
        QString info = InformationFileName;
        return ImportAudioIntoCart(hwnd, Filename, ReferenceNumber(HDRef), LinkToFile, DeleteOriginal,
                                   ReturnInformationRead, info, WriteHistory);
    } catch (...) {
        LogEscapedError("cOrvalev2.ImportAudioFile");
        return false;
    }
}

namespace {

QString native(const QString& path) { return platform::paths::ToNative(path); }

// The system's reason for the call that just failed (errno cleared before it).
QString systemReason() {
    // Not each failing write leaves an errno; the general wording covers the case where it is
    // still zero.
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("the file could not be written");
}

// Canonical paths resolve links and dot parts, so two spellings of one folder compare equal. For a
// folder that does not exist the path is empty, and without the last test two missing folders
// would count as the same.
bool sameFolder(const QString& a, const QString& b) {
    return QFileInfo(native(platform::fs::FolderPart(a))).canonicalFilePath() ==
               QFileInfo(native(platform::fs::FolderPart(b))).canonicalFilePath() &&
           !QFileInfo(native(platform::fs::FolderPart(a))).canonicalFilePath().isEmpty();
}

} // namespace

// Checks the audio, builds the new record in memory, then either renews the extra files and record
// in place or replaces the whole cart by a transfer. The length comes from audioFile, the texts
// and timers from InformationFileName, which may be another file. The caller must have checked the
// rights.
bool cOrvalev2::ImportAudioIntoCart(int32_t /*hwnd*/, const QString& audioFile, int32_t n, bool linkToFile,
                                    bool deleteSource, bool* ReturnInformationRead, QString& InformationFileName,
                                    bool writeHistory) {
    if (InformationFileName.isEmpty()) InformationFileName = audioFile;
    const QString title = QStringLiteral("Import Audio");
    const QString what = QLatin1Char('\'') + InformationFileName + QStringLiteral("' into Cart ") + QString::number(n);
    // Fails with the event's reason; `problem` says what happened to whom asks.
    const auto fail = [&](const char* reason, const QString& problem) {
        // The log entry depends on writeHistory, but the problem text is kept in either case. The
        // constant false lets a check fail with a single return statement.
        if (writeHistory) WriteCartStoreEvent(7, title, what + QString::fromLatin1(reason), 0);
        lastImportProblem_ = problem;
        return false;
    };
    // Written as a negated comparison so that zero and negative lengths are both refused.
    if (!(helpers::Files().FileLength(audioFile) > 0))
        return fail(" - file not found", native(audioFile) + QStringLiteral(": the file is missing or empty"));
    // Valid carts run from 1 to NumberCarts inclusive. The event has its own wording here, since
    // there is no cart number worth naming in it.
    if (n < 1 || n > store_->NumberCarts()) {
        if (writeHistory)
            WriteCartStoreEvent(7, title, QLatin1Char('\'') + InformationFileName + QStringLiteral("' - no cart number"), 0);
        lastImportProblem_ = QStringLiteral("there is no cart ") + QString::number(n);
        return false;
    }
    // Audio the store cannot read as a WAV file would make a cart of no length.
    {
        tyWaveFormat format{};
        int32_t dataSize = 0;
        if (MultimediaAPI::ReadWaveFormat(audioFile, format, dataSize) != 0 || format.nAvgBytesPerSec == 0)
            return fail(" - not a WAV file", native(audioFile) + QStringLiteral(": it is not a WAV file"));
    }
    // Nor does a WAV file whose format fields contradict one another go in
    // as it is: the players and other programs would not read it, or read a
    // false length.  The importing tool converts such a file first.
    if (const QString fault = MultimediaAPI::WaveFileFormatFault(audioFile); !fault.isEmpty())
        return fail(" - damaged WAV file", native(audioFile) + QStringLiteral(": it is a damaged WAV file: ") + fault);
    // A cart's own audio must not go through the transfer below, which clears the cart's files and
    // so would name its own source among them.
    const bool sameFile = audioFile.compare(store_->CartAudioFileName(n, false), Qt::CaseInsensitive) == 0;

    InfoWorkRecord w = store_->EmptyWorkRecord();
    // Without timers the audio plays whole: a file of 183.5 seconds gets 183.5 as AudioEnd and
    // Extro. A cart chunk applied later may replace Extro; an OUT timer of 7938000 at 44100
    // samples per second makes it 180.
    const float length = MultimediaAPI::GetWaveFileLength(audioFile);
    w.TotalLength = w.AudioLength = w.AudioEnd = w.Extro = length;
    w.AudioStart = w.IntroStart = w.IntroEnd = 0;

    bool fromChunk = false, taken = false;
    ChunkTexts texts;
    QString notes;
    CartChunkRecord chunk;
    QString tag;
    // A cart chunk takes precedence over a broadcast-extension chunk. One that is read but has a
    // blank version gives no data, and the other chunk is then not tried either, so the lines come
    // from the file name.
    if (ReadStoreCartChunk(InformationFileName, chunk, tag)) {
        if (!TrimBlanks(FieldText(chunk.Version)).isEmpty()) {
            applyCartChunk(chunk, tag, InformationFileName, w, texts);
            notes = texts.Tag;
            fromChunk = taken = true;
        }
    } else {
        MultimediaAPI::tyBextChunk bext;
        QString history;
        if (MultimediaAPI::ReadBextChunk(InformationFileName, bext, history)) {
            notes = applyBext(bext, w);
            taken = true;
        }
    }
    // Set to true or left alone, so the caller must start it at false.
    if (taken && ReturnInformationRead) *ReturnInformationRead = true;
    if (!taken) {
        w.Line1 = line(platform::fs::FileBaseName(InformationFileName));
        w.Line2 = line(QStringLiteral("(Imported)"));
        w.Line3 = line(QString());
    }
    const bool copyrightApplies = fromChunk && cartbank_ && cartbank_->StoreCopyrightInformationInCartChunk != 0;
    const bool withInfo = copyrightApplies || !texts.Url.isEmpty();
    const QString base = store_->CartFileBase(n);

    // The extra-information file and the notes as they are to be: into
    // `infoFile` and `notesFile`.  False with the problem set.
    const auto writeExtras = [&](const QString& infoFile, const QString& notesFile, const QString& infoShown,
                                 const QString& notesShown) {
        // Writing goes to infoFile and notesFile, while the problem texts name infoShown and
        // notesShown. That way a failed write under the reserved name is reported under the cart's
        // own file name.
        if (copyrightApplies) {
            CopyrightInfo c;
            c.ProductTitle = c.MusicTitle = texts.Title;
            c.Composer = c.Performer = texts.Artist;
            errno = 0;
            if (!WriteCopyrightSection(infoFile, c))
                return fail(" - couldn't save copyright information", native(infoShown) + QStringLiteral(": ") + systemReason());
            store_->FileOperations().StepDone();
        }
        errno = 0;
        if (!texts.Url.isEmpty()) {
            if (!platform::ini::WritePrivateProfileString(QStringLiteral("Internet"), QStringLiteral("ArtistWebLink"),
                                                          texts.Url, infoFile))
                return fail(" - couldn't save copyright information", native(infoShown) + QStringLiteral(": ") + systemReason());
        } else if (copyrightApplies && platform::fs::FileExists(infoFile)) {
            // With no value given the key is removed. This matters when the cart's own audio is
            // imported again: its .INF file may still hold the link of the previous content.
            platform::ini::WritePrivateProfileString(QStringLiteral("Internet"), QStringLiteral("ArtistWebLink"),
                                                     std::nullopt, infoFile);
        }
        if (!notes.isEmpty()) {
            errno = 0;
            if (!platform::fs::WriteAllAtomic(notesFile, platform::codepage::ToAnsi(notes + QStringLiteral("\r\n")))) {
                // The error number and its text are taken before the event is logged, because the
                // log's own system calls may change errno.
                const int error = errno;
                const QString reason = systemReason();
                if (writeHistory) WriteCartStoreEvent(7, title, what + QStringLiteral(" - couldn't save cart notes"), 0);
                ReportError(QStringLiteral("importing the notes"), error != 0 ? FileErrorFromErrno(error) : kErrPathFileAccess,
                            false);
                lastImportProblem_ = native(notesShown) + QStringLiteral(": ") + reason;
                return false;
            }
            store_->FileOperations().StepDone();
        }
        return true;
    };

    bool moved = false;
    if (sameFile) {
        // The cart's own audio again: its extra files, then its record.
        bool found = false;
        const QString notesFile = store_->CartNotesFileName(n, found);
        if (!writeExtras(base + QStringLiteral(".INF"), notesFile, base + QStringLiteral(".INF"), notesFile))
            return false;
        // The lock lives to the end of this branch and so covers the record write; it is released
        // before the cart is read back below.
        const auto lock = store_->LockInfoRecord(n);
        errno = 0;
        // EAGAIN says that somebody else holds the record. errno was cleared after the lock was
        // taken, so the reason given for a failed write is that of the write.
        if (lock.Error() == EAGAIN)
            return fail(" - couldn't save cart information", QStringLiteral("cart ") + QString::number(n) +
                                                                 QStringLiteral(" is in use on another workstation"));
        if (store_->WriteInfoRecord(w, n, true) != 0)
            return fail(" - couldn't save cart information",
                        QStringLiteral("the record of cart ") + QString::number(n) + QStringLiteral(" could not be written: ") +
                            systemReason());
    } else {
        // The new audio (or its link), its extra files and the record replace
        // the cart's files as one change: a failure leaves the cart as it was.
        // The extra files are made first, under a reserved name beside the cart.
        const QString folder = platform::fs::FolderPart(base);
        // The reserved name lies in the cart's own folder so that the finished files can be
        // renamed into place instead of copied.
        ReservedBase staging(folder);
        if (!staging.IsValid())
            return fail(" - couldn't save cart information",
                        native(folder) + QStringLiteral(": no name could be reserved there for the import"));
        TransferPlan plan;
        plan.CopyCaption = QStringLiteral("Importing Audio");
        plan.UseProgress = useProgressCopy();
        std::vector<TransferSource> extras;
        if (linkToFile) {
            QString path = audioFile;
            // Quotes around the path are removed, since the link file holds the bare path on one
            // line.
            path.remove(QLatin1Char('"'));
            const QString linkFile = staging.Path(QStringLiteral(".FLK"));
            errno = 0;
            if (!platform::fs::WriteAllAtomic(linkFile, platform::codepage::ToAnsi(path + QStringLiteral("\r\n"))))
                return fail(" - couldn't save cart information",
                            native(base + QStringLiteral(".FLK")) + QStringLiteral(": ") + systemReason());
            extras.push_back({linkFile, QStringLiteral(".FLK")});
        } else {
            // A source that is to go anyway and lies beside the cart (a
            // converted copy) is moved in: no second copy of the audio.
            moved = deleteSource && sameFolder(audioFile, base);
            // The audio has to be the first placement, because the failure text below knows it by
            // Placement == 0. With a link there is no audio placement and the extras come first,
            // which is why that test also looks at linkToFile.
            plan.Placements.push_back({n, {{audioFile, QStringLiteral(".WAV")}}, !moved});
        }
        if (!writeExtras(staging.Path(QStringLiteral(".INF")), staging.Path(QStringLiteral(".RTF")),
                         base + QStringLiteral(".INF"), base + QStringLiteral(".RTF"))) {
            // The cart has not been touched at this point, so removing the files under the
            // reserved name undoes the whole attempt.
            for (const char* suffix : {".FLK", ".INF", ".RTF"}) platform::fs::RemoveFile(staging.Path(QString::fromLatin1(suffix)));
            return false;
        }
        if (withInfo && platform::fs::FileExists(staging.Path(QStringLiteral(".INF"))))
            extras.push_back({staging.Path(QStringLiteral(".INF")), QStringLiteral(".INF")});
        if (!notes.isEmpty()) extras.push_back({staging.Path(QStringLiteral(".RTF")), QStringLiteral(".RTF")});
        // The last field is false, so the prepared files are moved to the cart's name, not copied.
        if (!extras.empty()) plan.Placements.push_back({n, extras, false});
        // Emptied as a delete does it, so files of the old content do not stay beside the new: a
        // cart that was a link and now gets its own audio must not keep its .FLK file.
        plan.Clear.push_back({n, true});
        plan.Records.push_back({n, w, true});
        const TransferResult done = RunTransfer(*store_, plan);
        // Comes before the result is looked at, so neither a failed nor a finished transfer leaves
        // files under the reserved name.
        for (const char* suffix : {".FLK", ".INF", ".RTF"}) platform::fs::RemoveFile(staging.Path(QString::fromLatin1(suffix)));
        if (!done.Ok()) {
            const QString failing = native(folder) + QLatin1Char('/') + done.FileName;
            const QString reason = done.Reason.isEmpty() ? RuntimeErrorText(done.Error) : done.Reason;
            // The record, the audio and any other file each get their own wording, and for the
            // audio it tells whether it was being moved or copied. The system's reason is
            // preferred; the general text for the error number fills in when there is none.
            const QString problem =
                done.Step == TransferStep::Record
                    ? QStringLiteral("the record of cart ") + QString::number(n) + QStringLiteral(" could not be written (") +
                          failing + QStringLiteral(": ") + reason + QLatin1Char(')')
                : done.Step == TransferStep::Stage && done.Placement == 0 && !linkToFile
                    ? QStringLiteral("its audio could not be ") + (moved ? QStringLiteral("moved") : QStringLiteral("copied")) +
                          QStringLiteral(" into ") + native(folder) + QStringLiteral(" (") + reason + QLatin1Char(')')
                    : failing + QStringLiteral(": ") + reason;
            return fail(done.Step == TransferStep::Record ? " - couldn't save cart information" : " - file not found",
                        problem);
        }
        // The audio is in place at this point, so a cart chunk that could not be written is a
        // warning: the text is kept and the import still succeeds.
        if (!done.ChunksNotWritten.empty())
            lastImportProblem_ = QStringLiteral("its cart chunk could not be written into ") +
                                 native(base + QStringLiteral(".WAV")) +
                                 (done.ChunkReason.isEmpty() ? QString() : QStringLiteral(": ") + done.ChunkReason);
        // With a link the audio stays outside the store, so neither its mode nor the file itself
        // is touched, even when deleteSource is set.
        if (!linkToFile) {
            clearReadOnly(base + QStringLiteral(".WAV"));
            // The original goes after the transfer has succeeded, so the audio exists at least
            // once throughout. A moved file has no original left to delete. If the deletion fails
            // it is reported, and the import still counts as done.
            if (deleteSource && !moved && !platform::fs::RemoveFile(audioFile))
                ReportError(QStringLiteral("deleting the original audio file"), 75, false);
        }
    }

    // Read whole once, so that the record notes the notes now beside it; a
    // record that could not take the note is what the cart lacks.
    enHDInfoLevel full = hiilFull;
    QString writeBackProblem;
    readHDItem(QString::number(n), full, writeBackProblem);
    // Joined to an earlier warning rather than replacing it, so a missing cart chunk and an
    // unsaved record note are both told.
    if (!writeBackProblem.isEmpty())
        lastImportProblem_ = lastImportProblem_.isEmpty() ? writeBackProblem
                                                          : lastImportProblem_ + QStringLiteral("; ") + writeBackProblem;
    if (writeHistory) WriteCartStoreEvent(7, title, what, 1);
    return true;
}

} // namespace orvale
