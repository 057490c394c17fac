/*
 * Exercises database files on disk through the workspace: opening, creating, extending tables,
 * numbering rows, compacting, swapping files, and two processes writing at once. Tests work
 * through the shared Workspace::Default(), and a file open in this process cannot be compacted, so
 * how long a database handle lives is part of several tests. Other programs are played by a plain
 * SQLite connection or by a forked child whose steps are ordered with pipes. Refusals are checked
 * through Err(), which has to be read before a later call can replace it. A child reports its
 * result through its exit status.
 */
#include "DaoFixture.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include <QFile>
#include <sys/wait.h>
#include <unistd.h>

namespace orvale::platform::dao::testing {
namespace {

using orvale::testing::NativePath;
using orvale::testing::ReadFile;
using orvale::testing::WriteFile;

TEST(DatabaseFile, OpenFailsWithTheEngineNumbers) {
    Workspace& ws = Workspace::Default();
    EXPECT_FALSE(ws.OpenDatabase(QStringLiteral("c:\\missing.mdb")));
    EXPECT_EQ(Err().Number, jet::FileNotFound);
    // OpenDatabase fails again with the caller's own name, so the message shows the Windows path
    // and not the translated one.
    EXPECT_EQ(Err().Description, QStringLiteral("Could not find file 'c:\\missing.mdb'."));
    ASSERT_TRUE(WriteFile(QStringLiteral("c:\\text.mdb"), "Standard Jet DB, or so it says"));
    EXPECT_FALSE(ws.OpenDatabase(QStringLiteral("c:\\text.mdb")));
    EXPECT_EQ(Err().Number, jet::UnrecognisedFormat);
    // SQLite itself takes a file of zero bytes for a new, empty database; here it must be refused
    // like the text file above.
    ASSERT_TRUE(WriteFile(QStringLiteral("c:\\empty.mdb"), {}));
    EXPECT_FALSE(ws.OpenDatabase(QStringLiteral("c:\\empty.mdb")));
    EXPECT_EQ(Err().Number, jet::UnrecognisedFormat);
    // The returned handle is dropped at the end of this statement, but the file stays, and that is
    // enough for the next creation to be refused.
    ASSERT_TRUE(CreateItemsDatabase());
    EXPECT_FALSE(ws.CreateDatabase(TestDatabasePath()));
    EXPECT_EQ(Err().Number, jet::DatabaseExists);
    EXPECT_FALSE(ws.CreateDatabase(QStringLiteral("c:\\no\\such\\folder\\x.mdb")));
    EXPECT_EQ(Err().Number, jet::InvalidPath);
}

// Read-only belongs to one opening and not to the file: OpenDatabase records it in the state of
// each handle it makes. The last check therefore asks the writer again, after each attempt of the
// reader has been refused.
TEST(DatabaseFile, AReadOnlyOpeningCannotWriteBesideAWritingOne) {
    auto writer = CreateItemsDatabase();
    auto reader = Workspace::Default().OpenDatabase(TestDatabasePath(), false, true);
    ASSERT_TRUE(writer && reader);
    auto rs = reader->OpenRecordset(QStringLiteral("Items"));
    EXPECT_FALSE(rs->Updatable());
    EXPECT_FALSE(rs->AddNew());
    EXPECT_EQ(Err().Number, jet::ReadOnly);
    EXPECT_FALSE(reader->Execute(QStringLiteral("DELETE FROM [Items]")));
    EXPECT_EQ(Err().Number, jet::ReadOnly);
    auto table = reader->TableDefs(QStringLiteral("Items"));
    // Appending to the definition of an existing table changes the file, so it is refused just
    // like a row or a DELETE.
    EXPECT_FALSE(table->AppendField(table->CreateField(QStringLiteral("More"), dbLong)));
    EXPECT_EQ(Err().Number, jet::ReadOnly);
    EXPECT_TRUE(writer->OpenRecordset(QStringLiteral("Items"))->Updatable());
}

TEST(DatabaseFile, TableDefinitionsAreCompletedNeverChanged) {
    auto db = CreateItemsDatabase();
    ASSERT_TRUE(db);
    {
        // The recordset ends with this block, before the table is given another field.
        auto rs = db->OpenRecordset(QStringLiteral("Items"));
        ASSERT_TRUE(AddItem(*rs, 1, 1, QStringLiteral("kept")));
    }
    // The name is looked up without regard to case, while Name() gives the spelling the table was
    // created with.
    auto items = db->TableDefs(QStringLiteral("items"));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->Name(), QStringLiteral("Items"));
    EXPECT_FALSE(items->FieldNamed(QStringLiteral("Later")));
    EXPECT_EQ(Err().Number, jet::NotInCollection);
    Field later = items->CreateField(QStringLiteral("Later"), dbText, 128);
    ASSERT_TRUE(items->AppendField(later));
    EXPECT_FALSE(items->AppendField(later));
    EXPECT_EQ(Err().Number, jet::FieldDefinedTwice);
    // The definition is fetched afresh, which shows that the appended field reached the database
    // and not just the `items` object.
    const std::optional<Field> found = db->TableDefs(QStringLiteral("Items"))->FieldNamed(QStringLiteral("later"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Type, dbText);
    EXPECT_EQ(found->Size, 128);
    EXPECT_EQ(items->Fields().back().Name, QStringLiteral("Later"));

    // a second table may have its own index "Main"
    auto other = db->CreateTableDef(QStringLiteral("Other"));
    ASSERT_TRUE(other->AppendField(other->CreateField(QStringLiteral("Id"), dbLong)));
    Index main = other->CreateIndex(QStringLiteral("Main"));
    main.Primary = main.Unique = true;
    main.CreateField(QStringLiteral("Id"));
    ASSERT_TRUE(other->AppendIndex(main));
    ASSERT_TRUE(db->AppendTableDef(*other));
    // A definition without a field is refused, and the list of names below shows that it left no
    // table behind.
    EXPECT_FALSE(db->AppendTableDef(*db->CreateTableDef(QStringLiteral("Empty"))));
    EXPECT_EQ(Err().Number, jet::NoFieldDefined);
    EXPECT_EQ(db->TableDefNames(), (std::vector<QString>{"Items", "Other"}));
    auto otherMain = db->TableDefs(QStringLiteral("Other"))->IndexNamed(QStringLiteral("Main"));
    ASSERT_TRUE(otherMain);
    EXPECT_TRUE(otherMain->Primary);
    EXPECT_EQ(otherMain->Fields.front().Name, QStringLiteral("Id"));
    // This index is on "Id", a field Items does not have. The expected error is still the name
    // clash with the fixture's own "Main".
    EXPECT_FALSE(items->AppendIndex(main));
    EXPECT_EQ(Err().Number, jet::IndexExists);

    auto rs = db->OpenRecordset(QStringLiteral("Items"));
    ASSERT_TRUE(rs && rs->SetIndex(QStringLiteral("Main")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("kept"));
    // The row was stored before the field existed, so it reads as Null there.
    EXPECT_TRUE(IsNull(rs->Value(QStringLiteral("Later"))));
}

TEST(DatabaseFile, CounterFieldsNumberNewRows) {
    auto db = CreateItemsDatabase();
    auto table = db->CreateTableDef(QStringLiteral("Library"));
    Field reference = table->CreateField(QStringLiteral("Reference"), dbLong);
    // The attribute has to be set before AppendField, which is handed the field as it stands.
    reference.Attributes = dbAutoIncrField;
    ASSERT_TRUE(table->AppendField(reference));
    ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("Title"), dbText, 50)));
    ASSERT_TRUE(db->AppendTableDef(*table));
    auto rs = db->OpenRecordset(QStringLiteral("Library"));
    for (const char* title : {"one", "two", "three"})
        ASSERT_TRUE(rs->AddNew() && rs->SetValue(QStringLiteral("Title"), QString::fromLatin1(title)) && rs->Update());
    ASSERT_TRUE(rs->AddNew());
    EXPECT_FALSE(rs->SetValue(QStringLiteral("Reference"), 1));
    EXPECT_EQ(Err().Number, jet::FieldNotUpdatable);
    // Drops the row begun above, so that it is neither stored nor uses up a number.
    rs->CancelUpdate();
    ASSERT_TRUE(db->Execute(QStringLiteral("DELETE * FROM [Library]")));
    // The deleted rows had 1, 2 and 3. A counter worked out from the highest number present would
    // start at 1 again in the empty table; 4 is expected.
    ASSERT_TRUE(rs->AddNew() && rs->SetValue(QStringLiteral("Title"), QStringLiteral("four")) && rs->Update());
    ASSERT_TRUE(rs->MoveFirst());
    EXPECT_EQ(rs->Value(QStringLiteral("Reference")).toInt(), 4);   // numbers are not reused

