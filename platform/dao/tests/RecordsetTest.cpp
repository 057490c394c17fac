/*
 * Drives the recordset layer through a real database, using the calls a program makes: open a
 * source, choose an index, seek or move, edit, update, and read the row back. A fixture opens the
 * database and a table recordset on Items, and most tests then add the same four rows and build
 * their expected names and counts on them. Stored results are often read through a second
 * recordset or a snapshot, so that an edit buffer cannot stand in for what was written. A failing
 * call returns false or a null pointer and leaves its reason in the shared Err(), which the next
 * failure replaces, so the number is checked right after the call. Direct Execute statements play
 * the part of another program that writes past the layer's conversions.
 */
#include "DaoFixture.h"
#include <functional>
#include <limits>

namespace orvale::platform::dao::testing {
namespace {

class RecordsetTest : public ::testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can use db and rs
    // without checking them again. The table has to be empty at this point: one test expects BOF
    // and EOF together before it adds rows, and others add Code 1 themselves.
    void SetUp() override {
        db = CreateItemsDatabase();
        ASSERT_TRUE(db);
        rs = db->OpenRecordset(QStringLiteral("Items"));
        ASSERT_TRUE(rs);
    }
    // Adds the rows as Code 1 to 4 with the names b, a, d, c, so the order of Code, the order of
    // Key and the order of adding can be told apart by name. It has to return void because the
    // ASSERT macros return without a value. Code is unique, so a second call works only once the
    // table has been emptied.
    void fill() {
        // keys in index order 10, 20, 20, 30; added in another order
        ASSERT_TRUE(AddItem(*rs, 1, 20, QStringLiteral("b")));
        ASSERT_TRUE(AddItem(*rs, 2, 10, QStringLiteral("a")));
        ASSERT_TRUE(AddItem(*rs, 3, 30, QStringLiteral("d")));
        ASSERT_TRUE(AddItem(*rs, 4, 20, QStringLiteral("c")));
        // Setting the index also puts the recordset on the first row of that order, here "a" with
        // key 10. Tests read or move straight after fill() and count on this.
        ASSERT_TRUE(rs->SetIndex(QStringLiteral("ByKey")));
    }
    // Members are destroyed in reverse order, so with db declared first the recordset goes before
    // the database it was opened on.
    std::shared_ptr<Database> db;
    std::unique_ptr<Recordset> rs;
};

// The operators =, >= and > take the first matching row in index order, while < and <= take the
// last. The tie on key 20 shows the difference: "=" and ">=" give "b", "<=" gives "c", and "<"
// steps over both to "a" with key 10.
TEST_F(RecordsetTest, SeekFindsFirstOrLastInIndexOrder) {
    fill();
    struct Case {
        const char* op;
        double key;
        const char* expected;   // nullptr: no match
    };
    const Case cases[] = {
        {"=", 20, "b"},  {"=", 10, "a"},  {"=", 25, nullptr}, {">=", 20, "b"}, {">=", 25, "d"},
        {">=", 0, "a"},  {">=", 31, nullptr}, {">", 20, "d"}, {">", 30, nullptr}, {">", 5, "a"},
        {"<", 20, "a"},  {"<", 10, nullptr}, {"<", 99, "d"}, {"<=", 20, "c"}, {"<=", 30, "d"},
        {"<=", 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.key));
        // Seek returns true for a miss as well. Its result only says that the search could run,
        // and NoMatch() says whether a row was found, so callers have to test both.
        ASSERT_TRUE(rs->Seek(QString::fromLatin1(c.op), c.key));
        EXPECT_EQ(rs->NoMatch(), c.expected == nullptr);
        if (c.expected)
            EXPECT_EQ(NameOf(*rs), QString::fromLatin1(c.expected));
    }
    // after a miss there is no current row
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 99.0));
    // Starts as true so that the check below can pass only if Value itself sets it to false.
    bool ok = true;
    rs->Value(QStringLiteral("Name"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Err().Number, jet::NoCurrentRecord);
    // walking on from a hit follows index order, ties in the order of adding
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 20.0));
    // "b" and "c" share key 20 and "b" was added first, so the next row after the hit is "c" and
    // not key 30.
    ASSERT_TRUE(rs->MoveNext());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("c"));
}

// Recordsets on one table share what they work out of it: each still reads
// in its own index's order, and a field added to the table is written and
// read by the recordsets opened after it.
TEST_F(RecordsetTest, RecordsetsOnOneTableKeepTheirOwnIndexAndSeeANewField) {
    fill();
    auto byCode = db->OpenRecordset(QStringLiteral("Items"));
    // The index belongs to the recordset and not to the table: choosing Main here must leave rs in
    // the order of Key, which the paired checks below confirm after a first read, a MoveLast and a
    // Seek.
    ASSERT_TRUE(byCode && byCode->SetIndex(QStringLiteral("Main")));
    EXPECT_EQ(NameOf(*rs), QStringLiteral("a"));   // key 10
    EXPECT_EQ(NameOf(*byCode), QStringLiteral("b"));   // code 1
    ASSERT_TRUE(rs->MoveLast() && byCode->MoveLast());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("d"));   // key 30
    EXPECT_EQ(NameOf(*byCode), QStringLiteral("c"));   // code 4
    // The same operator runs on two different keys. Above key 10, ByKey gives key 20, "b"; above
    // code 1, Main gives code 2, "a".
    ASSERT_TRUE(rs->Seek(QStringLiteral(">"), 10.0) && byCode->Seek(QStringLiteral(">"), 1));
    EXPECT_EQ(NameOf(*rs), QStringLiteral("b"));
    EXPECT_EQ(NameOf(*byCode), QStringLiteral("a"));

    auto table = db->TableDefs(QStringLiteral("Items"));
    ASSERT_TRUE(table);
    // The field is added while rs and byCode are still open on the table, so anything the
    // recordsets share about its columns has to be worked out anew for the one opened next.
    ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("Extra"), dbText, 20)));
    auto after = db->OpenRecordset(QStringLiteral("Items"));
    ASSERT_TRUE(after && after->SetIndex(QStringLiteral("Main")));
    // One && chain inside a single ASSERT stops at the first call that fails, so Update is not
    // reached with a half-filled buffer.
    ASSERT_TRUE(after->AddNew() && after->SetValue(QStringLiteral("Code"), 5) &&
                after->SetValue(QStringLiteral("Key"), 40.0) && after->SetValue(QStringLiteral("Extra"), QStringLiteral("new")) &&
                after->Update());
    // Edits an older row, which had no value in Extra, and moves away from the new one. The reads
    // that follow each seek first, so they show stored rows and not a leftover buffer.
    ASSERT_TRUE(after->Seek(QStringLiteral("="), 2) && !after->NoMatch() && after->Edit() &&
                after->SetValue(QStringLiteral("Extra"), QStringLiteral("edited")) && after->Update());
    ASSERT_TRUE(after->Seek(QStringLiteral("="), 5) && !after->NoMatch());
    EXPECT_EQ(after->Value(QStringLiteral("Extra")).toString(), QStringLiteral("new"));
    ASSERT_TRUE(after->Seek(QStringLiteral("="), 2) && !after->NoMatch());
    EXPECT_EQ(after->Value(QStringLiteral("Extra")).toString(), QStringLiteral("edited"));
}

TEST_F(RecordsetTest, SeekNeedsAnIndexAndAKnownOperator) {
    fill();
    // ByKey is current here, so the operator is the only thing wrong and InvalidArgument cannot be
    // mistaken for a missing index.
    EXPECT_FALSE(rs->Seek(QStringLiteral("<>"), 1.0));
    EXPECT_EQ(Err().Number, jet::InvalidArgument);
    // A null name takes the current index away and succeeds, whereas a name the table does not
    // have is an error. Without an index even a valid operator cannot seek.
    ASSERT_TRUE(rs->SetIndex(QString()));
    EXPECT_FALSE(rs->Seek(QStringLiteral("="), 1.0));
    EXPECT_EQ(Err().Number, jet::NoCurrentIndex);
    EXPECT_FALSE(rs->SetIndex(QStringLiteral("NoSuchIndex")));
    EXPECT_EQ(Err().Number, jet::NotInCollection);
}

