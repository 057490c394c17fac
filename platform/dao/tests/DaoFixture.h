// A small database for the layer's tests: table "Items" with a numeric key
// under a non-unique index "ByKey", a unique index "Main" on "Code", a text,
// a Single and a Double field.
#pragma once
#include "platform/dao/Dao.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

namespace orvale::platform::dao::testing {

// The path is in Windows form, so the workspace translates it on each call; a test that reaches
// the file by other means has to translate it itself, as with NativePath.
inline QString TestDatabasePath() { return QStringLiteral("c:\\data\\test.mdb"); }

inline std::shared_ptr<Database> CreateItemsDatabase() {
    // The placeholder matters for its folder: CreateDatabase refuses a path whose folder is
    // missing with jet::InvalidPath.
    orvale::testing::WriteFile(QStringLiteral("c:\\data\\placeholder"), {});
    auto db = Workspace::Default().CreateDatabase(TestDatabasePath());
    if (!db)
        return nullptr;
    auto table = db->CreateTableDef(QStringLiteral("Items"));
    Field code = table->CreateField(QStringLiteral("Code"), dbLong);
    Field key = table->CreateField(QStringLiteral("Key"), dbDouble);
    Field name = table->CreateField(QStringLiteral("Name"), dbText, 10);
    name.AllowZeroLength = true;
    Field strict = table->CreateField(QStringLiteral("Strict"), dbText, 0);
    Field amount = table->CreateField(QStringLiteral("Amount"), dbSingle);
    Field exact = table->CreateField(QStringLiteral("Exact"), dbDouble);
    // Fields are plain values until appended, so AllowZeroLength has to be set on `name` before
    // this loop passes it on.
    for (const Field& f : {code, key, name, strict, amount, exact})
        EXPECT_TRUE(table->AppendField(f)) << Err().Description.toStdString();
    Index main = table->CreateIndex(QStringLiteral("Main"));
    main.Primary = main.Unique = true;
    main.CreateField(QStringLiteral("Code"));
    Index byKey = table->CreateIndex(QStringLiteral("ByKey"));
    byKey.CreateField(QStringLiteral("Key"));
    EXPECT_TRUE(table->AppendIndex(main));
    EXPECT_TRUE(table->AppendIndex(byKey));
    // Fields and indexes are gathered in the definition first and the table is added with all of
    // them in one call.
    EXPECT_TRUE(db->AppendTableDef(*table)) << Err().Description.toStdString();
    return db;
}

// The chain stops at the first call that fails, so Err() still tells which one refused. Strict,
// Amount and Exact are left unset.
inline bool AddItem(Recordset& rs, int code, double key, const QString& name) {
    return rs.AddNew() && rs.SetValue(QStringLiteral("Code"), code) && rs.SetValue(QStringLiteral("Key"), key) &&
           rs.SetValue(QStringLiteral("Name"), name) && rs.Update();
}

inline QString NameOf(const Recordset& rs) { return rs.Value(QStringLiteral("Name")).toString(); }

} // namespace orvale::platform::dao::testing
