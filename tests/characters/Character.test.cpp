/*
 * Builds characters from small JSON files and a generated atlas, then drives them with hand-picked
 * time steps and checks which animation is playing. The text helpers make the JSON, the fixture
 * writes it into a temporary game folder, and the character's constructor reads it from there, so
 * a file has to exist before its character is made. Time moves only through update(), and an
 * animation that ends in one update is acted on in the next, which is why many checks use a long
 * step followed by a tiny one. Preferences, conductor timing and the current mod folder are static
 * state that the constructor or update() depends on.
 */
#include "characters/Character.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CharacterFixtures.hpp"
#include "app/ClientPrefs.hpp"
#include "characters/Boyfriend.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/Conductor.hpp"

namespace {
// One animation entry of a character file.
std::string anim(const std::string& name, const std::string& prefix, bool loop = false,
                 const std::string& extra = R"("offsets": [0, 0])") {
    // An empty `extra` also drops its leading comma, so the entry stays valid JSON with neither
    // offsets nor indices.
    return R"({"anim": ")" + name + R"(", "name": ")" + prefix + R"(", "fps": 24, "loop": )" +
           (loop ? "true" : "false") + (extra.empty() ? "" : ", " + extra) + "}";
}

// The separator goes before every entry but the first, since JSON allows no trailing comma; an
// empty list gives "[]".
std::string animations(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + entries[i];
    return out + "]";
}

// A character file on the fixture atlas; `fields` are extra members written as they are.
std::string characterJson(const std::string& animationList, const std::string& fields = "") {
    // `fields` goes last on purpose: a key that is already in the base text, such as
    // "healthbar_colors", then appears twice and the later one wins. The cases below override
    // single values that way.
    return R"({"image": "chars/fix", "scale": 1, "sing_duration": 4, "healthicon": "fix",
               "position": [5, 6], "camera_position": [7, 8], "flip_x": false,
               "no_antialiasing": false, "healthbar_colors": [1, 2, 3], "animations": )" +
           animationList + (fields.empty() ? "" : ", " + fields) + "}";
}

// "hey" and "cheer" loop, so they never finish by themselves and only a timer can end them. The
// order matters too: the reflection test expects "singLEFT" at index 1.
const std::vector<std::string> SINGER = {
    anim("idle", "idle pose"),
    anim("singLEFT", "sing left"),
    anim("singDOWN", "sing down"),
    anim("singUP", "sing up"),
    anim("singRIGHT", "sing right"),
    anim("singLEFTmiss", "miss left"),
    anim("hey", "hey pose", true),
    anim("cheer", "cheer pose", true),
    anim("scared", "scared pose"),
    anim("firstDeath", "death first"),
    anim("deathLoop", "death loop", true),
};

// There is no "idle" here, and "danceRight-alt" has no left partner. The dance test needs both
// gaps to show what happens when a suffix has only half of a dance.
const std::vector<std::string> DANCER = {
    anim("danceLeft", "dance left"),       anim("danceRight", "dance right"),
    anim("singLEFT", "sing left"),         anim("singUP", "sing up"),
    anim("singRIGHT", "sing right"),       anim("singDOWN", "sing down"),
    anim("danceRight-alt", "dance right"),
};

// 24 fps: one update of a quarter second runs a two-frame animation to its end.
constexpr double PAST_THE_END = 0.25;

// Gives each test a fresh content tree holding one shared atlas and a valid default character
// "bf". The frame counts are part of the tests: "idle pose" needs its 12 frames because a
// recovered miss resumes at index 10, and "BF idle dance" is the only prefix with 3 frames, which
// identifies the built-in idle.
class CharacterTest : public ContentTree {
protected:
    void SetUp() override {
        // The base set-up points the file system at the temporary folder and empties the caches,
        // so it has to run before a character is loaded.
        ContentTree::SetUp();
        // These statics outlive a test, and the opponent test leaves stepCrochet at 300, so they
        // are set again every time.
        ClientPrefs::globalAntialiasing = true;
        Character::DEFAULT_CHARACTER = "bf";
        // 60000 ms / 100 beats = 600 ms a beat, and a quarter of that is one step of 150 ms.
        Conductor::stepCrochet = 150;  // 100 BPM
        writeAtlas("assets", "chars/fix",
                   {{"idle pose", 12},
                    {"dance left", 2},
                    {"dance right", 2},
                    {"sing left", 2},
                    {"sing down", 2},
                    {"sing up", 2},
                    {"sing right", 2},
                    {"miss left", 2},
                    {"hey pose", 2},
                    {"cheer pose", 2},
                    {"scared pose", 2},
                    {"death first", 2},
                    {"death loop", 2},
                    {"BF idle dance", 3},
                    {"idle alt", 2}});
        // This is the fallback for names that cannot be loaded. Its health icon "fix" lets a test
        // tell it from other files.
        write("assets/characters/bf.json", characterJson(animations(SINGER)));
    }

