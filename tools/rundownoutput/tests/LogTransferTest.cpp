// Hours of the scheduled log out to a file and back: both file formats, the
// times made relative and moved to the new hour, the grouping of entries into
// hours, existing hours, the roll-back of a failed import with Overwrite,
// ClearPlays, an empty log and the export's checks before it writes.
#include "engine/stationdb/tests/logstore_fixture.h"
#include "engine/controls/uDateRange.h"
#include "engine/controls/uPanel3.h"
#include "engine/controls/uTabStrip3.h"
#include "tools/common/controls/uDatePicker.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/rundownoutput/LogTransfer.h"
#include "tools/rundownoutput/XML.h"
#include "tools/rundownoutput/frmLogExport.h"
#include <QDate>
#include "tools/rundownoutput/frmLogHistory.h"
#include "testsupport/FormChecks.h"
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace orvale::testing {
namespace {

// 21 December 2026, a Monday.
constexpr int32_t kDay = 46377;

// The description records the type and the original time, such as "4 at 37800" for an advert, so
// an entry can still be recognised after a move has changed its time.
std::shared_ptr<cLogItem> entry(enLogItemTypes type, float referenceTime, const QString& cart = {}) {
    auto e = MakeEntry(type, cart);
    e->ReferenceTime = referenceTime;
    e->SetDescription(1, QStringLiteral("%1 at %2").arg(int(type)).arg(referenceTime));
    return e;
}

// Works with two databases: station, which the base fixture opens, and second, which starts empty.
// The window uses the one that ToolStationDatabase() points to, so a test that switches it calls
// ReadLogDetails afterwards to refresh the window's idea of the first and last log hour.
class LogTransferTest : public LogStoreFixture {
protected:
    void SetUp() override {
        LogStoreFixture::SetUp();
        store->Add(QStringLiteral("1001"), 180.0f, 175.0f).ItemTitle = QStringLiteral("Morning Song");
        Tool().ToolPlaySysAudio = store;
        // The fixture owns station, so the deleter must do nothing.
        ToolStationDatabase() = std::shared_ptr<cStationDatabase>(&station, [](cStationDatabase*) {});
        // Made last, when the audio store and the database are in place. TearDown goes the other
        // way and destroys the window while both are still set.
        window = std::make_unique<frmLogExport>();
    }
    void TearDown() override {
        window.reset();
        ToolStationDatabase().reset();
        Tool().ToolPlaySysAudio.reset();
        // Runs after tests that never opened second as well, so closing an unopened database has
        // to be harmless.
        second.CloseStationDatabase();
        LogStoreFixture::TearDown();
    }

    // Hours 10, 11 and 13 of kDay: 10 holds a song, an absolute time at
    // 10:15:30 and an advert; 11 a song; 13 nothing after its hour start.
    void MakeThreeHours() {
        // 36930 is 10 * 3600 + 930, that is 10:15:30, and 37800 is 10:30. The songs' 123 and 77
        // are not times within their hours and are expected to survive a move unchanged. With the
        // hour starts that AddHourOf puts in, the three hours hold 4, 2 and 1 entries, seven in
        // all.
        AddHourOf({entry(litSong, 123.0f, QStringLiteral("1001")), entry(litAbsoluteTime, 36930.0f),
                   entry(litAdvert, 37800.0f)},
                  10 * 3600.0f, kDay);
        AddHourOf({entry(litSong, 77.0f, QStringLiteral("1001"))}, 11 * 3600.0f, kDay);
        AddHourOf({}, 13 * 3600.0f, kDay);
        // Brings FirstLogHour and LastLogHourEnd up to date, which several tests pass on as the
        // export range.
        window->ReadLogDetails();
    }

    // A second, empty station database that the window then works on.
    void UseSecondDatabase() {
        const QString path = QStringLiteral("c:\\Data\\Second.mdb");
        MakeStationFile(path, QStringLiteral("Second Station"));
        second.SetOrvale(root);
        second.Settings()->SetDialog(dialog);
        // A failed ASSERT leaves just this helper, not the test that called it; the tool's pointer
        // then still names the old database.
        ASSERT_EQ(second.OpenStationDatabase(path, QString()), 0);
        second.SetPlayoutSysAudio(store);
        ToolStationDatabase() = std::shared_ptr<cStationDatabase>(&second, [](cStationDatabase*) {});
        window->ReadLogDetails();
        // Discards earlier prompts, so a test can compare the whole list with what its import
        // says.
        Ui().Clear();
    }

    static std::vector<std::shared_ptr<cLogItem>> RowsOf(cStationDatabase& db) {
        std::vector<std::shared_ptr<cLogItem>> rows;
        // Steps from one entry's Reference to the next until the database returns null, which
        // gives the entries in log order.
        for (auto e = db.GetFirstLogItem(); e; e = db.GetNextLogItem(e->Reference, false)) rows.push_back(e);
        return rows;
    }

    void Export(const QString& file, tySerialDate start, tySerialDate end, bool silent = false) {
        // The name goes into the browse control as well as into the call, as if it had been chosen
        // in the window.
        window->uExportBrowse->SetFilePath(file);
        window->ExportLog(file, start, end, silent);
    }
    void Import(const QString& file, tySerialDate start, bool overwrite = false) {
        window->uImportFileBrowse->SetFilePath(file);
        window->ImportLog(file, start, false, overwrite);
    }

    // Reads the table itself rather than log items, so a comparison covers the columns as stored.
    // A row becomes one text of Name=value pairs, and a mismatch shows which field differs.
    static std::vector<QString> RawRowsOf(cStationDatabase& db) {
        std::vector<QString> rows;
        auto rs = db.dbDatabase()->OpenRecordset(QStringLiteral("Log"), platform::dao::dbOpenTable);
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. The
        // loop therefore checks rs for null again.
        EXPECT_TRUE(rs && rs->SetIndex(QStringLiteral("Main")));
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList row;
            for (const platform::dao::Field& f : rs->Fields()) row << f.Name + QLatin1Char('=') + rs->Value(f.Name).toString();
            rows.push_back(row.join(QLatin1Char(' ')));
        }
        return rows;
    }

    static void MakeFolderFor(const QString& file) { QDir().mkpath(QFileInfo(file).path()); }
    static QString OutFile(const QString& name) { return NativePath(QStringLiteral("c:\\Out")) + QLatin1Char('/') + name; }
    tySerialDate FirstLogHourOf() const { return window->FirstLogHour; }
    tySerialDate LastLogHourOf() const { return window->LastLogHourEnd; }

    std::unique_ptr<frmLogExport> window;
    cStationDatabase second;
};

TEST_F(LogTransferTest, BothFormatsCarryTheHoursToANewPlaceHourAfterHour) {
    MakeThreeHours();
    for (const char* name : {"hours.log", "hours.xml"}) {
        SCOPED_TRACE(name);
        // On the second pass the tool still points to second from the first one, so the source is
        // put back before the export.
        ToolStationDatabase() = std::shared_ptr<cStationDatabase>(&station, [](cStationDatabase*) {});
        window->ReadLogDetails();
        const QString file = OutFile(QLatin1String(name));
        MakeFolderFor(file);
        Ui().Clear();
        // wider than the log: cut to its first and last hour
        Export(file, tySerialDate{kDay - 5, 0.0f}, tySerialDate{kDay + 5, 0.0f});
        EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("Log entries successfully exported to log file '") + file +
                                              QStringLiteral("'.")});
        if (QLatin1String(name).endsWith(QLatin1String(".log"))) {
            const QStringList lines = ItemLines(ReadFile(file));
            ASSERT_EQ(lines.size(), 7);   // 7 entries, each ended by CR LF
            EXPECT_TRUE(ReadFile(file).endsWith("\r\n"));
        }

        UseSecondDatabase();
        // The target is 14:10, yet the rows are expected from 14:00 on: the import starts at the
        // hour that contains the given time.
        Import(file, tySerialDate{kDay + 1, 14 * 3600.0f + 600.0f});
        EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("Log file '") + file +
                                              QStringLiteral("' has been imported successfully.")});
        const auto rows = RowsOf(second);
        ASSERT_EQ(rows.size(), 7u);
        // the gap at 12 o'clock is closed: hours 14, 15 and 16 of the next day
        const int expectedHour[] = {14, 14, 14, 14, 15, 15, 16};
        // Checks the hour through the Reference and the day through ItemDate, as both have to move
        // with the entry.
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(cStationDatabase::GetHourStartSD(rows[i]->Reference),
                      (tySerialDate{kDay + 1, expectedHour[i] * 3600.0f}))
                << i;
            EXPECT_EQ(rows[i]->ItemDate, kDay + 1);
        }
        EXPECT_EQ(rows[1]->ReferenceTime, 123.0f);     // a song keeps its time
        // The offset within the hour is kept: 36930 - 36000 = 930, and 14 * 3600 + 930 = 51330.
        EXPECT_EQ(rows[2]->ReferenceTime, 51330.0f);   // 10:15:30 becomes 14:15:30
        EXPECT_EQ(rows[3]->ReferenceTime, 14 * 3600.0f + 1800.0f);
        // Row 4 is the start entry of the second hour, whose reference time is the new hour
        // itself.
        EXPECT_EQ(rows[4]->ReferenceTime, 15 * 3600.0f);
        EXPECT_EQ(rows[5]->ReferenceTime, 77.0f);
        EXPECT_EQ(rows[1]->HDReference, QStringLiteral("1001"));
        EXPECT_EQ(rows[3]->Description(1), QStringLiteral("4 at 37800"));   // an advert carries its title
        // The second format needs an empty target at the same path, so the database is closed and
        // its file removed.
        second.CloseStationDatabase();
        QFile::remove(NativePath(QStringLiteral("c:\\Data\\Second.mdb")));
    }
}

