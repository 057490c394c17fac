// Voice links: a cart or link entry made into a spoken link that plays
// across the end of the entry before it and into the intro of the one after
// it, with both neighbours pinned (their earlier flags saved), and a voice
// link turned back into a cart entry with the neighbours' flags restored.
// The three rows change in one transaction.
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "engine/stationdb/cStationDatabase_LogEdit.h"
#include "platform/UiService.h"
#include "platform/VbText.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int32_t kPinned = rfNotDroppable | rfNotFadeable;
constexpr int32_t kLocks = rfLocked | rfLockedByRAE;

// A voice link's own timing against the entry that follows it.
enum class LinkTiming { PlainSegue, IntroReachingPast, IntroWithin };

// The fields of a row the conversion reads, in their columns' kinds (each
// row is read through them before anything is written).
struct LinkRowFields {
    int32_t type = 0;
    int32_t flags = 0;
    int32_t status = 0;
    QString hdReference;
    float startTime = 0;
    bool flagsSaved = false;   // OriginalEntryFlags neither Null nor 0
    bool read = false;
};

LinkRowFields readLinkRow(LogRowFields& row) {
    LinkRowFields fields;
    fields.type = row.Number(u"EntryType"_s);
    fields.flags = row.Number(u"EntryFlags"_s);
    fields.status = row.Number(u"EntryStatus"_s);
    fields.hdReference = row.Text(u"HDReference"_s);
    fields.startTime = row.Single(u"EstimatedStartTime"_s);
    fields.flagsSaved = !row.IsNull(u"OriginalEntryFlags"_s) && row.Number(u"OriginalEntryFlags"_s) != 0;
    fields.read = !row.Failed();
    return fields;
}

// The fields a voice link's neighbour before it ends with in both
// directions: ending automatically, no overrides, the length to its segue
// point (kept when its cart cannot be read).
bool clearSegueOverrides(Recordset& row, const cHardDiskItem* cart) {
    return row.SetValue(u"ScheduledEndType"_s, int32_t(retAuto)) && row.SetValue(u"ActualEndType"_s, int32_t(retAuto)) &&
           row.SetValue(u"ExtroOverride"_s, 0.0f) && row.SetValue(u"PreCueOverride"_s, 0.0f) &&
           row.SetValue(u"EarlyFadeStart"_s, 0.0f) && row.SetValue(u"EarlyFadeLength"_s, 0.0f) &&
           (!cart || row.SetValue(u"EstimatedLength"_s, cart->Extro()));
}

// Saves the neighbour's flags unless a value is saved already, then pins it.
bool pinNeighbour(Recordset& row, int32_t pin) {
    LogRowFields fields(row);
    const LinkRowFields read = readLinkRow(fields);
    if (!read.read || (!read.flagsSaved && !row.SetValue(u"OriginalEntryFlags"_s, read.flags)))
        return false;
    return row.SetValue(u"EntryFlags"_s, read.flags | pin);
}

// Puts the saved flags back (and forgets them); the pin bits go when the
// link was a voice cart.
bool unpinNeighbour(Recordset& row, bool voiceCart) {
    LogRowFields fields(row);
    int32_t flags = fields.Number(u"EntryFlags"_s);
    if (!fields.IsNull(u"OriginalEntryFlags"_s)) {
        flags = fields.Number(u"OriginalEntryFlags"_s);
        if (fields.Failed() || !row.SetValue(u"OriginalEntryFlags"_s, Null()))
            return false;
    }
    if (fields.Failed())
        return false;
    if (voiceCart)
        flags &= ~kPinned;
    return row.SetValue(u"EntryFlags"_s, flags);
}

} // namespace