    // Writes the file first because the constructor reads it. Using a name again overwrites the
    // earlier file, and using "bf" would replace the default character.
    std::shared_ptr<Character> make(const std::string& name, const std::string& json, bool isPlayer = false) {
        write("assets/characters/" + name + ".json", json);
        return std::make_shared<Character>(0, 0, name, isPlayer);
    }
};
}  // namespace

// Each case loads one file and checks the fields that result, including what is used for keys that
// are absent, too short or of another type.
TEST_F(CharacterTest, FileFieldsAreAppliedAsTheTableSays) {
    struct Case {
        const char* what;
        std::string json;
        bool isPlayer;
        std::function<void(Character&)> check;
    };
    const Case cases[] = {
        {"scale 1 keeps the atlas size", characterJson(animations(SINGER)), false,
         [](Character& c) {
             EXPECT_EQ(c.jsonScale, 1);
             EXPECT_EQ(c.width, CELL);
             EXPECT_EQ(c.scale.x, 1);
         }},
        {"scale 0.5 halves both sides",
         R"({"image": "chars/fix", "scale": 0.5, "animations": )" + animations(SINGER) + "}", false,
         [](Character& c) {
             EXPECT_EQ(c.jsonScale, 0.5);
             // The frame of 4 pixels becomes 2 on each side; the size follows the scale, not just
             // the drawing.
             EXPECT_EQ(c.width, CELL / 2);
             EXPECT_EQ(c.height, CELL / 2);
         }},
        {"missing scale reads 0 and resizes nothing; missing sing_duration reads 0",
         R"({"image": "chars/fix", "animations": )" + animations(SINGER) + "}", false,
         [](Character& c) {
             // A scale of 0 is stored as read but not applied, otherwise the sprite would shrink
             // to nothing; the width stays at 4.
             EXPECT_EQ(c.jsonScale, 0);
             EXPECT_EQ(c.width, CELL);
             EXPECT_EQ(c.singDuration, 0);
         }},
        {"two colours keep the default", characterJson(animations(SINGER), R"("healthbar_colors": [10, 20])"),
         false,
         [](Character& c) {
             // The base text's [1, 2, 3] does not come back: the repeated key has replaced it, two
             // numbers are too few, and the field keeps its starting value.
             EXPECT_EQ(c.healthColorArray, (std::vector<int>{255, 0, 0}));
         }},
        {"four colours are taken whole",
         characterJson(animations(SINGER), R"("healthbar_colors": [10, 20, 30, 40])"), false,
         [](Character& c) {
             EXPECT_EQ(c.healthColorArray, (std::vector<int>{10, 20, 30, 40}));
         }},
        {"flip_x on a player gives an unmirrored player",
         characterJson(animations(SINGER), R"("flip_x": true)"), true,
         [](Character& c) {
             // The final mirror is the file's flag inverted for a player: true on a player gives
             // false, false on a player gives true. originalFlipX keeps the file's flag untouched
             // by that.
             EXPECT_FALSE(c.flipX);
             EXPECT_TRUE(c.originalFlipX);
         }},
        {"no flip on a player mirrors it", characterJson(animations(SINGER)), true,
         [](Character& c) {
             EXPECT_TRUE(c.flipX);
             EXPECT_FALSE(c.originalFlipX);
         }},
        {"no_antialiasing wins over the preference",
         characterJson(animations(SINGER), R"("no_antialiasing": true)"), false,
         [](Character& c) {
             EXPECT_FALSE(c.antialiasing);
             EXPECT_TRUE(c.noAntialiasing);
         }},
        {"no animations gives the single quick idle", R"({"image": "chars/fix", "scale": 1})", false,
         [](Character& c) {
             // Without an animation list the character still gets an "idle", cut from the three
             // "BF idle dance" frames of the atlas.
             EXPECT_EQ(c.animation.getNameList(), (std::vector<std::string>{"idle"}));
             EXPECT_EQ(c.animation.name(), "idle");
             EXPECT_EQ(c.animation.curAnim()->numFrames(), 3);
         }},
        {"offsets need two numbers; indices pick frames",
         characterJson(animations({anim("idle", "idle pose", false, R"("offsets": [3, -4, 9])"),
                                   anim("singUP", "sing up", false, R"("offsets": [1])"),
                                   anim("hey", "idle pose", false, R"("indices": [5, 1, 7])")})),
         false,
         [](Character& c) {
             // From [3, -4, 9] the first two numbers are kept and the third is dropped. The single
             // number of "singUP" makes no entry at all, rather than one padded with 0.
             EXPECT_EQ(c.animOffsets.at("idle"), (std::vector<double>{3, -4}));
             EXPECT_EQ(c.animOffsets.count("singUP"), 0u);
             EXPECT_EQ(c.offset, FlxPoint(3, -4)) << "the idle is played with its offset";
             // The three indices 5, 1 and 7 all lie within the 12 "idle pose" frames, so each
             // gives a frame; without indices the animation would have 12.
             EXPECT_EQ(c.animation.getByName("hey")->numFrames(), 3);
             c.playAnim("singUP");
             // An animation without an entry resets the offset to zero. If it left the old one,
             // the pose would be drawn with the idle's (3, -4).
             EXPECT_EQ(c.offset, FlxPoint(0, 0));
         }},
        {"missing position, camera_position and healthicon read as [0, 0], [0, 0] and face",
         R"({"image": "chars/fix", "scale": 1, "animations": )" + animations(SINGER) + "}", false,
         [](Character& c) {
             EXPECT_EQ(c.positionArray, (std::vector<double>{0, 0}));
             EXPECT_EQ(c.cameraPosition, (std::vector<double>{0, 0}));
             EXPECT_EQ(c.healthIcon, "face");
         }},
        {"a one-number position is padded",
         characterJson(animations(SINGER), R"("position": [12], "camera_position": "left")"), false,
         [](Character& c) {
             // Unlike animation offsets, a short position is filled up with 0, and a value that is
             // not a list reads as [0, 0].
             EXPECT_EQ(c.positionArray, (std::vector<double>{12, 0}));
             EXPECT_EQ(c.cameraPosition, (std::vector<double>{0, 0}));
         }},
        {"numeric flags count by their integer part",
         characterJson(animations({R"({"anim": "idle", "name": "idle pose", "fps": 24, "loop": 1})"}),
                       R"("flip_x": 2, "no_antialiasing": 0.5)"),
         false,
         [](Character& c) {
             // The fraction is cut before the test for non-zero: 2 and 1 count as true, while 0.5
             // becomes 0 and counts as false. The entry is written by hand because anim() can only
             // write true or false for "loop".
             EXPECT_TRUE(c.flipX);
             EXPECT_TRUE(c.originalFlipX);
             EXPECT_FALSE(c.noAntialiasing);
             EXPECT_TRUE(c.antialiasing);
             EXPECT_TRUE(c.animation.getByName("idle")->looped);
         }},
        {"an entry without anim or name cuts no frames",
         characterJson(animations({R"({"fps": 24})", anim("idle", "idle pose")})), false,
         [](Character& c) {
             // The entry stays in animationsArray with the text "null" for both names, so the list
             // keeps the file's length and order. No atlas frame begins with "null", so no
             // animation is made from it.
             EXPECT_EQ(c.animationsArray.at(0).anim, "null");
             EXPECT_EQ(c.animationsArray.at(0).name, "null");
             EXPECT_EQ(c.animation.getNameList(), (std::vector<std::string>{"idle"}));
             EXPECT_EQ(c.animation.name(), "idle");
         }},
        {"file values are kept", characterJson(animations(SINGER)), false,
         [](Character& c) {
             EXPECT_EQ(c.positionArray, (std::vector<double>{5, 6}));
             EXPECT_EQ(c.cameraPosition, (std::vector<double>{7, 8}));
             EXPECT_EQ(c.healthIcon, "fix");
             EXPECT_EQ(c.imageFile, "chars/fix");
             EXPECT_EQ(c.singDuration, 4);
             EXPECT_EQ(c.animationsArray.size(), SINGER.size());
             EXPECT_TRUE(c.antialiasing);
         }},
    };
    // Every case writes the same "subject" file and then loads a new character. The path check
    // shows that this file was read and not the "bf" fallback, which could satisfy some of the
    // checks by itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto character = make("subject", c.json, c.isPlayer);
        EXPECT_EQ(character->loadedPath(), "assets/characters/subject.json");
        c.check(*character);
    }
}

