// Reading carts: the cart record at its three levels, and the names and
// contents of a cart's small files.
#include "adapter/cOrvalev2.h"

#include "adapter/CartReference.h"
#include "adapter/CartStore.h"
#include "adapter/RtfText.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

#include <QFile>
#include <cmath>
#include <stdexcept>
#include <cerrno>
#include <cstring>
#include <memory>

namespace orvale {
namespace {

// A walk reads carts one after another and drops each before the next: the
// memory of the last few carts dropped on a thread is kept for the next
// ones.  A cart is larger than the heap's caches of small blocks, so each
// fresh one would cost a search of the heap (and a sweep of its caches).
template <class T>
struct CartMemory {
    using value_type = T;
    CartMemory() = default;
    template <class U>
    CartMemory(const CartMemory<U>&) {}
    template <class U>
    bool operator==(const CartMemory<U>&) const { return true; }

    T* allocate(std::size_t n) {
        Kept& kept = keptBlocks();
        if (n == 1 && kept.count > 0) return static_cast<T*>(kept.blocks[--kept.count]);
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        Kept& kept = keptBlocks();
        if (n == 1 && kept.count < Kept::kMost) {
            kept.blocks[kept.count++] = p;
            return;
        }
        std::allocator<T>().deallocate(p, n);
    }

private:
    struct Kept {
        static constexpr int kMost = 4;
        void* blocks[kMost] = {};
        int count = 0;
        ~Kept() {
            for (int i = 0; i < count; ++i) std::allocator<T>().deallocate(static_cast<T*>(blocks[i]), 1);
        }
    };
    static Kept& keptBlocks() {
        thread_local Kept kept;
        return kept;
    }
};

// Notes and DAB notes are read up to this many bytes for a cart record.
constexpr qint64 kNotesReadLimit = 32000;
// The notes text on its own is read whole, up to a bound no real note reaches.
constexpr qint64 kNotesFileLimit = 1 << 20;

// The range of dates the record's last plays may hold (years 100 to 9999).
bool isValidDate(double value) { return std::isfinite(value) && value >= -657434.0 && value < 2958466.0; }

// Up to `limit` bytes of a file as code-page text; nullopt when it cannot be read.
std::optional<QString> readText(const QString& path, qint64 limit) {
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return platform::codepage::FromAnsi(bytes);
}

// Whether a text can be a number at all: its first character that is not
// white space starts one.  Most title lines are words, and this saves them
// the full number reading.
bool mayBeNumber(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
               c == QLatin1Char('.') || c == QLatin1Char('&');
    }
    return false;
}

// The year a title line names: the first line that is a number decides.
// The lines come trimmed.
void applyYearRule(cHardDiskItem& cart, std::initializer_list<const QString*> lines) {
    for (const QString* line : lines) {
        const QString& trimmed = *line;
        if (!mayBeNumber(trimmed) || !helpers::General().IsNumericText(trimmed)) continue;
        const double value = platform::vb::RoundHalfEven(
            helpers::General().ClampNumber(platform::vb::Val(trimmed), 0, 3000));
        if (value >= 1900 && value <= 2050) cart.Year = int16_t(value);
        return;
    }
}

void applyRecord(cHardDiskItem& cart, const InfoWorkRecord& w) {
    cart.BackColour = w.BackColour;
    cart.TextColour = w.TextColour;
    cart.EndType = static_cast<enHDEND>(w.EndType);
    cart.SetAudioStart(w.AudioStart);
    cart.AudioEnd = w.AudioEnd;
    cart.TotalLength = w.TotalLength;
    cart.SetIntroStart(w.IntroStart);
    cart.SetIntroEnd(w.IntroEnd);
    cart.SetExtro(w.Extro);
    cart.HookStart = w.HookStart;
    cart.HookEnd = w.HookEnd;
    const uint16_t loop = uint16_t(w.LoopWord);
    if (loop & kLoopDefined) {
        cart.LoopStart = w.LoopStart;
        cart.LoopEnd = w.LoopEnd;
        cart.LoopNumberLoops = (loop & kLoopEndless) ? 0 : int32_t(loop & kLoopCountMask);
        cart.LoopPlayToEnd = (loop & kLoopPlayToEnd) != 0;
    }
    cart.IntroStartHW = w.IntroStartHW;
    cart.IntroEndHW = w.IntroEndHW;
    cart.ExtroHW = w.ExtroHW;
    cart.HookStartHW = w.HookStartHW;
    cart.HookEndHW = w.HookEndHW;
    for (int16_t k = 1; k <= 5; ++k) {
        if (isValidDate(w.LastPlay[k - 1])) cart.SetLastPlay(k, w.LastPlay[k - 1]);
        cart.SetLastPlayLocation(k, w.LastPlayLocation[k - 1]);
    }
}

// The "Maybe" markers that stand in for the notes a basic read leaves out.
void applyExtraContentMarkers(cHardDiskItem& cart, const InfoWorkRecord& w, int32_t n, const CartStore& store) {
    const QString maybe = QStringLiteral("Maybe");
    if (w.ExtraContentFlags & kExtraNotes) {
        cart.Notes = maybe;
        cart.NotesRTF = maybe;
        cart.NotesFileName = store.CartFileName(n, QLatin1StringView(".rtf"));
    }
    if (w.ExtraContentFlags & kExtraDABNotes) cart.DABNotes = maybe;
    if (w.ExtraContentFlags & kExtraWebNotes) cart.WebNotes = maybe;
}

} // namespace