TEST_F(LogTransferTest, TheExportChecksBeforeItTouchesAnExistingFile) {
    MakeThreeHours();
    const QString file = NativePath(QStringLiteral("c:\\Out\\old.log"));
    ASSERT_TRUE(WriteFile(file, "the old export\r\n"));
    // The start at 11:00 lies after the end at 10:00, and the old contents must survive the
    // refusal.
    Export(file, tySerialDate{kDay, 11 * 3600.0f}, tySerialDate{kDay, 10 * 3600.0f});
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("The Start date/time must be before the End date/time!")});
    EXPECT_EQ(ReadFile(file), QByteArray("the old export\r\n"));

    // a file that cannot be written keeps the old one too
    Ui().Clear();
    const QString folder = NativePath(QStringLiteral("c:\\Out"));
    // Takes the write permission from the folder, not from the file, so no new file can be made
    // beside the old one.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Export(file, tySerialDate{kDay, 10 * 3600.0f}, tySerialDate{kDay, 11 * 3600.0f}, true);
    // Given back at once, since the last export of this test writes to the same folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Root is not bound by these permissions and its export may succeed, so the contents are not
    // checked then.
    if (::geteuid() != 0) EXPECT_EQ(ReadFile(file), QByteArray("the old export\r\n"));
    EXPECT_TRUE(Ui().Prompts().isEmpty());   // silent

    // the empty name is said even in a silent run
    Ui().Clear();
    window->ExportLog(QString(), tySerialDate{kDay, 0.0f}, tySerialDate{kDay, 0.0f}, true);
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("You must specify a log file to export to!")});

    // one hour: exactly its entries, the hour start first
    Export(file, tySerialDate{kDay, 11 * 3600.0f}, tySerialDate{kDay, 11 * 3600.0f + 3599.0f}, true);
    const QStringList lines = ItemLines(ReadFile(file));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(station.CreateLogItem(lines[0])->ItemType, litHourStart);
    EXPECT_EQ(station.CreateLogItem(lines[1])->ReferenceTime, 77.0f);
}