TEST_F(RecordsetTest, MovesSetBofAndEof) {
    // BOF and EOF both true is the sign of a recordset without rows. Once there are rows, at most
    // one of them is true in the steps below.
    EXPECT_TRUE(rs->BOF() && rs->EOF_());
    EXPECT_FALSE(rs->MoveFirst());
    EXPECT_EQ(Err().Number, jet::NoCurrentRecord);
    fill();
    EXPECT_FALSE(rs->BOF());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("a"));
    // Stepping off the first row succeeds and lands on BOF, a position without a row. Only a
    // further step in the same direction fails, and after that failure MoveNext still comes back
    // to the first row.
    ASSERT_TRUE(rs->MovePrevious());
    EXPECT_TRUE(rs->BOF());
    EXPECT_FALSE(rs->EOF_());
    EXPECT_FALSE(rs->MovePrevious());
    EXPECT_EQ(Err().Number, jet::NoCurrentRecord);
    ASSERT_TRUE(rs->MoveNext());   // from BOF to the first row
    EXPECT_EQ(NameOf(*rs), QStringLiteral("a"));
    ASSERT_TRUE(rs->MoveLast());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("d"));
    // The same rule at the other end: the step from "d" to EOF works, the next one returns false,
    // and the position stays at EOF so that MovePrevious finds "d" again.
    ASSERT_TRUE(rs->MoveNext());
    EXPECT_TRUE(rs->EOF_());
    EXPECT_FALSE(rs->BOF());
    EXPECT_FALSE(rs->MoveNext());
    ASSERT_TRUE(rs->MovePrevious());   // from EOF to the last row
    EXPECT_EQ(NameOf(*rs), QStringLiteral("d"));
    EXPECT_EQ(rs->RecordCount(), 4);
}

TEST_F(RecordsetTest, DeletedRowStaysCurrentUntilTheNextMove) {
    fill();
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 20.0));   // "b"
    // Delete does not move. The recordset keeps its place on the removed row, so reading it or
    // deleting it again fails with RecordDeleted, a different error from NoCurrentRecord, which
    // means that there is no position at all.
    ASSERT_TRUE(rs->Delete());
    bool ok = true;
    rs->Value(QStringLiteral("Name"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Err().Number, jet::RecordDeleted);
    EXPECT_FALSE(rs->Delete());
    // The place of the deleted row still counts in index order: from the removed "b" the next row
    // is "c", which has the same key, and the one before "c" is now "a".
    ASSERT_TRUE(rs->MoveNext());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("c"));
    ASSERT_TRUE(rs->MovePrevious());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("a"));
    // deleting the only rows left: the next move finds BOF and EOF together
    ASSERT_TRUE(rs->MoveFirst());
    // Removes a, c and d in turn. The MoveNext is needed in each round because a second Delete on
    // the same place fails, and after "d" it reaches EOF, which ends the loop.
    while (!rs->EOF_()) {
        ASSERT_TRUE(rs->Delete());
        ASSERT_TRUE(rs->MoveNext());
    }
    EXPECT_TRUE(rs->BOF());
}

TEST_F(RecordsetTest, AddKeepsTheCurrentRowAndEditFollowsTheKey) {
    fill();
    ASSERT_TRUE(rs->MoveFirst());   // "a"
    // AddNew opens a separate buffer and remembers the row that was current. While the add is
    // pending, reads come from the buffer; after Update they come from "a" again, not from the
    // added row.
    ASSERT_TRUE(rs->AddNew());
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Code"), 9));
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Key"), 25.0));
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Name"), QStringLiteral("new")));
    EXPECT_EQ(NameOf(*rs), QStringLiteral("new"));   // the buffer while adding
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(rs->EditMode(), dbEditNone);
    EXPECT_EQ(NameOf(*rs), QStringLiteral("a"));
    // LastModified gives a bookmark of the row just stored, which is how a caller gets to a row it
    // has added, since Update stays on the old one.
    ASSERT_TRUE(rs->SetBookmark(rs->LastModified()));
    EXPECT_EQ(NameOf(*rs), QStringLiteral("new"));

    // editing the key field: the row stays current at its new place
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 10.0));
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Key"), 27.0));
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("a"));
    // With "a" moved from key 10 to 27 the order is b 20, c 20, new 25, a 27, d 30. One step back
    // must therefore give "new", and two steps forward from there pass "a" and reach "d".
    ASSERT_TRUE(rs->MovePrevious());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("new"));
    ASSERT_TRUE(rs->MoveNext());
    ASSERT_TRUE(rs->MoveNext());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("d"));

    // a move drops a pending edit
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Name"), QStringLiteral("lost")));
    // The move succeeds and throws the buffer away without a warning, so the changed name is lost
    // unless Update comes first. The seek back to key 30 shows the stored "d".
    ASSERT_TRUE(rs->MoveFirst());
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 30.0));
    EXPECT_EQ(NameOf(*rs), QStringLiteral("d"));
}

TEST_F(RecordsetTest, EngineErrorNumbers) {
    fill();
    // Update, SetValue and CancelUpdate each need a pending AddNew or Edit. With nothing pending
    // they return false, and the first two report UpdateWithoutEdit.
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(Err().Number, jet::UpdateWithoutEdit);
    EXPECT_FALSE(rs->SetValue(QStringLiteral("Name"), QStringLiteral("x")));
    EXPECT_EQ(Err().Number, jet::UpdateWithoutEdit);
    EXPECT_FALSE(rs->CancelUpdate());

    // a duplicate of the unique index stores nothing
    EXPECT_FALSE(AddItem(*rs, 1, 99, QStringLiteral("dup")));
    EXPECT_EQ(Err().Number, jet::DuplicateKey);
    // Ends the add that was refused, so that the checks below start without a pending buffer. The
    // result is not checked, because only the row count after it matters here.
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 4);

    struct Case {
        const char* field;
        QVariant value;
        int32_t error;
    };
    // Each value is refused by SetValue itself, before Update: 11 characters for a Name that holds
    // 10, a field that does not exist, a text that is no number, and 3.0e10, which is above the
    // largest 32-bit integer, 2147483647.
    const Case assignments[] = {
        {"Name", QStringLiteral("01234567890"), jet::FieldTooSmall},
        {"Nope", 1, jet::NotInCollection},
        {"Code", QStringLiteral("abc"), jet::ConversionError},
        {"Code", 3.0e10, jet::NumericOverflow},
    };
    // One pending add serves the whole loop. A refused SetValue does not end it, so the next
    // assignment meets its own error and not UpdateWithoutEdit.
    ASSERT_TRUE(rs->AddNew());
    for (const Case& c : assignments) {
        SCOPED_TRACE(c.field);
        EXPECT_FALSE(rs->SetValue(QString::fromLatin1(c.field), c.value));
        EXPECT_EQ(Err().Number, c.error);
    }
    // Ten characters are exactly the size of the field, so the limit itself is still accepted.
    EXPECT_TRUE(rs->SetValue(QStringLiteral("Name"), QStringLiteral("0123456789")));
    // Checks that concern the whole row wait until Update. A failed Update keeps the add pending:
    // Code can be filled in afterwards, the next Update then meets the error in Strict, and
    // CancelUpdate still has something to cancel.
    EXPECT_FALSE(rs->Update());   // Code is the primary key and still Null
    EXPECT_EQ(Err().Number, jet::NullInIndex);
    EXPECT_TRUE(rs->SetValue(QStringLiteral("Code"), 5));
    EXPECT_TRUE(rs->SetValue(QStringLiteral("Strict"), QString()));
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(Err().Number, jet::ZeroLengthText);
    EXPECT_TRUE(rs->CancelUpdate());

    EXPECT_FALSE(Workspace::Default().CommitTrans());
    EXPECT_EQ(Err().Number, jet::NoTransaction);
    // An unknown table gives a null recordset, so callers have to test the pointer before they use
    // it.
    EXPECT_FALSE(db->OpenRecordset(QStringLiteral("NoTable")));
    EXPECT_EQ(Err().Number, jet::TableNotFound);
}

