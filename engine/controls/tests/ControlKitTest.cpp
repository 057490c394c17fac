/*
 * Checks the helpers the controls share: rounding to whole numbers, replaceable screen scale,
 * clock and text measure, and reading and writing stored properties. No widget is needed, since
 * the kit and the property bag are used directly.
 */
#include "engine/controls/ControlKit.h"
#include "cartbank/PropertyBag.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvale;

namespace {

// A store that refuses one key by throwing, as a failing container does.
class RefusingBag : public cPropertyBag {
public:
    QString refused;
    bool WriteProperty(const QString& Name, const QVariant& Value, const QVariant& DefaultValue) override {
        if (Name == refused) throw std::runtime_error("refused");
        return cPropertyBag::WriteProperty(Name, Value, DefaultValue);
    }
};

} // namespace

TEST(ControlKit, WholeRoundsHalvesToEven) {
    const std::pair<double, int32_t> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {0.4, 0}, {149.0, 149}};
    // 1.5 and 2.5 both give 2, which rounding halves upwards would not.
    for (const auto& [v, expected] : cases) EXPECT_EQ(Whole(v), expected) << v;
}

TEST(ControlKit, SettingsOverrideTheScreenClockAndMetricsAndReturnToThem) {
    ControlKit kit;
    EXPECT_DOUBLE_EQ(kit.TwipsPerPixelX(), 15.0);   // the offscreen screen is 96 DPI
    kit.SetTwipsPerPixel(12, 20);
    EXPECT_DOUBLE_EQ(kit.TwipsPerPixelX(), 12.0);
    EXPECT_DOUBLE_EQ(kit.TwipsPerPixelY(), 20.0);
    // Zeros remove the override, so the screen's own 15 twips come back.
    kit.SetTwipsPerPixel(0, 0);
    EXPECT_DOUBLE_EQ(kit.TwipsPerPixelY(), 15.0);

    kit.SetClock([] { return 45000.25; });
    EXPECT_DOUBLE_EQ(kit.Now(), 45000.25);
    kit.SetTextMeasure([](const QFont&, const QString& t) { return int(t.size()) * 10; }, [](const QFont&) { return 7; });
    EXPECT_EQ(kit.TextWidth(QFont(), QStringLiteral("abc")), 30);
    EXPECT_EQ(kit.TextHeight(QFont()), 7);
    // An empty function restores the real clock. Serial 45000 is a day in March 2023, so the
    // present time is greater.
    kit.SetClock({});
    EXPECT_GT(kit.Now(), 45000.25);
}

TEST(ControlKit, WritesSkipDefaultsAndFailingKeys) {
    RefusingBag bag;
    bag.refused = QStringLiteral("B");
    props::Write(bag, QStringLiteral("A"), 5, 5);
    props::Write(bag, QStringLiteral("B"), 6, 5);
    props::Write(bag, QStringLiteral("C"), 7, 5);
    // A equals its default and B throws inside the bag. The failure must not leave Write, or C
    // would never be stored.
    EXPECT_EQ(bag.Values.keys(), QStringList{"C"});
    EXPECT_EQ(props::ReadLong(bag, QStringLiteral("A"), 5), 5);
    EXPECT_EQ(props::ReadLong(bag, QStringLiteral("C"), 5), 7);

    // a font is held as one shared object; a stored font replaces its face
    FontObject font = MakeFontObject(QStringLiteral("Arial"), 12, true);
    props::WriteFont(bag, QStringLiteral("Font"), font);
    FontObject loaded = NewFontObject();
    // A second holder of the same object shows that ReadFont changes the font in place, so other
    // holders see the new face.
    const FontObject same = loaded;
    props::ReadFont(bag, QStringLiteral("Font"), loaded);
    EXPECT_EQ(same.get(), loaded.get());
    EXPECT_TRUE(loaded->Font.bold());
    EXPECT_EQ(loaded->Font.pointSizeF(), 12.0);
}