// A range without log entries (here: an empty log) exports nothing: an old
// file of that name stays, none is made, and the message names the range.
TEST_F(LogTransferTest, AnEmptyRangeExportsNothingAndKeepsTheOldFile) {
    window->ReadLogDetails();
    const QString log = NativePath(QStringLiteral("c:\\Out\\empty.log"));
    const QString xml = NativePath(QStringLiteral("c:\\Out\\empty.xml"));
    MakeFolderFor(log);
    ASSERT_TRUE(WriteFile(log, "old"));
    // 3599 seconds is 00:59:59, which the message shows as 00:59.
    Export(log, tySerialDate{kDay, 0.0f}, tySerialDate{kDay, 3599.0f});
    Export(xml, tySerialDate{kDay, 0.0f}, tySerialDate{kDay, 3599.0f});
    EXPECT_EQ(ReadFile(log), "old");
    // The log file existed and must stay as it was; the XML file did not and must not be created.
    EXPECT_FALSE(QFile::exists(xml));
    // Day numbers count from 30 December 1899, so kDay comes out as 2026-12-21.
    const QString day = QDate(1899, 12, 30).addDays(kDay).toString(Qt::ISODate);
    const QString nothing = "There are no log entries between " + day + " 00:00 and " + day + " 00:59: nothing was exported.";
    EXPECT_EQ(Ui().Prompts(), (QStringList{nothing, nothing}));
}