TEST_F(RecordsetTest, NullEmptyTextAndFloatRounding) {
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Code"), 1));
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Name"), QString(QLatin1String(""))));
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Amount"), 0.1));
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Exact"), 0.1));
    ASSERT_TRUE(rs->Update());
    ASSERT_TRUE(rs->MoveFirst());
    const QVariant empty = rs->Value(QStringLiteral("Name"));
    EXPECT_FALSE(IsNull(empty));
    EXPECT_EQ(empty.toString(), QString());
    // Strict and Key were not assigned in this add, so they read back as Null and not as an empty
    // text or 0.
    EXPECT_TRUE(IsNull(rs->Value(QStringLiteral("Strict"))));
    EXPECT_TRUE(IsNull(rs->Value(QStringLiteral("Key"))));
    const QVariant single = rs->Value(QStringLiteral("Amount"));
    // The kind of the value follows the declared type of the field. Amount gives a Float, and 0.1f
    // widened to a double is about 0.1000000015, which is why it differs from 0.1, while Exact
    // keeps the double unchanged.
    EXPECT_EQ(single.typeId(), QMetaType::Float);
    EXPECT_EQ(single.toFloat(), 0.1f);
    EXPECT_NE(single.toDouble(), 0.1);
    EXPECT_EQ(rs->Value(QStringLiteral("Exact")).toDouble(), 0.1);
    EXPECT_EQ(rs->Value(QStringLiteral("Code")).typeId(), QMetaType::Int);
    // numbers written into a text field take their general text form
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Name"), 2.5f));
    // A text assigned to a number field is converted, and blanks around it are ignored: " 12.5 "
    // is stored as 12.5.
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Key"), QStringLiteral(" 12.5 ")));
    ASSERT_TRUE(rs->Update());
    EXPECT_EQ(NameOf(*rs), QStringLiteral("2.5"));
    EXPECT_EQ(rs->Value(QStringLiteral("Key")).toDouble(), 12.5);
}

TEST_F(RecordsetTest, TextsAreStoredExactlyAsTextWhateverTheirCharacters) {
    // ASCII, letters of the code pages, a character beyond them, an embedded
    // zero, and ASCII longer than a short text's copy.
    const QString texts[] = {QStringLiteral("plain"), QStringLiteral("Caf\u00e9 \u20ac"), QStringLiteral("\U0001F3B5 x"),
                             QString(QStringLiteral("a\0b")), QString(250, QLatin1Char('q'))};
    int code = 1;
    for (const QString& text : texts) {
        ASSERT_TRUE(rs->AddNew());
        ASSERT_TRUE(rs->SetValue(QStringLiteral("Code"), code++));
        ASSERT_TRUE(rs->SetValue(QStringLiteral("Strict"), text));
        ASSERT_TRUE(rs->Update()) << Err().Description.toStdString();
    }
    // Asks SQLite for its own view of each value. The cast to BLOB makes length() count bytes; on
    // a text it would count characters and stop at an embedded zero. "a\0b" must give 3 bytes, and
    // the text with the euro sign 9, since its accented letter takes two bytes and the sign three.
    auto stored = db->OpenRecordset(
        QStringLiteral("SELECT [Strict], typeof([Strict]) AS Kind, length(CAST([Strict] AS BLOB)) AS Bytes FROM [Items] ORDER BY [Code]"),
        dbOpenSnapshot);
    ASSERT_TRUE(stored);
    // Goes through the texts in the order of Code, the order in which they were added, so each row
    // is compared with the text it came from.
    for (const QString& text : texts) {
        ASSERT_FALSE(stored->EOF_());
        EXPECT_EQ(stored->Value(QStringLiteral("Strict")).toString(), text);
        EXPECT_EQ(stored->Value(QStringLiteral("Kind")).toString(), QStringLiteral("text"));
        EXPECT_EQ(stored->Value(QStringLiteral("Bytes")).toInt(), text.toUtf8().size());
        stored->MoveNext();
    }
    // A text longer than its field, and numbers outside a field's range, are
    // refused and leave the edit buffer as it was.
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->SetValue(QStringLiteral("Name"), QStringLiteral("0123456789")));
    // One character too many is refused whole and not cut to fit, and the ten characters assigned
    // before stay in the buffer.
    EXPECT_FALSE(rs->SetValue(QStringLiteral("Name"), QStringLiteral("0123456789A")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("0123456789"));
    EXPECT_FALSE(rs->SetValue(QStringLiteral("Key"), std::numeric_limits<double>::infinity()));
    // The largest 32-bit integer is still inside the range of the field, so the overflow check
    // must not refuse it.
    EXPECT_TRUE(rs->SetValue(QStringLiteral("Code"), 2147483647));
    EXPECT_EQ(rs->Value(QStringLiteral("Code")).toLongLong(), 2147483647);
    rs->CancelUpdate();
}

TEST_F(RecordsetTest, WholeNumbersRoundAndOversizedValuesDoNotWrap) {
    fill();
    // Values another program left in a whole-number column.
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE [Items] SET [Code] = 2.5 WHERE [Name] = 'a'")));
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE [Items] SET [Code] = 1e30 WHERE [Name] = 'b'")));
    auto byName = db->OpenRecordset(QStringLiteral("SELECT * FROM [Items] ORDER BY [Name]"), dbOpenSnapshot);
    ASSERT_TRUE(byName);
    ASSERT_TRUE(byName->MoveFirst());
    EXPECT_EQ(byName->Value(QStringLiteral("Code")).toInt(), 2);   // half to even
    ASSERT_TRUE(byName->MoveNext());
    // 1e30 does not fit a 32-bit integer. The value comes back as a Double, so a caller that
    // expects an Int has to look at the type before it converts.
    const QVariant oversized = byName->Value(QStringLiteral("Code"));
    EXPECT_EQ(oversized.typeId(), QMetaType::Double);
    EXPECT_EQ(oversized.toDouble(), 1e30);
}

TEST_F(RecordsetTest, TextKeysIgnoreCase) {
    auto table = db->CreateTableDef(QStringLiteral("Keys"));
    Field item = table->CreateField(QStringLiteral("Item"), dbText);
    // A field made by CreateField is not part of the table until AppendField takes it. The same
    // holds for the index and for the table itself, and so the fields come first, then the index,
    // and AppendTableDef last.
    ASSERT_TRUE(table->AppendField(item));
    Index main = table->CreateIndex(QStringLiteral("Main"));
    main.Primary = main.Unique = true;
    // The result is not used: on an Index this call itself adds the column to the key, unlike
    // CreateField on the table above.
    main.CreateField(QStringLiteral("Item"));
    ASSERT_TRUE(table->AppendIndex(main));
    ASSERT_TRUE(db->AppendTableDef(*table));
    auto keys = db->OpenRecordset(QStringLiteral("Keys"));
    ASSERT_TRUE(keys && keys->SetIndex(QStringLiteral("Main")));
    ASSERT_TRUE(keys->AddNew() && keys->SetValue(QStringLiteral("Item"), QStringLiteral("Music.Path")) && keys->Update());
    ASSERT_TRUE(keys->AddNew() && keys->SetValue(QStringLiteral("Item"), QStringLiteral("MUSIC.PATH")));
    // Main is unique and compares without regard to case, so the second spelling counts as a
    // duplicate of the first.
    EXPECT_FALSE(keys->Update());
    EXPECT_EQ(Err().Number, jet::DuplicateKey);
    // The refused add is still pending here, and Seek drops it. The value read afterwards is
    // therefore the stored spelling, "Music.Path", and not the one left in the buffer.
    ASSERT_TRUE(keys->Seek(QStringLiteral("="), QStringLiteral("music.path")));
    EXPECT_FALSE(keys->NoMatch());
    EXPECT_EQ(keys->Value(QStringLiteral("Item")).toString(), QStringLiteral("Music.Path"));
}

