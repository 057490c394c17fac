// Putting carts into the log: which kind of entry a cart makes, a cart entry
// from a cart record, a library song or link by its library row, and the
// cart a user drops on the log (its library row first, else the cart).
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "engine/stationdb/cStationDatabase_LogEdit.h"
#include "platform/VbText.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both the type lookup and the two insert paths open this table directly; a row in it can be
// reached by cart through kLibraryCartIndex or by its own number through kLogIndex.
const QString kLibraryTable = u"Database"_s;
const QString kLibraryCartIndex = u"HDReference"_s;

QString booleanText(bool value) { return value ? u"True"_s : u"False"_s; }

// Turns a Null field into an empty string, so a library row with gaps still gives text that can be
// written to the entry.
QString textOrEmpty(const QVariant& value) { return IsNull(value) ? QString() : value.toString(); }

} // namespace

// Asks up to three sources in a fixed order and stops at the first that answers: the library row,
// the configured cart ranges, the cart's own type. litCart means no source had a more exact
// answer, while litEmpty means the question could not be answered. The first check returns before
// ItemIsSweeper is set, so the caller's value is left as it was; read it only when the type is not
// litEmpty.
enLogItemTypes cStationDatabase::GetAudioItemTypeByHDItem(const cHardDiskItem* hdItem, bool CheckDatabase,
                                                          bool CheckRanges, bool CheckHDItemType,
                                                          bool& ItemIsSweeper) {
    try {
        if (!LogDatabaseOpen() || !playoutSysAudio_ || !hdItem || hdItem->Reference.isEmpty())
            return litEmpty;
        ItemIsSweeper = false;

        if (CheckDatabase) {
            // A library that cannot be opened or has no row for the cart is not an error here:
            // nothing is reported and the ranges are tried next.
            std::unique_ptr<Recordset> library = dbDatabase_->OpenRecordset(kLibraryTable, dbOpenTable);
            if (library && library->SetIndex(kLibraryCartIndex) &&
                library->Seek(u"="_s, hdItem->Reference.trimmed()) && !library->NoMatch()) {
                const QVariant type = library->Value(u"ItemType"_s);
                // A row without a type decides nothing, so the search goes on as if the cart had
                // no row. A row with one ends it, even when the ranges would say otherwise.
                if (!IsNull(type)) {
                    ItemIsSweeper = !helpers::General().IsEmptyValue(library->Value(u"Sweeper"_s));
                    return static_cast<enLogItemTypes>(type.toInt());
                }
            }
        }

        // The order of the tests settles overlapping ranges. With links 1000 to 1999 and sweepers
        // 1500 to 1599, cart 1550 matches the links first and comes back as a plain link, with
        // ItemIsSweeper still false.
        if (settings_ && settings_->MusicUseCartRanges && CheckRanges) {
            const auto inRange = [&](int32_t start, int32_t end) {
                return playoutSysAudio_->IsHDReferenceInRange(hdItem->Reference, QString::number(start),
                                                              QString::number(end));
            };
            if (inRange(settings_->LinksStart, settings_->LinksEnd))
                return litLink;
            // A sweeper has no entry type of its own here: it is a link with the flag set, and the
            // caller must pass both on.
            if (inRange(settings_->SweepersStart, settings_->SweepersEnd)) {
                ItemIsSweeper = true;
                return litLink;
            }
            if (inRange(settings_->AdvertsStart, settings_->AdvertsEnd))
                return litAdvert;
            if (inRange(settings_->SongsStart, settings_->SongsEnd))
                return litSong;
        }

        if (!CheckHDItemType)
            return litCart;
        switch (hdItem->ItemType) {
        case hitSong: return litSong;
        case hitLink: return litLink;
        case hitAdvert: return litAdvert;
        default: return litCart;
        }
    } catch (...) {
        LogEscapedError("cStationDatabase.GetAudioItemTypeByHDItem");
        return litEmpty;
    }
}