    // a dynaset numbers its new rows too, whether or not it shows the counter
    auto all = db->OpenRecordset(QStringLiteral("SELECT * FROM Library"), dbOpenDynaset);
    ASSERT_TRUE(all && all->AddNew() && all->SetValue(QStringLiteral("Title"), QStringLiteral("five")) && all->Update());
    // The bookmark from LastModified leads to the row just added, wherever it falls in the
    // dynaset.
    ASSERT_TRUE(all->SetBookmark(all->LastModified()));
    EXPECT_EQ(all->Value(QStringLiteral("Reference")).toInt(), 5);
    auto titles = db->OpenRecordset(QStringLiteral("SELECT Title FROM Library"), dbOpenDynaset);
    ASSERT_TRUE(titles && titles->AddNew() && titles->SetValue(QStringLiteral("Title"), QStringLiteral("six")) &&
                titles->Update());
    // The dynaset above selects Title alone, so the number given to its row has to be read through
    // another query.
    auto six = db->OpenRecordset(QStringLiteral("SELECT Reference FROM Library WHERE Title = 'six'"), dbOpenSnapshot);
    ASSERT_TRUE(six && six->RecordCount() == 1);
    EXPECT_EQ(six->Value(QStringLiteral("Reference")).toInt(), 6);
}