// Notes, DAB notes and the back-filled extra-content flags of the full level.
// A notes or DAB file that cannot be read throws; the caller answers nothing.
void cOrvalev2::ReadFullInfo(cHardDiskItem& cart, const QString& base, int32_t n, const InfoWorkRecord& record,
                             QString& writeBackProblem) {
    bool found = false;
    const QString notesFile = store_->CartNotesFileName(n, found);
    if (found) {
        const auto text = readText(notesFile, kNotesReadLimit);
        if (!text) throw std::runtime_error("notes file");
        if (!TrimBlanks(*text).isEmpty()) {
            cart.NotesRTF = *text;
            cart.Notes = *text;
        }
    }
    WriteDebugLog(QStringLiteral("Convert Notes RTF to TXT"), 10);
    cart.Notes = RtfToPlainText(cart.NotesRTF);

    const QString dabFile = base + QStringLiteral(".DAB");
    if (helpers::Files().FileLength(dabFile) > 0) {
        const auto text = readText(dabFile, kNotesReadLimit);
        if (!text) throw std::runtime_error("DAB notes file");
        if (!TrimBlanks(*text).isEmpty()) {
            cart.DABNotesRTF = *text;
            cart.DABNotes = *text;
        }
    }
    cart.DABNotes = RtfToPlainText(cart.DABNotesRTF);

    if (record.ExtraContentFlags == 0) {
        int32_t flags = 0;
        if (!cart.Notes.isEmpty()) flags |= kExtraNotes;
        if (!cart.DABNotes.isEmpty()) flags |= kExtraDABNotes;
        if (!cart.WebNotes.isEmpty()) flags |= kExtraWebNotes;
        if (flags != 0) {
            // Read again under the record's lock, so that a change another
            // workstation made meanwhile is kept.
            const auto lock = store_->LockInfoRecord(n);
            InfoWorkRecord current;
            if (lock.Error() != EAGAIN && store_->ReadInfoRecord(current, n) == 0 && current.ExtraContentFlags == 0 &&
                current.TotalLength >= 0) {
                current.ExtraContentFlags = flags;
                errno = 0;
                if (store_->WriteInfoRecord(current, n, false) != 0) {
                    // The cart was read; only the note of its extra content
                    // is missing from its record.  A disk that fails is
                    // named, with the system's reason.
                    const int error = errno;
                    const QString refusal = store_->WriteRefusal(n);
                    const QString list =
                        platform::paths::ToNative(store_->Location(CartStore::CartLocationIndex(n)).ListFilePath);
                    writeBackProblem = QStringLiteral("its record could not note that it has notes (") +
                                       (!refusal.isEmpty() ? refusal
                                        : list + QStringLiteral(": ") +
                                              (error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                                          : QStringLiteral("the record could not be written"))) +
                                       QLatin1Char(')');
                }
            }
        }
    }
    cart.FullInfo = true;
}

std::shared_ptr<cHardDiskItem> cOrvalev2::GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) {
    QString writeBackProblem;
    std::shared_ptr<cHardDiskItem> cart = readHDItem(HDRef, InfoLevel, writeBackProblem);
    if (!writeBackProblem.isEmpty())
        ShowProblem(QStringLiteral("reading cart ") + TrimBlanks(HDRef) + QStringLiteral(": ") + writeBackProblem,
                    QString(), false);
    return cart;
}

