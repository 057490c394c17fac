/*
 * Checks the functions that create, complete, read and compact a database file and its Description
 * table, with a scripted user interface in place of real message boxes. A test queues the answers,
 * makes the call, and then compares the recorded prompts and the state of the files. Answers must
 * be queued before the call that asks, and Clear separates the prompts of one step from those of
 * the next.
 */
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace platform::dao;
using orvale::testing::Ui;
namespace mb = platform::mb;

// The first test relies on this folder not existing when it starts.
const QString kFile = QStringLiteral("c:\\data\\new\\station.mdb");

// Gives one "name:type:size" text per field, in table order, so a single comparison covers names,
// types, widths and sequence. In the DAO numbering 10 is text, 4 a long and 6 a single.
QStringList DescriptionFields(const QString& file) {
    auto db = Workspace::Default().OpenDatabase(file);
    QStringList names;
    for (const Field& f : db->TableDefs(QStringLiteral("Description"))->Fields())
        names << f.Name + QLatin1Char(':') + QString::number(f.Type) + QLatin1Char(':') + QString::number(f.Size);
    return names;
}

// The same call is made twice, first declined and then accepted, so the second half also shows
// that the refusal left nothing behind.
TEST(DatabaseFile, AMissingFileIsCreatedOnlyWhenTheUserAgrees) {
    QString title;
    Ui().QueueResult(mb::No);
    EXPECT_EQ(ValidateDatabase(kFile, 14, false, title), -1);
    EXPECT_EQ(Ui().Prompts(),
              QStringList{QStringLiteral("The database c:\\data\\new\\station.mdb does not exist. Would you like to create it?")});
    EXPECT_FALSE(platform::fs::FolderExists(QStringLiteral("c:\\data\\new")));

    Ui().Clear();
    Ui().QueueResult(mb::Yes);
    // The surrounding spaces are there on purpose: the title must come back trimmed.
    Ui().QueueText(QStringLiteral("  Radio One  "));
    EXPECT_EQ(ValidateDatabase(kFile, 14, false, title), 0);
    EXPECT_EQ(title, QStringLiteral("Radio One"));
    ASSERT_EQ(Ui().Prompts().size(), 2);
    EXPECT_EQ(Ui().Prompts()[1], QStringLiteral("Please enter a suitable description for this database"));
    EXPECT_EQ(DescriptionFields(kFile),
              (QStringList{"Description:10:0", "Version:6:0", "Type:4:0", "LastAccessed:10:200",
                           "LastAccessedSoftware:10:200", "LastBackup:10:200"}));
    // Read back through the separate reading function, so the check covers what was written to the
    // file and not only the returned title.
    tyDatabaseInfo info;
    ASSERT_EQ(ReadDatabaseInformation(kFile, info, true), 0);
    EXPECT_EQ(info.Description, QStringLiteral("Radio One"));
    EXPECT_EQ(info.Type, 14);
    EXPECT_EQ(info.Version, 0.0f);
    EXPECT_EQ(info.Location, kFile);
    EXPECT_EQ(info.FileName, QStringLiteral("station.mdb"));
    EXPECT_EQ(info.Folder, QStringLiteral("c:\\data\\new"));

    // a second check adds nothing and asks nothing
    Ui().Clear();
    EXPECT_EQ(ValidateDatabase(kFile, 14, false, title), 0);
    EXPECT_TRUE(Ui().Shown().empty());
}

// Passing true as the third argument keeps ValidateDatabase from asking anything. With nobody to
// ask and an empty title, it has to fall back on a fixed one.
TEST(DatabaseFile, AnEmptyFileIsReplacedAndAnUntitledOneNamed) {
    ASSERT_TRUE(orvale::testing::WriteFile(kFile, {}));
    QString title;
    EXPECT_EQ(ValidateDatabase(kFile, 3, true, title), 0);
    EXPECT_EQ(title, QStringLiteral("You have to have a title!"));
    EXPECT_TRUE(Ui().Shown().empty());
    tyDatabaseInfo info;
    ASSERT_EQ(ReadDatabaseInformation(kFile, info, true), 0);
    EXPECT_EQ(info.Type, 3);
    // an over-long title is cut to the field's width (255 for an unsized field)
    EXPECT_FALSE(WriteDatabaseDescription(kFile, QString()));
    // 300 characters go in and 255 must come back, while the call still reports success.
    ASSERT_TRUE(WriteDatabaseDescription(kFile, QString(300, QLatin1Char('t'))));
    ASSERT_EQ(ReadDatabaseInformation(kFile, info, true), 0);
    EXPECT_EQ(info.Description, QString(255, QLatin1Char('t')));
}

