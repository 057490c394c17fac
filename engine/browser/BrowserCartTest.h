// The browser's test of one cart against the search text, the filter chain
// and the content flags.  Some filters act as well as test: with LenFixErr
// an empty cart whose audio file lies in the store is imported, and a stored
// length that differs from the audio file is corrected and saved (only for a
// user who may edit that cart).
#pragma once
#include "engine/browser/BrowserFilters.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/export.h"
#include <QString>
#include <functional>
#include <memory>

namespace orvale {

class cHardDiskItem;
namespace components { class DirectoryUser; }

// What one scan searches for, taken once at its start.
struct tyScanSearch {
    QString SearchText;           // empty: no search
    bool SearchNotes = false;
    bool SearchCopyright = false;
    enHDInfoLevel ScanInfoLevel = hiilBasic;
};

class HVORVALE3_EXPORT BrowserCartTest {
public:
    using Clock = std::function<double()>;   // the current date value
    // The songs and links check (the browser's HDItemInDatabase).
    using DatabaseCheck = std::function<bool(const QString& reference, bool& showEmptyCarts)>;

    BrowserCartTest(const tyBrowserFilters& filters, const tyScanSearch& search, iPlaySysAudio& store,
                    const components::DirectoryUser* user, Clock now = {}, DatabaseCheck database = {});

    // The match flag for the tested record.  `current` comes in as the tested
    // record and goes out as the record the cart was last read as (the one
    // read again after an auto-import).  May clear showEmptyCarts.
    bool Matches(const QString& reference, std::shared_ptr<cHardDiskItem>& current, bool& showEmptyCarts);

    static bool CartPassesContentTest(const tyBrowserFilters& filters, const cHardDiskItem& cart);

    // Whether Matches asks nothing of a cart but that it is used (a length
    // that is not negative): no search text, a basic read, no filter, no
    // content flag, no length fixing.  A list walk then reads only what the
    // list shows of each cart.
    bool TestsOnlyUse() const;

private:
    bool searchMatches(const cHardDiskItem& cart) const;
    bool audioChecks(const cHardDiskItem& cart, const QString& audioFile) const;
    bool lengthCheck(const QString& reference, cHardDiskItem& tested, bool imported, const QString& audioFile);
    bool playedChecks(const cHardDiskItem& cart) const;
    bool modifiedChecks(const QString& audioFile) const;
    bool mayEdit(const QString& reference) const;

    const tyBrowserFilters& filters_;
    const tyScanSearch& search_;
    iPlaySysAudio& store_;
    const components::DirectoryUser* user_;
    Clock now_;
    DatabaseCheck database_;
    // Whether the debug log takes the lines of the cart being tested.
    bool logging_ = false;
};

} // namespace orvale
