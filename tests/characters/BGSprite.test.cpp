/*
 * Builds stage props from small atlases and images, and checks which animation they show and how
 * each beat changes it. Three kinds are covered: a still or animated sprite, a dancer whose
 * animation is split into two halves, and a crowd that can also change its mood. Tests call dance
 * for a beat, with update in between where the animation must have moved off its first frame
 * before a restart can be seen. The last test reaches the same members by name through Reflect.
 */
#include "characters/BGSprite.hpp"

#include <gtest/gtest.h>

#include "CharacterFixtures.hpp"
#include "app/ClientPrefs.hpp"
#include "characters/BackgroundDancer.hpp"
#include "characters/BackgroundGirls.hpp"
#include "reflect/Reflect.hpp"

namespace {
class StagePropTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        // This preference is global and one test below turns it off, so it is set again for each
        // test.
        ClientPrefs::globalAntialiasing = true;
        writeAtlas("assets", "stage/lamp", {{"light on", 3}, {"light off", 2}});
        writePng("assets/images/stage/wall.png", 8, 6, 0xFF202020);
        writeAtlas("assets", "convoy/convoyDancer", {{"bg dancer sketch PINK", 30}});
        // Both crowd groups share one atlas, cheerful in frames 0 to 29 and dismayed in 30 to 59,
        // so an atlas index shows which group an animation was built from.
        writeAtlas("assets", "dojo/bgFreaks", {{"BG girls group", 30}, {"BG fangirls dissuaded", 30}});
    }

    // Index within the atlas of the first frame an animation shows.
    static int firstFrame(FlxSprite& s, const std::string& name) {
        // frames() holds positions in the atlas, unlike curFrame, which counts from 0 within the
        // animation.
        return s.animation.getByName(name)->frames().at(0);
    }
};
}  // namespace

TEST_F(StagePropTest, PropsAreStillImagesOrAtlasAnimations) {
    auto lamp = std::make_shared<BGSprite>("stage/lamp", 1, 2, 0.5, 0.25,
                                           std::vector<std::string>{"light on", "light off"}, true);
    EXPECT_EQ(lamp->animation.getNameList(), (std::vector<std::string>{"light on", "light off"}));
    EXPECT_TRUE(lamp->animation.getByName("light on")->looped);
    EXPECT_TRUE(lamp->animation.getByName("light off")->looped);
    EXPECT_EQ(lamp->idleAnim, "light on");
    EXPECT_EQ(lamp->animation.name(), "light on");
    EXPECT_TRUE(lamp->active);
    EXPECT_EQ(lamp->scrollFactor, FlxPoint(0.5, 0.25));
    EXPECT_EQ(lamp->x, 1);
    EXPECT_TRUE(lamp->antialiasing);

    // Only the first animation comes back on the beat.
    lamp->animation.play("light off");
    lamp->dance();
    EXPECT_EQ(lamp->animation.name(), "light on");
    // Moves the animation on, so that the forced dance has something to rewind.
    lamp->update(0.1);
    lamp->dance(true);
    EXPECT_EQ(lamp->animation.curAnim()->curFrame(), 0) << "forced: from its first frame";

    // No list of animations is given, so the file is taken as a plain image. An empty list, as for
    // framesOnly below, still loads the atlas, here with its 3 + 2 frames, but defines no
    // animation.
    auto wall = std::make_shared<BGSprite>("stage/wall", 0, 0, 0.9, 0.9);
    EXPECT_FALSE(wall->active) << "a still image is only drawn";
    EXPECT_EQ(wall->frameWidth, 8);
    EXPECT_FALSE(wall->idleAnim);

    auto nothing = std::make_shared<BGSprite>("");
    EXPECT_FALSE(nothing->active);
    EXPECT_FALSE(nothing->graphic());
    // Even a forced dance must cope with there being no animation at all.
    nothing->dance(true);
    EXPECT_FALSE(nothing->animation.curAnim());

    auto framesOnly = std::make_shared<BGSprite>("stage/lamp", 0, 0, 1, 1, std::vector<std::string>{});
    EXPECT_EQ(framesOnly->numFrames(), 5);
    EXPECT_TRUE(framesOnly->animation.getNameList().empty());
    EXPECT_FALSE(framesOnly->idleAnim);
    EXPECT_TRUE(framesOnly->active);

    ClientPrefs::globalAntialiasing = false;
    // The preference is read when a prop is built, so a new one is needed to see the change.
    EXPECT_FALSE(std::make_shared<BGSprite>("stage/wall")->antialiasing);
}

