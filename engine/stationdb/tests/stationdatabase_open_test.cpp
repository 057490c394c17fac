/*
 * Drives one cStationDatabase through opening, checking and closing files, and observes it from
 * the outside: return values, event-log entries, prompts, and the fields and tables left in the
 * file. A test makes its file, sets silent mode and the scripted dialog's answer, and only then
 * opens, because the open consults all of these. A result of -1 does not by itself mean that
 * nothing is open: it also comes back when the settings were not confirmed, with the database left
 * open. The last open or close entry and IsOpen() tell the two apart. Entries gather in one
 * directory log for the whole test, so their order and number matter.
 */
#include "engine/stationdb/tests/stationdatabase_fixture.h"
#include "engine/stationdb/StationTables.h"
#include "engine/stationdb/cOnAirControl.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace orvale {
namespace {

using namespace platform::dao;
using testing::EventEntry;
using testing::Ui;

// Expected entry texts below spell this path out again, and DatabaseReference is expected to be
// its file name without folder and extension, so a change here must be carried through to those
// literals.
const QString kPath = QStringLiteral("c:\\Data\\Station1.mdb");
// Title of event code 11 for both outcomes of an open: the entry's last field is 1 when the open
// completed and 0 when it failed.
const QString kOpened = QStringLiteral("Station Database Opened");

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class StationDatabaseOpen : public testing::StationDatabaseFixture {};

// Runs failing locations through the same station object one after another, so it also shows that
// a failed open leaves no location behind to disturb the next.
TEST_F(StationDatabaseOpen, MissingLocationsAndFilesFailWithTheirEntries) {
    // A file of zero length counts as not found, while one with unreadable content gets as far as
    // the file check. The two need different results and texts.
    testing::WriteFile(QStringLiteral("c:\\Data\\empty.mdb"), {});
    testing::WriteFile(QStringLiteral("c:\\Data\\junk.mdb"), QByteArray("this is not a database file at all"));
    struct Case {
        QString location;
        int32_t result;
        QString detail;
    };
    // The result and the text of the last case carry the same error number: 3343 is D0F in
    // hexadecimal (13 * 256 + 15), returned negated and shown as &HD0F.
    const Case cases[] = {
        {QString(), -1, QStringLiteral("No Database specified")},
        {QStringLiteral("c:\\Data\\none.mdb"), -1, QStringLiteral("'c:\\Data\\none.mdb' - Database not found")},
        {QStringLiteral("c:\\Data\\empty.mdb"), -1, QStringLiteral("'c:\\Data\\empty.mdb' - Database not found")},
        // a file the engine does not recognise fails the file check with 3343
        {QStringLiteral("c:\\Data\\junk.mdb"), -3343,
         QStringLiteral("'c:\\Data\\junk.mdb' Failed validation (&HD0F)")},
    };
    std::vector<EventEntry> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        EXPECT_EQ(station.OpenStationDatabase(c.location, QString()), c.result);
        EXPECT_TRUE(station.Location().isEmpty());
        expected.push_back({11, kOpened, c.detail, 0});
    }
    // Compares the complete log, so a second entry from any one case would fail here as well as a
    // missing one.
    EXPECT_EQ(Entries(), expected);
    // the empty file is neither created nor removed, the junk file is untouched
    EXPECT_EQ(platform::fs::FileLength(QStringLiteral("c:\\Data\\empty.mdb")), 0);
    EXPECT_EQ(testing::ReadFile(QStringLiteral("c:\\Data\\junk.mdb")), QByteArray("this is not a database file at all"));
    // nothing open: closing writes nothing
    EXPECT_EQ(station.CloseStationDatabase(), 0);
    EXPECT_EQ(Entries().size(), expected.size());
}