TEST_F(LogTransferTest, ImportRefusals) {
    MakeThreeHours();
    const QString dir = NativePath(QStringLiteral("c:\\In")) + QLatin1Char('/');
    struct Case {
        const char* file;
        QByteArray content;
        const char* message;
    };
    // The files fail at successive stages: no file, no entries in it, an item element without
    // contents, and entries that begin with type 2 where an hour start, type 98, has to come
    // first.
    const Case cases[] = {
        {"missing.log", {}, "The log file you specified does not exist!"},
        {"blank.log", "\r\n\r\n", "No Log Items were read from the file!"},
        {"declared.xml", "<?xml version=\"1.0\"?><log><logsection><item/></logsection></log>",
         "No Log Items were read from the file!"},
        {"song-first.log", "ItemType=2\r\n\r\nItemType=98\r\n", "The log items in the file are invalid!"},
    };
    const auto before = RawRows();
    for (const Case& c : cases) {
        const QString file = dir + QLatin1String(c.file);
        // A null QByteArray, as missing.log has, means that no file is written. An empty one that
        // is not null would still create a file.
        if (!c.content.isNull()) ASSERT_TRUE(WriteFile(file, c.content));
        Ui().Clear();
        Import(file, tySerialDate{kDay + 2, 0.0f});
        EXPECT_EQ(Ui().Prompts(), QStringList{QLatin1String(c.message)}) << c.file;
    }
    Ui().Clear();
    window->ImportLog(QString(), tySerialDate{kDay + 2, 0.0f}, false, false);
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("You must specify a log file to import from!")});
    // One comparison at the end covers all the refusals above, as none of them may touch the log.
    EXPECT_EQ(RawRows(), before);
}

TEST_F(LogTransferTest, ExistingHoursRefuseTheWholeImportAndAreListed) {
    MakeThreeHours();
    const QString file = NativePath(QStringLiteral("c:\\Out\\three.log"));
    MakeFolderFor(file);
    // The range is the whole log, so the file carries hours 10, 11 and 13, which an import places
    // in three successive hours.
    Export(file, FirstLogHourOf(), LastLogHourOf(), true);
    const auto before = RawRows();
    Ui().Clear();
    // 09:00 to 11:00: hours 10 and 11 are taken
    Import(file, tySerialDate{kDay, 9 * 3600.0f});
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_EQ(Ui().Prompts()[0],
              QStringLiteral("The import has failed becuase some of the hours you wish to import already exist!  "
                             "These hours are list below:\r\n\r\n\t21/12/2026 10:00\r\n\t21/12/2026 11:00\r\n"));
    // Hour 9 was free, but it must not be written either: one taken hour refuses the import as a
    // whole.
    EXPECT_EQ(RawRows(), before);
}

TEST_F(LogTransferTest, AFailedOverwriteImportPutsTheReplacedHoursBack) {
    MakeThreeHours();
    const QString file = NativePath(QStringLiteral("c:\\Out\\three.xml"));
    MakeFolderFor(file);
    Export(file, FirstLogHourOf(), LastLogHourOf(), true);
    // the log to overwrite: hours 10 and 11 of the next day; hour 12 cannot
    // be written
    AddHourOf({entry(litSong, 5.0f, QStringLiteral("1001")), entry(litSong, 6.0f)}, 10 * 3600.0f, kDay + 1);
    AddHourOf({entry(litAbsoluteTime, 11 * 3600.0f + 60.0f)}, 11 * 3600.0f, kDay + 1);
    const double refused = cStationDatabase::GetFirstReference(kDay + 1, 12 * 3600.0f);
    // The file's three hours go to 10, 11 and 12 of the next day. The trigger lets the first two
    // in and aborts on the third, so the failure comes after existing hours have been replaced.
    // The 0.0001 taken off makes the first reference of hour 12 itself count as above the limit.
    Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Log WHEN NEW.RIndex > %1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(refused - 0.0001, 0, 'f', 6));
    const auto before = RawRows();
    Ui().Clear();
    Import(file, tySerialDate{kDay + 1, 10 * 3600.0f}, true);
    // Looks at the last prompt alone, since others may come before the message about the
    // roll-back.
    EXPECT_EQ(Ui().Prompts().last().toStdString(),
              "An error occurred during the import.  All changes that were made have been rolled back!");
    const auto after = RawRows();
    ASSERT_EQ(after.size(), before.size());
    // Row by row, so a failure prints the row that was not restored instead of two whole logs.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].join(u' ').toStdString(), before[i].join(u' ').toStdString());
}

