// The play-log store: one file of 512-byte records per day, and the cart's
// last five plays in its information record.
#include "adapter/cOrvalev2.h"

#include "adapter/CartReference.h"
#include "adapter/PlayLogFile.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "Common/General/DebugLog.h"
#include "Common/General/TextTrim.h"
#include "engine/playout/cPlayLog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include <cerrno>

namespace orvale {
namespace {

// The last moment of a day a range reaches on days before its end day.
constexpr float kDayEnd = 86399.99f;

bool fitsInt16(int32_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

// A play of a whole list names no cart of the store: "HookList" (a cart
// list) or "List" (a player's list) is read back as a cart of that name
// whose audio end and extro are the play's duration.
std::shared_ptr<cHardDiskItem> listCart(const QString& reference, const QString& title, float duration) {
    auto cart = std::make_shared<cHardDiskItem>();
    cart->Reference = reference;
    cart->ItemTitle = title;
    cart->SetDescription(1, title);
    cart->AudioEnd = duration;
    cart->SetExtro(duration);
    return cart;
}

} // namespace

bool cOrvalev2::AddPlayLog(std::shared_ptr<cPlayLog> PlayLog) {
    try {
        if (!PlayLog || PlayLog->StartDate <= 0 || PlayLog->LogPath.isEmpty()) return false;
        // The record holds them in 16 bits: a larger value is refused whole.
        if (!fitsInt16(PlayLog->PlayerNumber) || !fitsInt16(PlayLog->ComputerID)) return false;

        PlayLogRecord record = ZeroPlayLogRecord();
        int32_t n = 0;
        bool haveCart = false;
        InfoWorkRecord cart = store_->EmptyWorkRecord();
        CartListFile::RecordLock lock;
        if (PlayLog->HardDiskItem) {
            const QString reference = TrimBlanks(PlayLog->HardDiskItem->Reference).left(32);
            SetPlayLogText(record.Reference, 32, reference);
            n = ReferenceNumber(reference);
            // The last-plays update of another workstation waits for this one.
            lock = store_->LockInfoRecord(n);
            if (store_->ReadInfoRecord(cart, n) != 0) cart = store_->EmptyWorkRecord();
            record.Info = PackInfoRecord(cart);
            haveCart = true;
        }
        SetPlayLogText(record.LoginName, 20, PlayLog->LoginName);
        record.Flags = int32_t(PlayLog->Flags);
        record.PlayerNumber = int16_t(PlayLog->PlayerNumber);
        record.StartTime = PlayLog->StartTime;
        record.Duration = PlayLog->Duration;
        record.ComputerID = int16_t(PlayLog->ComputerID);
        record.LogReference = PlayLog->LogReference;
        SetPlayLogText(record.PlayReference, 20, PlayLog->PlayReference);
        SetPlayLogText(record.HardwareState, 40, PlayLog->HardwareState);

        const QString path = PlayLog->LogPath + QLatin1Char('\\') + PlayLogFileName(PlayLog->StartDate);
        QString reason;
        const int32_t appended = AppendPlayLogRecord(path, record, &reason);
        if (appended != 0)
            WriteDebugLog(QStringLiteral("AddPlayLog: could not write to ") + platform::paths::ToNative(path) +
                              QStringLiteral(": ") + reason + QStringLiteral(" (") + QString::number(appended) +
                              QLatin1Char(')'),
                          5);

        // The cart notes the play whether or not the day file took it; a
        // record another workstation keeps past the wait is left to it.
        if (haveCart && cart.TotalLength >= 0 && lock.Error() == EAGAIN)
            WriteDebugLog(QStringLiteral("AddPlayLog: cart ") + QString::number(n) +
                              QStringLiteral(" is in use, its last plays are not updated"),
                          5);
        else if (haveCart && cart.TotalLength >= 0) {
            for (int k = 4; k >= 1; --k) {
                cart.LastPlay[k] = cart.LastPlay[k - 1];
                cart.LastPlayLocation[k] = cart.LastPlayLocation[k - 1];
            }
            cart.LastPlay[0] = platform::vb::Now();
            cart.LastPlayLocation[0] = int16_t(PlayLog->ComputerID);
            store_->WriteInfoRecord(cart, n, false);
        }
        // A play that did not reach its day file is reported as not logged.
        return appended == 0;
    } catch (...) {
        LogEscapedError("cOrvalev2.AddPlayLog");
        return false;
    }
}

int32_t cOrvalev2::GetPlayLogs(const tySerialDate& sdStart, const tySerialDate& sdEnd,
                               std::vector<std::shared_ptr<cPlayLog>>& PlayLogs) {
    if (!orvale3_) return 0;
    PlayLogs.clear();
    try {
        const QString folder = orvale3_->Settings() ? orvale3_->Settings()->DataLocation() : QString();
        for (int32_t day = sdStart.SerialDate; day <= sdEnd.SerialDate; ++day) {
            const float from = day == sdStart.SerialDate ? sdStart.SerialTime : 0.0f;
            const float to = day == sdEnd.SerialDate ? sdEnd.SerialTime : kDayEnd;
            const QString path = folder + QStringLiteral("\\LOGS\\") + PlayLogFileName(day);
            if (helpers::Files().FileLength(path) < 0) continue;
            const auto bytes = platform::fs::ReadAll(path);
            if (!bytes) break;
            for (const PlayLogRecord& r : ParsePlayLogRecords(*bytes)) {
                if (!(from <= r.StartTime && r.StartTime < to)) continue;
                auto log = std::make_shared<cPlayLog>();
                const QString reference = PlayLogText(r.Reference, 32);
                if (reference == QLatin1String("HookList")) {
                    log->HardDiskItem = listCart(reference, QStringLiteral("Hook List"), r.Duration);
                } else if (reference == QLatin1String("List")) {
                    log->HardDiskItem = listCart(reference, QStringLiteral("List"), r.Duration);
                } else if (!reference.isEmpty()) {
                    enHDInfoLevel level = static_cast<enHDInfoLevel>(0);
                    log->HardDiskItem = GetHDItem(reference, level);
                }
                log->LoginName = PlayLogText(r.LoginName, 20);
                log->PlayerNumber = r.PlayerNumber;
                log->StartDate = day;
                log->StartTime = r.StartTime;
                log->Duration = r.Duration;
                log->ComputerID = r.ComputerID;
                log->LogReference = r.LogReference;
                log->PlayReference = PlayLogText(r.PlayReference, 20);
                log->HardwareState = PlayLogText(r.HardwareState, 40);
                log->Flags = static_cast<enPlayLogFlags>(r.Flags);
                PlayLogs.push_back(std::move(log));
            }
            if (day == INT32_MAX) break;
        }
    } catch (...) {
        LogEscapedError("cOrvalev2.GetPlayLogs");
        // The plays collected so far stand.
    }
    return int32_t(PlayLogs.size());
}

} // namespace orvale
