/*
 * Gives each dialogue test a fresh content folder and a booted state, so that a box can be built
 * from known art and driven frame by frame. SetUp writes the files, boots the harness and then
 * sets up the controls. run moves a frame counter that lasts for the whole test, and key presses
 * are placed relative to it. TearDown clears the process-wide state that SetUp and the tests
 * changed, which would otherwise reach the next test.
 */
#pragma once

// A game folder in a temp dir (atlases, portrait files, dialogue files) made current, a headless
// harness with player 1's controls, and scripted accept presses.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "core/Log.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "support/TempDir.hpp"

namespace dialoguetest {

// "<prefix>0000" .. frames of 8 x 8, all cut from the same square.
inline std::string frames(const std::string& prefix, int count) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
        char num[16];
        // Four digits with leading zeros: frames("talk", 2) gives talk0000 and talk0001.
        std::snprintf(num, sizeof num, "%04d", i);
        xml += "  <SubTexture name=\"" + prefix + num + "\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>\n";
    }
    return xml;
}

inline std::string atlas(const std::string& subTextures) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"a.png\">\n" + subTextures +
           "</TextureAtlas>\n";
}

// Opening variants have 4 frames; talking loops 2.
constexpr int OPEN_FRAMES = 4;

class DialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The base folder changes before Assets is reset, so lookups made after the reset start
        // from the temp folder.
        FileSystem::setBaseDir(dir.path());
        Assets::reset();
        // The sink holds this fixture's pointer, so TearDown has to remove it before the fixture
        // is gone.
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
        writeImage("mods/images/speech_bubble.png", 80, 40);
        dir.write("mods/images/speech_bubble.xml",
                  atlas(frames("speech bubble normal", 2) + frames("Speech Bubble Normal Open", OPEN_FRAMES) +
                        frames("AHH speech bubble", 2) + frames("speech bubble loud open", OPEN_FRAMES) +
                        frames("speech bubble middle", 2) + frames("Speech Bubble Middle Open", OPEN_FRAMES) +
                        frames("AHH Speech Bubble middle", 2) +
                        frames("speech bubble Middle loud open", OPEN_FRAMES)));
        writeImage("mods/images/dialogue/port.png", 100, 50);
        dir.write("mods/images/dialogue/port.xml", atlas(frames("talk", 4) + frames("idle", 2)));
        writePortrait("mods/images/dialogue/lefty.json", "left", "[10, 20]");
        // The null stands where a number belongs, so any test that shows righty also reads a
        // position with an entry missing.
        writePortrait("mods/images/dialogue/righty.json", "right", "[-5, null]");
        writePortrait("mods/images/dialogue/middy.json", "center", "[0, 7]");
        // Written under assets while the other portraits are under mods, so both trees hold one.
        writePortrait("assets/images/dialogue/bf.json", "right", "[0, 0]");

        harness = std::make_unique<Harness>();
        state = std::make_shared<FlxState>();
        // A failed boot ends SetUp here, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(harness->boot(state));
        ClientPrefs::keyBinds.clear();
        ClientPrefs::startControls();
        PlayerSettings::reset();
        PlayerSettings::init();
    }

    void TearDown() override {
        // The harness goes first, while the images, log sink and base folder it ran with are still
        // in place.
        harness.reset();
        ScriptedInput::clearDevices();
        PlayerSettings::reset();
        Paths::destroyLoadedImages(true);
        FlxG::sound.music = nullptr;
        Log::setSink(nullptr);
        Assets::reset();
        FileSystem::setBaseDir(previous);
    }

    // A portrait of the "port" atlas at 100 x 50 with a talking loop "talk", an animation
    // "still" whose loop is its idle form, and scale 1.
    void writePortrait(const std::string& path, const std::string& pos, const std::string& position) {
        // pos is put between quotes but position is pasted as it is, so the caller passes it as
        // JSON text, such as "[-5, null]".
        dir.write(path, R"({"image": "port", "dialogue_pos": ")" + pos + R"(", "position": )" + position +
                            R"(, "scale": 1, "animations": [
                {"anim": "talk", "loop_name": "talk", "loop_offsets": [3, 4], "idle_name": "idle", "idle_offsets": [5, null]},
                {"anim": "still", "loop_name": "idle", "loop_offsets": [1, 1], "idle_name": "idle", "idle_offsets": [2, 2]}
            ]})");
    }

    void writeImage(const std::string& relative, int w, int h) {
        ASSERT_TRUE(HarnessFrame::writeFilledPng((dir.path() / relative).string(), w, h)) << relative;
    }

    // Steps `count` frames of 1/60 s, pressing accept (Enter) in the frames listed.
    void run(int count, const std::vector<int>& acceptFrames = {}) {
        // The listed frames count from the start of this call: with frame at 3, run(3, {1}) taps
        // Enter at frame 4 and leaves frame at 6. An entry of count or more is never reached,
        // because the script ends with the call.
        ScriptedInput script;
        for (int f : acceptFrames) script.keyTap(frame + f, FlxKey::ENTER);
        for (int i = 0; i < count; ++i, ++frame) {
            script.feed(frame);
            harness->step();
        }
    }

    bool loggedContaining(const std::string& part) const {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared first and so destroyed last, after the harness and the state that were using its
    // files.
    TempDir dir;
    // Read while the fixture is constructed, before SetUp switches the base folder, so TearDown
    // can put it back.
    std::filesystem::path previous = FileSystem::baseDir();
    std::vector<std::string> logged;
    std::unique_ptr<Harness> harness;
    std::shared_ptr<FlxState> state;
    int frame = 0;
};

}  // namespace dialoguetest