// Covers the loading order and its two fallbacks: first the default character, then a character
// with no animations.
TEST_F(CharacterTest, MissingOrBadFilesFallBackToTheDefaultThenToAnEmptyCharacter) {
    // The first file is cut off in the middle and does not parse; the second is valid JSON but a
    // list instead of an object. They fail at different stages and are logged with different
    // messages.
    write("assets/characters/broken.json", "{ \"image\": ");
    write("assets/characters/listed.json", "[1, 2]");
    // The same name exists in three trees. The current mod folder comes first, then the shared
    // mods folder, then assets; "otherpack" has no such file and so ends at the shared mods copy.
    write("assets/characters/modded.json", characterJson(animations(SINGER), R"("healthicon": "assets")"));
    write("mods/characters/modded.json", characterJson(animations(SINGER), R"("healthicon": "mods")"));
    write("mods/pack/characters/modded.json", characterJson(animations(SINGER), R"("healthicon": "pack")"));
    write("assets/characters/dad.json", characterJson(animations(SINGER), R"("healthicon": "dad")"));
    struct Case {
        std::string name;
        std::string modFolder;
        std::string loaded;
        std::string logged;
    };
    const Case cases[] = {
        {"nobody", "", "assets/characters/bf.json", "characters/nobody.json: no such character file"},
        {"broken", "", "assets/characters/bf.json", "assets/characters/broken.json: "},
        {"listed", "", "assets/characters/bf.json", "assets/characters/listed.json: not a character record"},
        {"../../outside", "", "assets/characters/bf.json", "refused"},
        {"modded", "", "mods/characters/modded.json", ""},
        {"modded", "pack", "mods/pack/characters/modded.json", ""},
        {"modded", "otherpack", "mods/characters/modded.json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in '" + c.modFolder + "'");
        // The log is emptied for each case, so that a message from an earlier one cannot satisfy
        // the check.
        log_.clear();
        // Has to be set before the character is made, because the constructor looks the file up.
        Paths::currentModDirectory = c.modFolder;
        auto character = std::make_shared<Character>(0, 0, c.name);
        EXPECT_EQ(character->loadedPath(), c.loaded);
        EXPECT_EQ(character->curCharacter, c.name) << "the requested name is kept";
        EXPECT_TRUE(character->animation.exists("singLEFT"));
        if (!c.logged.empty()) {
            EXPECT_TRUE(logged(c.logged)) << logText();
        }
    }
    Paths::currentModDirectory = "";

    // The default is read from the game's own tree only.
    write("mods/characters/bf.json", characterJson(animations(SINGER), R"("healthicon": "modded-bf")"));
    // A mod now has its own "bf" with another icon; reading "fix" shows that the fallback passed
    // it by.
    EXPECT_EQ(std::make_shared<Character>(0, 0, "nobody")->healthIcon, "fix");

    // Even the default is bad: an empty character that updates and draws without harm.
    write("assets/characters/bf.json", "not json at all");
    log_.clear();
    // Both the requested file and the default fail to parse here, so nothing is left to load.
    auto empty = std::make_shared<Character>(0, 0, "broken");
    EXPECT_TRUE(empty->loadedPath().empty());
    EXPECT_TRUE(logged("using an empty character")) << logText();
    EXPECT_EQ(empty->curCharacter, "broken");
    EXPECT_TRUE(empty->animation.getNameList().empty());
    EXPECT_EQ(empty->positionArray, (std::vector<double>{0, 0}));
    EXPECT_EQ(empty->healthIcon, "face");
    // With no animation to play, these four calls must simply do nothing; reaching the end of the
    // test is the check.
    empty->dance();
    empty->playAnim("singLEFT");
    empty->update(PAST_THE_END);
    empty->draw();
}

