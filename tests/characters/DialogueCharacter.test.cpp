/*
 * Checks how a dialogue portrait turns an animation name and an idle flag into the animation that
 * plays and the offset that goes with it. Further tests cover which animations loop and what is
 * used when the portrait's JSON file is missing, broken or has no animations. Portraits are built
 * by name from files in the fixture's directory, so a test changes those files before constructing
 * the portrait.
 */
#include <gtest/gtest.h>

#include "DialogueFixture.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "core/FlxRandom.hpp"

using namespace dialoguetest;

using DialogueCharacterTest = DialogueTest;

TEST_F(DialogueCharacterTest, PlayAnimPicksFormAndOffset) {
    DialogueCharacter c(0, 0, "lefty");
    EXPECT_FALSE(c.animationIsLoop());  // nothing played yet
    struct Case {
        std::optional<std::string> ask;
        bool idle;
        const char* plays;
        double ox, oy;
        bool loop;
    };
    const Case cases[] = {
        {"talk", false, "talk", 3, 4, true},
        {"talk", true, "talk-IDLE", 5, 0, false},     // a null offset element counts as 0
        {"still", false, "still-IDLE", 2, 2, false},  // its loop is its idle form
    };
    // The same portrait runs through the cases in order, so each call must replace the offset left
    // by the one before.
    for (const auto& k : cases) {
        c.playAnim(k.ask, k.idle);
        EXPECT_EQ(c.animation.name(), k.plays);
        EXPECT_EQ(c.offset.x, k.ox) << k.plays;
        EXPECT_EQ(c.offset.y, k.oy) << k.plays;
        EXPECT_EQ(c.animationIsLoop(), k.loop) << k.plays;
    }
    // Unknown or missing names: one of the portrait's animations, with its offsets.
    FlxG::random.setInitialSeed(7);
    for (std::optional<std::string> ask :
         {std::optional<std::string>("nope"), std::optional<std::string>()}) {
        c.playAnim(ask, true);
        // The pick may be either animation, so the offset is checked against the one that played:
        // 5 for talk-IDLE, 2 for still-IDLE.
        const std::string name = c.animation.name();
        EXPECT_TRUE(name == "talk-IDLE" || name == "still-IDLE") << name;
        EXPECT_EQ(c.offset.x, name == "talk-IDLE" ? 5 : 2);
    }
}

TEST_F(DialogueCharacterTest, TalkingLoopsPlayOnceUnlessGhost) {
    DialogueCharacter c(0, 0, "lefty");
    EXPECT_FALSE(c.animation.getByName("talk")->looped);
    EXPECT_TRUE(c.animation.getByName("talk-IDLE")->looped);
    c.isGhost = true;
    // The animations were already built with isGhost off, so they are rebuilt before looped is
    // read again.
    c.reloadAnimations();
    EXPECT_TRUE(c.animation.getByName("talk")->looped);
}

TEST_F(DialogueCharacterTest, MissingOrBrokenFilesFallBackToTheDefault) {
    dir.write("mods/images/dialogue/broken.json", R"({"image": "port", )");
    dir.write("mods/images/dialogue/empty.json", R"({"image": "port"})");
    struct Case {
        const char* name;
        const char* pos;  // of the file that was used
        bool logged;
    };
    // A missing file falls back quietly and a broken one is logged; both end up with the default
    // portrait's "right". The file without animations still parses, so it is used itself and gives
    // "left".
    const Case cases[] = {{"ghost", "right", false}, {"broken", "right", true}, {"empty", "left", false}};
    for (const auto& k : cases) {
        logged.clear();
        DialogueCharacter c(0, 0, std::string(k.name));
        EXPECT_EQ(c.curCharacter, k.name);  // lines naming it still find it
        EXPECT_EQ(c.dialoguePos(), k.pos) << k.name;
        EXPECT_EQ(loggedContaining("broken.json: "), k.logged) << k.name;
    }

    // No animations: nothing plays, offset (0, 0), and the trace.
    DialogueCharacter empty(0, 0, std::string("empty"));
    // Starting from (9, 9) shows that playAnim really writes the zeros.
    empty.offset.set(9, 9);
    logged.clear();
    empty.playAnim("talk");
    EXPECT_EQ(empty.offset.x, 0);
    EXPECT_EQ(empty.offset.y, 0);
    EXPECT_TRUE(
        loggedContaining("Offsets not found! Dialogue character is badly formatted, anim: talk, loop anim"));

    // Not even the default portrait: an empty portrait, no crash.
    std::filesystem::remove(dir.path() / "assets/images/dialogue/bf.json");
    DialogueCharacter none(0, 0, std::string("ghost"));
    // jsonFile must hold a value even with no file to load, and playAnim must cope with an empty
    // animation list.
    ASSERT_TRUE(none.jsonFile.has_value());
    EXPECT_TRUE(none.dialogueAnimations.empty());
    none.playAnim();
    EXPECT_FALSE(none.animationIsLoop());
}