// Follows a file with an empty Version through its whole life: the open adds the tables, stamps
// the version and has the settings confirmed, and the close stamps the last access.
TEST_F(StationDatabaseOpen, AnOlderFileIsCompletedStampedAndClosedWithItsEntries) {
    MakeStationFile(kPath, QStringLiteral("Radio One"));
    // The result 0 below depends on this answer; a cancelled dialog makes the same open return -1.
    dialog->confirm = true;
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), 0);
    EXPECT_EQ(dialog->shown, 1);   // first use: the settings are confirmed
    for (const char* table : {"Log", "Settings", "Database", "Schedule"})
        EXPECT_TRUE(HasTable(kPath, QString::fromLatin1(table))) << table;
    // Both sides must be floats. 2.604 has no exact binary form, so a double literal would differ
    // from the value read with toFloat() and the comparison would fail.
    EXPECT_EQ(DescriptionField(kPath, QStringLiteral("Version")).toFloat(), 2.604f);
    EXPECT_EQ(station.Description(), QStringLiteral("Radio One"));
    EXPECT_EQ(station.Location(), kPath);
    EXPECT_EQ(station.DatabaseReference(), QStringLiteral("Station1"));
    ASSERT_TRUE(station.dbDatabase() && station.dbDatabase()->IsOpen());
    EXPECT_EQ(station.DatabaseLockingMode(), 1);
    EXPECT_TRUE(Ui().Shown().empty());

    // The stored time has whole seconds. A close at 10:00:00.700 reads back as 10:00:00, which is
    // earlier than a start taken at 10:00:00.500; two seconds of slack absorb that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    EXPECT_EQ(station.CloseStationDatabase(), 0);
    EXPECT_EQ(station.CloseStationDatabase(), 0);   // the second close does nothing
    // dbDatabase() still returns an object after the close, so a non-null pointer is no sign of an
    // open file; IsOpen() is.
    EXPECT_FALSE(station.dbDatabase()->IsOpen());
    EXPECT_TRUE(station.Location().isEmpty() && station.Description().isEmpty());
    // The locking mode is 1 while the file is open and -1 when there is none.
    EXPECT_EQ(station.DatabaseLockingMode(), -1);
    EXPECT_FALSE(Ui().WaitCursor());

    const std::vector<EventEntry> expected = {
        {11, kOpened, QStringLiteral("Radio One (c:\\Data\\Station1.mdb)"), 1},
        {12, QStringLiteral("Station Database Closed"), QStringLiteral("Radio One (c:\\Data\\Station1.mdb)"), 1},
    };
    EXPECT_EQ(Entries(), expected);
    // the last access is ISO 8601 text, the software the engine's title and version
    const QString lastAccessed = DescriptionField(kPath, QStringLiteral("LastAccessed")).toString();
    const QDateTime when = QDateTime::fromString(lastAccessed, Qt::ISODate);
    EXPECT_TRUE(when.isValid()) << lastAccessed.toStdString();
    EXPECT_GE(when, before);
    EXPECT_EQ(DescriptionField(kPath, QStringLiteral("LastAccessedSoftware")).toString(),
              QStringLiteral("Halvern Orvale Controls v3.0.0"));

    // opened again the settings are confirmed without the dialog
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), 0);
    EXPECT_EQ(dialog->shown, 1);
}

// The table Log serves as the probe: it is absent from the file at first and appears only if the
// structure check ran.
TEST_F(StationDatabaseOpen, ACurrentFileIsCheckedAgainOnlyWhenTheWorkstationAsks) {
    MakeStationFile(kPath, QStringLiteral("Radio Two"));
    // A file stamped with the current version skips the structure check, which is the case under
    // test.
    SetDescriptionField(kPath, QStringLiteral("Version"), 2.604f);
    {
        // The block ends this handle's scope before the station opens the same file.
        auto db = Workspace::Default().OpenDatabase(kPath);
        ASSERT_EQ(ValidateSettingsTable(*db), 0);   // the settings check needs the table
    }
    // In silent mode the settings dialog is not shown, so a file whose settings were never
    // confirmed gives -1 on both opens.
    station.SetSilentMode(true);
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), -1);   // settings never confirmed
    EXPECT_FALSE(HasTable(kPath, QStringLiteral("Log")));
    station.CloseStationDatabase();

    // The file keeps its current stamp; only this machine-wide value changes between the two
    // opens, so the tables that appear afterwards are due to it.
    ASSERT_TRUE(platform::RegistryStore::Machine().WriteNumber(platform::RegRoot::LocalMachine,
                                                               QStringLiteral("SOFTWARE\\Halvern"),
                                                               QStringLiteral("AlwaysValidateDatabases"), 1));
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), -1);
    EXPECT_TRUE(HasTable(kPath, QStringLiteral("Log")));
    EXPECT_EQ(dialog->shown, 0);
}