// A character with both dance halves alternates between them, and one without plays its idle. The
// suffix is added to the names in either mode.
TEST_F(CharacterTest, DanceAlternatesHalvesAndFollowsTheIdleSuffix) {
    auto dancer = make("dancer", characterJson(animations(DANCER)));
    EXPECT_TRUE(dancer->danceIdle);
    EXPECT_EQ(dancer->animation.name(), "danceRight") << "the constructor's dance is the first half";
    std::vector<std::string> seen;
    // Each dance switches the half before playing it. The constructor ended on the right, so the
    // three calls give left, right, left.
    for (int i = 0; i < 3; ++i) {
        dancer->dance();
        seen.push_back(dancer->animation.name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"danceLeft", "danceRight", "danceLeft"}));

    // "-alt" has only a right half: the alternation stops, and there is no "idle-alt" to play.
    dancer->idleSuffix = "-alt";
    // danceIdle is stored rather than worked out on each dance, so a changed suffix affects the
    // choice of mode only after this call.
    dancer->recalculateDanceIdle();
    EXPECT_FALSE(dancer->danceIdle);
    dancer->dance();
    // The dance now asks for "idle-alt", which this character lacks, so the last pose from the
    // loop above stays.
    EXPECT_EQ(dancer->animation.name(), "danceLeft");

    auto idler =
        make("idler", characterJson(animations({anim("idle", "idle pose"), anim("idle-alt", "idle alt")})));
    EXPECT_FALSE(idler->danceIdle);
    idler->idleSuffix = "-alt";
    // No recalculation is needed here: the character has no dance halves with or without the
    // suffix, so only the name to play changes.
    idler->dance();
    EXPECT_EQ(idler->animation.name(), "idle-alt");

    // Neither the editor nor a special animation lets the dance cut in.
    idler->playAnim("idle");
    idler->debugMode = true;
    idler->dance();
    EXPECT_EQ(idler->animation.name(), "idle");
    idler->debugMode = false;
    // debugMode is switched off first, so that each of the two guards is tested alone.
    idler->specialAnim = true;
    idler->dance();
    EXPECT_EQ(idler->animation.name(), "idle");
}