TEST_F(RecordsetTest, RecordsetsOnOneTableWhileOthersWrite) {
    fill();
    auto writer = db->OpenRecordset(QStringLiteral("Items"));
    ASSERT_TRUE(writer && writer->SetIndex(QStringLiteral("Main")));
    // an add left pending in one recordset while another walks and writes
    ASSERT_TRUE(rs->MoveFirst());   // "a" (10)
    // The add stays pending while a third recordset deletes a row of the same table. The buffer
    // belongs to writer alone, so the delete must neither store it nor end it.
    ASSERT_TRUE(writer->AddNew());
    ASSERT_TRUE(writer->SetValue(QStringLiteral("Code"), 7));
    ASSERT_TRUE(writer->SetValue(QStringLiteral("Key"), 15.0));
    ASSERT_TRUE(writer->SetValue(QStringLiteral("Name"), QStringLiteral("mid")));
    auto deleter = db->OpenRecordset(QStringLiteral("Items"));
    ASSERT_TRUE(deleter && deleter->SetIndex(QStringLiteral("Main")));
    ASSERT_TRUE(deleter->Seek(QStringLiteral("="), 1));   // "b"
    ASSERT_TRUE(deleter->Delete());
    ASSERT_TRUE(writer->Update());
    // rs has stood on "a" since before both writes. Its walk still has to pick up the row with key
    // 15 and leave out the deleted "b", because a table recordset looks for the next row when it
    // moves.
    QStringList walk;
    for (; !rs->EOF_(); rs->MoveNext())
        walk << NameOf(*rs);
    EXPECT_EQ(walk, (QStringList{"a", "mid", "c", "d"}));
}

TEST_F(RecordsetTest, NestedTransactionsRollBackTheirOwnPart) {
    Workspace& ws = Workspace::Default();
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(AddItem(*rs, 1, 1, QStringLiteral("outer")));
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(AddItem(*rs, 2, 2, QStringLiteral("inner")));
    // Undoes only what was added since the innermost BeginTrans. The row "outer" stays, and the
    // level around it is still open.
    ASSERT_TRUE(ws.Rollback());
    EXPECT_EQ(rs->RecordCount(), 1);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(AddItem(*rs, 3, 3, QStringLiteral("kept")));
    // This commit closes only the inner level. The two rows left are not final until the outer
    // CommitTrans, after which the level is back at 0.
    ASSERT_TRUE(ws.CommitTrans());
    ASSERT_TRUE(ws.CommitTrans());
    EXPECT_EQ(ws.TransactionLevel(), 0);
    EXPECT_EQ(rs->RecordCount(), 2);
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(AddItem(*rs, 4, 4, QStringLiteral("gone")));
    ASSERT_TRUE(ws.Rollback());
    EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_F(RecordsetTest, ExecuteBindsItsParametersAndRunsOneStatement) {
    fill();
    // The names are written in another case than the table's, and the star after DELETE is the Jet
    // form. The values bind to the question marks in order, so keys from 15 to 20 go: "b" and "c",
    // two rows.
    ASSERT_TRUE(db->Execute(QStringLiteral("DELETE * FROM [items] WHERE [key]>=? AND [key]<=?"), {15.0, 20.0}));
    EXPECT_EQ(db->RecordsAffected(), 2);
    EXPECT_EQ(rs->RecordCount(), 2);
    // a value that looks like SQL stays a value
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE [Items] SET [Name] = ? WHERE [Code] = ?"),
                            {QStringLiteral("x'; DROP"), 2}));
    // More than one statement is refused before the first one runs; the count of 2 at the end
    // shows that nothing was deleted.
    EXPECT_FALSE(db->Execute(QStringLiteral("DELETE FROM [Items]; DELETE FROM [Items]")));
    EXPECT_EQ(Err().Number, jet::CharactersAfterEnd);
    EXPECT_FALSE(db->Execute(QStringLiteral("SELECT * FROM [Items]")));
    EXPECT_EQ(Err().Number, jet::CannotExecuteSelect);
    // A question mark without a value is an error. It is not bound as Null, which would make the
    // statement run and quietly match nothing.
    EXPECT_FALSE(db->Execute(QStringLiteral("DELETE FROM [Items] WHERE [Key] = ?")));
    EXPECT_EQ(Err().Number, jet::TooFewParameters);
    EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_F(RecordsetTest, SnapshotsReadOnceAndDynasetsWriteThrough) {
    fill();
    auto snapshot = db->OpenRecordset(QStringLiteral("SELECT * FROM [Items] WHERE [Key] >= ?"), dbOpenSnapshot, 0, {20.0});
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->RecordCount(), 3);
    EXPECT_FALSE(snapshot->Edit());
    EXPECT_EQ(Err().Number, jet::ReadOnly);
    // Empties the table under the open snapshot. The snapshot still has its three rows, so the
    // searches that follow run on what it read when it was opened.
    ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM [Items]")));
    EXPECT_EQ(snapshot->RecordCount(), 3);
    // The parameter is a capital "C" and the stored name is "c": text in a search condition is
    // compared without regard to case.
    ASSERT_TRUE(snapshot->FindFirst(QStringLiteral("[Name] = ?"), {QStringLiteral("C")}));
    EXPECT_FALSE(snapshot->NoMatch());
    EXPECT_EQ(NameOf(*snapshot), QStringLiteral("c"));
    ASSERT_TRUE(snapshot->FindFirst(QStringLiteral("Name=\"d\"")));   // the Jet form of a text literal
    EXPECT_EQ(NameOf(*snapshot), QStringLiteral("d"));
    // FindNext looks only at rows after the current "d" and does not start again at the front, so
    // the rows with key 20 are not found. As with Seek, a miss returns true and sets NoMatch.
    ASSERT_TRUE(snapshot->FindNext(QStringLiteral("[Key] = 20")));
    EXPECT_TRUE(snapshot->NoMatch());

    // The codes 1 to 4 can be used again because the table was emptied above.
    fill();
    auto dynaset = db->OpenRecordset(QStringLiteral("SELECT * FROM [Items] WHERE [Key] = ?"), dbOpenDynaset, 0, {20.0});
    ASSERT_TRUE(dynaset);
    ASSERT_TRUE(dynaset->Updatable());
    ASSERT_EQ(dynaset->RecordCount(), 2);
    // A dynaset writes to the table itself, so the table recordset rs sees the new name at its
    // next seek, without being opened again.
    ASSERT_TRUE(dynaset->Edit());
    ASSERT_TRUE(dynaset->SetValue(QStringLiteral("Name"), QStringLiteral("edited")));
    ASSERT_TRUE(dynaset->Update());
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 20.0));
    EXPECT_EQ(NameOf(*rs), QStringLiteral("edited"));

    // a query is one statement that only reads
    EXPECT_FALSE(db->OpenRecordset(QStringLiteral("SELECT * FROM [Items] WHERE 1; DELETE FROM [Items]")));
    EXPECT_EQ(Err().Number, jet::CharactersAfterEnd);
    EXPECT_FALSE(db->OpenRecordset(QStringLiteral("DELETE FROM [Items]")));
    EXPECT_EQ(Err().Number, jet::InvalidOperation);
    // The four rows are still there, so neither the DELETE behind the semicolon nor the one given
    // as a source was run.
    EXPECT_EQ(rs->RecordCount(), 4);
}

