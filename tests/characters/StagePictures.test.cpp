// Every built-in stage built through the real renderer from its props and its stage file, with
// the week's characters in place at the stage's zoom; the pictures land in the build tree
// (tests/stage-<id>.png) for looking over.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "characters/BGSprite.hpp"
#include "characters/BackgroundDancer.hpp"
#include "characters/BackgroundGirls.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "harness/Harness.hpp"

namespace {
// A colour no stage uses, so any pixel the scenery leaves uncovered shows.
constexpr uint32_t UNCOVERED = 0xFFFF00FF;
// The window, the pixel scan and the check on the singers' feet all use this size.
constexpr int WIDTH = 1280, HEIGHT = 720;
constexpr double PIXEL_ZOOM = 6;

// Filled by position in the tables below, so a new field belongs at the end, or every longer row
// shifts. A zero size means the step is left out: the second stage_light gives 1.1, 0, 0, true,
// which is a width factor of 1.1, no fixed width, no scale, and flipped.
struct Prop {
    std::string image;
    // A scroll factor of 1 moves with the world and smaller ones lag behind the camera, so far
    // scenery has low values.
    double x, y, scrollX = 1, scrollY = 1;
    std::vector<std::string> prefixes = {};  // empty: a still image
    double widthFactor = 0;                  // > 0: resized to int(width x factor)
    double width = 0;                        // > 0: resized to this width
    double scale = 0;                        // > 0: scaled without a new hitbox
    bool flip = false;
    bool inFront = false;  // drawn after the girlfriend, before the opponent and the player
    bool pixel = false;
};

// The props are listed from back to front, as the test adds them in this order. The id also names
// the stage file and the saved picture, and selects the extras that only some stages have.
struct StageSet {
    std::string id;
    std::vector<Prop> props;
    std::string player, girlfriend, opponent;
};

// The props as the play screen builds them (decorations included), for each built-in stage.
std::vector<StageSet> stages() {
    // This is 2400. The school's layers are resized to it, apart from the back trees, which take
    // 0.8 of it, 1920.
    const double schoolW = std::floor(400 * PIXEL_ZOOM);  // the sky's width x 6
    std::vector<StageSet> v;
    // The two lights share one picture; the right one is flipped to face the other.
    v.push_back({"stage",
                 {{"stageback", -600, -200, 0.9, 0.9},
                  {"stagefront", -650, 600, 0.9, 0.9, {}, 1.1},
                  {"stage_light", -125, -100, 0.9, 0.9, {}, 1.1},
                  {"stage_light", 1225, -100, 0.9, 0.9, {}, 1.1, 0, 0, true},
                  {"stagecurtains", -500, -300, 1.3, 1.3, {}, 0.9}},
                 "bf",
                 "gf",
                 "dad"});
    v.push_back({"cave", {{"sky", 100, 0, 0.9, 0.9}, {"cave", -240, -40}}, "bf", "gf", "quelmor"});
    // Two prefixes make this an animated prop, whereas a row without any loads a still picture.
    v.push_back({"spooky",
                 {{"halloween_bg", -200, -100, 1, 1, {"halloweem bg0", "halloweem bg lightning strike"}}},
                 "bf",
                 "gf",
                 "mothkin"});
    v.push_back({"harbor",
                 {{"harbor/sky", -100, 0, 0.1, 0.1},
                  {"harbor/city", -10, 0, 0.3, 0.3, {}, 0.85},
                  {"harbor/win2", -10, 0, 0.3, 0.3, {}, 0.85},
                  {"harbor/behindTrain", -40, 50},
                  // Parked in view rather than at its resting 2000, to see it on its rails.
                  {"harbor/train", -300, 360},
                  {"harbor/street", -40, 50}},
                 "bf",
                 "gf",
                 "dockhand"});
    std::vector<Prop> convoy = {{"convoy/convoySunset", -120, -50, 0.1, 0.1},
                                {"convoy/bgConvoy", -150, 480, 0.4, 0.4, {"background convoy pink"}}};
    // The 0, 0, 0, false, true at the end skip the sizes and the flip and set inFront, so this
    // prop is drawn over the girlfriend but behind the two singers. The dancers are not in the
    // list, because the test adds them itself.
    convoy.push_back({"convoy/convoyDrive", -120, 550, 1, 1, {"Convoy stage"}, 0, 0, 0, false, true});
    v.push_back({"convoy", convoy, "bf-car", "gf-car", "vesper"});
    // A factor of 1, as for bottomBop, is not the same as none: the prop still goes through
    // setGraphicSize and updateHitbox.
    v.push_back({"mall",
                 {{"christmas/bgWalls", -1000, -500, 0.2, 0.2, {}, 0.8},
                  {"christmas/upperBop", -240, -90, 0.33, 0.33, {"Upper Crowd Bob"}, 0.85},
                  {"christmas/bgEscalator", -1100, -600, 0.3, 0.3, {}, 0.9},
                  {"christmas/christmasTree", 370, -250, 0.4, 0.4},
                  {"christmas/bottomBop", -300, 140, 0.9, 0.9, {"Bottom Level Boppers Idle"}, 1},
                  {"christmas/fgSnow", -600, 700},
                  {"christmas/santa", -840, 150, 1, 1, {"santa idle in fear"}}},
                 "bf-christmas",
                 "gf-christmas",
                 "tinsel"});
    v.push_back({"mallEvil",
                 {{"christmas/evilBG", -400, -500, 0.2, 0.2, {}, 0.8},
                  {"christmas/evilTree", 300, -300, 0.2, 0.2},
                  {"christmas/evilSnow", -200, 700}},
                 "bf-christmas",
                 "gf-christmas",
                 "tinsel-hollow"});
    v.push_back(
        {"school",
         {{"dojo/dojoSky", 0, 0, 0.1, 0.1, {}, 0, schoolW, 0, false, false, true},
          {"dojo/dojoSchool", -200, 0, 0.6, 0.9, {}, 0, schoolW, 0, false, false, true},
          {"dojo/dojoStreet", -200, 0, 0.95, 0.95, {}, 0, schoolW, 0, false, false, true},
          {"dojo/dojoTreesBack", -30, 130, 0.9, 0.9, {}, 0, std::floor(schoolW * 0.8), 0, false, false, true},
          {"dojo/petals", -200, -40, 0.85, 0.85, {"PETALS ALL"}, 0, schoolW, 0, false, false, true}},
         "bf-pixel",
         "gf-pixel",
         "prefect"});
    // Uses scale where the school's layers use width, so it is enlarged six times without a new
    // hitbox. Giving it a width instead would also move the picture, because updateHitbox changes
    // the offset.
    v.push_back({"schoolEvil",
                 {{"dojo/animatedEvilSchool",
                   400,
                   200,
                   0.8,
                   0.9,
                   {"background 2"},
                   0,
                   0,
                   PIXEL_ZOOM,
                   false,
                   false,
                   true}},
                 "bf-pixel",
                 "gf-pixel",
                 "prefect-spirit"});
    return v;
}

// With exceptions turned off, a missing or broken file gives a discarded value, which the caller's
// is_object check turns into a failure.
nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

class StagePictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        // Saved only after the display check, so it stays empty when the test is skipped.
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        // The mod folder and the level are process-wide, and values left by another test could
        // change which files are found.
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        ClientPrefs::globalAntialiasing = true;
    }
    void TearDown() override {
        FlxG::bitmap.reset();
        Assets::reset();
        // TearDown runs after a skip too; the path is then empty and the base folder was never
        // switched, so there is nothing to put back.
        if (!previousBase_.empty()) FileSystem::setBaseDir(previousBase_);
    }
    std::filesystem::path previousBase_;
};
}  // namespace