// Both characters use the same animations and calls, so only the name can make the difference. For
// "gf-car" a sing pose also sets which half counts as danced last.
TEST_F(CharacterTest, AGirlfriendKeepsHerDanceInStepWithTheSideSheSang) {
    auto gf = make("gf-car", characterJson(animations(DANCER)));
    auto other = make("dancer", characterJson(animations(DANCER)));
    // Both stand at the left half before singing. "singLEFT" moves gf to the right half, so her
    // next dance is left; the other ignores the pose and goes on to the right.
    for (auto* c : {gf.get(), other.get()}) {
        c->dance();  // danceLeft
        c->playAnim("singLEFT");
        c->dance();
    }
    EXPECT_EQ(gf->animation.name(), "danceLeft") << "singLEFT counts as the right half";
    EXPECT_EQ(other->animation.name(), "danceRight");

    // She last danced left; "singUP" switches that to right, so the next dance is left again
    // instead of right.
    gf->playAnim("singUP");  // flips: the left half again
    gf->dance();
    EXPECT_EQ(gf->animation.name(), "danceLeft");
    // "singRIGHT" counts as the left half, so the dance after it is the right one.
    gf->playAnim("singRIGHT");
    gf->dance();
    EXPECT_EQ(gf->animation.name(), "danceRight");
}

TEST_F(CharacterTest, AnOpponentHoldsASingPoseForSingDurationSteps) {
    // stepCrochet 150 ms x 4 steps = 0.6 s; frames of 0.125 s sum exactly.
    auto dad = make("dad", characterJson(animations(SINGER)));
    dad->playAnim("singUP");
    dad->holdTimer = 0;
    // After four frames the timer is at 0.5 s, below the limit of 0.6 s; the fifth takes it to
    // 0.625 s and releases the pose.
    for (int frame = 1; frame <= 4; ++frame) {
        dad->update(0.125);
        EXPECT_EQ(dad->animation.name(), "singUP") << "frame " << frame;
    }
    dad->update(0.125);
    EXPECT_EQ(dad->animation.name(), "idle");
    // The timer has to return to 0 with the release, or the next sing pose would start with time
    // already used up.
    EXPECT_EQ(dad->holdTimer, 0);

    // A slower song holds longer: the limit follows Conductor.stepCrochet.
    Conductor::stepCrochet = 300;
    dad->playAnim("singUP");
    // 300 ms x 4 steps = 1.2 s: nine frames make 1.125 s and still hold, the tenth makes 1.25 s.
    for (int frame = 0; frame < 9; ++frame) dad->update(0.125);
    EXPECT_EQ(dad->animation.name(), "singUP");
    dad->update(0.125);
    EXPECT_EQ(dad->animation.name(), "idle");

    // Zero steps: back to the dance on the very next frame.
    dad->singDuration = 0;
    dad->playAnim("singLEFT");
    dad->update(0.001);
    EXPECT_EQ(dad->animation.name(), "idle");

    // The player's side never returns by itself.
    auto player = make("player", characterJson(animations(SINGER), R"("sing_duration": 0)"), true);
    // With a sing duration of 0 an opponent would be back at the idle after this update, so
    // staying on the pose can only come from being the player.
    player->playAnim("singLEFT");
    player->update(0.125);
    EXPECT_EQ(player->animation.name(), "singLEFT");
}