bool cStationDatabase::ConvertToVoiceLinkItem(double Reference, const components::DirectoryUser* clsCurrentUser) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        if (!rs) {
            ReportDaoError(u"opening the Log to convert an Item"_s, silentMode_);
            return false;
        }
        if (!rs->SetIndex(kLogIndex) || !SeekReference(*rs, Reference))
            return false;
        const double reference = CurrentReference(*rs);
        const auto refuse = [this](const QString& text) {
            ShowRefusal(text, platform::mb::OKOnly | platform::mb::Exclamation);
            return false;
        };
        const auto readCart = [this](const QString& hdReference) -> std::shared_ptr<cHardDiskItem> {
            if (!playoutSysAudio_ || hdReference.isEmpty())
                return nullptr;
            enHDInfoLevel level = hiilBasic;
            return playoutSysAudio_->GetHDItem(hdReference, level);
        };
        // each of the three rows is read whole before anything is decided:
        // a value that cannot be read refuses the conversion, the row named
        LogRowFields row(*rs);
        const QString nextToLink = u"You cannot convert an item to a Voice Link next to an existing Link"_s;

        // the entry
        const LinkRowFields entry = readLinkRow(row);
        if (!entry.read)
            return RefuseUnreadableLogRow(row);
        const int32_t entryFlags = entry.flags;
        if (entryFlags & kLocks)
            return refuse(kLockedItemText);
        if (entry.hdReference.isEmpty())
            return refuse(u"You cannot alter this item because it does not have a cart number"_s);
        if (entry.status == rstBad)
            return refuse(u"You cannot alter the position of un-scheduled items"_s);
        const bool voiceCart = (entryFlags & rfVoiceLink) != 0;
        const std::shared_ptr<cHardDiskItem> link = readCart(entry.hdReference);
        const int32_t entryType = entry.type;
        const float startTime = entry.startTime;

        // the entry before it
        if (!rs->MovePrevious())
            return false;
        if (rs->BOF())
            return refuse(u"You cannot alter this item because there is nothing before it in the log"_s);
        const double previous = CurrentReference(*rs);
        const LinkRowFields previousRow = readLinkRow(row);
        if (!previousRow.read)
            return RefuseUnreadableLogRow(row);
        if (previousRow.hdReference.isEmpty())
            return refuse(u"You cannot alter this item because the previous one does not have a cart number"_s);
        if (previousRow.status == rstBad)
            return refuse(u"You cannot alter the position of an item that follows an un-scheduled item"_s);
        if (previousRow.type == litVoiceLink)
            return refuse(nextToLink);
        const std::shared_ptr<cHardDiskItem> before = readCart(previousRow.hdReference);

        // the entry after it
        if (!SeekReference(*rs, reference) || !rs->MoveNext())
            return false;
        if (rs->EOF_())
            return refuse(u"You cannot alter this item because there is nothing after it in the log"_s);
        const LinkRowFields followingRow = readLinkRow(row);
        if (!followingRow.read)
            return RefuseUnreadableLogRow(row);
        const int32_t followingType = followingRow.type;
        if (followingType == litVoiceLink)
            return refuse(nextToLink);
        // the next hour's start entry carries the hour's flags: never pinned
        if (followingType == litHourStart)
            return refuse(u"You cannot convert the last item of an hour to a Voice Link"_s);
        const double following = CurrentReference(*rs);
        const std::shared_ptr<cHardDiskItem> after = readCart(followingRow.hdReference);

        const bool making = entryType == litCart || entryType == litLink;
        if (!making && entryType != litVoiceLink) {
            ShowRefusal(u"You cannot Convert this item"_s, platform::mb::OKOnly | platform::mb::Information);
            return false;
        }
        // every timing of a link, and the cart entry it turns back into,
        // come from its own cart
        if (!link) {
            WriteDebugLog(u"ConvertToVoiceLinkItem - the link's cart cannot be read"_s, 5, dmNone);
            return false;
        }

        LogTransaction transaction;
        if (!transaction.Begin())
            return false;
        // Seeks, edits and stores one row; a failed store undoes the call's
        // rows and is reported with the step's phrase.
        const auto updateRow = [&](double at, const QString& phrase, const std::function<bool(Recordset&)>& write) {
            if (!SeekReference(*rs, at)) {
                transaction.Rollback();
                return false;
            }
            if (rs->Edit() && write(*rs) && rs->Update())
                return true;
            rs->CancelUpdate();
            transaction.Rollback();
            ReportDaoError(phrase, silentMode_);
            return false;
        };

        if (making) {
            const bool introAtStart = after && after->IntroStart() == 0 && after->IntroLength() > 0;
            const bool outlastsIntro = after && link->AudioLength() > after->IntroLength();
            LinkTiming timing = LinkTiming::IntroWithin;
            if (!introAtStart && outlastsIntro)
                timing = LinkTiming::PlainSegue;
            else if (!after || link->Extro() > after->IntroLength())
                timing = LinkTiming::IntroReachingPast;

            float information1 = 1, information2 = 0, extroOverride = 0, length = link->Extro();
            if (timing == LinkTiming::IntroReachingPast) {
                extroOverride = after ? link->Extro() - after->IntroEnd() : 0.0f;
                length = extroOverride;
            } else if (timing == LinkTiming::IntroWithin) {
                information1 = 2;
                information2 = after->IntroEnd() - link->Extro();
            }
            const QString when =
                u"Link "_s + platform::vb::FormatDate(GetDateFromReference(reference), u"ddddd"_s) + u" "_s +
                helpers::DateTime().FormatSeconds(startTime, 2);
            const QString userName = clsCurrentUser ? clsCurrentUser->UserName() : u"Anonymous User"_s;
            const QString userText = clsCurrentUser ? clsCurrentUser->UserDescription() : QString();

            if (!updateRow(previous, u"marking the previous item not droppable/fadeable"_s, [&](Recordset& row) {
                    return clearSegueOverrides(row, before.get()) && pinNeighbour(row, kPinned);
                }))
                return false;
            if (!updateRow(reference, u"updating the link item's details"_s, [&](Recordset& row) {
                    return row.SetValue(u"EntryType"_s, int32_t(litVoiceLink)) &&
                           row.SetValue(u"EntryFlags"_s, entryFlags | kPinned) &&
                           row.SetValue(u"PreCueOverride"_s, 0.0f) && row.SetValue(u"EarlyFadeStart"_s, 0.0f) &&
                           row.SetValue(u"EarlyFadeLength"_s, 0.0f) &&
                           row.SetValue(u"ScheduledEndType"_s, int32_t(retAuto)) &&
                           row.SetValue(u"ActualEndType"_s, int32_t(retAuto)) &&
                           row.SetValue(u"Information1"_s, information1) &&
                           row.SetValue(u"Information2"_s, information2) &&
                           row.SetValue(u"ExtroOverride"_s, extroOverride) &&
                           row.SetValue(u"EstimatedLength"_s, length) && row.SetValue(u"Description1"_s, when) &&
                           row.SetValue(u"Description2"_s, userName) && row.SetValue(u"Description3"_s, userText) &&
                           row.SetValue(u"Description4"_s, QString());
                }))
                return false;
            if (!updateRow(following, u"marking the next item not droppable/fadeable"_s, [&](Recordset& row) {
                    return pinNeighbour(row, timing == LinkTiming::PlainSegue ? kPinned : int32_t(rfNotDroppable));
                }))
                return false;
        } else {
            if (!updateRow(previous, u"restoring the previous items entry flags"_s, [&](Recordset& row) {
                    return clearSegueOverrides(row, before.get()) && unpinNeighbour(row, voiceCart);
                }))
                return false;
            if (!updateRow(reference, u"updating the cart's details"_s, [&](Recordset& row) {
                    return row.SetValue(u"EntryType"_s, int32_t(litCart)) &&
                           row.SetValue(u"EntryFlags"_s, entryFlags & ~kPinned) &&
                           row.SetValue(u"ExtroOverride"_s, 0.0f) && row.SetValue(u"PreCueOverride"_s, 0.0f) &&
                           row.SetValue(u"EarlyFadeStart"_s, 0.0f) && row.SetValue(u"EarlyFadeLength"_s, 0.0f) &&
                           row.SetValue(u"EstimatedLength"_s, link->Extro()) &&
                           row.SetValue(u"ScheduledEndType"_s, int32_t(retAuto)) &&
                           row.SetValue(u"ActualEndType"_s, int32_t(retAuto)) &&
                           row.SetValue(u"Description1"_s, link->ItemTitle) &&
                           row.SetValue(u"Description2"_s, link->ArtistName(1)) &&
                           row.SetValue(u"Description3"_s, link->ArtistName(2)) &&
                           row.SetValue(u"Description4"_s, QString()) && row.SetValue(u"Information1"_s, 0.0f) &&
                           row.SetValue(u"Information2"_s, 0.0f);
                }))
                return false;
            if (!updateRow(following, u"restoring the next items entry flags"_s,
                           [&](Recordset& row) { return unpinNeighbour(row, voiceCart); }))
                return false;
        }
        if (!transaction.Commit()) {
            ReportDaoError(u"updating the link item's details"_s, silentMode_);
            return false;
        }
        MarkAndRetimeHour(rs.get(), reference);
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.ConvertToVoiceLinkItem");
        return false;
    }
}

} // namespace orvale