// The 30 frames are split into 0 to 14 for left and 15 to 29 for right. danceDir starts false
// while the left half shows, and each dance flips it first, so the calls below go right, left,
// right.
TEST_F(StagePropTest, TheConvoyDancerAlternatesFromTheLeftHalf) {
    auto dancer = std::make_shared<BackgroundDancer>(3, 4);
    EXPECT_EQ(dancer->animation.name(), "danceLeft");
    EXPECT_FALSE(dancer->danceDir);
    EXPECT_EQ(dancer->animation.getByName("danceLeft")->numFrames(), 15);
    EXPECT_EQ(dancer->animation.getByName("danceRight")->numFrames(), 15);
    EXPECT_EQ(firstFrame(*dancer, "danceRight"), 15);
    EXPECT_TRUE(dancer->antialiasing);

    dancer->dance();
    EXPECT_EQ(dancer->animation.name(), "danceRight");
    dancer->update(0.2);
    dancer->dance();
    dancer->update(0.2);
    dancer->dance();
    EXPECT_EQ(dancer->animation.name(), "danceRight");
    EXPECT_EQ(dancer->animation.curAnim()->curFrame(), 0) << "each call restarts its half";
}

// Unlike the dancer, the crowd starts with danceDir true while showing the left half. The first
// dance flips it to false and so plays left again; only the second goes right.
TEST_F(StagePropTest, TheCrowdStartsCheerfulAndSwapsToDismayed) {
    auto crowd = std::make_shared<BackgroundGirls>(0, 0);
    EXPECT_FALSE(crowd->isPissed);
    EXPECT_TRUE(crowd->danceDir);
    EXPECT_EQ(crowd->animation.name(), "danceLeft");
    EXPECT_EQ(crowd->animation.getByName("danceLeft")->numFrames(), 14) << "frame 14 is in neither half";
    EXPECT_EQ(crowd->animation.getByName("danceRight")->numFrames(), 15);
    EXPECT_EQ(firstFrame(*crowd, "danceLeft"), 0);
    EXPECT_FALSE(crowd->antialiasing) << "the engine's default";

    // The first beat replays the left half from its start, the second plays the right half.
    crowd->update(0.2);
    crowd->dance();
    EXPECT_EQ(crowd->animation.name(), "danceLeft");
    EXPECT_EQ(crowd->animation.curAnim()->curFrame(), 0);
    crowd->dance();
    EXPECT_EQ(crowd->animation.name(), "danceRight");

    // The swap rebuilds both halves and also dances once: the right half was last, so the left one
    // now plays, from atlas frame 30.
    crowd->swapDanceType();
    EXPECT_TRUE(crowd->isPissed);
    EXPECT_EQ(firstFrame(*crowd, "danceLeft"), 30) << "rebuilt from \"BG fangirls dissuaded\"";
    EXPECT_EQ(firstFrame(*crowd, "danceRight"), 45);
    EXPECT_EQ(crowd->animation.name(), "danceLeft") << "the half after the last one";
    EXPECT_EQ(crowd->animation.frameIndex(), 30);
}

TEST_F(StagePropTest, MembersAreReachableByName) {
    auto lamp = std::make_shared<BGSprite>("stage/lamp", 0, 0, 1, 1, std::vector<std::string>{"light on"});
    auto wall = std::make_shared<BGSprite>("stage/wall");
    auto crowd = std::make_shared<BackgroundGirls>(0, 0);
    auto dancer = std::make_shared<BackgroundDancer>(0, 0);
    EXPECT_EQ(Reflect::getProperty(Value::object(lamp), "idleAnim"), "light on");
    // A still image has no idle animation, and the unset value must arrive as null and not as an
    // empty string.
    EXPECT_TRUE(Reflect::getProperty(Value::object(wall), "idleAnim").isNull());
    EXPECT_EQ(Reflect::getProperty(Value::object(crowd), "isPissed"), false);
    EXPECT_TRUE(Reflect::callMethod(Value::object(crowd), "swapDanceType"));
    // Read from the object itself, which shows that the call by name acted on this crowd and not
    // on a copy.
    EXPECT_TRUE(crowd->isPissed);
    EXPECT_TRUE(Reflect::callMethod(Value::object(dancer), "dance"));
    EXPECT_EQ(Reflect::getProperty(Value::object(dancer), "danceDir"), true);
}