// Three ways out of a special pose are covered: the hey timer running out, the animation ending,
// and another playAnim.
TEST_F(CharacterTest, HeyCheerAndSpecialAnimationsAreReleased) {
    auto c = make("dad", characterJson(animations(SINGER)));

    // A looped "hey" still playing is released when its timer runs out.
    c->playAnim("hey");
    // Set after playAnim, which clears the flag; the other order would lose it.
    c->specialAnim = true;
    c->heyTimer = 0.6;
    // Four frames use 0.5 of the 0.6 s. The fifth takes the timer below zero, and it is then set
    // to exactly 0 instead of keeping the remainder.
    for (int frame = 0; frame < 4; ++frame) c->update(0.125);
    EXPECT_EQ(c->animation.name(), "hey");
    c->update(0.125);
    EXPECT_EQ(c->animation.name(), "idle");
    EXPECT_FALSE(c->specialAnim);
    EXPECT_EQ(c->heyTimer, 0);

    // "cheer" is released without the special flag; "hey" is not.
    c->playAnim("cheer");
    c->heyTimer = 0.1;
    c->update(0.125);
    EXPECT_EQ(c->animation.name(), "idle");
    c->playAnim("hey");
    c->heyTimer = 0.1;
    c->update(0.125);
    // The timer still runs out, but without the special flag it leaves a "hey" playing.
    EXPECT_EQ(c->animation.name(), "hey");
    EXPECT_EQ(c->heyTimer, 0);

    // A finished special animation with no timer is released on the next frame.
    c->playAnim("scared");
    c->specialAnim = true;
    // The end is looked for before the frames advance, so this update only finishes the pose and
    // the next one releases it.
    c->update(PAST_THE_END);
    EXPECT_EQ(c->animation.name(), "scared");
    EXPECT_TRUE(c->animation.finished());
    c->update(0.001);
    EXPECT_EQ(c->animation.name(), "idle");
    EXPECT_FALSE(c->specialAnim);

    // playAnim clears the flag.
    c->specialAnim = true;
    c->playAnim("singUP");
    EXPECT_FALSE(c->specialAnim);
}

// When an animation has finished and one with the same name plus "-loop" exists, that one takes
// over; otherwise the last frame stays.
TEST_F(CharacterTest, AFinishedAnimationChainsIntoItsLoopFollowUp) {
    auto chained =
        make("chained",
             characterJson(animations({anim("idle", "idle alt"), anim("idle-loop", "dance left", true)})));
    auto plain = make("plain", characterJson(animations({anim("idle", "idle alt")})));
    for (auto* c : {chained.get(), plain.get()}) {
        c->debugMode = false;
        c->update(PAST_THE_END);  // the idle reaches its end
        // The chain starts only here, because the update before it finished the two-frame idle
        // after its own check.
        c->update(0.001);
    }
    EXPECT_EQ(chained->animation.name(), "idle-loop");
    EXPECT_EQ(plain->animation.name(), "idle");
    EXPECT_TRUE(plain->animation.finished());
}

// Found by fuzzing the character file: a looped idle at the largest Int rate stepped millions of
// frames per update and held the game for seconds. Each frame stepped is reported to the frame
// callback, so the count shows the work an update does.
TEST_F(CharacterTest, AnAbsurdFrameRateDoesNotStallAnUpdate) {
    auto c = make("racer", R"({"image": "chars/fix", "scale": 1, "animations": [
        {"anim": "idle", "name": "idle pose", "fps": 2147483647, "loop": true}]})");
    int shown = 0;
    // Attached after construction, so frames shown while the character was being built are not
    // counted.
    c->animation.callback = [&](const std::string&, int, int) { ++shown; };
    c->update(0.001);  // 2 million frame times
    EXPECT_EQ(c->animation.name(), "idle");
    // Stepping every frame would call back over two million times, so the count proves the work is
    // capped without measuring time.
    EXPECT_LE(shown, 1025);
    // However the surplus time is dropped, the animation must stop on a real frame: "idle pose"
    // has indices 0 to 11.
    EXPECT_GE(c->animation.curAnim()->curFrame(), 0);
    EXPECT_LT(c->animation.curAnim()->curFrame(), 12);
}