// A structure check that fails in part must not stamp the file, or the next open would take it for
// complete and never retry the index.
TEST_F(StationDatabaseOpen, AnIndexThatCannotBeMadeLeavesTheVersionForTheNextCheck) {
    MakeStationFile(kPath, QStringLiteral("Radio Three"));
    {
        // two rows of one hour: the unique index Main of Schedule cannot be made
        auto db = Workspace::Default().OpenDatabase(kPath);
        // The table exists beforehand with a single field and no index, so the check has to build
        // the index over rows already present.
        auto schedule = db->CreateTableDef(QStringLiteral("Schedule"));
        ASSERT_TRUE(schedule->AppendField(schedule->CreateField(QStringLiteral("HourNumber"), dbInteger)));
        ASSERT_TRUE(db->AppendTableDef(*schedule));
        auto rs = db->OpenRecordset(QStringLiteral("Schedule"), dbOpenTable);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(rs->AddNew() && rs->SetValue(QStringLiteral("HourNumber"), 1) && rs->Update());
    }
    station.SetSilentMode(true);
    // The failed index does not stop the open, as the final entry with result 1 shows. A silent
    // open of a sound but unconfirmed file returns -1 too.
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), -1);
    EXPECT_TRUE(HasTable(kPath, QStringLiteral("Log")));
    // An empty Version converts to 0, the sign that the stamp was withheld.
    EXPECT_EQ(DescriptionField(kPath, QStringLiteral("Version")).toFloat(), 0.0f);
    EXPECT_TRUE(Ui().Shown().empty());   // reported silently
    EXPECT_EQ(Entries().back(), (EventEntry{11, kOpened, QStringLiteral("Radio Three (c:\\Data\\Station1.mdb)"), 1}));
}

// Covers the three ways the name can turn out: typed, prompt cancelled, and no prompt at all in
// silent mode.
TEST_F(StationDatabaseOpen, AnUntitledStationIsAskedForItsNameUnlessSilent) {
    struct Case {
        const char* name;
        bool silent;
        std::optional<QString> answer;
        QString title;
        size_t prompts;
    };
    // The silent case queues an answer on purpose: if the prompt did appear, the title would
    // become that text and the check would fail.
    const Case cases[] = {
        {"named", false, QStringLiteral("Halvern FM"), QStringLiteral("Halvern FM"), 1},
        {"cancelled", false, std::nullopt, QString(), 1},
        {"silent", true, QStringLiteral("never asked"), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("c:\\Data\\%1.mdb").arg(QString::fromLatin1(c.name));
        MakeStationFile(path, QStringLiteral("x"));
        SetDescriptionField(path, QStringLiteral("Description"), Null());   // an untitled file
        // Cleared for each case, so the number of messages shown can be compared with that case's
        // own count.
        Ui().Clear();
        Ui().QueueText(c.answer);
        station.SetSilentMode(c.silent);
        dialog->confirm = true;
        // Cancelling the name does not fail the open. The -1 of the silent case comes from the
        // settings, which nobody could confirm although the dialog would have answered OK.
        EXPECT_EQ(station.OpenStationDatabase(path, QString()), c.silent ? -1 : 0);
        // Stops the test on a wrong count, because front() below needs at least one message.
        ASSERT_EQ(Ui().Shown().size(), c.prompts);
        if (c.prompts) {
            const platform::ShownMessage& shown = Ui().Shown().front();
            EXPECT_EQ(shown.kind, platform::ShownMessage::Input);
            EXPECT_EQ(shown.prompt,
                      QStringLiteral("What is the name of your Station?\n\n(Your database will be given this name as well)"));
            EXPECT_EQ(shown.title, QStringLiteral("Open Station Database"));
            EXPECT_EQ(shown.defaultText, QStringLiteral("My Radio Station Name"));
        }
        EXPECT_EQ(station.Description(), c.title);
        // Null and empty text both read as an empty string here. For such a title the entry below
        // begins with the space: " (c:\Data\cancelled.mdb)".
        EXPECT_EQ(DescriptionField(path, QStringLiteral("Description")).toString(), c.title);
        // the open completes either way
        EXPECT_EQ(Entries().back(), (EventEntry{11, kOpened, c.title + " (" + path + ")", 1}));
        station.CloseStationDatabase();
    }
}

// The version stamp and the missing Settings table are combined to get past the structure check
// and fail at the settings step.
TEST_F(StationDatabaseOpen, ASettingsTableThatCannotBeOpenedFailsTheOpenAndLeavesNothingOpen) {
    // stamped current, so the structure check does not add the table
    MakeStationFile(kPath, QStringLiteral("Radio Four"));
    SetDescriptionField(kPath, QStringLiteral("Version"), 2.604f);
    // This failure returns a positive number, unlike the -1 and the negated error of the location
    // and file checks.
    const int32_t result = station.OpenStationDatabase(kPath, QString());
    EXPECT_GT(result, 0);
    EXPECT_TRUE(station.Location().isEmpty());
    EXPECT_FALSE(station.dbDatabase() && station.dbDatabase()->IsOpen());
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts().front().startsWith(
        QStringLiteral("There was a problem checking the Station Database Settings table")));
    // Failing at this step writes no entry, not even one with result 0, and the close that follows
    // has nothing to record either.
    EXPECT_TRUE(Entries().empty());
    station.CloseStationDatabase();
    EXPECT_TRUE(Entries().empty());
}