// The table is built with only four of the six fields, so ValidateDatabase has to add the last two
// without losing the row.
TEST(DatabaseFile, AnOldDescriptionTableIsCompletedAndItsRowKept) {
    // The content does not matter; writing the file puts the folder in place, since the database
    // is created directly here and not through ValidateDatabase.
    orvale::testing::WriteFile(QStringLiteral("c:\\data\\new\\keep"), {});
    {
        // The block ends the use of the database before the functions under test open the same
        // file.
        auto db = Workspace::Default().CreateDatabase(kFile);
        auto table = db->CreateTableDef(QStringLiteral("Description"));
        ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("Description"), dbText, 0)));
        ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("Version"), dbSingle)));
        ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("Type"), dbLong)));
        ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("LastAccessed"), dbText, 200)));
        ASSERT_TRUE(db->AppendTableDef(*table));
        auto rs = db->OpenRecordset(QStringLiteral("Description"));
        // The chain stops at the first step that fails, and Update comes last because it is what
        // stores the new row.
        ASSERT_TRUE(rs->AddNew() && rs->SetValue(QStringLiteral("Description"), QStringLiteral("Old Station")) &&
                    rs->SetValue(QStringLiteral("Version"), 2.6f) && rs->SetValue(QStringLiteral("Type"), 14) &&
                    rs->SetValue(QStringLiteral("LastAccessed"), QStringLiteral("not a date")) && rs->Update());
    }
    tyDatabaseInfo info;
    ASSERT_EQ(ReadDatabaseInformation(kFile, info, true), 0);   // fields it lacks are passed over
    EXPECT_EQ(info.Description, QStringLiteral("Old Station"));
    // The stored text "not a date" must read as 0 and must not make the whole read fail.
    EXPECT_EQ(info.LastAccessed, 0.0);
    QString title;
    ASSERT_EQ(ValidateDatabase(kFile, 14, true, title), 0);
    // Skipping the four original fields leaves the added ones, which must stand at the end in this
    // order.
    EXPECT_EQ(DescriptionFields(kFile).mid(4), (QStringList{"LastAccessedSoftware:10:200", "LastBackup:10:200"}));
    ASSERT_EQ(ReadDatabaseInformation(kFile, info, true), 0);
    EXPECT_EQ(info.Description, QStringLiteral("Old Station"));
    EXPECT_EQ(info.Version, 2.6f);

    double date = 0.0;
    // Writes a date as text and reads it again, so both functions must agree on the format. The
    // result is a day number plus a fraction of a day; 8:05 is 485 of 1440 minutes, about 0.337.
    EXPECT_TRUE(ReadDescriptionDate(DescriptionDateText(QDateTime(QDate(2026, 3, 1), QTime(8, 5, 0))), date));
    EXPECT_DOUBLE_EQ(date, platform::vb::DateSerial(2026, 3, 1) + platform::vb::TimeSerial(8, 5, 0));
}