// Follows one player through a miss, a sing pose and death, using the default file, which holds
// the poses needed for each.
TEST_F(CharacterTest, BoyfriendRecoversFromMissesAndRunsTheDeathAnimations) {
    auto bf = std::make_shared<Boyfriend>(0, 0, "bf");
    EXPECT_TRUE(bf->isPlayer);
    EXPECT_FALSE(bf->startedDeath);

    bf->playAnim("singLEFTmiss");
    bf->update(PAST_THE_END);
    EXPECT_EQ(bf->animation.name(), "singLEFTmiss");
    bf->update(0.001);
    // Stops the test on failure, since the frame number below means something only for the idle.
    ASSERT_EQ(bf->animation.name(), "idle");
    // Frame indices start at 0, so 10 is the eleventh frame. The 0.001 s step is far shorter than
    // a frame at 24 fps and cannot move it on.
    EXPECT_EQ(bf->animation.curAnim()->curFrame(), 10) << "the idle resumes at its eleventh frame";

    // Sing time gathers while singing and is cleared by anything else.
    bf->playAnim("singUP");
    bf->holdTimer = 0;  // as the play screen does with each sing animation
    bf->update(0.125);
    bf->update(0.125);
    EXPECT_EQ(bf->holdTimer, 0.25);
    EXPECT_EQ(bf->animation.name(), "singUP") << "the player's pose waits for the play screen";
    bf->playAnim("idle");
    // The timer is cleared by update(), not by playAnim, so the change to "idle" shows only after
    // this step.
    bf->update(0.001);
    EXPECT_EQ(bf->holdTimer, 0);

    bf->playAnim("firstDeath");
    bf->update(PAST_THE_END);
    bf->update(0.001);
    EXPECT_EQ(bf->animation.name(), "firstDeath") << "stays on its last frame until allowed";
    // Finishing "firstDeath" is not enough: the loop also waits for this flag, which has to be set
    // from outside.
    bf->startedDeath = true;
    bf->update(0.001);
    EXPECT_EQ(bf->animation.name(), "deathLoop");

    // In the editor nothing of this runs.
    bf->debugMode = true;
    bf->playAnim("singLEFTmiss");
    // The same two steps as for the first miss, now with debugMode on, so the pose must not return
    // to the idle.
    bf->update(PAST_THE_END);
    bf->update(0.001);
    EXPECT_EQ(bf->animation.name(), "singLEFTmiss");
}

// Construction is split by thread: away from the main thread the file is read and the image
// decoded, while frames and animations wait for the first update on the main thread.
TEST_F(CharacterTest, ALoadingThreadOnlyDecodesAndTheMainThreadBuilds) {
    std::shared_ptr<Character> loaded;
    std::thread loader([&] { loaded = std::make_shared<Boyfriend>(0, 0, "bf"); });
    // The thread writes to the local pointer by reference, so it must have ended before the
    // pointer is read or goes out of scope.
    loader.join();

    EXPECT_FALSE(loaded->isBuilt());
    EXPECT_EQ(loaded->numFrames(), 0) << "no atlas frames off the main thread";
    EXPECT_TRUE(FlxG::bitmap.checkCache("assets/images/chars/fix.png")) << "the image was decoded there";
    EXPECT_EQ(loaded->healthIcon, "fix") << "the file's values are there at once";
    EXPECT_TRUE(loaded->flipX);

    // The first update does the outstanding build. After it the character must look like one made
    // on the main thread, with its idle playing.
    loaded->update(0.001);
    EXPECT_TRUE(loaded->isBuilt());
    EXPECT_GT(loaded->numFrames(), 0);
    EXPECT_EQ(loaded->animation.name(), "idle");
    EXPECT_TRUE(loaded->flipX) << "the player's mirror survives the late build";
}

