/*
 * Builds health icons over a small tree of two-cell pictures and checks which picture a name leads
 * to, what a change of name keeps or swaps, and how an icon places itself beside a sprite it
 * follows. The name asked for and the picture found are checked apart, because a fallback changes
 * only the picture. The smoothing setting is global, so SetUp turns it on again for each test.
 */
#include "characters/HealthIcon.hpp"

#include <gtest/gtest.h>

#include "CharacterFixtures.hpp"
#include "app/ClientPrefs.hpp"
#include "gfx/FlxGraphic.hpp"
#include "reflect/Reflect.hpp"

namespace {
class HealthIconTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        ClientPrefs::globalAntialiasing = true;
        // Two 150 x 150 cells side by side.
        for (const char* file : {"assets/images/icons/alpha.png", "assets/images/icons/icon-beta.png",
                                 "assets/images/icons/icon-face.png", "assets/images/icons/icon-bf.png",
                                 "assets/images/icons/icon-bf-old.png",
                                 "assets/images/icons/icon-bf-pixel.png", "mods/images/icons/icon-delta.png"})
            writePng(file, 2 * HealthIcon::FRAME_SIZE, HealthIcon::FRAME_SIZE, 0xFF336699);
        Assets::init();
    }
};
}  // namespace

// alpha is found under its plain name and beta only with the icon- prefix. gamma has neither file
// and gets the face, and so does the last name, which points outside the icons folder.
TEST_F(HealthIconTest, TheIconFileIsLookedUpWithFallbacks) {
    struct Case {
        const char* name;
        const char* graphicKey;
    };
    const Case cases[] = {
        {"alpha", "assets/images/icons/alpha.png"},
        {"beta", "assets/images/icons/icon-beta.png"},
        {"gamma", "assets/images/icons/icon-face.png"},
        {"delta", "icons/icon-delta"},  // a mod image is cached under its key
        {"../../secret", "assets/images/icons/icon-face.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto icon = std::make_shared<HealthIcon>(c.name);
        ASSERT_TRUE(icon->graphic());
        EXPECT_EQ(icon->graphic()->key, c.graphicKey);
        EXPECT_EQ(icon->getCharacter(), c.name) << "the name asked for, not the file found";
        // The picture is 300 x 150 and a cell is 150 wide, which gives two frames.
        EXPECT_EQ(icon->numFrames(), 2);
        EXPECT_EQ(icon->frameWidth, HealthIcon::FRAME_SIZE);
        // The animation is named after the name asked for, so gamma's is called "gamma" although
        // it shows the face.
        EXPECT_EQ(icon->animation.name(), c.name);
        EXPECT_EQ(icon->animation.frameIndex(), 0) << "the normal look until the owner asks";
        EXPECT_EQ(icon->scrollFactor, FlxPoint(0, 0));
    }
}

TEST_F(HealthIconTest, TheSameNameReloadsNothingAndOldIconsSwapBack) {
    auto icon = std::make_shared<HealthIcon>("bf");
    // Frame 1 and the scale of 1.2 serve as marks: both are still there after changeIcon is given
    // the current name, so the icon was left alone.
    icon->animation.curAnim()->setCurFrame(1);
    icon->scale.set(1.2, 1.2);
    icon->changeIcon("bf");
    EXPECT_EQ(icon->animation.frameIndex(), 1);
    EXPECT_EQ(icon->scale.x, 1.2);

    EXPECT_FALSE(icon->isOldIcon);
    // The first swap goes from bf to bf-old and the second one back, with isOldIcon following.
    icon->swapOldIcon();
    EXPECT_EQ(icon->getCharacter(), "bf-old");
    EXPECT_EQ(icon->graphic()->key, "assets/images/icons/icon-bf-old.png");
    icon->swapOldIcon();
    EXPECT_EQ(icon->getCharacter(), "bf");
    EXPECT_FALSE(icon->isOldIcon);

    // The flag also follows from the name given at construction, without any swap.
    EXPECT_TRUE(std::make_shared<HealthIcon>("bf-old")->isOldIcon);
    // An empty name is replaced by bf and reported as bf, unlike an unknown name, which is kept.
    EXPECT_EQ(std::make_shared<HealthIcon>("")->getCharacter(), "bf");
}

TEST_F(HealthIconTest, SmoothingMirroringAndFollowing) {
    EXPECT_TRUE(std::make_shared<HealthIcon>("bf")->antialiasing);
    EXPECT_FALSE(std::make_shared<HealthIcon>("bf-pixel")->antialiasing) << "pixel icons are never smoothed";
    // A new icon is built after the setting changes; icons that already exist are not checked
    // here.
    ClientPrefs::globalAntialiasing = false;
    EXPECT_FALSE(std::make_shared<HealthIcon>("bf")->antialiasing);

    // The mirroring is read from the animation, not from the sprite's own flipX.
    EXPECT_TRUE(std::make_shared<HealthIcon>("bf", true)->animation.curAnim()->flipX);
    EXPECT_FALSE(std::make_shared<HealthIcon>("bf", false)->animation.curAnim()->flipX);

    auto text = std::make_shared<FlxSprite>(100, 50);
    // Set by hand, as the sprite has no picture to take a width from.
    text->width = 400;
    auto icon = std::make_shared<HealthIcon>("bf");
    icon->sprTracker = text;
    icon->update(1.0 / 60);
    // The icon sits 10 to the right of the text's end and 30 above its top: 100 + 400 + 10 = 510
    // and 50 - 30 = 20.
    EXPECT_EQ(icon->x, 510);
    EXPECT_EQ(icon->y, 20);

    // The text goes away: the icon stays where it was.
    text.reset();
    icon->update(1.0 / 60);
    EXPECT_EQ(icon->x, 510);
}

TEST_F(HealthIconTest, MembersAreReachableByName) {
    auto icon = std::make_shared<HealthIcon>("bf");
    Value v = Value::object(icon);
    // "char" is a keyword in C++, so this name can exist only for callers by name; C++ code uses
    // getCharacter.
    EXPECT_EQ(Reflect::getProperty(v, "char"), "bf");
    EXPECT_EQ(Reflect::getProperty(v, "isPlayer"), false);
    EXPECT_TRUE(Reflect::getProperty(v, "sprTracker").isNull());
    EXPECT_TRUE(Reflect::callMethod(v, "changeIcon", {Value("beta")}));
    EXPECT_EQ(Reflect::callMethod(v, "getCharacter").value(), "beta");
    // From beta the swap also leads to bf-old, not to an old form of beta.
    EXPECT_TRUE(Reflect::callMethod(v, "swapOldIcon"));
    EXPECT_EQ(icon->getCharacter(), "bf-old");
}
