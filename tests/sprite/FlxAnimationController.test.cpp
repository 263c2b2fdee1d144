/*
 * Checks how a sprite's animations are built from atlas frame names, advanced by update,
 * restarted, removed and shared between sprites. Each test builds a sprite from a small in-memory
 * atlas, adds animations by prefix, frame numbers or raw indices, then plays them and compares the
 * name of the frame shown. Time moves only through update, so step counts decide which frame is
 * due. Callbacks record frame changes and finishes, which lets the tests check how often something
 * is reported as well as the end state.
 */
#include "gfx/FlxAnimationController.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteFixtures.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
// Steps of 1/32 s at 8 fps: a frame lasts exactly 4 steps, and binary fractions add up exactly,
// so the boundary cases are what the code decides and not rounding.
constexpr double DT = 1.0 / 32;
constexpr double FPS = 8;

// The SubTexture elements need no root element, as it is added here. Animation frames are
// positions in the resulting frame set, counted in the order of these elements.
std::shared_ptr<FlxSprite> atlasSprite(const std::string& subTextures) {
    auto sprite = std::make_shared<FlxSprite>();
    sprite->setFrames(FlxAtlasFrames::parseSparrow(
        solidGraphic(512, 64), "<TextureAtlas>" + subTextures + "</TextureAtlas>", "test.xml"));
    return sprite;
}

// Gives a printable name even for a sprite without a frame, so that a failed comparison reports it
// instead of dereferencing null.
std::string shown(FlxSprite& s) {
    return s.frame() ? s.frame()->name : "<none>";
}

// Makes separate updates rather than one long one, so time left over from one update must carry
// into the next for a frame ever to change.
void step(FlxSprite& s, int steps) {
    for (int i = 0; i < steps; ++i) s.update(DT);
}
}  // namespace

TEST(FlxAnimationController, AddByPrefixOrdersByTheNumberAfterThePrefix) {
    // The names are out of order and differ in zero padding. Sorted as text, run10 would come
    // before run2; sorted by number, they run 0, 1, 2, 10. walk0000 lacks the prefix and must not
    // be picked up.
    auto sprite = atlasSprite(R"(<SubTexture name="run10" x="0" y="0" width="8" height="8"/>)"
                              R"(<SubTexture name="run2" x="8" y="0" width="8" height="8"/>)"
                              R"(<SubTexture name="walk0000" x="16" y="0" width="8" height="8"/>)"
                              R"(<SubTexture name="run0001" x="24" y="0" width="8" height="8"/>)"
                              R"(<SubTexture name="run0000" x="32" y="0" width="8" height="8"/>)");
    sprite->animation.addByPrefix("run", "run", FPS, false);
    auto anim = sprite->animation.getByName("run");
    ASSERT_TRUE(anim);
    std::vector<std::string> names;
    // The animation stores indices, so each one is resolved through the sprite's frame set to
    // compare names.
    for (int index : anim->frames()) names.push_back(sprite->frames()->frames[index]->name);
    EXPECT_EQ(names, (std::vector<std::string>{"run0000", "run0001", "run2", "run10"}));
}