// Scripts reach fields through text paths, where a dot steps into a list by index from 0 or into a
// map by key. Writes are checked for shape before they are stored.
TEST_F(CharacterTest, MembersAreReachableByName) {
    // Registration has to come before the lookups below, which find members by these names.
    Character::registerMembers();
    Boyfriend::registerMembers();
    auto dad = make("dad", characterJson(animations(SINGER)));
    auto bf = std::make_shared<Boyfriend>(0, 0);
    Value d = Value::object(dad);
    Value b = Value::object(bf);

    EXPECT_EQ(Reflect::getProperty(d, "singDuration"), 4.0);
    EXPECT_TRUE(Reflect::setProperty(d, "singDuration", 2));
    EXPECT_EQ(dad->singDuration, 2);
    // The file's position is [5, 6], so index 1 is 6.
    EXPECT_EQ(Reflect::getProperty(d, "positionArray.1"), 6.0);
    EXPECT_EQ(Reflect::getProperty(d, "animOffsets.idle.0"), 0.0);
    EXPECT_EQ(Reflect::getProperty(d, "animationsArray.1.anim"), "singLEFT");
    EXPECT_EQ(Reflect::getProperty(d, "healthColorArray.2"), 3);
    EXPECT_TRUE(Reflect::getProperty(d, "colorTween").isNull());
    EXPECT_TRUE(Reflect::getProperty(d, "x").isNumber()) << "sprite members pass through";

    // A list of the wrong length is refused as a whole, and the field keeps its old value.
    // Otherwise code that reads a second coordinate or a third colour could run past the end.
    EXPECT_FALSE(Reflect::setProperty(d, "positionArray", Value::array({Value(1)})));
    EXPECT_EQ(dad->positionArray, (std::vector<double>{5, 6}));
    EXPECT_FALSE(Reflect::setProperty(d, "healthColorArray", Value::array({Value(1), Value(2)})));
    EXPECT_EQ(dad->healthColorArray, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Reflect::setProperty(d, "healthColorArray", Value::array({Value(9), Value(8), Value(7)})));
    EXPECT_EQ(dad->healthColorArray, (std::vector<int>{9, 8, 7}));
    // The file gave "singUP" an offset of [0, 0]; seeing (3, 4) after the call proves that the map
    // written by name is the one playAnim uses.
    Value offsets = Value::record();
    offsets.getRecord()->set("singUP", Value::array({Value(3), Value(4)}));
    EXPECT_TRUE(Reflect::setProperty(d, "animOffsets", offsets));
    EXPECT_TRUE(Reflect::callMethod(d, "playAnim", {Value("singUP"), Value(true)}));
    EXPECT_EQ(dad->animation.name(), "singUP");
    EXPECT_EQ(dad->offset, FlxPoint(3, 4));
    // An unknown name is reported as a failure instead of creating a new field.
    EXPECT_FALSE(Reflect::setProperty(d, "noSuchMember", 1));

    EXPECT_EQ(Reflect::getProperty(b, "startedDeath"), false);
    EXPECT_TRUE(Reflect::setProperty(b, "startedDeath", true));
    EXPECT_TRUE(bf->startedDeath);
    // A Boyfriend object also answers for members of its base class.
    EXPECT_EQ(Reflect::getProperty(b, "isPlayer"), true);

    EXPECT_EQ(Reflect::getStatic("Character", "DEFAULT_CHARACTER"), "bf");
}

// Reading and saving must not lose keys added by hand, neither at the root nor inside an animation
// entry.
TEST(CharacterFile, ASavedFileKeepsKeysTheGameDoesNotKnow) {
    auto root = Json::parse(R"({"image": "a", "comment": "by hand", "scale": 2,
        "animations": [{"anim": "idle", "name": "x", "fps": 24.9, "loop": true, "tag": 7}]})");
    ASSERT_TRUE(root);
    auto file = CharacterFile::fromJson(*root);
    EXPECT_EQ(file.animations.at(0).fps, 24) << "a fractional rate is truncated";
    Json::Value saved = file.toJson();
    EXPECT_EQ(saved["comment"], "by hand");
    EXPECT_EQ(saved["animations"][0]["tag"], 7);
    EXPECT_EQ(saved["scale"], 2.0);
    // The file had no position, yet the saved one holds the default: root fields are written even
    // when they were absent, unlike the keys of an entry below.
    EXPECT_EQ(saved["position"], Json::Value::parse("[0, 0]"));
    EXPECT_EQ(CharacterFile::fromJson(saved).image, "a");

    // A key the file left out is not written as the text it reads as.
    auto bare = CharacterAnimation::fromJson(Json::Value::parse(R"({"anim": "idle"})"));
    EXPECT_EQ(bare.name, "null");
    // Saving "null" as a name would turn an absent key into real text in the file.
    EXPECT_FALSE(bare.toJson().contains("name"));
}