// A query opened again, with other parameters, after a write, or while a
// recordset of the same text is still open, reads what the table holds then
// under its own parameters.
TEST_F(RecordsetTest, AQueryOpenedAgainReadsWithItsOwnParameters) {
    fill();
    const QString sql = QStringLiteral("SELECT [Name] FROM [Items] WHERE [Key] >= ? ORDER BY [Key], [Code]");
    // Opens the query, joins the names it gives and closes it again on return. It uses EXPECT and
    // a test of the pointer in the loop because ASSERT cannot be used in a function that returns a
    // value.
    const auto names = [&](double from, int type) {
        QStringList found;
        auto query = db->OpenRecordset(sql, type, 0, {from});
        EXPECT_TRUE(query);
        for (; query && !query->EOF_(); query->MoveNext())
            found << NameOf(*query);
        return found.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(20.0, dbOpenSnapshot), QStringLiteral("b c d"));
    EXPECT_EQ(names(10.0, dbOpenSnapshot), QStringLiteral("a b c d"));
    // Stays open on key 30 while the same text is opened with other parameters and a row is
    // deleted. If the two shared one running statement, its row would change; the last check finds
    // "d" still current.
    auto open = db->OpenRecordset(sql, dbOpenDynaset, 0, {30.0});
    ASSERT_TRUE(open);
    EXPECT_EQ(names(20.0, dbOpenDynaset), QStringLiteral("b c d"));
    ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM [Items] WHERE [Name] = 'c'")));
    EXPECT_EQ(names(10.0, dbOpenSnapshot), QStringLiteral("a b d"));
    EXPECT_EQ(NameOf(*open), QStringLiteral("d"));
    // a closing semicolon and blanks are part of one statement
    EXPECT_TRUE(db->OpenRecordset(QStringLiteral("SELECT * FROM [Items] ; "), dbOpenSnapshot));
}

// Jet's SQL as SQLite reads it: a double-quoted text is a literal (its
// doubled quotes undone, its single quotes kept), single-quoted literals and
// bracketed names are taken as they stand whatever they hold, and a leading
// "DELETE * FROM" in any case deletes.
TEST_F(RecordsetTest, JetLiteralsNamesAndDeleteStarReachTheEngineAsMeant) {
    const char* statements[] = {
        "INSERT INTO [Items] ([Code], [Name]) VALUES (1, \"it's \"\"x\"\"\")",
        "INSERT INTO [Items] ([Code], [Name]) VALUES (2, 'say \"hi\"')",
        "INSERT INTO [Items] ([Code], [Name]) VALUES (3, \"d\")",
        "CREATE TABLE [We\"ird] ([Name] TEXT)",
        "INSERT INTO [We\"ird] ([Name]) VALUES (\"w\")",
        "  delete   *  from [Items] WHERE [Name] = \"d\"",
    };
    // Runs them in order, as the later ones need the earlier. The last one deletes the row with
    // Code 3, whose name was written with double quotes, so two names are left, one with an
    // apostrophe and one with quotes in it.
    for (const char* sql : statements)
        ASSERT_TRUE(db->Execute(QString::fromUtf8(sql))) << sql << ": " << Err().Description.toStdString();
    auto names = db->OpenRecordset(QStringLiteral("SELECT [Name] FROM [Items] ORDER BY [Code]"), dbOpenSnapshot);
    ASSERT_TRUE(names);
    QStringList found;
    for (; !names->EOF_(); names->MoveNext())
        found << names->Value(QStringLiteral("Name")).toString();
    EXPECT_EQ(found, (QStringList{QStringLiteral("it's \"x\""), QStringLiteral("say \"hi\"")}));
    // The double quote is part of the table's name. Inside brackets it must not be taken for the
    // start of a literal, or the rest of the statement would be read as text.
    auto weird = db->OpenRecordset(QStringLiteral("SELECT [Name] FROM [We\"ird]"), dbOpenSnapshot);
    ASSERT_TRUE(weird);
    EXPECT_EQ(weird->Value(QStringLiteral("Name")).toString(), QStringLiteral("w"));
    // a literal left open runs to the end of the text
    auto open = db->OpenRecordset(QStringLiteral("SELECT \"open"), dbOpenSnapshot);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->ValueAt(0).toString(), QStringLiteral("open"));
    // the star only goes from a DELETE that starts the statement
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE [Items] SET [Strict] = 'DELETE * FROM' WHERE [Code] = 2")));
    auto strict = db->OpenRecordset(QStringLiteral("SELECT [Strict] FROM [Items] WHERE [Code] = 2"), dbOpenSnapshot);
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->ValueAt(0).toString(), QStringLiteral("DELETE * FROM"));
}

// A source is a statement only when its first word is one of the statement
// keywords, in any case and after any blanks; a table whose name merely
// begins with one opens as the table.
TEST_F(RecordsetTest, ATableNamedLikeAKeywordOpensAsTheTable) {
    for (const char* name : {"Selection", "Update_Log", "With2", "Inserts", "Values"}) {
        SCOPED_TRACE(name);
        const QString table = QString::fromLatin1(name);
        // "Values" is a whole keyword and not just the beginning of a name, so it goes to the
        // other branch and no table is made for it.
        if (table != QLatin1String("Values")) {
            ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE [%1] ([Name] TEXT)").arg(table)));
            ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO [%1] ([Name]) VALUES ('%1')").arg(table)));
            auto opened = db->OpenRecordset(table, dbOpenTable);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->Type(), dbOpenTable);
            EXPECT_EQ(opened->Value(QStringLiteral("Name")).toString(), table);
        } else {
            // the keyword alone is a statement: a table-type recordset of it is refused
            EXPECT_FALSE(db->OpenRecordset(table, dbOpenTable));
            EXPECT_EQ(Err().Number, jet::InvalidOperation);
        }
    }
    for (const char* sql : {"select * from [Items]", " \t\nSELECT * FROM [Items]", "SeLeCt\t* FROM [Items]",
                            "WITH t AS (SELECT * FROM [Items]) SELECT * FROM t"}) {
        SCOPED_TRACE(sql);
        // The source is recognised as a statement despite the small letters, leading blanks or a
        // tab after the keyword, and a statement cannot be opened as a table. Opening the same
        // text as a snapshot shows that the type was the reason for the refusal and not the SQL.
        EXPECT_FALSE(db->OpenRecordset(QString::fromLatin1(sql), dbOpenTable));
        EXPECT_EQ(Err().Number, jet::InvalidOperation);
        auto snapshot = db->OpenRecordset(QString::fromLatin1(sql), dbOpenSnapshot);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->Type(), dbOpenSnapshot);
    }
}

// A query of every column of one table in the table's order shows the
// table's own list of fields, and gives its number; any other list of
// columns is a list of its own, whose positions are its own.
TEST_F(RecordsetTest, AQueryOfAWholeTableShowsTheTablesFields) {
    fill();
    auto all = db->OpenRecordset(QStringLiteral("SELECT * FROM [Items] WHERE [Key] > ?"), dbOpenSnapshot, 0, {0.0});
    ASSERT_TRUE(all);
    // Equal numbers mean that positions found in one recordset can be used in the other. The
    // number is what a caller compares before it reuses them.
    EXPECT_EQ(all->FieldListId(), rs->FieldListId());
    EXPECT_EQ(all->FieldPosition(QStringLiteral("name")), rs->FieldPosition(QStringLiteral("Name")));
    ASSERT_EQ(all->Fields().size(), rs->Fields().size());
    for (size_t i = 0; i < rs->Fields().size(); ++i) {
        EXPECT_EQ(all->Fields()[i].Name, rs->Fields()[i].Name);
        EXPECT_EQ(all->Fields()[i].Type, rs->Fields()[i].Type);
    }
    const QStringList others = {QStringLiteral("SELECT [Code], [Key] FROM [Items]"),
                                QStringLiteral("SELECT [Code], [Key], [Name] AS [Title] FROM [Items]"),
                                QStringLiteral("SELECT *, 1 AS [One] FROM [Items]")};
    for (const QString& sql : others) {
        auto query = db->OpenRecordset(sql, dbOpenSnapshot);
        ASSERT_TRUE(query) << sql.toStdString();
        EXPECT_NE(query->FieldListId(), rs->FieldListId()) << sql.toStdString();
        // Key is at position 1 in these lists and in the table as well, so a matching position
        // proves nothing about the rest of the list. Only the different number tells them apart.
        EXPECT_EQ(query->FieldPosition(QStringLiteral("Key")), 1) << sql.toStdString();
    }
}

