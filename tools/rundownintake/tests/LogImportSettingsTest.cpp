/*
 * Checks the settings window from its range rules to what it stores. CartRangeProblem is tried
 * alone on ten-number sets; then windows are built over one settings object, edited through their
 * boxes and saved, with the results read back from that object and from the registry. The windows
 * share that registry key, so what one saves is what the next one loads, and the order of the
 * blocks matters.
 */
#include "tools/rundownintake/frmLogImportSettings.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "testsupport/TestRoot.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvale;
namespace t = orvale::testing;

namespace {

// The three parts are joined with dots when saved, so LastVersion must read 3.0.24.
tyApplicationInfo Info() {
    tyApplicationInfo info;
    info.Major = 3;
    info.Minor = 0;
    info.Revision = 24;
    return info;
}

// The fallback of -99 is a number no check expects, so a value that was never written cannot pass
// for a stored 0 or 1.
int32_t RegistryNumber(const char* name) {
    return helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, QLatin1String(name), -99);
}

// The default ranges: jingles, sweepers, adverts, songs, cart groups.
const tyCartRangeValues kDefaults{{1, 500, 501, 999, 1000, 2000, 3000, 8999, 80001, 80100}};

// Even indexes are range starts and the odd index after each is its end: {4, 9}, {5, 1} makes the
// adverts run from 9 down to 1 and leaves the other eight numbers at their defaults.
tyCartRangeValues With(std::initializer_list<std::pair<int, double>> changes) {
    tyCartRangeValues v = kDefaults;
    for (const auto& [i, value] : changes) v.Values[i] = value;
    return v;
}

} // namespace

// Several cases break two ranges at once, because only one message is given and the order of
// checking decides which. Adverts are third in the values but are reported after songs and cart
// groups. A range of 0 to 0 is in order, so it gets the message about valid numbers instead.
TEST(LogImportSettings, RangeValidationOrderAndMessages) {
    const QString jingles = "You cannot have the End of the Jingles Range before the start";
    const QString sweepers = "You cannot have the End of the Sweepers Range before the start";
    const QString songs = "You cannot have the End of the Songs Range before the start";
    const QString groups = "You cannot have the End of the Cart Groups Range before the start";
    const QString adverts = "You cannot have the End of the Adverts Range before the start";
    const QString valid = "You must specify a valid cart number for all of the ranges";
    struct Case { tyCartRangeValues values; QString problem; };
    const Case cases[] = {
        {kDefaults, ""},
        {With({{0, 500}, {1, 1}, {4, 9}, {5, 1}}), jingles},          // first in order wins
        {With({{4, 9}, {5, 1}, {6, 9000}, {7, 10}}), songs},          // songs before adverts
        {With({{2, 999}, {3, 501}, {8, 5}, {9, 1}}), sweepers},
        {With({{8, 80100}, {9, 80001}, {4, 2}, {5, 1}}), groups},
        {With({{4, 2}, {5, 1}}), adverts},
        {With({{0, 0}}), valid},
        {With({{8, 0}, {9, 0}}), valid},
        {With({{4, 0}, {5, 0}}), valid},                              // a stored 0 would read back as the default
    };
    for (const Case& c : cases) EXPECT_EQ(CartRangeProblem(c.values), c.problem) << c.problem.toStdString();
}

TEST(LogImportSettings, LoadsDefaultsAndSavesRangesAndRegistry) {
    cStationDatabaseSettings settings;
    settings.LinksStart = 1; settings.LinksEnd = 500; settings.SweepersStart = 501; settings.SweepersEnd = 999;
    settings.AdvertsStart = 1000; settings.AdvertsEnd = 2000; settings.SongsStart = 3000; settings.SongsEnd = 8999;
    settings.CartGroupsStart = 80001; settings.CartGroupsEnd = 80100;
    {
        // No key: music logs and a ticked box.
        frmLogImportSettings window(settings, nullptr, Info());
        EXPECT_TRUE(window.RoleButton(1)->isChecked());
        EXPECT_TRUE(window.WarnAtStartupBox()->isChecked());
        EXPECT_EQ(window.RangeBox(9)->text(), "80100");
        window.RangeBox(8)->setText("80001x");   // read as 80001
        window.RangeBox(0)->setText("12");
        window.RoleButton(3)->setChecked(true);
        window.WarnAtStartupBox()->setChecked(false);
        // Save puts the ranges into the settings object passed to the constructor and the role and
        // tick box into the registry, so both are checked once the window is gone.
        ASSERT_TRUE(window.Save());
    }
    EXPECT_EQ(settings.LinksStart, 12);
    EXPECT_EQ(settings.CartGroupsStart, 80001);
    EXPECT_EQ(RegistryNumber("Role"), 3);
    EXPECT_EQ(RegistryNumber("WarnAtStartup"), 0);
    EXPECT_EQ(helpers::Registry().ReadRegistryString(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, "LastVersion", ""),
              "3.0.24");

    // An unknown role shows music logs and saves 1; a refused save changes nothing.
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, "Role", 7);
    {
        // Loading only falls back to role 1 on screen; the 7 stays in the registry until a save
        // succeeds.
        frmLogImportSettings window(settings, nullptr, Info());
        EXPECT_TRUE(window.RoleButton(1)->isChecked());
        // Still unticked from the first window's save, so the default tick applies only while
        // nothing is stored.
        EXPECT_FALSE(window.WarnAtStartupBox()->isChecked());
        // An empty box counts as no valid cart number, which refuses the whole save, the role
        // included.
        window.RangeBox(8)->setText("");
        EXPECT_FALSE(window.Save());
        ASSERT_FALSE(t::Ui().Prompts().isEmpty());
        EXPECT_EQ(t::Ui().Prompts().back(), "You must specify a valid cart number for all of the ranges");
        EXPECT_EQ(settings.CartGroupsStart, 80001);
        EXPECT_EQ(RegistryNumber("Role"), 7);
        window.RangeBox(8)->setText("80001");
        ASSERT_TRUE(window.Save());
    }
    EXPECT_EQ(RegistryNumber("Role"), 1);
}

// Keys are sent one by one because setText does not pass through key handling. Typing 1a2 leaves
// 12 in a digits-only box, while box 8, the cart group start, keeps the letter.
TEST(LogImportSettings, DigitsOnlyExceptTheCartGroupBoxes) {
    cStationDatabaseSettings settings;
    frmLogImportSettings window(settings, nullptr, Info());
    window.show();
    for (int i : {0, 5, 7, 8}) {
        window.RangeBox(i)->clear();
        QTest::keyClicks(window.RangeBox(i), "1a2");
    }
    EXPECT_EQ(window.RangeBox(0)->text(), "12");
    EXPECT_EQ(window.RangeBox(5)->text(), "12");
    EXPECT_EQ(window.RangeBox(7)->text(), "12");
    EXPECT_EQ(window.RangeBox(8)->text(), "1a2");
}