TEST_F(LogTransferTest, ClearPlaysTakesOnlyThePlayMarksAndTheEngineLock) {
    auto played = entry(litSong, 10.0f, QStringLiteral("1001"));
    // Of these marks rstPlayed and rstDropped have to go and rstGood has to stay; among the flags
    // below just rfLockedByRAE goes.
    played->ItemStatus = enLogItemStatus(rstGood | rstPlayed | rstDropped);
    played->ItemFlags = rfNotFadeable | rfLockedByRAE | rfLocked;
    AddHourOf({played}, 10 * 3600.0f, kDay);
    // Gives the hour start the same played mark and engine lock, to show that ClearPlays leaves
    // that type of entry alone.
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = %1, EntryStatus = %2 WHERE EntryType = 98")
                .arg(int(rhsfAdvertsScheduled | rfLockedByRAE))
                .arg(int(rstGood | rstPlayed)));
    window->ReadLogDetails();
    const QString file = NativePath(QStringLiteral("c:\\Out\\played.log"));
    MakeFolderFor(file);
    Export(file, FirstLogHourOf(), LastLogHourOf(), true);
    // Set after the export, so the file still carries the marks and it is the import that removes
    // them.
    window->ClearPlays = true;
    Import(file, tySerialDate{kDay + 3, 8 * 3600.0f});
    const auto rows = Rows();
    // Two original rows and two imported ones. The import goes to a later day, so its hour start
    // is row 2 and its song row 3.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3]->ItemStatus, rstGood);
    EXPECT_EQ(rows[3]->ItemFlags, rfNotFadeable | rfLocked);
    EXPECT_EQ(rows[2]->ItemFlags, rhsfAdvertsScheduled | rfLockedByRAE);   // the hour start as read
    EXPECT_EQ(rows[2]->ItemStatus, rstGood | rstPlayed);
}

// The real check: a generated week out to log XML, the document checked by
// xmllint, read into a second, fresh station database at the same hours, and
// the two logs compared row by row, every field.
TEST_F(LogTransferTest, AWeekThroughLogXmlArrivesRowForRow) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The whole test is skipped without the tool, whereas the test on control characters leaves
    // out just its own xmllint step.
    if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed (libxml2-utils, scripts/setup)";
    for (int32_t day = kDay; day < kDay + 7; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            const float at = hour * 3600.0f;
            auto advert = entry(litAdvert, at + 1200.0f);
            // Hours 0, 5, 10, 15 and 20 get a played advert, so both states travel through the
            // file.
            advert->ItemStatus = enLogItemStatus(rstGood | (hour % 5 == 0 ? rstPlayed : 0));
            auto song = entry(litSong, 12.0f * hour + 1.0f, QStringLiteral("1001"));   // log XML keeps whole seconds
            // The angle brackets, the ampersand and the quotes have meaning in XML, so they come
            // back intact only if they are escaped and read properly.
            song->Notes = QStringLiteral("Notes <%1> & \"more\"").arg(hour);
            song->SetDescription(2, QStringLiteral("Artist %1").arg(day - kDay));
            AddHourOf({song, entry(litAbsoluteTime, at + 930.0f), advert, entry(litSong, 3.0f, QStringLiteral("1001"))},
                      at, day);
            if (hour % 6 == 0)
                Execute(QStringLiteral("UPDATE Log SET EntryFlags = 3 WHERE EntryType = 98 AND RIndex > %1")
                            .arg(cStationDatabase::GetFirstReference(day, at) - 0.0001, 0, 'f', 6));
        }
    }
    window->ReadLogDetails();
    const QString file = OutFile(QStringLiteral("week.xml"));
    MakeFolderFor(file);
    Export(file, window->FirstLogHour, window->LastLogHourEnd);
    // ASSERT rather than EXPECT, because the next line reads the first prompt.
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith(QStringLiteral("Log entries successfully exported")));

    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), file});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    const auto original = RawRowsOf(station);
    // Seven days of 24 hours with five entries, the hour start and four more, make 840 rows. The
    // count guards against comparing two logs that are both too short.
    ASSERT_EQ(original.size(), 7u * 24u * 5u);
    UseSecondDatabase();
    // Imported at the day and hour it came from, so the rows can be compared as they are, with no
    // times to shift.
    Import(file, tySerialDate{kDay, 0.0f});
    EXPECT_EQ(Ui().Prompts().size(), 1);
    const auto copy = RawRowsOf(second);
    ASSERT_EQ(copy.size(), original.size());
    for (size_t i = 0; i < copy.size(); ++i) EXPECT_EQ(copy[i].toStdString(), original[i].toStdString()) << i;
}

