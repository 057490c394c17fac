// Reading the log entry by entry or a range of it at once, walking it in
// reference order, finding an hour's start, storing one entry and making one
// from its text form.
#include "engine/core/iPlaySysAudio.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

// A failure of the cart store is not caught here: the public readers turn it
// into none, the start-time calculation stops on it.
std::shared_ptr<cLogItem> cStationDatabase::FindLogItem(LogSeek how, double Reference, bool ReadHDItem) {
    if (!LogDatabaseOpen())
        return nullptr;
    LogRecordset rs(*this);
    // A table that cannot be opened gives the same null as an entry that is not found; nothing is
    // reported here.
    if (!rs.Ready())
        return nullptr;
    bool found = false;
    // The seeks compare with a given reference, while First and Last ignore it and go by the order
    // of the recordset.
    switch (how) {
    case LogSeek::Equal:
        found = rs->Seek(u"="_s, Reference) && !rs->NoMatch();
        break;
    case LogSeek::HourStart:
        // Expects a reference already brought to its hour start, as GetHourStartLogItem does;
        // nothing is rounded here.
        found = SeekReference(*rs, Reference);
        break;
    case LogSeek::AtOrAfter:
        found = rs->Seek(u">="_s, Reference) && !rs->NoMatch();
        break;
    case LogSeek::After:
        found = rs->Seek(u">"_s, Reference) && !rs->NoMatch();
        break;
    case LogSeek::Before:
        found = rs->Seek(u"<"_s, Reference) && !rs->NoMatch();
        break;
    case LogSeek::AtOrBefore:
        found = rs->Seek(u"<="_s, Reference) && !rs->NoMatch();
        break;
    case LogSeek::First:
        found = rs->MoveFirst();
        break;
    case LogSeek::Last:
        found = rs->MoveLast();
        break;
    }
    // A move can succeed and still leave no current row, as in an empty log, so both ends are
    // tested before any field is read.
    if (!found || rs->BOF() || rs->EOF_())
        return nullptr;
    return ReadLogItemFromRecord(*rs, ReadHDItem);
}

// Clears the last-read fields before each search, so that what they hold afterwards belongs to
// this search and not to an earlier one. A caller that needs them has to look before its next
// read.
std::shared_ptr<cLogItem> cStationDatabase::FindLogItemGuarded(LogSeek how, double Reference, bool ReadHDItem) {
    lastReadError_.clear();
    lastReadReference_ = 0.0;
    lastLogRefusal_.clear();
    try {
        return FindLogItem(how, Reference, ReadHDItem);
    } catch (...) {
        LogEscapedError("cStationDatabase.FindLogItem");
        return nullptr;
    }
}

// True is given only for a log that was opened and has no rows. A closed database or a failed read
// gives False as well, so False does not prove that there are entries.
bool cStationDatabase::IsLogEmpty() {
    try {
        if (!LogDatabaseOpen())
            return false;
        LogRecordset rs(*this);
        if (!rs.Ready())
            return false;
        if (rs.Persistent())
            rs->MoveFirst();   // a held recordset may stand anywhere
        return rs->BOF() && rs->EOF_();
    } catch (...) {
        LogEscapedError("cStationDatabase.IsLogEmpty");
        return false;
    }
}

std::shared_ptr<cLogItem> cStationDatabase::GetLogItem(double Reference, bool ReadHDItem) {
    return Reference > 0 ? FindLogItemGuarded(LogSeek::Equal, Reference, ReadHDItem) : nullptr;
}

// Zero stands for "from the very start"; other values include an entry lying exactly on the
// reference, unlike GetNextLogItem.
std::shared_ptr<cLogItem> cStationDatabase::GetFirstLogItem(double Reference, bool ReadHDItem) {
    return FindLogItemGuarded(Reference != 0 ? LogSeek::AtOrAfter : LogSeek::First, Reference, ReadHDItem);
}

// The seek is strict, so passing the reference of the entry just read steps the walk forward: with
// entries at 9000.5 and 9000.51, 9000.5 gives 9000.51. Null ends the walk.
std::shared_ptr<cLogItem> cStationDatabase::GetNextLogItem(double Reference, bool ReadHDItem) {
    return Reference > 0 ? FindLogItemGuarded(LogSeek::After, Reference, ReadHDItem) : nullptr;
}

std::shared_ptr<cLogItem> cStationDatabase::GetPreviousLogItem(double Reference, bool ReadHDItem) {
    return Reference > 0 ? FindLogItemGuarded(LogSeek::Before, Reference, ReadHDItem) : nullptr;
}

std::shared_ptr<cLogItem> cStationDatabase::GetLastLogItem(double Reference, bool ReadHDItem) {
    return FindLogItemGuarded(Reference != 0 ? LogSeek::AtOrBefore : LogSeek::Last, Reference, ReadHDItem);
}

// Any reference within the hour will do: 9000.53 is 12.72 hours into its day, so the entry at
// 9000.5 is sought. Its carts are not read.
std::shared_ptr<cLogItem> cStationDatabase::GetHourStartLogItem(double Reference) {
    return Reference > 0 ? FindLogItemGuarded(LogSeek::HourStart, GetHourStartReference(Reference), false) : nullptr;
}