// Describes the insert or replacement as a LogEdit and leaves the work to EditLogEntry. The
// callbacks hold references to this call's parameters, and hdItem is not owned, so the edit must
// not be kept beyond this call.
bool cStationDatabase::AddCart(double Reference, const cHardDiskItem* hdItem, enLogItemTypes ItemType,
                               bool Sweeper, bool ReplaceEntry) {
    LogEdit edit;
    edit.replace = ReplaceEntry;
    edit.traceName = u"AddCart"_s;
    // This text is built before the checks below can run, so hdItem may still be null and only the
    // pointer is tested.
    edit.traceArguments = u", HDItem="_s + (hdItem ? u"[Object]"_s : u"[Nothing]"_s) + u", ItemType="_s +
                          QString::number(int32_t(ItemType)) + u", Sweeper="_s + booleanText(Sweeper) +
                          u", Replace="_s + booleanText(ReplaceEntry);
    // The null test of hdItem must stay ahead of the last check, which reads through the pointer
    // without testing it again.
    edit.checks = {
        {[this] { return LogDatabaseOpen(); }, u"Exit as no Station Database Open"_s},
        {[this] { return playoutSysAudio_ != nullptr; }, u"Exit as no Playout System Object"_s},
        {[Reference] { return Reference > 0; }, u"Exit as no Log Item Reference supplied"_s},
        {[hdItem] { return hdItem != nullptr; }, u"Exit as no HDItem supplied"_s},
        {[hdItem] { return !hdItem->Reference.isEmpty(); }, u"Exit as no HDItem.Reference supplied"_s},
    };
    edit.openingPhrase = u"opening the Log to insert/replace a Cart"_s;
    edit.writingPhrase = u"adding an Item to the Scheduled Log"_s;
    // The chain stops at the first field that cannot be set and returns false. Both lengths start
    // from the same cart value. Fields not named here, such as Notes and Information1, are not set
    // by this step.
    edit.writeRow = [&](Recordset& row) {
        const EntryEndTypes ends = NewAudioEndTypes(Sweeper);
        return row.SetValue(u"EntryType"_s, int32_t(ItemType)) && row.SetValue(u"EntryStatus"_s, int32_t(rstGood)) &&
               row.SetValue(u"HDReference"_s, hdItem->Reference) && row.SetValue(u"EntryFlags"_s, 0) &&
               row.SetValue(u"EstimatedLength"_s, hdItem->Extro()) &&
               row.SetValue(u"ScheduledLength"_s, hdItem->Extro()) &&
               row.SetValue(u"ScheduledEndType"_s, ends.scheduled) && row.SetValue(u"ActualEndType"_s, ends.actual) &&
               row.SetValue(u"Description1"_s, hdItem->ItemTitle.trimmed()) &&
               row.SetValue(u"Description2"_s, hdItem->ArtistName(1).trimmed()) &&
               row.SetValue(u"Description3"_s, hdItem->ArtistName(2).trimmed()) &&
               row.SetValue(u"Description4"_s, hdItem->ArtistName(3).trimmed());
    };
    return EditLogEntry(Reference, edit);
}

bool cStationDatabase::AddLink(double Reference, int32_t LinkNumber, bool ReplaceEntry) {
    return AddLibraryItem(Reference, LinkNumber, ReplaceEntry, litLink);
}

bool cStationDatabase::AddSong(double Reference, int32_t SongNumber, bool ReplaceEntry) {
    return AddLibraryItem(Reference, SongNumber, ReplaceEntry, litSong);
}