// A program that keeps the file open: a plain connection of its own, as
// another workstation's would be.
struct OtherProgram {
    SqliteDatabase db;
    explicit OtherProgram(const QString& path) {
        // SQLite knows nothing of Windows paths, so the translation is done here.
        db.open(paths::ToNative(path), SQLITE_OPEN_READWRITE);
        // SQLite opens a file lazily and takes no lock until something is read. After this query a
        // connection in WAL mode keeps a shared lock for as long as it is open, which is what
        // stops others from leaving that mode.
        db.exec("SELECT count(*) FROM sqlite_master");
    }
};

TEST(DatabaseFile, CompactingNeedsTheFileToItself) {
    auto db = CreateItemsDatabase();
    {
        auto rs = db->OpenRecordset(QStringLiteral("Items"));
        ASSERT_TRUE(AddItem(*rs, 1, 1, QStringLiteral("row")));
    }
    Workspace& ws = Workspace::Default();
    // Refused because this process still has the file open through `db`: the hold looks for a
    // connection of its own process before it tries a lock.
    EXPECT_FALSE(ws.CompactDatabase(TestDatabasePath(), QStringLiteral("c:\\data\\copy.mdb")));
    EXPECT_EQ(Err().Number, jet::AlreadyOpen);
    db.reset();
    {
        // No handle of this process is left, so this refusal comes from SQLite's lock. It happens
        // before the copy is begun, hence no copy.mdb afterwards.
        OtherProgram other(TestDatabasePath());
        EXPECT_FALSE(ws.CompactDatabase(TestDatabasePath(), QStringLiteral("c:\\data\\copy.mdb")));
        EXPECT_EQ(Err().Number, jet::AlreadyOpen);
        EXPECT_FALSE(QFile::exists(NativePath(QStringLiteral("c:\\data\\copy.mdb"))));
    }
    ASSERT_TRUE(ws.CompactDatabase(TestDatabasePath(), QStringLiteral("c:\\data\\copy.mdb")));
    EXPECT_FALSE(ws.CompactDatabase(TestDatabasePath(), QStringLiteral("c:\\data\\copy.mdb")));
    EXPECT_EQ(Err().Number, jet::DatabaseExists);

    // the swap keeps the old file under the backup name; the file is never missing
    const QByteArray before = ReadFile(TestDatabasePath());
    // The missing replacement is noticed before the file is locked or linked, so the file and the
    // backup name are both untouched.
    EXPECT_FALSE(ReplaceDatabaseFile(TestDatabasePath(), QStringLiteral("c:\\data\\nothing.mdb"),
                                     QStringLiteral("c:\\data\\test-0001.BAK")));
    EXPECT_EQ(ReadFile(TestDatabasePath()), before);
    EXPECT_FALSE(QFile::exists(NativePath(QStringLiteral("c:\\data\\test-0001.BAK"))));
    // Nothing has written to the file since the copy was made; a file newer than its replacement
    // would be refused with jet::DataChanged.
    ASSERT_TRUE(ReplaceDatabaseFile(TestDatabasePath(), QStringLiteral("c:\\data\\copy.mdb"),
                                    QStringLiteral("c:\\data\\test-0001.BAK")));
    EXPECT_EQ(ReadFile(QStringLiteral("c:\\data\\test-0001.BAK")), before);
    EXPECT_FALSE(QFile::exists(NativePath(QStringLiteral("c:\\data\\copy.mdb"))));
    auto reopened = ws.OpenDatabase(TestDatabasePath());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->OpenRecordset(QStringLiteral("Items"))->RecordCount(), 1);
}