// A snapshot of the rows in the range: one statement steps them all, where
// a walk of seeks runs a statement for every entry.
std::vector<std::shared_ptr<cLogItem>> cStationDatabase::GetLogItemsBetween(double From, double To, bool ReadHDItem,
                                                                            bool* Complete,
                                                                            const std::vector<enLogItemTypes>& Types) {
    std::vector<std::shared_ptr<cLogItem>> items;
    bool complete = false;
    lastReadError_.clear();
    lastReadReference_ = 0.0;
    lastLogRefusal_.clear();
    try {
        if (LogDatabaseOpen()) {
            // The upper bound is excluded, so ranges that share a bound do not return an entry
            // twice.
            QString sql = u"SELECT * FROM [Log] WHERE [RIndex] >= ? AND [RIndex] < ?"_s;
            QVariantList parameters{From, To};
            if (!Types.empty()) {
                // One placeholder stands in the text and the rest are repeated, so three types
                // give "(?, ?, ?)". The list must not be empty here, and the types must be bound
                // after From and To, in placeholder order.
                sql += u" AND [EntryType] IN (?"_s + u", ?"_s.repeated(qsizetype(Types.size()) - 1) + u")"_s;
                for (const enLogItemTypes type : Types)
                    parameters << int32_t(type);
            }
            sql += u" ORDER BY [RIndex]"_s;
            const std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(sql, dbOpenSnapshot, 0, parameters);
            complete = rs != nullptr;
            // The result of each MoveNext becomes the completeness, so a failed step ends the loop
            // as incomplete, while reaching the end leaves it True.
            for (; complete && !rs->EOF_(); complete = rs->MoveNext()) {
                std::shared_ptr<cLogItem> item = ReadLogItemFromRecord(*rs, ReadHDItem);
                // An entry that cannot be read ends the list; those read before it are still
                // returned.
                if (!item) {
                    complete = false;
                    break;
                }
                items.push_back(std::move(item));
            }
        }
    } catch (...) {
        LogEscapedError("cStationDatabase.GetLogItemsBetween");
        complete = false;
    }
    // Without this flag a caller cannot tell a list cut short, or a closed database, from a full
    // result.
    if (Complete)
        *Complete = complete;
    return items;
}

std::vector<std::shared_ptr<cLogItem>> cStationDatabase::GetHourLogItems(double Reference, bool ReadHDItem,
                                                                         bool* Complete,
                                                                         const std::vector<enLogItemTypes>& Types) {
    // No valid reference means no hour to read, which counts as a complete, empty result.
    if (!(Reference > 0)) {
        if (Complete)
            *Complete = true;
        return {};
    }
    const double hour = GetHourStartReference(Reference);
    // Both bounds lie the same tolerance below an hour start. An hour start stored a trace too low
    // is still included, the next hour's start is left out, and neighbouring hours meet without
    // gap or overlap.
    return GetLogItemsBetween(hour - kReferenceTolerance, HourEndReference(hour), ReadHDItem, Complete, Types);
}

// The row written is the one of the record's own reference; the argument
// only supplies a missing one.
bool cStationDatabase::SaveLogItem(double Reference, cLogItem* clsLogItem) {
    try {
        if (!clsLogItem || !LogDatabaseOpen())
            return false;
        // Each side fills in the other's zero: first the argument from the record, then the record
        // from the argument. With both zero nothing is written. A reference given to the record
        // here stays in it even when the write fails.
        if (Reference == 0)
            Reference = clsLogItem->Reference;
        if (!(Reference > 0))
            return false;
        if (clsLogItem->Reference == 0)
            clsLogItem->Reference = Reference;
        LogRecordset rs(*this);
        if (!rs.Ready())
            return false;
        return WriteLogItemToRecord(rs.get(), clsLogItem);
    } catch (...) {
        LogEscapedError("cStationDatabase.SaveLogItem");
        return false;
    }
}

// Gives a record on each normal return, not null: a blank one for empty text, and whatever was
// filled in so far when parsing fails.
std::shared_ptr<cLogItem> cStationDatabase::CreateLogItem(const QString& Serialisation) {
    auto item = std::make_shared<cLogItem>();
    try {
        if (Serialisation.isEmpty())
            return item;
        item->SetItemSerialisation(Serialisation);
        // Without the audio system the record keeps its cart references but gets no cart objects.
        if (playoutSysAudio_) {
            enHDInfoLevel level = hiilBasic;
            if (!item->HDReference.isEmpty())
                item->hdItem = playoutSysAudio_->GetHDItem(item->HDReference, level);
            // Set again so that the voice cart's lookup starts from the basic level even if the
            // first lookup changed the variable.
            level = hiilBasic;
            if (!item->VoiceHDReference.isEmpty())
                item->VoiceHDItem = playoutSysAudio_->GetHDItem(item->VoiceHDReference, level);
        }
    } catch (...) {
        LogEscapedError("cStationDatabase.CreateLogItem");
        // a cart store that fails leaves the record without its carts
    }
    return item;
}

} // namespace orvale