TEST_F(StagePictures, EveryStageFillsTheViewWithItsCharactersOnTheFloor) {
    for (const auto& set : stages()) {
        SCOPED_TRACE(set.id);
        const auto file =
            readJson(std::filesystem::path(VSQ_RUNTIME_DIR) / "assets/stages" / (set.id + ".json"));
        // A failed ASSERT ends the whole test and leaves the later stages unbuilt, while the
        // EXPECTs let the loop go on to report more.
        ASSERT_TRUE(file.is_object());
        // The cave's pictures live in the shared library, as they do when its week is loaded.
        Paths::currentLevel = std::string("shared");
        // Each stage gets its own harness and state, so no sprite or camera setting passes from
        // one stage to the next.
        Harness harness(Harness::Options{true, WIDTH, HEIGHT});
        auto state = std::make_shared<FlxState>();
        state->bgColor = UNCOVERED;
        ASSERT_TRUE(harness.boot(state));

        // Turns one row into a sprite. The order matters: the size is set first, then the hitbox
        // is refreshed from it, and only then is the plain scale applied, which must not reach the
        // hitbox.
        auto addProp = [&](const Prop& p) {
            auto sprite =
                p.prefixes.empty()
                    ? std::make_shared<BGSprite>(p.image, p.x, p.y, p.scrollX, p.scrollY)
                    : std::make_shared<BGSprite>(p.image, p.x, p.y, p.scrollX, p.scrollY, p.prefixes, true);
            EXPECT_GT(sprite->frameWidth, 0) << p.image << " did not load";
            // Uses the width as loaded, because the hitbox has not been refreshed yet; a picture
            // 1000 wide with factor 1.1 becomes 1100.
            if (p.widthFactor > 0) sprite->setGraphicSize(std::floor(sprite->width * p.widthFactor));
            if (p.width > 0) sprite->setGraphicSize(p.width);
            // setGraphicSize changes only the scale. Without this call the hitbox and offset would
            // keep the old size, and x and y would no longer be the top left corner of the picture
            // as drawn.
            if (p.widthFactor > 0 || p.width > 0) sprite->updateHitbox();
            if (p.scale > 0) sprite->scale.set(p.scale, p.scale);
            sprite->flipX = p.flip;
            if (p.pixel) sprite->antialiasing = false;
            state->add(sprite);
        };
        // Sprites are drawn in the order they are added, so this pass lays down the background and
        // the inFront props wait for the second pass.
        for (const auto& p : set.props)
            if (!p.inFront) addProp(p);
        if (set.id == "convoy")
            for (int i = 0; i < 5; ++i) {
                // Five dancers 370 apart, at x = 130, 500, 870, 1240 and 1610. They are added
                // after the background and before the girlfriend, so they stand between the two.
                auto dancer = std::make_shared<BackgroundDancer>(370.0 * i + 130, 80);
                dancer->scrollFactor.set(0.4, 0.4);
                state->add(dancer);
            }
        if (set.id == "school") {
            auto girls = std::make_shared<BackgroundGirls>(-100, 190);
            girls->scrollFactor.set(0.9, 0.9);
            // Enlarged by the same factor as the school around them, with the hitbox refreshed
            // after it as for the resized props.
            girls->setGraphicSize(std::floor(girls->width * PIXEL_ZOOM));
            girls->updateHitbox();
            state->add(girls);
        }

        // Characters are built at 0, 0 and then moved by the stage's anchor plus their own offset:
        // an anchor of (100, 50) and an offset of (0, 350) give (100, 400). The anchor has to be
        // in the stage file, since reading a const json by key has no fallback.
        auto place = [&](const std::shared_ptr<Character>& c, const char* anchor) {
            c->x += file[anchor][0].get<double>() + c->positionArray[0];
            c->y += file[anchor][1].get<double>() + c->positionArray[1];
            EXPECT_GT(c->numFrames(), 0) << c->curCharacter << " has no atlas";
            return c;
        };
        // From here the order is girlfriend, front props, opponent, player, so the singers end up
        // on top.
        auto gf = place(std::make_shared<Character>(0, 0, set.girlfriend), "girlfriend");
        state->add(gf);
        for (const auto& p : set.props)
            if (p.inFront) addProp(p);
        auto dad = place(std::make_shared<Character>(0, 0, set.opponent), "opponent");
        // place hands back a pointer to Character, so bf has the same type as dad and both can go
        // in one list in the loop below.
        auto bf = place(std::make_shared<Boyfriend>(0, 0, set.player), "boyfriend");
        state->add(dad);
        state->add(bf);

        // The camera at the stage's rest zoom, aimed where the play screen aims it for the opponent
        // and for the player, and halfway between (the picture that is kept).
        const auto a = dad->getMidpoint(), b = bf->getMidpoint();
        // How far left of the player's midpoint the camera aims. The convoy and the two schools
        // need their own values, while the height on the next line differs for the mall and the
        // schools.
        const double playerX = set.id == "convoy"                             ? 300
                               : set.id == "school" || set.id == "schoolEvil" ? 200
                                                                              : 100;
        const double playerY = set.id == "mall" || set.id == "school" || set.id == "schoolEvil" ? 200 : 100;
        // The opponent is aimed at from 150 to the right and 100 above its midpoint. For the
        // player the horizontal camera offset is subtracted, not added: a midpoint of 900, a
        // playerX of 100 and an offset of 20 give 780.
        const struct Aim {
            const char* name;
            FlxPoint at;
        } aims[] = {
            {"opponent", {a.x + 150 + dad->cameraPosition[0], a.y - 100 + dad->cameraPosition[1]}},
            {"player", {b.x - playerX - bf->cameraPosition[0], b.y - playerY + bf->cameraPosition[1]}},
            {"middle", {(a.x + b.x) / 2, (a.y + b.y) / 2}},
        };
        // Zoom decides how much scenery is needed: at 0.9 the view is 1280 / 0.9, about 1422 world
        // units wide.
        FlxG::camera->zoom = file["defaultZoom"].get<double>();
        for (const auto& aim : aims) {
            SCOPED_TRACE(aim.name);
            // This only moves the camera; the step after it draws the frame that is then read.
            FlxG::camera->focusOn(aim.at);
            harness.step(1, 0.0);
            HarnessFrame frame = harness.readFrame();
            // Checked before the scan, which reads pixels up to the expected width.
            ASSERT_EQ(frame.width, WIDTH);
            // The scenery covers the whole view.
            int uncovered = 0;
            // Each comparison adds 0 or 1, so this counts the pixels, out of 921,600, that still
            // show exactly the background colour.
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) uncovered += frame.pixel(x, y) == UNCOVERED;
            EXPECT_EQ(uncovered, 0);
            // Saved only on failure and under the aim's name, so a passing run leaves just the
            // middle picture of each stage.
            if (uncovered > 0)
                frame.savePng(std::string(VSQ_BUILD_DIR) + "/tests/stage-" + set.id + "-" + aim.name +
                              ".png");
            // The singer aimed at (both from the middle) stands inside the view, feet included.
            for (const auto& c : {dad, bf}) {
                // Leaves out the singer the camera is not aimed at, who may well be outside the
                // view; the middle aim checks both.
                if ((c == dad && std::string(aim.name) == "player") ||
                    (c == bf && std::string(aim.name) == "opponent"))
                    continue;
                const double zoom = FlxG::camera->zoom;
                // The zoom works around the centre of the screen, so the distance from the centre
                // is scaled and the centre added back. With y 400, height 400, scroll 200 and zoom
                // 0.9 it is (800 - 200 - 360) * 0.9 + 360 = 576.
                const double bottom =
                    (c->y + c->height - FlxG::camera->scroll.y - HEIGHT / 2.0) * zoom + HEIGHT / 2.0;
                // Feet up to 10 pixels below the screen's edge still pass.
                EXPECT_LT(bottom, HEIGHT + 10) << c->curCharacter << " is cut off";
            }
            if (std::string(aim.name) != "middle") continue;
            const std::string picture = std::string(VSQ_BUILD_DIR) + "/tests/stage-" + set.id + ".png";
            EXPECT_TRUE(frame.savePng(picture)) << picture;
        }
        // The next stage sets the level again; this clears it after the last one.
        Paths::currentLevel.reset();
    }
}