TEST(DatabaseFile, TwoProgramsWritingQueueAndKeepEveryRow) {
    // The handle must be gone before fork(), because a SQLite connection must not be carried into
    // a child process.
    ASSERT_TRUE(CreateItemsDatabase());   // released: the child opens its own connection
    // the child holds the write lock when the parent starts writing; pipes
    // order the steps
    int locked[2], trying[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(trying), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char token = 0;
        Workspace& ws = Workspace::Default();
        auto db = ws.OpenDatabase(TestDatabasePath());
        auto rs = db ? db->OpenRecordset(QStringLiteral("Items")) : nullptr;
        // BeginTrans covers the connections open at that moment, so the database is opened first.
        // It takes the write lock at once, before the first row is added.
        bool ok = rs && ws.BeginTrans() && AddItem(*rs, 1000, 0, QStringLiteral("child"));
        // The pipe calls come ahead of `ok`, so the child answers even when its setup failed. The
        // parent keeps a write end of its own open, and its read would otherwise wait without end.
        ok = write(locked[1], "l", 1) == 1 && read(trying[0], &token, 1) == 1 && ok;
        for (int i = 1; ok && i < 50; ++i)
            ok = AddItem(*rs, 1000 + i, i, QStringLiteral("child"));
        ok = ok && ws.CommitTrans();
        // _exit ends the child here, without running the exit handlers it inherited or returning
        // into the test runner.
        _exit(ok ? 0 : 1);
    }
    char token = 0;
    ASSERT_EQ(read(locked[0], &token, 1), 1);
    auto db = Workspace::Default().OpenDatabase(TestDatabasePath());
    ASSERT_TRUE(db);
    auto rs = db->OpenRecordset(QStringLiteral("Items"));
    // Sent before the parent's first row, so the child's other 49 rows and its commit overlap with
    // the parent's wait for the lock.
    ASSERT_EQ(write(trying[1], "t", 1), 1);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(AddItem(*rs, i, i, QStringLiteral("parent"))) << Err().Description.toStdString();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {locked[0], locked[1], trying[0], trying[1]})
        close(fd);
    // The child stored codes 1000 to 1049 and the parent 0 to 49. The ranges do not meet, so the
    // unique index on Code refuses none of the 100.
    EXPECT_EQ(rs->RecordCount(), 100);
}

// Two programs edit one row; the one that updates last finds the column it
// changed changed under it and stores nothing.  Pipes order the steps.
TEST(DatabaseFile, TwoProgramsEditingOneRowDoNotLoseAnUpdate) {
    {
        auto db = CreateItemsDatabase();
        auto rs = db->OpenRecordset(QStringLiteral("Items"));
        ASSERT_TRUE(AddItem(*rs, 1, 1, QStringLiteral("first")));
    }   // released: the child opens its own connection
    int edited[2], updated[2];
    ASSERT_EQ(pipe(edited), 0);
    ASSERT_EQ(pipe(updated), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char token = 0;
        auto db = Workspace::Default().OpenDatabase(TestDatabasePath());
        auto rs = db ? db->OpenRecordset(QStringLiteral("Items")) : nullptr;
        // The edit is left open without a transaction, so it does not keep the parent from
        // updating the same row.
        const bool editing = rs && rs->Edit() && rs->SetValue(QStringLiteral("Name"), QStringLiteral("child"));
        // `told` and `waited` are worked out whether or not the edit began, which keeps the parent
        // from being left waiting on the pipe.
        const bool told = write(edited[1], "e", 1) == 1;
        const bool waited = read(updated[0], &token, 1) == 1;
        // Only a refusal with jet::DataChanged counts; an Update that failed for another reason
        // makes the child exit with 1.
        const bool refused = editing && told && waited && !rs->Update() && Err().Number == jet::DataChanged;
        _exit(refused ? 0 : 1);
    }
    char token = 0;
    ASSERT_EQ(read(edited[0], &token, 1), 1);
    auto db = Workspace::Default().OpenDatabase(TestDatabasePath());
    ASSERT_TRUE(db);
    auto rs = db->OpenRecordset(QStringLiteral("Items"));
    ASSERT_TRUE(rs->Edit() && rs->SetValue(QStringLiteral("Name"), QStringLiteral("parent")) && rs->Update());
    // Sent only after the parent's Update has succeeded, so the child's Update is certain to be
    // the later one.
    ASSERT_EQ(write(updated[1], "u", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {edited[0], edited[1], updated[0], updated[1]})
        close(fd);
    // Moves to the row again before the name is compared, now that the child has ended.
    ASSERT_TRUE(rs->MoveFirst());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("parent"));
}

} // namespace
} // namespace orvale::platform::dao::testing
