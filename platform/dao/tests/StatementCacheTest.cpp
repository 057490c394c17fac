// The layer's cache of prepared statements, with SQLite's own small-block
// pool off for the whole test program: every statement is then a block of the
// C library's heap, so AddressSanitizer sees one that is used after it was
// finalised.
#include "DaoFixture.h"
#include "platform/Paths.h"
#include "platform/dao/Connection.h"
#include <sqlite3.h>

namespace orvale::platform::dao::testing {
namespace {

// before anything in the program starts SQLite
const bool lookasideOff = sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0) == SQLITE_OK;

TEST(StatementCache, StatementsInUseAreNeverEvictedNorLentTwice) {
    EXPECT_TRUE(lookasideOff);
    auto db = CreateItemsDatabase();
    ASSERT_TRUE(db);
    auto connection = detail::Connection::Find(paths::ToNative(TestDatabasePath()));
    ASSERT_TRUE(connection);

    // more statements alive at once than the cache keeps
    constexpr int kAlive = 600;
    std::vector<detail::Statement> held;
    for (int i = 0; i < kAlive; ++i) {
        held.push_back(connection->prepare(QStringLiteral("SELECT %1 + ?1").arg(i)));
        ASSERT_TRUE(held.back());
        ASSERT_TRUE(held.back().bind(1, i));
    }
    for (int i = 0; i < kAlive; ++i) {
        ASSERT_EQ(held[size_t(i)].step(), SQLITE_ROW);
        EXPECT_EQ(held[size_t(i)].column(0).toInt(), 2 * i);
    }

    // the same text while its statement is held is a statement of its own
    detail::Statement twin = connection->prepare(QStringLiteral("SELECT 0 + ?1"));
    ASSERT_TRUE(twin && twin.bind(1, 7));
    EXPECT_NE(twin.get(), held[0].get());
    ASSERT_EQ(twin.step(), SQLITE_ROW);
    EXPECT_EQ(twin.column(0).toInt(), 7);

    // once given back, statements are evicted as new ones come
    held.clear();
    for (int i = 0; i < kAlive; ++i) {
        detail::Statement stmt = connection->prepare(QStringLiteral("SELECT %1 * 2").arg(i));
        ASSERT_TRUE(stmt);
        ASSERT_EQ(stmt.step(), SQLITE_ROW);
        EXPECT_EQ(stmt.column(0).toInt(), 2 * i);
    }
    ASSERT_EQ(twin.step(), SQLITE_DONE);
}

} // namespace
} // namespace orvale::platform::dao::testing
