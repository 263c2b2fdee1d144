#include "ui/FlxBar.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/FlxBasic.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxGraphic.hpp"
#include "harness/Harness.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
constexpr uint32_t EMPTY = 0xFF0000FF;
constexpr uint32_t FILL = 0xFFFF0000;
constexpr uint32_t BACKGROUND = 0xFF000000;

// Something with a health field, reachable by name as the play screen's is.
class Fighter : public FlxBasic {
public:
    double health = 1;
};

void registerFighter() {
    static const bool done = [] {
        ClassBuilder<Fighter>("BarTestFighter").field("health", &Fighter::health);
        return true;
    }();
    (void)done;
}

// Where the fill colour starts and ends along row y of the bar's own pixels.
std::pair<int, int> filledSpan(FlxBar& bar, int y = 0) {
    int first = -1, last = -1;
    for (int x = 0; x < bar.barWidth(); ++x)
        if (bar.graphic()->getPixel32(x, y) == FILL) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}
}  // namespace

TEST(FlxBar, FollowsABoundFieldRightToLeft) {
    registerFighter();
    Harness harness;
    auto state = std::make_shared<FlxState>();
    ASSERT_TRUE(harness.boot(state));
    auto fighter = std::make_shared<Fighter>();
    auto bar =
        std::make_shared<FlxBar>(10, 10, FlxBarFillDirection::RIGHT_TO_LEFT, 100, 4, fighter, "health", 0, 2);
    bar->createFilledBar(EMPTY, FILL);
    bar->updateBar();
    state->add(bar);

    harness.step();
    EXPECT_DOUBLE_EQ(bar->percent(), 50);
    EXPECT_EQ(filledSpan(*bar), std::make_pair(50, 99));  // the filled part grows from the right

    fighter->health = 1.5;
    harness.step();
    EXPECT_DOUBLE_EQ(bar->percent(), 75);
    EXPECT_EQ(filledSpan(*bar), std::make_pair(25, 99));

    fighter->health = 9;  // out of range: full, not past the end
    harness.step();
    EXPECT_DOUBLE_EQ(bar->value(), 2);
    EXPECT_EQ(filledSpan(*bar), std::make_pair(0, 99));

    fighter.reset();  // the bound object is gone: the bar keeps its value
    harness.step();
    EXPECT_DOUBLE_EQ(bar->value(), 2);
}

TEST(FlxBar, DivisionsGetterBindingAndDegenerateSizes) {
    // 800 divisions over 0..1, as the time bar: a 0.3 % change still moves the fill.
    auto owner = std::make_shared<int>(0);
    double songPercent = 0.5;
    FlxBar timeBar(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 400, 2);
    timeBar.setRange(0, 1);
    timeBar.numDivisions = 800;
    timeBar.setParent(std::weak_ptr<const void>(owner), [&songPercent] { return songPercent; });
    timeBar.createFilledBar(EMPTY, FILL);
    timeBar.update(0);
    EXPECT_EQ(filledSpan(timeBar), std::make_pair(0, 199));
    songPercent = 0.503;
    timeBar.update(0);
    EXPECT_EQ(filledSpan(timeBar).second, 200);

    // Four divisions: the fill moves in quarters.
    FlxBar coarse(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 100, 1);
    coarse.numDivisions = 4;
    coarse.createFilledBar(EMPTY, FILL);
    coarse.setValue(49);
    EXPECT_EQ(filledSpan(coarse), std::make_pair(0, 24));
    coarse.setValue(std::nan(""));
    EXPECT_DOUBLE_EQ(coarse.value(), 49);

    // A frame image that failed to load gives a negative inner size: the bar is 1 px, not a crash.
    FlxBar tiny(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, -8, -8);
    EXPECT_EQ(tiny.barWidth(), 1);
    EXPECT_EQ(tiny.graphic()->width, 1);
}

TEST(FlxBar, DrawsItsParts) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    Harness harness(Harness::Options{true, 320, 180});
    auto state = std::make_shared<FlxState>();
    state->bgColor = BACKGROUND;
    ASSERT_TRUE(harness.boot(state));
    auto bar = std::make_shared<FlxBar>(20, 30, FlxBarFillDirection::LEFT_TO_RIGHT, 100, 10);
    bar->createFilledBar(EMPTY, FILL);
    bar->setValue(25);
    state->add(bar);
    harness.step();
    HarnessFrame frame = harness.readFrame();
    EXPECT_EQ(frame.pixel(21, 35), FILL);
    EXPECT_EQ(frame.pixel(44, 35), FILL);
    EXPECT_EQ(frame.pixel(45, 35), EMPTY);
    EXPECT_EQ(frame.pixel(119, 39), EMPTY);
    EXPECT_EQ(frame.pixel(120, 35), BACKGROUND);
}