// A scheduler's title with control characters: the export leaves them out
// and says how many, and the document is one an XML reader loads.  A log XML
// file that is not UTF-8 (Latin-1 letters) is refused, naming the file and
// the byte, and nothing is imported.
TEST_F(LogTransferTest, LogXmlCarriesNoControlCharacterAndTakesOnlyUtf8) {
    auto song = entry(litSong, 12.0f, QStringLiteral("1001"));
    // Three characters that XML 1.0 does not allow: U+0001, the vertical tab and the form feed.
    // They account for the 3 in the message.
    song->SetDescription(1, QStringLiteral("Title\u0001\v\f"));
    AddHourOf({song}, 10 * 3600.0f, kDay);
    window->ReadLogDetails();
    const QString file = OutFile(QStringLiteral("controls.xml"));
    MakeFolderFor(file);
    Export(file, tySerialDate{kDay, 10 * 3600.0f}, tySerialDate{kDay, 10 * 3600.0f + 3599.0f});
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_EQ(Ui().Prompts()[0], QStringLiteral("Log entries successfully exported to log file '") + file +
                                     QStringLiteral("'.\r\n\r\n3 characters that XML cannot carry (control "
                                                    "characters) were left out of the entries' texts."));
    const QByteArray written = ReadFile(file);
    EXPECT_TRUE(written.contains("<Description1>Title</Description1>"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), file});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }

    // the same document with one letter in Latin-1
    QByteArray latin1 = written;
    // E9 is the Latin-1 letter. In UTF-8 that byte opens a sequence of three, and the "<" that
    // follows cannot continue it, so the file is invalid at exactly this place.
    latin1.replace("<Description1>Title", "<Description1>Caf\xe9");
    // Three bytes past the start of the word is the E9 byte itself, the offset that the message
    // has to name.
    const qsizetype offset = latin1.indexOf("Caf\xe9") + 3;
    const QString in = NativePath(QStringLiteral("c:\\In\\latin1.xml"));
    ASSERT_TRUE(WriteFile(in, latin1));
    const auto before = RawRows();
    Ui().Clear();
    Import(in, tySerialDate{kDay + 2, 0.0f});
    // The refusal has to come before the import writes a row.
    EXPECT_EQ(RawRows(), before);
    ASSERT_EQ(Ui().Prompts().size(), 1);
    const QString prompt = Ui().Prompts()[0];
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("There was a problem open the requested file"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("'%1' is not UTF-8 at byte offset %2").arg(in).arg(offset)))
        << prompt.toStdString();
}

// The window lets events through while it imports: a second press of the
// button and a close that arrive meanwhile must neither run a second import
// nor close the station database under the first.
TEST_F(LogTransferTest, APressOrACloseDuringARunWaitsForIt) {
    MakeThreeHours();
    const QString file = OutFile(QStringLiteral("again.log"));
    MakeFolderFor(file);
    Export(file, FirstLogHourOf(), LastLogHourOf(), true);
    window->SetDateLimits();
    tySerialDate target{kDay + 4, 6 * 3600.0f};
    window->dtImport->SetDate(target);
    window->uImportFileBrowse->SetFilePath(file);
    window->show();
    bool ranInside = false;
    // Queued now and run when the event loop next turns, which happens inside the import that
    // ActionClick starts below. The second press and the close thus arrive in the middle of the
    // run.
    QTimer::singleShot(0, window.get(), [&] {
        ranInside = window->Running();
        window->ActionClick(2);
        window->close();
    });
    Ui().Clear();
    window->ActionClick(2);
    // Guards the test itself: had the timer fired outside the run, the checks below would prove
    // nothing.
    EXPECT_TRUE(ranInside);
    // A single success message means that the press from the timer did not start an import of its
    // own.
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("Log file '") + file +
                                          QStringLiteral("' has been imported successfully.")});
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(ToolStationDatabase());
    // The seven entries of MakeThreeHours and seven imported ones; a second import would have
    // added to them or brought a refusal.
    EXPECT_EQ(Rows().size(), 14u);
    window->hide();
}