// Two recordsets edit one row: Update stores only over the values that were
// read at Edit; a writer who changed the same columns in between wins, one
// who changed other columns keeps his change beside ours.
// What each field type stores for the kinds of value callers assign (kept
// as given, converted, refused) and the kind it gives back, for a value the
// layer stored and for one another program left in the column.
TEST_F(RecordsetTest, EveryFieldTypeStoresAndGivesBackItsOwnKind) {
    auto table = db->CreateTableDef(QStringLiteral("Kinds"));
    const std::pair<const char*, int16_t> columns[] = {
        {"Flag", dbBoolean}, {"Tiny", dbByte},  {"Small", dbInteger}, {"Whole", dbLong},  {"Single", dbSingle},
        {"Real", dbDouble},  {"When", dbDate},  {"Money", dbCurrency}, {"Text", dbText}, {"Memo", dbMemo},
    };
    for (const auto& [name, type] : columns) {
        // The size matters only for the text field, which takes 8 characters; this is what makes
        // the nine digits in the cases below too long.
        Field field = table->CreateField(QString::fromLatin1(name), type, type == dbText ? 8 : 0);
        field.AllowZeroLength = true;
        ASSERT_TRUE(table->AppendField(field));
    }
    ASSERT_TRUE(db->AppendTableDef(*table));
    auto kinds = db->OpenRecordset(QStringLiteral("Kinds"));
    ASSERT_TRUE(kinds);

    struct Case {
        const char* field;
        QVariant assigned;
        int32_t error;          // of SetValue; 0: taken
        const char* stored;     // quote() of the stored value
        int readType;           // the kind Value gives back
        QVariant read;
    };
    // A date is stored as a count of days from 30 December 1899 with the time as a fraction. 1
    // December 2026 is day 46357, and noon adds 0.5.
    const QDateTime noon(QDate(2026, 12, 1), QTime(12, 0));
    // Halves round to the even neighbour, so 2.5 becomes 2 and 1.5 becomes 2. Currency keeps four
    // decimals: 1.23456 is stored as 1.2346. True is stored as -1, and a double assigned to a
    // Single is first cut to float precision, so 0.1 and 0.1f are stored as the same value.
    const Case cases[] = {
        {"Flag", true, 0, "-1", QMetaType::Bool, true},
        {"Flag", 0, 0, "0", QMetaType::Bool, false},
        {"Flag", QStringLiteral("True"), 0, "-1", QMetaType::Bool, true},
        {"Tiny", 255, 0, "255", QMetaType::UChar, QVariant::fromValue<uint8_t>(255)},
        {"Tiny", 256, jet::NumericOverflow, nullptr, 0, {}},
        {"Small", -32768, 0, "-32768", QMetaType::Short, QVariant::fromValue<int16_t>(-32768)},
        {"Small", 32768, jet::NumericOverflow, nullptr, 0, {}},
        {"Small", 2.5, 0, "2", QMetaType::Short, QVariant::fromValue<int16_t>(2)},
        {"Whole", 2147483647, 0, "2147483647", QMetaType::Int, 2147483647},
        {"Whole", 1.5f, 0, "2", QMetaType::Int, 2},
        {"Whole", QStringLiteral(" 12 "), 0, "12", QMetaType::Int, 12},
        {"Whole", QStringLiteral("twelve"), jet::ConversionError, nullptr, 0, {}},
        {"Whole", QVariant(), 0, "NULL", QMetaType::UnknownType, QVariant()},
        {"Whole", QVariant::fromValue(nullptr), 0, "NULL", QMetaType::UnknownType, QVariant()},
        {"Single", 0.1f, 0, "1.00000001490116119384e-01", QMetaType::Float, 0.1f},
        {"Single", 0.1, 0, "1.00000001490116119384e-01", QMetaType::Float, 0.1f},
        {"Single", 3, 0, "3.0", QMetaType::Float, 3.0f},
        {"Single", std::numeric_limits<float>::infinity(), jet::NumericOverflow, nullptr, 0, {}},
        {"Real", 0.1, 0, "0.1", QMetaType::Double, 0.1},
        {"Real", 7, 0, "7.0", QMetaType::Double, 7.0},
        {"Real", std::numeric_limits<double>::quiet_NaN(), jet::NumericOverflow, nullptr, 0, {}},
        {"When", 46357.5, 0, "46357.5", QMetaType::Double, 46357.5},
        {"When", noon, 0, "46357.5", QMetaType::Double, 46357.5},
        {"Money", 1.23456, 0, "1.2346", QMetaType::Double, 1.2346},
        {"Text", QString(QLatin1String("")), 0, "''", QMetaType::QString, QString(QLatin1String(""))},
        {"Text", QStringLiteral("Caf\u00e9"), 0, "'Caf\u00e9'", QMetaType::QString, QStringLiteral("Caf\u00e9")},
        {"Text", 2.5f, 0, "'2.5'", QMetaType::QString, QStringLiteral("2.5")},
        {"Text", true, 0, "'True'", QMetaType::QString, QStringLiteral("True")},
        {"Text", QStringLiteral("123456789"), jet::FieldTooSmall, nullptr, 0, {}},
        {"Memo", QString(300, QLatin1Char('m')), 0, nullptr, QMetaType::QString, QString(300, QLatin1Char('m'))},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        SCOPED_TRACE(std::string(c.field) + " = " + c.assigned.toString().toStdString());
        ASSERT_TRUE(kinds->AddNew());
        const bool taken = kinds->SetValue(field, c.assigned);
        EXPECT_EQ(taken, c.error == 0);
        if (!taken) {
            EXPECT_EQ(Err().Number, c.error);
            // The add is still pending after a refused value. It is dropped here so that the next
            // case starts from a new buffer and no empty row is stored.
            kinds->CancelUpdate();
            continue;
        }
        ASSERT_TRUE(kinds->Update()) << Err().Description.toStdString();
        // The highest rowid is the row just added, and quote() shows its storage class as well as
        // its value: '2.5' in quotes is a text, 3.0 a real and 3 would be an integer.
        auto stored = db->OpenRecordset(
            QStringLiteral("SELECT quote([%1]) AS Q FROM Kinds ORDER BY rowid DESC LIMIT 1").arg(field), dbOpenSnapshot);
        ASSERT_TRUE(stored && !stored->EOF_());
        // The long Memo text has no expected quote() form in the table above; it is checked only
        // through the value read back.
        if (c.stored)
            EXPECT_EQ(stored->Value(QStringLiteral("Q")).toString().toStdString(), c.stored);
        // Update of an add does not move to the new row, and no index is set, so the last row is
        // the one just added.
        ASSERT_TRUE(kinds->MoveLast());
        const QVariant read = kinds->Value(field);
        // The kind is checked on its own because QVariant compares numbers across types: an Int 3
        // would equal a Float 3 in the next check.
        EXPECT_EQ(read.typeId(), c.readType);
        EXPECT_EQ(read, c.read);
    }

    // values another program left: beyond a whole-number field's range they
    // come back as they are, any other whole number in a Boolean is True
    ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM Kinds")));
    ASSERT_TRUE(db->Execute(QStringLiteral(
        "INSERT INTO Kinds (Flag, Tiny, Small, Whole, Single, Text) VALUES (5, 300, 40000, 3000000000, 2, 12)")));
    ASSERT_TRUE(kinds->MoveFirst());
    EXPECT_EQ(kinds->Value(QStringLiteral("Flag")), QVariant(true));
    // 300 is above 255, 40000 above 32767 and 3000000000 above 2147483647. Each is given back as a
    // Double with its full value and is neither wrapped nor cut to the type of its field.
    EXPECT_EQ(kinds->Value(QStringLiteral("Tiny")), QVariant(300.0));
    EXPECT_EQ(kinds->Value(QStringLiteral("Small")), QVariant(40000.0));
    EXPECT_EQ(kinds->Value(QStringLiteral("Whole")), QVariant(3000000000.0));
    EXPECT_EQ(kinds->Value(QStringLiteral("Single")), QVariant(2.0f));
    EXPECT_EQ(kinds->Value(QStringLiteral("Text")), QVariant(QStringLiteral("12")));
    // so do binary data in a number field and a number beyond a Single: never 0 or infinity
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE Kinds SET Whole = X'0102', Single = 1e300")));
    ASSERT_TRUE(kinds->MoveFirst());
    EXPECT_EQ(kinds->Value(QStringLiteral("Whole")), QVariant(QByteArray("\x01\x02")));
    EXPECT_EQ(kinds->Value(QStringLiteral("Single")), QVariant(1e300));
}