TEST(FlxAnimationController, AddByIndicesPicksNumberedFramesInTheGivenOrder) {
    auto sprite = atlasSprite(rowOfFrames("dance", 6, 8, 8) +
                              R"(<SubTexture name="hey0003-end" x="100" y="0" width="8" height="8"/>)");
    LogCapture log;
    // The order and the repeated 0 are kept, since a script may hold a pose by naming a frame
    // twice. Only 9 has no match among the six frames, and it is logged.
    sprite->animation.addByIndices("left", "dance", {5, 0, 0, 3, 9}, "", 24, false);
    auto left = sprite->animation.getByName("left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->frames(), (std::vector<int>{5, 0, 0, 3})) << "the missing index 9 is skipped";
    EXPECT_TRUE(log.contains("dance9"));

    // The name is put together from the prefix, the number and the postfix, and the number matches
    // its zero-padded form: "hey", 3 and "-end" find "hey0003-end".
    sprite->animation.addByIndices("end", "hey", {3}, "-end");
    ASSERT_TRUE(sprite->animation.exists("end"));
    EXPECT_EQ(sprite->frames()->frames[sprite->animation.getByName("end")->frames()[0]]->name, "hey0003-end");
}

TEST(FlxAnimationController, MissingFramesAddNothingAndLeaveTheSpriteAsItWas) {
    auto sprite = atlasSprite(rowOfFrames("idle", 3, 8, 8));
    sprite->animation.addByPrefix("idle", "idle", FPS);
    sprite->animation.play("idle");
    // Five steps are one more than a frame lasts, so the sprite is on its second frame and a reset
    // by the calls below would show.
    step(*sprite, 5);
    ASSERT_EQ(shown(*sprite), "idle0001");

    LogCapture log;
    sprite->animation.addByPrefix("sing", "singLEFT", FPS);
    sprite->animation.addByIndices("sad", "sad", {0, 1}, "");
    // With three frames both 7 and -1 are out of range. No valid frame is left, so the animation
    // is not added at all.
    sprite->animation.add("bad", {7, -1});
    // Playing an unknown name logs a message and leaves the current animation and its frame as
    // they were.
    sprite->animation.play("sing");
    for (const char* name : {"sing", "sad", "bad"}) EXPECT_FALSE(sprite->animation.exists(name)) << name;
    EXPECT_TRUE(log.contains("singLEFT"));
    EXPECT_TRUE(log.contains("no animation called \"sing\""));
    EXPECT_EQ(sprite->animation.name(), "idle");
    EXPECT_EQ(shown(*sprite), "idle0001");
    EXPECT_EQ(sprite->animation.getNameList(), std::vector<std::string>{"idle"});
}

TEST(FlxAnimationController, FramesAdvanceAfterMoreThanOneFrameDuration) {
    auto sprite = atlasSprite(rowOfFrames("a", 3, 8, 8));
    sprite->animation.addByPrefix("loop", "a", FPS, true);
    sprite->animation.addByPrefix("once", "a", FPS, false);
    std::vector<std::string> finishedNames;
    sprite->animation.finishCallback = [&](const std::string& n) { finishedNames.push_back(n); };

    // Step count since play -> frame shown. A frame lasts 4 steps; exactly 4 does not advance yet.
    struct Expect {
        int steps;
        const char* frame;
    };
    sprite->animation.play("loop");
    // The table holds totals since play, so only the difference from the steps already made is run
    // before each check.
    int done = 0;
    for (Expect e : {Expect{0, "a0000"},
                     {4, "a0000"},
                     {5, "a0001"},
                     {8, "a0001"},
                     {9, "a0002"},
                     {13, "a0000"},
                     {17, "a0001"}}) {
        step(*sprite, e.steps - done);
        done = e.steps;
        EXPECT_EQ(shown(*sprite), e.frame) << "looped, after " << e.steps << " steps";
    }
    EXPECT_TRUE(finishedNames.empty()) << "a looped animation never finishes";

    sprite->animation.play("once");
    done = 0;
    // Step 9 reaches the last frame, which is then due for four steps. It is still unfinished at
    // step 12, and step 13 goes beyond its duration and finishes it.
    for (Expect e : {Expect{0, "a0000"}, {9, "a0002"}, {12, "a0002"}}) {
        step(*sprite, e.steps - done);
        done = e.steps;
        EXPECT_EQ(shown(*sprite), e.frame) << "once, after " << e.steps << " steps";
    }
    EXPECT_FALSE(sprite->animation.finished()) << "the last frame is still being shown";
    step(*sprite, 1);
    EXPECT_TRUE(sprite->animation.finished());
    EXPECT_EQ(shown(*sprite), "a0002");
    // Updates after the finish must not call the callback again.
    step(*sprite, 20);
    EXPECT_EQ(finishedNames, std::vector<std::string>{"once"}) << "reported once";

    // One long frame time advances several frames at once.
    sprite->animation.play("once", true);
    // 2.5 frame durations in one update move two frames on, from a0000 to a0002; the remaining
    // half is not enough to finish.
    sprite->update(2.5 / FPS);
    EXPECT_EQ(shown(*sprite), "a0002");
}

TEST(FlxAnimationController, AnUpdateStepsABoundedNumberOfFramesAtAbsurdRates) {
    auto sprite = atlasSprite(rowOfFrames("a", 3, 8, 8));
    int stepped = 0;
    // Counts the reported frame changes, which is how the test sees the work done inside a single
    // update.
    sprite->animation.callback = [&](const std::string&, int, int) { ++stepped; };
    for (bool reversed : {false, true}) {
        // 10^6 frame times in one update: few enough that a regression fails fast, not hangs.
        sprite->animation.addByPrefix("fast", "a", 1e7, true);
        sprite->animation.play("fast", true, reversed);
        // Reset after play because starting an animation reports its first frame too, and that
        // call is not part of the update.
        stepped = 0;
        sprite->update(0.1);
        // About a million frames are due, but the loop inside one update has an upper limit, so a
        // huge rate cannot stall the game. Reaching it must not mark a looped animation as
        // finished.
        EXPECT_LE(stepped, 1025) << "reversed " << reversed;
        EXPECT_FALSE(sprite->animation.finished());
        // Later updates at that rate still step.
        const int before = stepped;
        sprite->update(0.1);
        EXPECT_GT(stepped, before);
    }
    // A normal rate with one long frame time still steps through every frame it covers.
    sprite->animation.addByPrefix("slow", "a", FPS, true);
    sprite->animation.play("slow", true);
    stepped = 0;
    sprite->update(100.5 / FPS);
    // 100.5 frame durations give 100 whole steps, far below the limit. With three frames, 100
    // leaves a remainder of 1, so a0001 is shown.
    EXPECT_EQ(stepped, 100);
    EXPECT_EQ(shown(*sprite), "a0001");
}

TEST(FlxAnimationController, PlayForceReversedAndStartFrame) {
    auto sprite = atlasSprite(rowOfFrames("a", 4, 8, 8) + rowOfFrames("b", 2, 8, 8, 64));
    sprite->animation.addByPrefix("a", "a", FPS, false);
    sprite->animation.addByPrefix("b", "b", FPS, false);

    sprite->animation.play("a");
    step(*sprite, 5);
    sprite->animation.play("a");
    EXPECT_EQ(shown(*sprite), "a0001") << "not forced: keeps playing";
    sprite->animation.play("a", true);
    EXPECT_EQ(shown(*sprite), "a0000") << "forced: restarts";

    sprite->animation.play("a", false, false, 2);
    EXPECT_EQ(shown(*sprite), "a0000") << "still running, so the start frame is not applied";
    sprite->animation.play("a", true, false, 2);
    EXPECT_EQ(shown(*sprite), "a0002");
    sprite->animation.play("a", true, false, 99);
    EXPECT_EQ(shown(*sprite), "a0003") << "a start frame past the end clamps to the last frame";

    // Reversed: from the last frame down to the first, then finished.
    int finishes = 0;
    sprite->animation.finishCallback = [&](const std::string&) { ++finishes; };
    // Reversed play has the same timing: a0002 after 5 steps, a0000 after 13, and finished after
    // 17, once the first frame has had its full time.
    sprite->animation.play("a", true, true);
    EXPECT_EQ(shown(*sprite), "a0003");
    step(*sprite, 5);
    EXPECT_EQ(shown(*sprite), "a0002");
    step(*sprite, 8);
    EXPECT_EQ(shown(*sprite), "a0000");
    EXPECT_FALSE(sprite->animation.finished());
    step(*sprite, 4);
    EXPECT_TRUE(sprite->animation.finished());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(shown(*sprite), "a0000");
    // The start frame counts from the end when reversed.
    sprite->animation.play("a", true, true, 1);
    // With four frames, a start frame of 1 means one before the last: 3 - 1 = 2.
    EXPECT_EQ(shown(*sprite), "a0002");

    // A finished animation restarts without force; switching to another one and back restarts too.
    sprite->animation.play("b", true);
    // Two frames need nine steps to finish, so twenty are more than enough.
    step(*sprite, 20);
    ASSERT_TRUE(sprite->animation.finished());
    sprite->animation.play("b");
    EXPECT_EQ(shown(*sprite), "b0000");
    EXPECT_FALSE(sprite->animation.finished());
    // Leaving b for a and coming back starts b again without force, because the unforced call only
    // keeps an animation that is both current and unfinished.
    sprite->animation.play("a");
    sprite->animation.play("b");
    EXPECT_EQ(shown(*sprite), "b0000");
}

TEST(FlxAnimationController, CurFrameFrameRateAndFrameCallback) {
    auto sprite = atlasSprite(rowOfFrames("a", 4, 8, 8));
    sprite->animation.addByPrefix("a", "a", FPS, false);
    std::vector<std::string> calls;
    // The callback gets the animation's name, the position within the animation and the index in
    // the frame set.
    sprite->animation.callback = [&](const std::string& name, int number, int index) {
        calls.push_back(name + ":" + std::to_string(number) + ":" + std::to_string(index));
    };
    sprite->animation.play("a");
    step(*sprite, 5);
    // The first entry comes from play itself, the second from the one frame change in five steps.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:0:0", "a:1:1"}));

    auto anim = sprite->animation.curAnim();
    // Jumping to the last frame is not a finish; only going past the end is.
    anim->setCurFrame(3);
    EXPECT_EQ(shown(*sprite), "a0003");
    EXPECT_FALSE(anim->finished);
    int finishes = 0;
    sprite->animation.finishCallback = [&](const std::string&) { ++finishes; };
    // 7 is past the end of four frames, so the position is held at 3 and the finish is reported at
    // once, without waiting for an update.
    anim->setCurFrame(7);
    EXPECT_TRUE(anim->finished) << "past the end of a non-looped animation";
    EXPECT_EQ(anim->curFrame(), 3);
    EXPECT_EQ(finishes, 1);

    // A new frame rate applies from the next step on.
    sprite->animation.play("a", true);
    anim->frameRate = FPS * 4;  // a frame now lasts one step
    // Two steps are needed because exactly one frame duration does not advance yet.
    step(*sprite, 2);
    EXPECT_EQ(shown(*sprite), "a0001");
    anim->frameRate = 0;  // holds the frame
    step(*sprite, 50);
    EXPECT_EQ(shown(*sprite), "a0001");
}

TEST(FlxAnimationController, RemoveAndNewFramesDropTheCurrentAnimation) {
    auto sprite = atlasSprite(rowOfFrames("a", 2, 8, 8));
    sprite->animation.addByPrefix("a", "a", FPS);
    // A second name for the same frames, so the list still has an entry after "a" is removed.
    sprite->animation.addByPrefix("b", "a", FPS);
    sprite->animation.play("a");
    // Keeps the animation object alive after its removal, as a script variable would.
    auto held = sprite->animation.curAnim();
    sprite->animation.remove("a");
    EXPECT_EQ(sprite->animation.curAnim(), nullptr);
    // With no current animation the controller counts as finished, so code waiting for the end
    // does not wait forever.
    EXPECT_TRUE(sprite->animation.finished());
    step(*sprite, 10);  // nothing to advance, nothing dangling
    held->play(true);   // a removed animation no longer drives the sprite
    EXPECT_EQ(sprite->animation.getNameList(), std::vector<std::string>{"b"});

    sprite->animation.play("b");
    // New frames make the old indices meaningless, so the animations are all dropped. The sprite
    // then shows the first new frame and takes its size, 4 by 6.
    sprite->setFrames(FlxAtlasFrames::parseSparrow(
        solidGraphic(16, 16), sparrowXml({R"(name="z" x="0" y="0" width="4" height="6")"}), "z.xml"));
    EXPECT_TRUE(sprite->animation.getNameList().empty());
    EXPECT_EQ(sprite->animation.curAnim(), nullptr);
    EXPECT_EQ(shown(*sprite), "z");
    EXPECT_EQ(sprite->width, 4);
    EXPECT_EQ(sprite->height, 6);
}

TEST(FlxAnimationController, SpritesSharingASetPlayAsIfEachHadAddedItsOwn) {
    const std::string atlas = rowOfFrames("a", 3, 8, 8) + rowOfFrames("b", 2, 8, 8);
    auto first = atlasSprite(atlas);
    first->animation.addByPrefix("a", "a", FPS);
    first->animation.addByPrefix("b", "b", FPS, false);
    // The set holds the definitions that other sprites use without adding them again. It only fits
    // sprites whose frames are in the same order, hence the same atlas text for each.
    const auto set = first->animation.shareAnimations();
    auto one = atlasSprite(atlas);
    auto two = atlasSprite(atlas);
    one->animation.useAnimations(set);
    two->animation.useAnimations(set);
    EXPECT_EQ(one->animation.getNameList(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(one->animation.exists("b"));
    EXPECT_FALSE(one->animation.exists("c"));

    // Each has its own playing state and its own changes.
    one->animation.play("a");
    // Two sprites play the same shared animation from different positions, and only the first is
    // updated below.
    two->animation.play("a", true, false, 2);
    step(*one, 5);
    EXPECT_EQ(shown(*one), "a0001");
    EXPECT_EQ(shown(*two), "a0002") << "not updated";
    auto held = one->animation.getByName("a");
    EXPECT_EQ(held, one->animation.curAnim()) << "one animation per name and sprite";
    // The new rate belongs to this sprite's own animation object; the other sprite keeps the rate
    // from the set.
    held->frameRate = FPS * 2;
    EXPECT_EQ(two->animation.getByName("a")->frameRate, FPS);
    EXPECT_EQ(one->animation.getByName("a")->frameRate, FPS * 2) << "a change stays";

    // Adding to one makes its animations its own, keeping the order, the held one and its
    // state; the other and the set are untouched.
    one->animation.addByPrefix("c", "a", FPS);
    EXPECT_EQ(one->animation.getNameList(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(one->animation.getByName("a"), held);
    EXPECT_EQ(one->animation.curAnim(), held);
    EXPECT_EQ(two->animation.getNameList(), (std::vector<std::string>{"a", "b"}));
    // If the addition had gone into the shared set, it would now hold three definitions.
    EXPECT_EQ(set->definitions.size(), 2u);
    one->animation.remove("b");
    EXPECT_EQ(one->animation.getNameList(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(two->animation.exists("b"));

    // A set made from a sprite carries what was changed on it.
    auto three = atlasSprite(atlas);
    // The doubled rate and the added "c" must both reach the new set, not just what was in the set
    // the sprite started from.
    three->animation.useAnimations(one->animation.shareAnimations());
    EXPECT_EQ(three->animation.getByName("a")->frameRate, FPS * 2);
    EXPECT_EQ(three->animation.getByName("c")->frames(), (std::vector<int>{0, 1, 2}));

    // A script may keep an animation after its sprite let go of it and of the set.
    auto four = atlasSprite(atlas);
    {
        auto source = atlasSprite(atlas);
        source->animation.addByPrefix("b", "b", FPS);
        // source ends with this block, so the set has to own its data instead of pointing back
        // into that sprite.
        four->animation.useAnimations(source->animation.shareAnimations());
    }
    auto kept = four->animation.getByName("b");
    // After this neither the sprite nor its set keeps the animation, so the held one must carry
    // its own name and frames.
    four->animation.destroyAnimations();
    EXPECT_EQ(kept->name(), "b");
    // The three "a" frames take indices 0 to 2, so the two "b" frames are 3 and 4.
    EXPECT_EQ(kept->frames(), (std::vector<int>{3, 4}));
    kept->play(true);  // drives nothing any more
    EXPECT_EQ(four->animation.curAnim(), nullptr);
    // This sprite never played anything and still shows its first frame. If the detached animation
    // still reached it, b0000 would be shown.
    EXPECT_EQ(shown(*four), "a0000");
}
