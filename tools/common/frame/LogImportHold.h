// One log import at a time per station database.  An import (the log import
// tool's music and advert runs, the log export tool's import of hours) holds
// the owner lock of a small file beside the database for as long as it
// writes; a second import waits for it up to a bound and then gives up.
// Readers of the database never look at the file, so they go on working.
// The kernel drops the lock when the holder ends, however it ends, so a file
// left by a killed import is taken over by the next one, or removed and made
// anew when another account's import left it.
#pragma once
#include "platform/OwnerFile.h"
#include <QString>

namespace orvale {

class cLogImportHold {
public:
    // The hold's file of a database file (Windows or native form).
    static QString HoldFileOf(const QString& databaseFile);
    // How long a second import waits: the tools' registry value
    // "LogImportWaitSeconds" (at least 0), 60 when it is not set.
    static int32_t WaitSeconds();
    // The message a second import gives when the wait ran out.
    static QString BusyText(const QString& databaseFile);
    // The message when the hold's file cannot be made beside the database.
    static QString UnavailableText(const QString& databaseFile);
    // The message when a file a killed import left cannot be removed (errno
    // says why).
    static QString StaleText(const QString& databaseFile);

    enum class enTake { Held, Busy, Unavailable, Stale };

    cLogImportHold() = default;
    ~cLogImportHold() { Release(); }
    cLogImportHold(const cLogImportHold&) = delete;
    cLogImportHold& operator=(const cLogImportHold&) = delete;

    // Takes the hold of the database, waiting up to `seconds` for another
    // import to end: Busy when it did not end in time, Unavailable when the
    // file cannot be made (no write access to the folder), Stale when the
    // file of an import that has ended, which this account may not take
    // over, cannot be removed either.
    enTake Take(const QString& databaseFile, int32_t seconds);
    // Take; on failure the message of why goes into `refusal`.
    bool TakeOrExplain(const QString& databaseFile, int32_t seconds, QString& refusal);
    bool Held() const { return file_.IsOpen(); }
    // Removes the file and lets go.
    void Release();

private:
    platform::OwnerFile file_;
};

} // namespace orvale
