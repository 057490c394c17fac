// Special entries: an absolute time the log waits for, a hardware event on
// one line, a command by name and an automatic hook entry; each inserted
// before an entry or made of one in place.  None reads a cart.
#include "engine/stationdb/cStationDatabase_Log.h"
#include "engine/stationdb/cStationDatabase_LogEdit.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each edit method fills a LogEdit with its checks, the phrases for its messages and one callback
// that writes the entry's values, then hands it to EditLogEntry and returns its result. The
// callback takes one of two forms: writeItem sets fields on a cLogItem, with the type given in
// recordType, while writeRow sets columns on a Recordset and must write EntryType itself.
// Callbacks may capture parameters by reference, so they are valid only until the edit method
// returns.
QString writingPhrase(bool editExisting, const QString& ending) {
    // The ending brings its own leading blank: true with " a Command in the Scheduled Log" gives
    // "editing a Command in the Scheduled Log".
    return (editExisting ? u"editing"_s : u"adding"_s) + ending;
}

// What every special entry is: good, ending automatically.
void markGoodAndAuto(cLogItem& item) {
    // Assigned, not combined with the old status, so an entry made over in place does not keep its
    // earlier flags.
    item.ItemStatus = rstGood;
    item.ScheduledEndType = retAuto;
    item.ActualEndType = retAuto;
}

// Row counterpart of markGoodAndAuto; the two must write the same values. The first column that
// fails stops the rest and yields false.
bool writeGoodAndAuto(Recordset& row) {
    return row.SetValue(u"EntryStatus"_s, int32_t(rstGood)) && row.SetValue(u"ScheduledEndType"_s, int32_t(retAuto)) &&
           row.SetValue(u"ActualEndType"_s, int32_t(retAuto));
}

} // namespace

bool cStationDatabase::EditAbTime(double Reference, float ItemTime, bool bEditExisting) {
    LogEdit edit;
    edit.replace = bEditExisting;
    // A time of exactly 0 is refused, as is a reference of 0.
    edit.checks = {{[this] { return LogDatabaseOpen(); }},
                   {[Reference] { return Reference > 0; }},
                   {[ItemTime] { return ItemTime > 0; }}};
    edit.openingPhrase = u"opening the Log to add/edit an Absolute Time"_s;
    edit.writingPhrase = writingPhrase(bEditExisting, u" a 'Wait For Time' in the Scheduled Log"_s);
    edit.recordType = litAbsoluteTime;
    edit.writeItem = [ItemTime](cLogItem& item) {
        // The hour timing moves its clock forward to this time only when it is later on the same
        // day; a time already past changes nothing.
        item.ReferenceTime = ItemTime;
        markGoodAndAuto(item);
    };
    return EditLogEntry(Reference, edit);
}

bool cStationDatabase::EditHardware(double Reference, int16_t HardwareLineNumber, int16_t HardwareLineMode,
                                    bool bEditExisting) {
    LogEdit edit;
    edit.replace = bEditExisting;
    // Only the line number is checked; the mode is stored whatever its value.
    edit.checks = {{[this] { return LogDatabaseOpen(); }},
                   {[Reference] { return Reference > 0; }},
                   {[HardwareLineNumber] { return HardwareLineNumber > 0; }}};
    edit.openingPhrase = u"opening the Log to add/edit a Hardware Item"_s;
    edit.writingPhrase = writingPhrase(bEditExisting, u" a 'Hardware Event' in the Scheduled Log"_s);
    edit.recordType = litHardware;
    edit.writeItem = [HardwareLineNumber, HardwareLineMode](cLogItem& item) {
        item.SetInformation(1, float(HardwareLineNumber));
        item.SetInformation(2, float(HardwareLineMode));
        markGoodAndAuto(item);
    };
    return EditLogEntry(Reference, edit);
}

// The name is stored as given, blanks included.
bool cStationDatabase::EditCommand(double Reference, const QString& CommandName, bool bEditExisting) {
    LogEdit edit;
    edit.replace = bEditExisting;
    // Trimming serves the test alone, so a name of blanks only is refused.
    edit.checks = {{[this] { return LogDatabaseOpen(); }},
                   {[Reference] { return Reference > 0; }},
                   {[&CommandName] { return !CommandName.trimmed().isEmpty(); }}};
    edit.openingPhrase = u"opening the Log to add/edit a Command"_s;
    edit.writingPhrase = writingPhrase(bEditExisting, u" a Command in the Scheduled Log"_s);
    edit.writeRow = [&CommandName](Recordset& row) {
        return row.SetValue(u"EntryType"_s, int32_t(litCommand)) && row.SetValue(u"ItemReference"_s, CommandName) &&
               writeGoodAndAuto(row);
    };
    return EditLogEntry(Reference, edit);
}

// The cart numbers are stored trimmed and not looked up; an empty one means
// no such cart.
bool cStationDatabase::EditAutoHook(double Reference, const QString& StartHDRef, const QString& SepHDRef,
                                    const QString& EndHDRef, int16_t NumberItems, int32_t ItemSelection,
                                    bool bEditExisting) {
    LogEdit edit;
    edit.replace = bEditExisting;
    edit.checks = {{[this] { return LogDatabaseOpen(); }},
                   {[Reference] { return Reference > 0; }},
                   {[NumberItems] { return NumberItems > 0; }}};
    edit.openingPhrase = u"opening the Log to add/edit an Auto-Hook Item"_s;
    edit.writingPhrase = writingPhrase(bEditExisting, u" an Auto-Hook item in the Scheduled Log"_s);
    edit.writeRow = [&](Recordset& row) {
        // AutoHookLength reads these columns back by position: count, selection, then start,
        // separator and end carts. It gives the entry no length if the count or the selection is
        // 0, and only the count is checked here.
        return row.SetValue(u"EntryType"_s, int32_t(litAutoHook)) &&
               row.SetValue(u"Information1"_s, float(NumberItems)) &&
               row.SetValue(u"Information2"_s, float(ItemSelection)) &&
               row.SetValue(u"InformationString1"_s, StartHDRef.trimmed()) &&
               row.SetValue(u"InformationString2"_s, SepHDRef.trimmed()) &&
               row.SetValue(u"InformationString3"_s, EndHDRef.trimmed()) && writeGoodAndAuto(row) &&
               row.SetValue(u"EntryFlags"_s, 0);
    };
    return EditLogEntry(Reference, edit);
}

} // namespace orvale
