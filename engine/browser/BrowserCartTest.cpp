/*
 * Decides whether one cart belongs in a browser scan's result, and repairs its stored record on
 * the way when the filters ask for that. Matches drives the work: text search first, then import
 * or audio format, length, database, play dates, file date and content flags, with a failed test
 * blocking the imports, saves and callbacks that follow. Import and length repair write through
 * the store, and both first ask mayEdit. Matches sets logging_ for each cart before audioChecks
 * reads it. The content test works only from its two arguments.
 */
#include "engine/browser/BrowserCartTest.h"
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/HeldCart.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace orvale {
namespace vb = platform::vb;
namespace {

bool Contains(const QString& field, const QString& text) { return field.contains(text, Qt::CaseInsensitive); }

// The hour boundaries passed from one date value to another (DateDiff "h").
int64_t HourIndex(double date) {
    // The floor keeps the time of day positive for negative dates too. Rounding to whole seconds
    // stops a fraction stored just under an hour from counting as the hour before: 10.5 gives day
    // 10 and 43200 seconds, so 10 * 24 + 12 = 252.
    const double day = std::floor(date);
    const int64_t seconds = std::llround((date - day) * 86400.0);
    return int64_t(day) * 24 + seconds / 3600;
}

// Whether a must-have or must-not-have flag is set (the flags compared with
// all-false as one block each: every cart asks this).
bool AnyContentFlag(const tyBrowserFilters& f) {
    static constexpr std::array<bool, kContentPositions> kNone{};
    return f.MustHave != kNone || f.CantHave != kNone;
}

// Counts hour boundaries crossed, not elapsed time: 10:59 to 11:01 is one hour, and so is 10:00 to
// 11:59. A time later than now gives a negative difference and passes.
bool WithinHours(double when, double now, int32_t hours) { return HourIndex(now) - HourIndex(when) <= hours; }

// Both ends are whole days and inclusive. With first and last both 45000, a time of 45000.99 still
// passes because its fraction is dropped before comparing.
bool InDays(double when, int32_t first, int32_t last) {
    const double day = std::floor(when);
    return day >= first && day <= last;
}

// The file's last write time as a date value; nullopt for a missing file.
std::optional<double> ModifiedDate(const QString& audioFile) {
    if (helpers::Files().FileLength(audioFile) < 0) return std::nullopt;
    const QFileInfo info(platform::paths::ToNative(audioFile));
    if (!info.exists()) return std::nullopt;
    return vb::ToVbDate(info.lastModified());
}

} // namespace

BrowserCartTest::BrowserCartTest(const tyBrowserFilters& filters, const tyScanSearch& search, iPlaySysAudio& store,
                                 const components::DirectoryUser* user, Clock now, DatabaseCheck database)
    : filters_(filters), search_(search), store_(store), user_(user), now_(std::move(now)),
      database_(std::move(database)) {
    // An empty clock falls back to the system time, so the checks can call now_ without testing
    // it.
    if (!now_) now_ = [] { return vb::Now(); };
}

bool BrowserCartTest::searchMatches(const cHardDiskItem& cart) const {
    const QString& text = search_.SearchText;
    if (cart.FullDescriptionContains(text)) return true;
    if (search_.SearchNotes && (Contains(cart.Notes, text) || Contains(cart.WebNotes, text) ||
                                Contains(cart.DABNotes, text)))
        return true;
    if (search_.SearchCopyright) {
        for (const QString* field : {&cart.CopyrightComposer, &cart.CopyrightMusicTitle, &cart.CopyrightPerformer,
                                     &cart.CopyrightProductTitle, &cart.CopyrightPublisher,
                                     &cart.CopyrightRecordLabel})
            if (Contains(*field, text)) return true;
    }
    return false;
}

bool BrowserCartTest::audioChecks(const cHardDiskItem& cart, const QString& audioFile) const {
    const int16_t mode = filters_.AudFmtMode;
    // Modes 1 and 2 sort by compression: format tag 0 counts as linear, which mode 1 keeps and
    // mode 2 drops. A missing file fails both.
    if (mode == 1 || mode == 2) {
        if (!helpers::Files().FileExists(audioFile)) return false;
        WriteDebugLog(QStringLiteral("Checking HD Item for Compression ") + audioFile, 5);
        const bool linear = MultimediaAPI::GetCompressionFormatTag(audioFile) == 0;
        if (linear != (mode == 1)) return false;
    } else if (mode == 3 || mode == 4) {
        WriteDebugLog(QStringLiteral("Reading HD Item Audio File Header ") + audioFile, 5);
        tyWaveFormat format{};
        int32_t dataSize = 0;
        // A non-zero result means the header could not be read. There is then no format to
        // compare, so the cart stays only if its record holds a positive length.
        if (MultimediaAPI::ReadWaveFormat(audioFile, format, dataSize) != 0) {
            if (!(cart.TotalLength > 0)) return false;
        } else {
            const int32_t channels = format.nChannels, rate = int32_t(format.nSamplesPerSec);
            // Zero or less switches off that half of the test. AudKHZ is compared directly with
            // samples per second, so it must hold a value such as 44100, not 44.1. Mode 4 needs
            // every set value to match; mode 3 needs every set value to differ, so with 2 and
            // 44100 asked, a two-channel 48000 file is dropped.
            const bool anyChannels = filters_.AudCh <= 0, anyRate = filters_.AudKHZ <= 0;
            const bool keep = mode == 4 ? (anyChannels || channels == filters_.AudCh) &&
                                              (anyRate || rate == filters_.AudKHZ)
                                        : (anyChannels || channels != filters_.AudCh) &&
                                              (anyRate || rate != filters_.AudKHZ);
            if (!keep) return false;
        }
    }
    if (logging_) WriteDebugLog(QStringLiteral("Ending Check?"), 5);
    // Zero is a real ending type here; only a negative value turns the test off.
    if (filters_.EndingType >= 0 && int32_t(cart.EndType) != filters_.EndingType) return false;
    if (logging_) WriteDebugLog(QStringLiteral("Oversize Extro Check?"), 5);
    // Measures what is left after the extro point: length 180 with extro 170 leaves 10, which
    // fails a minimum of 15.
    if (filters_.OvSizeExtro > 0 && cart.AudioLength() - cart.Extro() < filters_.OvSizeExtro) return false;
    return true;
}

// Without a user nobody may edit, so import and save are both refused. The right is looked up by
// the cart reference read as a number.
bool BrowserCartTest::mayEdit(const QString& reference) const {
    return user_ && user_->Permissions(int32_t(vb::Val(reference))).Edit;
}

// True means the stored length is wrong, which is what keeps the cart in the result. It stays true
// after a repair, so repaired carts are listed as well.
bool BrowserCartTest::lengthCheck(const QString& reference, cHardDiskItem& tested, bool imported,
                                  const QString& audioFile) {
    const float length = MultimediaAPI::GetWaveFileLength(audioFile);
    if (length == 0 && tested.TotalLength <= 0) return false;
    // Lengths are compared to three decimals, so float noise is no error: 12.3451 and 12.3454 both
    // round to 12.345.
    if (vb::RoundHalfEven(tested.TotalLength, 3) == vb::RoundHalfEven(length, 3)) return false;
    if (filters_.LenFixErr) {
        const auto fix = [length](cHardDiskItem& cart) {
            cart.TotalLength = length;
            cart.AudioEnd = length;
            // A whole-second extro, but never after the audio's end.
            cart.SetExtro(std::min(float(vb::RoundHalfEven(cart.Extro())), length));
        };
        // The scanned record is corrected even when nothing may be saved, because the length range
        // test in Matches reads it afterwards.
        fix(tested);
        // The store checks no rights on a save: the browser saves only for a
        // user who may edit the cart.  The save starts from the record read
        // again under the cart's claim, so a change another program made
        // since the scan read it is kept; a cart another program holds is
        // left as it is.
        if (mayEdit(reference)) {
            const tyHeldCart held = HoldHDItem(store_, reference);
            if (held.Cart && held.Cart->TotalLength >= 0) {
                // After an import the stored record was just written from the audio, so it is
                // saved without applying the correction again.
                if (!imported) fix(*held.Cart);
                store_.SaveHDItem(reference, *held.Cart, hiilBasic, false, true);
            }
        }
    }
    return true;
}

bool BrowserCartTest::playedChecks(const cHardDiskItem& cart) const {
    // Zero switches a filter off. When both are on each must find a play, though not necessarily
    // the same one.
    if (filters_.PlayedRec > 0) {
        WriteDebugLog(QStringLiteral("Checking Played Recently"), 5);
        // Read once, so all five plays are measured against the same moment.
        const double now = now_();
        bool found = false;
        for (int16_t i = 1; i <= 5 && !found; ++i)
            found = cart.LastPlay(i) > 0 && WithinHours(cart.LastPlay(i), now, filters_.PlayedRec);
        if (!found) return false;
    }
    if (filters_.PlayedSt > 0) {
        WriteDebugLog(QStringLiteral("Checking Played Range"), 5);
        bool found = false;
        for (int16_t i = 1; i <= 5 && !found; ++i)
            found = cart.LastPlay(i) > 0 && InDays(cart.LastPlay(i), filters_.PlayedSt, filters_.PlayedEnd);
        if (!found) return false;
    }
    return true;
}

bool BrowserCartTest::modifiedChecks(const QString& audioFile) const {
    if (filters_.ModifiedRec > 0) {
        WriteDebugLog(QStringLiteral("Checking Last Modified Recently"), 5);
        const auto modified = ModifiedDate(audioFile);
        // A missing file has no date, so it fails whichever of the two filters is on.
        if (!modified || !WithinHours(*modified, now_(), filters_.ModifiedRec)) return false;
    }
    if (filters_.ModifiedSt > 0) {
        WriteDebugLog(QStringLiteral("Checking Last Modified Range"), 5);
        const auto modified = ModifiedDate(audioFile);
        if (!modified || !InDays(*modified, filters_.ModifiedSt, filters_.ModifiedEnd)) return false;
    }
    return true;
}

// Returns whether the cart stays in the result. The caller's pointer may be replaced by the record
// read after an import, or left null if that read fails.
bool BrowserCartTest::Matches(const QString& reference, std::shared_ptr<cHardDiskItem>& current,
                              bool& showEmptyCarts) {
    if (!current) return false;
    // The tested record stays the one read by the scan; `current` becomes the
    // re-read record after an auto-import.
    const std::shared_ptr<cHardDiskItem> testedPtr = current;
    cHardDiskItem& tested = *testedPtr;
    bool match = true;
    // Searching first also protects the store: a cart that fails here is neither imported nor
    // repaired below.
    if (!search_.SearchText.isEmpty()) match = searchMatches(tested);

    // Every cart passes the lines below: whether they are written is asked
    // once a cart, and a line is built only when it is.
    logging_ = DebugLogWants(5);
    if (logging_) WriteDebugLog(QStringLiteral("Getting HD Filename ") + reference, 5);
    const QString audioFile = tested.AudioFileName;
    bool imported = false;
    // A negative length means the cart can pass only by being imported now, which needs the fix
    // option, an existing file and edit rights. Imported carts do not go through audioChecks.
    if (tested.TotalLength < 0 && match) {
        // The import writes the cart's record: only for a user who may edit it.
        if (!filters_.LenFixErr || !helpers::Files().FileExists(audioFile) || !mayEdit(reference)) {
            match = false;
        } else {
            WriteDebugLog(QStringLiteral("Auto-Importing HD Item") + reference, 5);
            store_.ImportAudioFile(0, reference, audioFile, false, false, nullptr, QString(), true);
            enHDInfoLevel level = search_.ScanInfoLevel;
            current = store_.GetHDItem(reference, level);
            // A cart that cannot be read back has no record to go on with.
            if (!current) return false;
            imported = true;
        }
    } else if (tested.TotalLength >= 0 && match) {
        match = audioChecks(tested, audioFile);
    }

    if (logging_) WriteDebugLog(QStringLiteral("Incorrect Length Check?"), 5);
    if (filters_.LenErr && match) match = lengthCheck(reference, tested, imported, audioFile);
    // A negative StLen turns the range off, EndLen included. Both limits are inclusive.
    if (filters_.StLen >= 0 && (tested.TotalLength < filters_.StLen || tested.TotalLength > filters_.EndLen))
        match = false;
    // Without a callback the database filter lets the cart through. The callback receives
    // showEmptyCarts by reference and can change it for the caller.
    if (match && filters_.DatabaseFilterMode != 0)
        match = database_ ? database_(reference, showEmptyCarts) : true;
    if (match) match = playedChecks(tested);
    if (match) match = modifiedChecks(audioFile);
    // Uses the caller's record, so a cart imported above is judged by its newly read content,
    // while the play dates came from the scanned one.
    if (match) match = CartPassesContentTest(filters_, *current);
    return match;
}

// LenFixErr is asked separately because it alone lets Matches import audio and write to the store,
// even with no other filter on.
bool BrowserCartTest::TestsOnlyUse() const {
    return search_.SearchText.isEmpty() && search_.ScanInfoLevel == hiilBasic && !filters_.AnyFilterActive() &&
           !filters_.LenFixErr && !AnyContentFlag(filters_);
}

bool BrowserCartTest::CartPassesContentTest(const tyBrowserFilters& f, const cHardDiskItem& c) {
    // Most scans ask for no content at all: every cart passes.
    if (!AnyContentFlag(f)) return true;
    const float end = c.AudioEnd;
    // Strictly inside the audio: neither zero nor the end point itself counts as a set position.
    const auto between = [end](float v) { return v > 0 && v < end; };
    for (int n = 1; n <= kContentPositions; ++n) {
        const bool must = f.MustHave[n - 1], cant = f.CantHave[n - 1];
        if (!must && !cant) continue;
        // Positions whose must-have and must-not-have tests are not mirror images.
        switch (n) {
        case 6:
            // With an end of 180, an extro of 170 passes must-have and 180 passes must-not-have.
            // An extro of 0 fails both.
            if (must && !between(c.Extro())) return false;
            if (cant && c.Extro() < end) return false;
            continue;
        case 7:
            // A half-set hook fails both tests: an end without a start is not a hook to have, yet
            // it is not free of one either. The loop points below follow the same rule.
            if (must && !(c.HookEnd > 0 && between(c.HookStart))) return false;
            if (cant && (c.HookEnd > 0 || between(c.HookStart))) return false;
            continue;
        case 8:
            if (must && !(between(c.LoopStart) && between(c.LoopEnd))) return false;
            if (cant && (between(c.LoopStart) || between(c.LoopEnd))) return false;
            continue;
        case 9:
            // A cart without a loop end passes both tests; the loop count matters only once an end
            // is set.
            if (must && c.LoopEnd > 0 && c.LoopNumberLoops == 0) return false;
            if (cant && c.LoopEnd > 0 && c.LoopNumberLoops > 0) return false;
            continue;
        case 12:
            continue;   // no RDS notes are kept: the position never drops a cart
        default:
            break;
        }
        bool has = false;
        switch (n) {
        case 1: has = !c.ItemTitle.trimmed().isEmpty(); break;
        case 2: has = !c.ArtistName(1).trimmed().isEmpty(); break;
        case 3: has = !c.description(1).trimmed().isEmpty(); break;
        case 4: has = c.IntroStart() > 0; break;
        case 5: has = c.IntroEnd() > 0; break;
        case 10: has = !c.Notes.isEmpty(); break;
        case 11: has = !c.DABNotes.isEmpty(); break;
        case 13: has = !c.WebNotes.isEmpty(); break;
        case 14: has = c.IntroStartHW >= 1; break;
        case 15: has = c.IntroEndHW >= 1; break;
        case 16: has = c.ExtroHW >= 1; break;
        case 17: has = c.HookStartHW >= 1; break;
        case 18: has = c.HookEndHW >= 1; break;
        case 19: has = !c.CopyrightProductTitle.isEmpty(); break;
        case 20: has = !c.CopyrightMusicTitle.isEmpty(); break;
        case 21: has = !c.CopyrightRecordNumber.isEmpty(); break;
        case 22: has = !c.CopyrightComposer.isEmpty(); break;
        case 23: has = !c.CopyrightPerformer.isEmpty(); break;
        case 24: has = !c.CopyrightPublisher.isEmpty(); break;
        case 25: has = !c.CopyrightRecordLabel.isEmpty(); break;
        case 26: has = !c.CopyrightCode.isEmpty(); break;
        case 27: has = c.CopyrightTotalDuration != 0; break;
        case 28: has = c.CopyrightMusicDuration != 0; break;
        case 29: has = !c.ArtistURL.isEmpty(); break;
        case 30: has = !c.OnlineStoreReference.isEmpty(); break;
        // This position is the reverse of the next one: it holds when there is no picture. The
        // picture positions overlap, so a count of 1 satisfies both 32 and 33.
        case 31: has = c.PictureCount < 1; break;
        case 32: has = c.PictureCount >= 1; break;
        case 33: has = c.PictureCount == 1; break;
        case 34: has = c.PictureCount > 1; break;
        default: break;
        }
        // With both flags set on one of these mirrored positions, no cart can pass.
        if (must && !has) return false;
        if (cant && has) return false;
    }
    return true;
}

} // namespace orvale