// Fields by position: the positions found once hold in every recordset that
// gives the same list, an edit of some columns stores those and keeps the
// rest, and a position that is no field fails as an unknown name does.
TEST_F(RecordsetTest, FieldsByPositionReadAndWriteWhatTheirNamesDo) {
    fill();
    auto other = db->OpenRecordset(QStringLiteral("Items"));
    auto query = db->OpenRecordset(QStringLiteral("SELECT Name, Code FROM Items"), dbOpenDynaset);
    ASSERT_TRUE(other && query);
    EXPECT_NE(rs->FieldListId(), 0u);
    EXPECT_EQ(rs->FieldListId(), other->FieldListId());
    // The query gives Name before Code, so Name is at 0 there and at 2 in the table. A position
    // must not be carried from one list to the other.
    EXPECT_NE(rs->FieldListId(), query->FieldListId());
    const int name = rs->FieldPosition(QStringLiteral("name"));
    const int amount = rs->FieldPosition(QStringLiteral("Amount"));
    EXPECT_EQ(name, 2);
    EXPECT_EQ(query->FieldPosition(QStringLiteral("Name")), 0);
    EXPECT_EQ(rs->FieldPosition(QStringLiteral("Nothing")), -1);

    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 30.0) && !rs->NoMatch());   // "d"
    EXPECT_EQ(rs->ValueAt(name), rs->Value(QStringLiteral("Name")));
    ASSERT_TRUE(rs->Edit());
    // Only these two columns are assigned. The snapshot below then checks that Code kept its 3 and
    // that Strict and Exact are still Null, so the update did not write the rest of the buffer
    // over them.
    ASSERT_TRUE(rs->SetValueAt(amount, 2.5f) && rs->SetValueAt(name, QStringLiteral("dd")));
    EXPECT_EQ(rs->ValueAt(name), QVariant(QStringLiteral("dd")));   // the edit buffer
    ASSERT_TRUE(rs->Update());
    auto stored = db->OpenRecordset(
        QStringLiteral("SELECT Code, Key, Name, Strict, Amount, Exact FROM Items WHERE Key = 30"), dbOpenSnapshot);
    ASSERT_TRUE(stored && !stored->EOF_());
    EXPECT_EQ(stored->Value(QStringLiteral("Code")).toInt(), 3);
    EXPECT_EQ(stored->Value(QStringLiteral("Name")).toString(), QStringLiteral("dd"));
    EXPECT_EQ(stored->Value(QStringLiteral("Amount")).toDouble(), 2.5);
    EXPECT_TRUE(IsNull(stored->Value(QStringLiteral("Strict"))));
    EXPECT_TRUE(IsNull(stored->Value(QStringLiteral("Exact"))));

    // -1 is what FieldPosition gives for an unknown name, 6 is one past the last of the six
    // fields, and 1000 is far outside. Passing on an unchecked result thus ends in an error and
    // not in a read of some other field.
    for (const int position : {-1, 6, 1000}) {
        bool ok = true;
        EXPECT_TRUE(IsNull(rs->ValueAt(position, &ok)));
        EXPECT_FALSE(ok);
        EXPECT_EQ(Err().Number, jet::NotInCollection);
        // Without a pending add the write would fail with UpdateWithoutEdit, and the error about
        // the position would not be reached.
        ASSERT_TRUE(rs->AddNew());
        EXPECT_FALSE(rs->SetValueAt(position, 1));
        EXPECT_EQ(Err().Number, jet::NotInCollection);
        rs->CancelUpdate();
    }

    // a changed schema is a new list of fields
    auto table = db->TableDefs(QStringLiteral("Items"));
    ASSERT_TRUE(table && table->AppendField(table->CreateField(QStringLiteral("Extra"), dbText, 20)));
    auto after = db->OpenRecordset(QStringLiteral("Items"));
    ASSERT_TRUE(after);
    EXPECT_NE(after->FieldListId(), rs->FieldListId());
    // Position 6 was refused above and is a field in this list. rs keeps the number of the list it
    // was opened with, which tells a caller that its saved positions do not belong to the new one.
    EXPECT_EQ(after->FieldPosition(QStringLiteral("Extra")), 6);
}

TEST_F(RecordsetTest, UpdateChecksTheEditedColumnsStillHoldWhatEditRead) {
    fill();   // Code 1: Key 20, Name "b"
    struct Case {
        const char* what;
        int type;                 // of the recordset that edits first and updates last
        const char* otherField;   // nullptr: the other one deletes the row
        QVariant otherValue;
        int32_t error;            // of our Update; 0: it works
        const char* storedName;
        double storedKey;
    };
    // The check compares values, not writes: storing "b" over "b" is no conflict, while "B" is one
    // although keys ignore case. Only edited columns count. Our edit touches Name, so the other's
    // Key of 99 stays and both changes end up in the row.
    const Case cases[] = {
        {"same column", dbOpenTable, "Name", QStringLiteral("theirs"), jet::DataChanged, "theirs", 20},
        {"same column", dbOpenDynaset, "Name", QStringLiteral("theirs"), jet::DataChanged, "theirs", 20},
        {"only the case", dbOpenDynaset, "Name", QStringLiteral("B"), jet::DataChanged, "B", 20},
        {"same value again", dbOpenTable, "Name", QStringLiteral("b"), 0, "mine", 20},
        {"another column", dbOpenTable, "Key", 99.0, 0, "mine", 99},
        {"another column", dbOpenDynaset, "Key", 99.0, 0, "mine", 99},
        {"deleted", dbOpenTable, nullptr, {}, jet::RecordDeleted, nullptr, 0},
        {"deleted", dbOpenDynaset, nullptr, {}, jet::RecordDeleted, nullptr, 0},
    };
    const QString rowOne = QStringLiteral("SELECT * FROM Items WHERE Code = 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.type == dbOpenTable ? " (table)" : " (dynaset)"));
        // Puts the row back to Key 20 and Name "b" for each case, whatever the case before left
        // behind, a deleted row included.
        ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM Items WHERE Code = 1")));
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (Code, Key, Name) VALUES (1, 20, 'b')")));
        auto mine = c.type == dbOpenTable ? db->OpenRecordset(QStringLiteral("Items")) : db->OpenRecordset(rowOne, dbOpenDynaset);
        ASSERT_TRUE(mine);
        if (c.type == dbOpenTable) {
            ASSERT_TRUE(mine->SetIndex(QStringLiteral("Main")) && mine->Seek(QStringLiteral("="), 1));
        }
        ASSERT_TRUE(mine->Edit());
        // This change is only in the buffer of mine. The other recordset writes the stored row
        // next, between our Edit and our Update, and that order is what makes the conflict.
        ASSERT_TRUE(mine->SetValue(QStringLiteral("Name"), QStringLiteral("mine")));

        auto other = db->OpenRecordset(rowOne, dbOpenDynaset);
        ASSERT_TRUE(other);
        if (c.otherField) {
            ASSERT_TRUE(other->Edit() && other->SetValue(QString::fromLatin1(c.otherField), c.otherValue) && other->Update());
        } else {
            ASSERT_TRUE(other->Delete());
        }

        EXPECT_EQ(mine->Update(), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(Err().Number, c.error);
        }
        auto stored = db->OpenRecordset(rowOne, dbOpenSnapshot);
        if (!c.storedName) {
            // Our Update must not bring the deleted row back, so the query has to find nothing.
            // There is no row left to compare, and the loop goes on to the next case.
            EXPECT_EQ(stored->RecordCount(), 0);
            continue;
        }
        EXPECT_EQ(NameOf(*stored), QString::fromLatin1(c.storedName));
        EXPECT_EQ(stored->Value(QStringLiteral("Key")).toDouble(), c.storedKey);
        // either way the edit is over and the row shows what is stored
        EXPECT_EQ(mine->EditMode(), dbEditNone);
        EXPECT_EQ(NameOf(*mine), QString::fromLatin1(c.storedName));
    }
}

