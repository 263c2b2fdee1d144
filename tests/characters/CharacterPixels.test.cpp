// The built-in characters drawn through the real renderer, idle and in a sing pose.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "harness/Harness.hpp"

namespace {
constexpr uint32_t BACKGROUND = 0xFF000000;
// Room for the three atlases' frames side by side (480, 560 and 420 pixels wide, 600 tall).
constexpr int WIDTH = 1500;
constexpr int HEIGHT = 620;

struct Placed {
    std::shared_ptr<Character> character;
    const char* pose;
};

// Pixels of the character's hitbox that differ between two pictures, and that are painted in the
// first one.
struct RegionCount {
    int changed = 0;
    int painted = 0;
};

RegionCount compare(const HarnessFrame& a, const HarnessFrame& b, const Character& c) {
    RegionCount out;
    for (int y = static_cast<int>(c.y); y < static_cast<int>(c.y + c.height); ++y)
        for (int x = static_cast<int>(c.x); x < static_cast<int>(c.x + c.width); ++x) {
            if (a.pixel(x, y) != BACKGROUND) ++out.painted;
            if (a.pixel(x, y) != b.pixel(x, y)) ++out.changed;
        }
    return out;
}

class CharacterPixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        ClientPrefs::globalAntialiasing = true;
        harness_ = std::make_unique<Harness>(Harness::Options{true, WIDTH, HEIGHT});
        state_ = std::make_shared<FlxState>();
        state_->bgColor = BACKGROUND;
        ASSERT_TRUE(harness_->boot(state_));
    }

    void TearDown() override {
        harness_.reset();
        FlxG::bitmap.reset();
        Assets::reset();
        if (!previousBase_.empty()) FileSystem::setBaseDir(previousBase_);
    }

    std::unique_ptr<Harness> harness_;
    std::shared_ptr<FlxState> state_;
    std::filesystem::path previousBase_;
};
}  // namespace

TEST_F(CharacterPixels, EachSingPoseDiffersFromTheIdle) {
    const Placed placed[] = {
        {std::make_shared<Character>(0, 10, "dad"), "singRIGHT"},
        {std::make_shared<Character>(500, 10, "gf"), "singUP"},
        {std::make_shared<Boyfriend>(1080, 10, "bf"), "singLEFT"},
    };
    for (const auto& p : placed) {
        ASSERT_GT(p.character->numFrames(), 0) << p.character->curCharacter << " has no atlas";
        state_->add(p.character);
    }

    // A zero step draws without moving any animation past its first frame.
    harness_->step(1, 0.0);
    HarnessFrame idle = harness_->readFrame();
    ASSERT_EQ(idle.width, WIDTH);
    for (const auto& p : placed) p.character->playAnim(p.pose, true);
    harness_->step(1, 0.0);
    HarnessFrame sing = harness_->readFrame();
    ASSERT_EQ(sing.width, WIDTH);

    // Idle above, sing poses below, for looking at.
    HarnessFrame both;
    both.width = WIDTH;
    both.height = 2 * HEIGHT;
    both.rgba = idle.rgba;
    both.rgba.insert(both.rgba.end(), sing.rgba.begin(), sing.rgba.end());
    const std::string picture = std::string(VSQ_BUILD_DIR) + "/tests/characters_poses.png";
    EXPECT_TRUE(both.savePng(picture)) << picture;

    for (const auto& p : placed) {
        SCOPED_TRACE(p.character->curCharacter);
        EXPECT_EQ(p.character->animation.name(), p.pose);
        RegionCount count = compare(idle, sing, *p.character);
        const int area = static_cast<int>(p.character->width * p.character->height);
        // A drawn character covers a good part of its frame; a pose moves more than a few edges.
        EXPECT_GT(count.painted, area / 10);
        EXPECT_GT(count.changed, area / 50);
    }
}