std::shared_ptr<cHardDiskItem> cOrvalev2::readHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel,
                                                     QString& writeBackProblem) {
    try {
        if (DebugLogWants(10)) WriteDebugLog(QStringLiteral("GetHDItem - Orvale2 - ") + HDRef, 10, dmIndent);
        const QString ref = TrimBlanks(HDRef);
        if (!IsHDReferenceValid(ref)) {
            WriteDebugLog(QStringLiteral("Invalid HDRef ") + ref, 10, dmOutdent);
            return nullptr;
        }
        const int32_t n = ReferenceNumber(ref);
        // The title lines come trimmed, as the cart keeps them.
        InfoWorkRecord w;
        if (store_->ReadTrimmedInfoRecord(w, n) != 0) {
            WriteDebugLog(QStringLiteral("Failed to read cart"), 10, dmOutdent);
            return nullptr;
        }

        auto cart = std::allocate_shared<cHardDiskItem>(CartMemory<cHardDiskItem>());
        cart->Reference = ref;
        cart->AudioFileName = store_->CartAudioFileName(n, false);
        cart->ItemTitle = std::move(w.Line1);
        cart->SetArtistName(1, w.Line2);
        cart->SetDescription(1, w.Line3);
        applyYearRule(*cart, {&cart->ItemTitle, &w.Line2, &w.Line3});
        applyRecord(*cart, w);

        const int32_t level = int32_t(InfoLevel);
        if ((level & 65) == 65) {
            // The cart's file base, built once for every name below.
            const QString base = store_->CartFileBase(n);
            const QString infoFile = base + QStringLiteral(".INF");
            WriteDebugLog(QStringLiteral("Read from Extra Info File ") + infoFile, 10);
            if (helpers::Files().FileExists(infoFile)) ExtraInfo::Read(infoFile).ApplyTo(*cart);
            if ((level & 255) == 255) ReadFullInfo(*cart, base, n, w, writeBackProblem);
            cart->PictureCount = 0;
            while (cart->PictureCount < INT16_MAX &&
                   helpers::Files().FileExists(store_->CartPictureFileName(n, int16_t(cart->PictureCount + 1))))
                ++cart->PictureCount;
        } else {
            applyExtraContentMarkers(*cart, w, n, *store_);
        }
        WriteDebugLog(QStringLiteral("Finished"), 10, dmOutdent);
        return cart;
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("GetHDItem failed: ") + QString::fromUtf8(e.what()), 10, dmOutdent);
        return nullptr;
    } catch (...) {
        LogEscapedError("cOrvalev2.GetHDItem");
        WriteDebugLog(QStringLiteral("GetHDItem failed"), 10, dmOutdent);
        return nullptr;
    }
}

bool cOrvalev2::GetHDListItem(const QString& HDRef, tyHDListItem& Item) {
    // The values GetHDItem gives at the basic level, from the record alone:
    // no cart record, no file names.
    try {
        const QString ref = TrimBlanks(HDRef);
        if (!IsHDReferenceValid(ref)) return false;
        InfoWorkRecord w;
        if (store_->ReadTrimmedInfoRecord(w, ReferenceNumber(ref)) != 0) return false;
        Item.ItemTitle = std::move(w.Line1);
        Item.ArtistName = std::move(w.Line2);
        Item.Description = std::move(w.Line3);
        Item.IntroEnd = w.IntroEnd;
        Item.Extro = w.Extro;
        Item.HookEnd = w.HookEnd;
        Item.LoopEnd = (uint16_t(w.LoopWord) & kLoopDefined) ? w.LoopEnd : -1.0f;
        Item.TotalLength = w.TotalLength;
        Item.EndType = int32_t(static_cast<enHDEND>(w.EndType));
        return true;
    } catch (...) {
        LogEscapedError("cOrvalev2.GetHDListItem");
        return false;
    }
}

QString cOrvalev2::GetHDAudioFileName(const QString& HDRef, bool IgnoreLinkedFiles) {
    return store_->CartAudioFileName(ReferenceNumber(HDRef), IgnoreLinkedFiles);
}

QString cOrvalev2::GetHDLinkFileName(const QString& HDRef) {
    return store_->CartLinkFileName(ReferenceNumber(HDRef));
}

int16_t cOrvalev2::GetHDNumberPictures(const QString& HDRef) {
    return store_->CartPictureCount(ReferenceNumber(HDRef));
}

QString cOrvalev2::GetHDPictureFileName(const QString& HDRef, int16_t PictureIndex) {
    return store_->CartPictureFileName(ReferenceNumber(HDRef), PictureIndex);
}

QString cOrvalev2::GetHDItemNotes(const QString& HDRef) {
    bool found = false;
    const QString notesFile = store_->CartNotesFileName(ReferenceNumber(HDRef), found);
    if (!found) return {};
    // Loaded as RTF when it is RTF, else as plain text.
    const auto text = readText(notesFile, kNotesFileLimit);
    if (!text) return {};
    return TrimBlanks(RtfToPlainText(*text));
}

bool cOrvalev2::ReadExtraInfoFile(int32_t n, CopyrightInfo& C) {
    if (n == 0) return false;
    InfoWorkRecord w;
    store_->ReadInfoRecord(w, n);
    C.TotalDuration = w.AudioLength;
    const QString infoFile = store_->CartFileBase(n) + QStringLiteral(".INF");
    if (!helpers::Files().FileExists(infoFile)) return true;
    // The file's TotalDuration replaces the record's length, a missing one too.
    C = ExtraInfo::Read(infoFile).Copyright;
    return true;
}

} // namespace orvale