// Goes through three cases: no file, a file that is not a database, and a database whose
// Description table has no row.
TEST(DatabaseFile, ReadingReportsWhatItCannotRead) {
    tyDatabaseInfo info;
    info.Description = QStringLiteral("untouched");
    // A missing file gives -1 without a prompt, and the caller's structure keeps what it held.
    EXPECT_EQ(ReadDatabaseInformation(QStringLiteral("c:\\none.mdb"), info, true), -1);
    EXPECT_EQ(info.Description, QStringLiteral("untouched"));
    EXPECT_TRUE(Ui().Shown().empty());

    // a file the engine does not recognise: the repair is offered and fails,
    // and the read fails with the engine's number
    ASSERT_TRUE(orvale::testing::WriteFile(QStringLiteral("c:\\junk.mdb"), QByteArray(4096, 'j')));
    // One answer is queued although three prompts follow; it is for the offer to repair.
    Ui().QueueResult(mb::Yes);
    EXPECT_EQ(ReadDatabaseInformation(QStringLiteral("c:\\junk.mdb"), info, true), jet::UnrecognisedFormat);
    const QStringList prompts = Ui().Prompts();
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("Warning : The database must be closed on all computers")));
    EXPECT_TRUE(prompts[1].startsWith(QStringLiteral("There was a problem Compacting/Repairing the database: c:\\junk.mdb")));
    EXPECT_TRUE(prompts[2].startsWith(QStringLiteral("There was a problem opening the database to read it's information")));
    // A failed repair must leave the original in place and no backup file beside it.
    EXPECT_TRUE(platform::fs::FileExists(QStringLiteral("c:\\junk.mdb")));
    EXPECT_FALSE(platform::fs::FileExists(QStringLiteral("c:\\junk-0001.BAK")));
    Ui().Clear();
    Ui().QueueResult(mb::No);   // declined
    // Declining the repair ends with the same error number as a repair that failed.
    EXPECT_EQ(ReadDatabaseInformation(QStringLiteral("c:\\junk.mdb"), info, true), jet::UnrecognisedFormat);

    // a Description table without a row
    orvale::testing::WriteFile(QStringLiteral("c:\\data\\new\\keep"), {});
    {
        auto db = Workspace::Default().CreateDatabase(kFile);
        auto table = db->CreateTableDef(QStringLiteral("Description"));
        ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("Description"), dbText)));
        ASSERT_TRUE(db->AppendTableDef(*table));
    }
    Ui().Clear();
    // The missing row is reported to the user but is not an error for the caller: the result is 0,
    // the old description is emptied and the location is still filled in.
    EXPECT_EQ(ReadDatabaseInformation(kFile, info, true), 0);
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("There was no Description information in the database.\n\n") +
                                          kFile + QStringLiteral("\n\nPlease contact Halvern Ltd.")});
    EXPECT_EQ(Ui().Shown()[0].style, mb::Critical);
    EXPECT_TRUE(info.Description.isEmpty());
    EXPECT_EQ(info.Location, kFile);
}

// A backup numbered 0001 is put there first, so the compaction has to choose 0002 and leave the
// older file alone.
TEST(DatabaseFile, CompactingKeepsTheOldFileUnderTheNextBackupName) {
    QString title = QStringLiteral("Station");
    ASSERT_EQ(ValidateDatabase(kFile, 14, true, title), 0);
    ASSERT_TRUE(orvale::testing::WriteFile(QStringLiteral("c:\\data\\new\\station-0001.BAK"), "older"));
    {
        // refused while the file is open, and the file is left as it was
        auto open = Workspace::Default().OpenDatabase(kFile);
        Ui().QueueResult(mb::Yes);
        // With false as the last argument the warning is shown and needs the queued answer; the
        // later call passes true and must show nothing.
        EXPECT_FALSE(CompactRepairDatabase(kFile, nullptr, {}, false));
        ASSERT_EQ(Ui().Prompts().size(), 2);   // the warning, then the problem
        EXPECT_TRUE(Ui().Prompts()[1].startsWith(
            QStringLiteral("There was a problem Compacting/Repairing the database: c:\\data\\new\\station.mdb")));
    }
    // After the refusal the folder holds just the two files from before, with no new backup or
    // temporary file.
    EXPECT_EQ(platform::paths::ListDirectory(QStringLiteral("c:\\data\\new"), QStringLiteral("*")),
              (QStringList{"station-0001.BAK", "station.mdb"}));
    Ui().Clear();
    ASSERT_TRUE(CompactRepairDatabase(kFile, nullptr, {}, true));
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(orvale::testing::ReadFile(QStringLiteral("c:\\data\\new\\station-0001.BAK")), QByteArray("older"));
    tyDatabaseInfo info;
    // The backup must open as a database with its description, which shows that it is the old file
    // and complete enough to return to.
    ASSERT_EQ(ReadDatabaseInformation(QStringLiteral("c:\\data\\new\\station-0002.BAK"), info, false), 0);
    EXPECT_EQ(info.Description, QStringLiteral("Station"));
    ASSERT_EQ(ReadDatabaseInformation(kFile, info, false), 0);
    EXPECT_EQ(info.Description, QStringLiteral("Station"));
    // picking the file: a cancelled dialog does nothing
    EXPECT_FALSE(CompactRepairDatabase(QString(), &Ui(), QStringLiteral("c:\\data"), true));
    // With neither a file name nor an interface to ask for one, the call fails; the null interface
    // was accepted above because the name was given.
    EXPECT_FALSE(CompactRepairDatabase(QString(), nullptr, QStringLiteral("c:\\data"), true));
}

} // namespace
} // namespace orvale