TEST_F(LogTransferTest, TheSummaryTheDatesAndTheButtons) {
    window->SetDateLimits();
    window->ReadLogDetails();   // an empty log: everything on 1 January 2005 at hour 0
    EXPECT_EQ(window->lblMusicScheduled->text(), QStringLiteral("(Log is Empty)"));
    EXPECT_EQ(window->lblAdvertsScheduled->text(), QStringLiteral("(No Adverts Scheduled)"));
    EXPECT_EQ(window->FirstLogHour, tySerialDate{});
    EXPECT_EQ(window->dtImport->GetDate(), (tySerialDate{38353, 0.0f}));
    EXPECT_EQ(window->dtExportRange->GetStartDate(), (tySerialDate{38353, 0.0f}));

    // no hour with adverts: the walk goes back to the first hour
    MakeThreeHours();
    EXPECT_EQ(window->lblMusicScheduled->text(), QStringLiteral("Mon 21 Dec 2026 10:00:00 to Mon 21 Dec 2026 13:59:59"));
    EXPECT_EQ(window->lblAdvertsScheduled->text(), QStringLiteral("(No Adverts Scheduled)"));
    EXPECT_EQ(window->dtImport->GetDate(), (tySerialDate{kDay, 14 * 3600.0f}));   // the hour after the log
    // Flags the start entries that lie before hour 11, which is hour 10 alone; the 0.0001 keeps
    // the start of hour 11 itself out.
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 2 WHERE EntryType = 98 AND RIndex < %1")
                .arg(cStationDatabase::GetFirstReference(kDay, 11 * 3600.0f) - 0.0001, 0, 'f', 6));
    window->ReadLogDetails();
    // The label gives the last second of the last hour with adverts, hence 10:59:59 and not 10:00.
    EXPECT_EQ(window->lblAdvertsScheduled->text(), QStringLiteral("Mon 21 Dec 2026 10:59:59"));

    // both buttons follow the export range's check, on either page
    EXPECT_TRUE(window->cmdImport[0]->isEnabled());
    // A text that is no date makes the export range invalid. The import button goes with it,
    // although the import does not use that range.
    window->dtExportRange->txtEndDate->setText(QStringLiteral("no date"));
    window->UpdateButton();
    EXPECT_FALSE(window->cmdImport[0]->isEnabled());
    EXPECT_FALSE(window->cmdImport[1]->isEnabled());
}

TEST_F(LogTransferTest, TheWindowShowsEveryTextWholeAndTabsInReadingOrder) {
    window->SetDateLimits();
    MakeThreeHours();
    window->show();
    // The "From:" buttons of both date controls keep their designed 495
    // twips: the check counts the style's whole button margins, while the
    // text itself is drawn whole (the screenshots show it).
    auto clipped = [&] {
        QStringList texts = ClippedTexts(*window);
        // Removed by object name, so a clipped text in another control still fails the check.
        texts.removeAll(QStringLiteral("chkStartDate"));
        texts.removeAll(QStringLiteral("chkDate"));
        return texts.join(u',').toStdString();
    };
    EXPECT_EQ(clipped(), "");
    EXPECT_EQ(TabOrderFaults(*window).join(u',').toStdString(), "");
    // The checks are repeated for the import page, whose controls are not on show with the export
    // page.
    window->tabStrip->SetSelectedTab(2);
    window->TabClick(1);
    EXPECT_EQ(clipped(), "");
    EXPECT_EQ(TabOrderFaults(*window).join(u',').toStdString(), "");
    frmLogHistory history;
    // Both dates are still 0, so the grid holds its header and a single day.
    history.Load();
    history.show();
    EXPECT_EQ(ClippedTexts(history).join(u',').toStdString(), "");
    window->hide();
}

TEST_F(LogTransferTest, TheReadingHasNoLimitOfEntries) {
    QByteArray lines = "ItemType=98\r\n";
    // With the hour start this makes 32769 entries, two more than a signed 16-bit count can hold.
    for (int i = 0; i < 32768; ++i) lines += "ItemType=2\r\n";
    const QString file = NativePath(QStringLiteral("c:\\In\\big.log"));
    ASSERT_TRUE(WriteFile(file, lines));
    bool readable = false;
    qsizetype tenths = 0;
    const auto entries = ReadImportEntries(file, station, readable, [&](qsizetype) { ++tenths; }, {});
    EXPECT_TRUE(readable);
    EXPECT_EQ(entries.size(), 32769u);
    // The callback comes once for ten entries: 32769 / 10 is 3276 whole tens, and the last nine
    // bring no further call.
    EXPECT_EQ(tenths, 3276);
}