// A library row placed as a link or a song: its titles, numbers and notes
// from the row, its lengths from its cart's segue point.  Only a link can be
// a sweeper.
bool cStationDatabase::AddLibraryItem(double Reference, int32_t LibraryNumber, bool ReplaceEntry,
                                      enLogItemTypes type) {
    const bool link = type == litLink;
    // Carries the values from lookup to writeRow. Both callbacks capture it by reference, so
    // writeRow has only the defaults above unless lookup has succeeded first.
    struct Row {
        QString hdReference, title, artists, category, kind, notes;
        float itemNumber = 0;
        int32_t endingType = 0;
        bool sweeper = false;
        float extro = 0;
    } row;

    LogEdit edit;
    edit.replace = ReplaceEntry;
    edit.checks = {
        {[this] { return LogDatabaseOpen(); }},
        {[Reference] { return Reference > 0; }},
        {[LibraryNumber] { return LibraryNumber > 0; }},
        {[this] { return playoutSysAudio_ != nullptr; }},
    };
    edit.openingPhrase = link ? u"opening the Log to insert/replace a Link"_s : u"opening the Log to insert/replace a Song"_s;
    edit.writingPhrase = link ? u"adding a Link to the Scheduled Log"_s : u"adding a Song to the Scheduled Log"_s;
    // Gathers everything the entry needs before a field is written. A missing library row, an
    // invalid cart reference or a cart that cannot be fetched gives false, so no entry is made
    // from half the data.
    edit.lookup = [&] {
        std::unique_ptr<Recordset> library = dbDatabase_->OpenRecordset(kLibraryTable, dbOpenTable);
        // The search here is by library number, hence kLogIndex and not the cart index used
        // elsewhere in these functions.
        if (!library || !library->SetIndex(kLogIndex) || !library->Seek(u"="_s, LibraryNumber) || library->NoMatch())
            return false;
        const QVariant hdReference = library->Value(u"HDReference"_s);
        if (IsNull(hdReference) || !playoutSysAudio_->IsHDReferenceValid(hdReference.toString()))
            return false;
        enHDInfoLevel level = hiilBasic;
        const std::shared_ptr<cHardDiskItem> cart = playoutSysAudio_->GetHDItem(hdReference.toString(), level);
        if (!cart)
            return false;
        const helpers::GeneralHelper& general = helpers::General();
        row.hdReference = hdReference.toString();
        row.title = textOrEmpty(library->Value(u"ItemTitle"_s));
        row.artists = textOrEmpty(library->Value(u"Artists"_s));
        row.category = textOrEmpty(library->Value(u"Category"_s));
        row.kind = textOrEmpty(library->Value(u"Type"_s));
        row.notes = textOrEmpty(library->Value(u"Notes"_s));
        // A value that does not convert to a number becomes 0, here and for the ending type. As a
        // float, the item number is exact for whole numbers up to 16,777,216.
        row.itemNumber = library->Value(u"ItemNumber"_s).toFloat();
        row.endingType = library->Value(u"EndingType"_s).toInt();
        row.sweeper = link && !general.IsEmptyValue(library->Value(u"Sweeper"_s));
        row.extro = cart->Extro();
        return true;
    };
    // Description3 and Description4 are emptied on purpose: the library keeps its artists in one
    // field, and older text in the row would otherwise stand beside the new titles.
    edit.writeRow = [&](Recordset& rs) {
        const EntryEndTypes ends = NewAudioEndTypes(row.sweeper);
        return rs.SetValue(u"EntryType"_s, int32_t(type)) && rs.SetValue(u"EntryStatus"_s, int32_t(rstGood)) &&
               rs.SetValue(u"ScheduledEndType"_s, ends.scheduled) && rs.SetValue(u"ActualEndType"_s, ends.actual) &&
               rs.SetValue(u"EstimatedLength"_s, row.extro) && rs.SetValue(u"ScheduledLength"_s, row.extro) &&
               rs.SetValue(u"Notes"_s, row.notes) && rs.SetValue(u"HDReference"_s, row.hdReference) &&
               rs.SetValue(u"Information1"_s, row.itemNumber) &&
               rs.SetValue(u"InformationString1"_s, row.category) &&
               rs.SetValue(u"InformationString2"_s, row.kind) && rs.SetValue(u"Description1"_s, row.title) &&
               rs.SetValue(u"Description2"_s, row.artists) && rs.SetValue(u"Description3"_s, QString()) &&
               rs.SetValue(u"Description4"_s, QString()) && rs.SetValue(u"EndingType"_s, row.endingType);
    };
    return EditLogEntry(Reference, edit);
}

// Prefers the library row, which brings category, notes and numbers with it, and falls back to a
// plain cart entry. For a row of type litSong with Reference 42 it calls AddSong with 42; if that
// fails, the cart is still tried.
bool cStationDatabase::AddHDOrDBItem(double Reference, const cHardDiskItem* hdItem, bool ReplaceEntry) {
    try {
        if (!LogDatabaseOpen() || !playoutSysAudio_ || !(Reference > 0) || !hdItem || hdItem->Reference.isEmpty())
            return false;
        {
            std::unique_ptr<Recordset> library = dbDatabase_->OpenRecordset(kLibraryTable, dbOpenTable);
            // Unlike in GetAudioItemTypeByHDItem, this ends the call: going on could place a
            // library song without its library details.
            if (!library) {
                ReportDaoError(u"opening the database to check for an item"_s, silentMode_);
                return false;
            }
            if (library->SetIndex(kLibraryCartIndex) && library->Seek(u"="_s, hdItem->Reference) &&
                !library->NoMatch()) {
                const int32_t number = library->Value(u"Reference"_s).toInt();
                const int32_t type = library->Value(u"ItemType"_s).toInt();
                // Lets the table go before AddSong or AddLink opens it again. The number and type
                // have to be read before this, as the recordset is gone afterwards.
                library.reset();
                if (type == litSong && AddSong(Reference, number, ReplaceEntry))
                    return true;
                if (type == litLink && AddLink(Reference, number, ReplaceEntry))
                    return true;
            }
        }
        bool sweeper = false;
        // The library is left out because it was already asked above; only the ranges and the
        // cart's own type decide now. A cart without a library row that lies only in the adverts
        // range becomes litAdvert, with sweeper false.
        const enLogItemTypes type = GetAudioItemTypeByHDItem(hdItem, false, true, true, sweeper);
        if (type == litEmpty)
            return false;
        // a cart is always inserted before the entry, whatever the caller asked
        return AddCart(Reference, hdItem, type, sweeper, false);
    } catch (...) {
        LogEscapedError("cStationDatabase.AddHDOrDBItem");
        return false;
    }
}

} // namespace orvale