// The second open closes the first file itself, and the closing entry has to come before the new
// opening entry.
TEST_F(StationDatabaseOpen, OpeningAnotherFileClosesTheFirst) {
    const QString second = QStringLiteral("c:\\Data\\Station2.mdb");
    MakeStationFile(kPath, QStringLiteral("One"));
    MakeStationFile(second, QStringLiteral("Two"));
    station.SetSilentMode(true);
    // The results are ignored: silent opens of unconfirmed files return -1 although both files do
    // open.
    station.OpenStationDatabase(kPath, QString());
    station.OpenStationDatabase(second, QString());
    const std::vector<EventEntry> expected = {
        {11, kOpened, QStringLiteral("One (c:\\Data\\Station1.mdb)"), 1},
        {12, QStringLiteral("Station Database Closed"), QStringLiteral("One (c:\\Data\\Station1.mdb)"), 1},
        {11, kOpened, QStringLiteral("Two (c:\\Data\\Station2.mdb)"), 1},
    };
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(station.DatabaseReference(), QStringLiteral("Station2"));
    // Shows that the implied close stamps the old file just as an explicit one does.
    EXPECT_FALSE(DescriptionField(kPath, QStringLiteral("LastAccessed")).toString().isEmpty());
}

// The root is the way to the event log; without it opening and closing must still work, only
// unrecorded.
TEST_F(StationDatabaseOpen, WithoutAnEngineRootNothingIsLogged) {
    MakeStationFile(kPath, QStringLiteral("Quiet"));
    station.SetOrvale(nullptr);
    station.SetSilentMode(true);
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), -1);
    EXPECT_EQ(station.Description(), QStringLiteral("Quiet"));
    // With a root this call would write entry 103, so it tests the on-air path for a missing root
    // as well.
    station.OnAirControl()->SetGranted(true);
    station.CloseStationDatabase();
    EXPECT_TRUE(Entries().empty());
}

TEST_F(StationDatabaseOpen, PropertiesSettingsDialogAndOnAirEntries) {
    EXPECT_EQ(station.DatabaseLockingMode(), -1);
    station.SetDebugMode(5);
    EXPECT_EQ(station.DebugMode(), 5);
    station.SetDebugMode(0);
    station.SetSilentMode(true);
    EXPECT_TRUE(station.Settings()->SilentMode());
    station.SetSilentMode(false);
    EXPECT_FALSE(station.Settings()->SilentMode());
    // Nothing is open yet, so the cache update reports false.
    EXPECT_FALSE(station.UpdateCache(1.5, 10, true));

    MakeStationFile(kPath, QStringLiteral("Radio Five"));
    dialog->confirm = false;
    // Cancelling gives -1 but leaves the database open, which the calls to DisplaySettings below
    // rely on.
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), -1);   // the first-use dialog cancelled
    ASSERT_TRUE(station.dbDatabase()->IsOpen());
    // A cancelled dialog writes no entry; the single entry 17 in the list below belongs to the
    // confirmed showing after it.
    EXPECT_FALSE(station.DisplaySettings());
    dialog->confirm = true;
    dialog->edit = [](cStationDatabaseSettings& s) { s.PreCueTime = 42; };
    EXPECT_TRUE(station.DisplaySettings());
    // One showing by the open and two by DisplaySettings.
    EXPECT_EQ(dialog->shown, 3);

    // Each of these four calls yields one entry, in order: 101, 102 with its reason, 103, and 104
    // for the change back to not granted.
    station.OnAirControl()->SetRequested(true);
    station.OnAirControl()->RequestDenied(QStringLiteral("studio busy"));
    station.OnAirControl()->SetGranted(true);
    station.OnAirControl()->SetGranted(false);
    const std::vector<EventEntry> tail = {
        {17, QStringLiteral("Database Settings Changed"), QString(), 1},
        {101, QStringLiteral("Station Control Requested"), QString(), 1},
        {102, QStringLiteral("Station Control Denied"), QStringLiteral("Reason: studio busy"), 1},
        {103, QStringLiteral("Station Control Granted"), QString(), 1},
        {104, QStringLiteral("Station Control Released"), QString(), 1},
    };
    const std::vector<EventEntry> entries = Entries();
    // One opening entry and the five of the tail; the check also keeps begin() + 1 within range.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(std::vector<EventEntry>(entries.begin() + 1, entries.end()), tail);

    // the written settings are what the next open reads
    station.CloseStationDatabase();
    // Wiped in memory, so that 42 can only come back from the file.
    station.Settings()->PreCueTime = 0;
    dialog->confirm = false;
    // Without this the first-use dialog of the next open would run the edit again and set 42
    // itself, and the test would prove nothing.
    dialog->edit = nullptr;
    EXPECT_EQ(station.OpenStationDatabase(kPath, QString()), -1);   // still never confirmed
    EXPECT_EQ(station.Settings()->PreCueTime, 42);
}