// After an Update the row shows what the file holds, whether the layer reads
// it again or keeps the values it wrote: every way something else could have
// changed the row, inside one transaction.
TEST_F(RecordsetTest, AfterUpdateTheRowShowsWhatIsStored) {
    fill();   // Code 1: Key 20, Name "b"
    Workspace& ws = Workspace::Default();
    const QString rowOne = QStringLiteral("SELECT * FROM Items WHERE Code = 1");
    // Writes through a recordset of its own, opened for this one change, so rs is not told of it
    // directly.
    auto setOther = [&](const char* field, const QVariant& value) {
        auto other = db->OpenRecordset(rowOne, dbOpenDynaset);
        ASSERT_TRUE(other && other->Edit() && other->SetValue(QString::fromLatin1(field), value) && other->Update());
    };
    // The hooks run at three points: beforeRead before Seek reads the row, beforeUpdate between
    // SetValue and Update, and after once the transaction is committed. An empty function tests as
    // false and is skipped.
    struct Case {
        const char* what;
        std::function<void()> beforeRead, beforeUpdate, after;
    };
    // Each case changes the row in a way that the values rs read or wrote do not show. The trigger
    // writes Strict during our own store, and is dropped afterwards so that it does not touch
    // later cases. In the last case rs reads the name "inner", which is rolled back before Update,
    // so the row has to show "b" again.
    const Case cases[] = {
        {"nothing else", {}, {}, {}},
        {"another recordset writes another column", {}, [&] { setOther("Key", 99.0); }, {}},
        {"a statement writes another column", {},
         [&] { ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE Items SET Exact = 7 WHERE Code = 1"))); }, {}},
        {"a trigger writes another column",
         [&] {
             ASSERT_TRUE(db->Execute(QStringLiteral(
                 "CREATE TRIGGER Stamp AFTER UPDATE OF Amount ON Items BEGIN "
                 "UPDATE Items SET Strict = 'stamped' WHERE rowid = NEW.rowid; END")));
         },
         {}, [&] { ASSERT_TRUE(db->Execute(QStringLiteral("DROP TRIGGER Stamp"))); }},
        {"an inner transaction read is rolled back",
         [&] {
             ASSERT_TRUE(ws.BeginTrans());
             setOther("Name", QStringLiteral("inner"));
         },
         [&] { ASSERT_TRUE(ws.Rollback()); }, {}},
    };
    ASSERT_TRUE(rs->SetIndex(QStringLiteral("Main")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE Items SET Key = 20, Name = 'b', Exact = NULL, Strict = NULL "
                                               "WHERE Code = 1")));
        // Outer transaction of the case. The inner one in the last case nests inside it, so its
        // rollback leaves this level open for the Update and the commit.
        ASSERT_TRUE(ws.BeginTrans());
        if (c.beforeRead)
            c.beforeRead();
        ASSERT_TRUE(rs->Seek(QStringLiteral("="), 1));
        ASSERT_TRUE(rs->Edit() && rs->SetValue(QStringLiteral("Amount"), 1.1));
        if (c.beforeUpdate)
            c.beforeUpdate();
        ASSERT_TRUE(rs->Update()) << Err().Description.toStdString();
        auto stored = db->OpenRecordset(rowOne, dbOpenSnapshot);
        ASSERT_TRUE(stored && !stored->EOF_());
        // Compares each column and not just Amount, since a row kept from the buffer could be
        // right in the edited column and out of date in another.
        for (const Field& field : rs->Fields())
            EXPECT_EQ(rs->Value(field.Name), stored->Value(field.Name))
                << field.Name.toStdString() << ": " << rs->Value(field.Name).toString().toStdString() << " / "
                << stored->Value(field.Name).toString().toStdString();
        ASSERT_TRUE(ws.CommitTrans());
        if (c.after)
            c.after();
    }

    // an edited key: the row kept from the buffer walks on from its new place
    ASSERT_TRUE(rs->SetIndex(QStringLiteral("ByKey")));
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), 10.0));   // "a"
    ASSERT_TRUE(rs->Edit() && rs->SetValue(QStringLiteral("Key"), 25.0) && rs->Update());
    // From key 25 the next row is "d" with key 30. Had the recordset kept the old place at key 10,
    // the step would lead to key 20.
    ASSERT_TRUE(rs->MoveNext());
    EXPECT_EQ(rs->Value(QStringLiteral("Key")).toDouble(), 30.0);
    ASSERT_TRUE(ws.CommitTrans());

    // a column whose declared type turns a text into a number
    ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE Loose (Id INTEGER PRIMARY KEY, Amount NUMERIC)")));
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Loose (Id, Amount) VALUES (1, 'x')")));
    auto loose = db->OpenRecordset(QStringLiteral("Loose"));
    ASSERT_TRUE(loose && !loose->EOF_());
    ASSERT_TRUE(ws.BeginTrans());
    ASSERT_TRUE(loose->Edit() && loose->SetValue(QStringLiteral("Amount"), QStringLiteral("1.50")) && loose->Update());
    auto looseStored = db->OpenRecordset(QStringLiteral("SELECT * FROM Loose"), dbOpenSnapshot);
    ASSERT_TRUE(looseStored && !looseStored->EOF_());
    EXPECT_EQ(loose->Value(QStringLiteral("Amount")), looseStored->Value(QStringLiteral("Amount")));
    ASSERT_TRUE(ws.CommitTrans());
}

// A search that fails half-way or finds nothing leaves the current row as it
// was: its own values, and deleted when it was deleted.
TEST_F(RecordsetTest, FindLeavesTheCurrentRowAsItWasUnlessItMatches) {
    fill();
    auto dynaset = db->OpenRecordset(QStringLiteral("SELECT * FROM Items ORDER BY Code"), dbOpenDynaset);
    ASSERT_TRUE(dynaset);
    EXPECT_EQ(NameOf(*dynaset), QStringLiteral("b"));   // Code 1
    // abs() of the smallest integer is an error, met at Code 3 after Code 2 was read
    const QString failsAtThree = QStringLiteral("abs(Code - 3 - 9223372036854775807 - 1) = 0");
    // A search that meets an error returns false, unlike one that finds nothing. By then it has
    // already read the row with Code 2, and the current row must not take on those values.
    EXPECT_FALSE(dynaset->FindNext(failsAtThree));
    EXPECT_EQ(NameOf(*dynaset), QStringLiteral("b"));
    EXPECT_FALSE(dynaset->FindFirst(failsAtThree));
    EXPECT_EQ(NameOf(*dynaset), QStringLiteral("b"));
    ASSERT_TRUE(dynaset->MoveNext());
    EXPECT_EQ(NameOf(*dynaset), QStringLiteral("a"));   // the position did not move either

    ASSERT_TRUE(dynaset->Delete());
    // Nothing matches, so the search returns true with NoMatch set. The place on the deleted row
    // is kept, and reading or editing there still fails with RecordDeleted; a search that hit
    // nothing must not make the row look present.
    ASSERT_TRUE(dynaset->FindNext(QStringLiteral("Code = 99")));
    EXPECT_TRUE(dynaset->NoMatch());
    bool ok = true;
    dynaset->Value(QStringLiteral("Name"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Err().Number, jet::RecordDeleted);
    EXPECT_FALSE(dynaset->Edit());
    EXPECT_EQ(Err().Number, jet::RecordDeleted);
    // Goes on from the place of the deleted Code 2 to Code 3, "d", so the failed search did not
    // shift the position.
    ASSERT_TRUE(dynaset->MoveNext());
    EXPECT_EQ(NameOf(*dynaset), QStringLiteral("d"));
}

TEST_F(RecordsetTest, ClosingTheDatabaseClosesItsRecordsets) {
    fill();
    // Only the connection is closed; the Database object and rs both still exist. The recordset
    // can still be called, and it answers with ObjectInvalid.
    db->Close();
    EXPECT_FALSE(rs->MoveFirst());
    EXPECT_EQ(Err().Number, jet::ObjectInvalid);
}

} // namespace
} // namespace orvale::platform::dao::testing