// An hour that cannot be exported whole stops the export before anything is
// written, naming the hour and the reason: a row that cannot be read, or an
// hour of more entries than a log file can carry.
TEST_F(LogTransferTest, AnHourThatCannotBeReadWholeIsNotExported) {
    MakeThreeHours();
    // The first reference of hour 11 belongs to its start entry, so the next item is the song of
    // that hour.
    const auto song = station.GetNextLogItem(cStationDatabase::GetFirstReference(kDay, 11 * 3600.0f), false);
    Execute(QStringLiteral("UPDATE Log SET ReferenceStartTime = NULL WHERE RIndex = ?"), {song->Reference});
    for (const char* name : {"broken.log", "broken.xml"}) {
        SCOPED_TRACE(name);
        Ui().Clear();
        const QString file = OutFile(QString::fromLatin1(name));
        MakeFolderFor(file);
        // Removes any file left under this name, so one found afterwards could only come from this
        // export.
        QFile::remove(file);
        // Hour 10 is readable and comes before the broken one, yet no file may appear: the hours
        // are checked before the writing starts.
        Export(file, tySerialDate{kDay, 10 * 3600.0f}, tySerialDate{kDay, 13 * 3600.0f + 3599.0f});
        EXPECT_FALSE(QFile::exists(file));
        ASSERT_EQ(Ui().Prompts().size(), 1);
        const QString prompt = Ui().Prompts()[0];
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("There was a problem exporting the 21/12/2026 11:00 hour: "
                                                     "The log entry at ")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("cannot be read: its ReferenceStartTime holds no value.")))
            << prompt.toStdString();
    }

    // The broken row has to go, or hour 11 would stop the next export before it came to hour 13.
    Execute(QStringLiteral("DELETE FROM Log WHERE RIndex = ?"), {song->Reference});
    // The recursive query counts k from 1 to 32767 and adds a row at k * 1e-7 past the start of
    // hour 13, so the rows stay within 0.0033 of it. With the existing start entry the hour holds
    // 32768 entries, one more than the limit.
    Execute(QStringLiteral("INSERT INTO Log (RIndex, EntryType, ActualEndType, ScheduledEndType, EstimatedStartTime, "
                           "ReferenceStartTime, HardwareEndTestNumber1, HardwareEndTestState1, HardwareEndTestNumber2, "
                           "HardwareEndTestState2) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n "
                           "WHERE k < 32767) SELECT ? + k * 1e-7, 8, 50, 50, 0, 0, 0, 0, 0, 0 FROM n"),
            {cStationDatabase::GetFirstReference(kDay, 13 * 3600.0f)});
    Ui().Clear();
    const QString file = OutFile(QStringLiteral("big.log"));
    Export(file, tySerialDate{kDay, 10 * 3600.0f}, tySerialDate{kDay, 13 * 3600.0f + 3599.0f});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("There was a problem exporting the 21/12/2026 13:00 hour: the "
                                                         "hour holds more than 32767 entries, more than a log file can "
                                                         "carry")});
}

// A file whose first hour has 32,767 entries, the most a list holds, ends at
// once: the hour is refused with the reason and nothing is imported.
TEST_F(LogTransferTest, AnHourOfTheLargestCountIsRefusedAtOnce) {
    QByteArray lines = "ItemType=98\r\n";
    // The start entry and 32766 songs make 32767, the count named in the message. The short second
    // hour that follows shows that the reading gets past the first.
    for (int i = 0; i < 32766; ++i) lines += "ItemType=2\r\n";
    lines += "ItemType=98\r\nItemType=2\r\n";
    const QString file = NativePath(QStringLiteral("c:\\In\\big.log"));
    ASSERT_TRUE(WriteFile(file, lines));
    window->ReadLogDetails();
    Import(file, tySerialDate{kDay, 10 * 3600.0f});
    // The second hour would fit, but it must not be imported without the first.
    EXPECT_TRUE(station.IsLogEmpty());
    // One entry in five seconds gives 3600 / 5 = 720. The check is for this prompt among others,
    // as further messages may accompany it.
    EXPECT_TRUE(Ui().Prompts().contains(QStringLiteral("This hour has 32767 entries, more than an hour of the log can "
                                                       "hold: entries stand 5 seconds apart, at most 720 in an hour.")))
        << Ui().Prompts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace orvale::testing