// Values sent while a file is open must survive a close and a new open, and a call with nothing
// open must leave the settings alone.
TEST_F(StationDatabaseOpen, LastSentRecordsGoThroughTheOpenDatabase) {
    // A VB date counts days, with the time as a fraction: 5 March 2024, 14:30 is 45356 plus 14.5 /
    // 24, about 45356.604. Adding 1 below gives the same time on the next day.
    const double sent = platform::vb::ToVbDate(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
    station.UpdateMusicLastSent(QStringLiteral("Importer 1.0"), sent);   // nothing open: nothing happens
    EXPECT_TRUE(station.Settings()->MusicSentBy.isEmpty());

    MakeStationFile(kPath, QStringLiteral("Radio Six"));
    station.SetSilentMode(true);
    station.OpenStationDatabase(kPath, QString());
    station.UpdateMusicLastSent(QStringLiteral("Importer 1.0"), sent);
    // Sender and time both differ from the music record, so mixing up the two records would show.
    station.UpdateAdvertsLastSent(QStringLiteral("Ads 2.0"), sent + 1);
    station.CloseStationDatabase();
    // These two are wiped so that their values after the next open must have been read from the
    // file.
    station.Settings()->MusicSentBy.clear();
    station.Settings()->AdsLastSent = 0;
    station.OpenStationDatabase(kPath, QString());
    EXPECT_EQ(station.Settings()->MusicSentBy, QStringLiteral("Importer 1.0"));
    EXPECT_DOUBLE_EQ(station.Settings()->MusicLastSent, sent);
    EXPECT_EQ(station.Settings()->AdsSentBy, QStringLiteral("Ads 2.0"));
    EXPECT_DOUBLE_EQ(station.Settings()->AdsLastSent, sent + 1);
    EXPECT_TRUE(Ui().Shown().empty());
}

// Calls the check directly with a path, without opening the station, to separate its work from
// what the open adds.
TEST_F(StationDatabaseOpen, TheStructureCheckCompletesAFileAndReportsOneItCannotOpen) {
    MakeStationFile(kPath, QStringLiteral("Radio Seven"));
    EXPECT_EQ(station.ValidateOV3ROTALINEDatabase(kPath), 0);
    for (const char* table : {"Log", "Settings", "Database", "Schedule"})
        EXPECT_TRUE(HasTable(kPath, QString::fromLatin1(table))) << table;
    // the check stamps nothing: that is the open's step
    EXPECT_EQ(DescriptionField(kPath, QStringLiteral("Version")).toFloat(), 0.0f);

    // The failure is returned in both modes; silent mode suppresses only the message.
    EXPECT_NE(station.ValidateOV3ROTALINEDatabase(QStringLiteral("c:\\Data\\none.mdb")), 0);
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts().front().startsWith(QStringLiteral("There was a problem opening the database")));
    // Drops the first message, so the last check sees only what the silent call shows.
    Ui().Clear();
    station.SetSilentMode(true);
    EXPECT_NE(station.ValidateOV3ROTALINEDatabase(QStringLiteral("c:\\Data\\none.mdb")), 0);
    EXPECT_TRUE(Ui().Shown().empty());
}

} // namespace
} // namespace orvale
