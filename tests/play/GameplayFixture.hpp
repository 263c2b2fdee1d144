#pragma once

// The overlays of the play screen over a stand-in play screen: a harness game at 1280 x 720 on a
// fixed clock, content and saves in a temp folder, the play screen's statics and the achievement
// state back at their start values, and the menu routes recorded.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuRoutes.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/OggTone.hpp"
#include "core/Log.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxCamera.hpp"
#include "play/Achievements.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/JesterPause.hpp"
#include "play/PauseSubState.hpp"
#include "screens/AppcoreFixture.hpp"
#include "screens/MusicBeatState.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"

namespace gameplaytest {

// Stands in for the play screen: the overlays open on it, and a restart makes a fresh one.
class PlayStandIn : public MusicBeatState {
public:
    static inline int created = 0;
    void create() override {
        ++created;
        MusicBeatState::create();
    }
};

// "<prefix>0000".. frames of 8 x 8 in a row, starting at cell `first`.
inline std::string frames(const std::string& prefix, int count, int first = 0) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
        char num[16];
        std::snprintf(num, sizeof num, "%04d", i);
        xml += "  <SubTexture name=\"" + prefix + num + "\" x=\"" + std::to_string((first + i) * 8) +
               "\" y=\"0\" width=\"8\" height=\"8\"/>\n";
    }
    return xml;
}

inline std::string atlas(const std::string& subTextures) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"a.png\">\n" + subTextures +
           "</TextureAtlas>\n";
}

class GameplayTest : public AppcoreTest {
protected:
    void SetUp() override {
        AppcoreTest::SetUp();
        // No device: sounds advance only when a test mixes them, so song times hold still.
        AudioMixer::instance().closeDevice();
        AudioMixer::instance().autoOpenDevice = false;
        using S = PlayStateStatics;
        S::SONG = nullptr;
        S::isStoryMode = false;
        S::storyWeek = 0;
        S::storyPlaylist.clear();
        S::storyDifficulty = 1;
        S::practiceMode = S::usedPractice = S::changedDifficulty = S::cpuControlled = false;
        S::campaignMisses = 0;
        S::seenCutscene = false;
        S::deathCounter = 0;
        Achievements::achievementsMap.clear();
        Achievements::henchmenDeath = 0;
        PauseSubState::transCamera = nullptr;
        CustomFadeTransition::nextCamera = nullptr;
        GameOverSubstate::resetVariables();
        PlayStandIn::created = 0;
        FlxGame::registerState<PlayStandIn>();
        routes.clear();
        MenuRoutes::factory = [this](MenuRoutes::Menu menu) -> std::shared_ptr<FlxState> {
            routes.push_back(menu);
            return std::make_shared<MenuStandIn>();
        };
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
        bindDefaultKeys();
    }
    void TearDown() override {
        AppcoreTest::TearDown();
        AudioMixer::instance().autoOpenDevice = true;
        MenuRoutes::factory = nullptr;
        JesterPause::playStateFactory = nullptr;
        FlxG::sound.music = nullptr;
        PlayStateStatics::SONG = nullptr;
        Log::setSink(nullptr);
    }

    class MenuStandIn : public MusicBeatState {};

    // A play screen stand-in, current and past its fade-in.
    std::shared_ptr<PlayStandIn> bootPlay() {
        FlxTransitionableState::skipNextTransOut = true;
        auto play = std::make_shared<PlayStandIn>();
        boot(play).step(1, 0.0);
        return play;
    }

    // Plays `seconds` of every sound, as the device would.
    static void mixAudio(double seconds) {
        const int frames = static_cast<int>(seconds * AudioMixer::SAMPLE_RATE);
        std::vector<float> out(static_cast<size_t>(AudioMixer::DEFAULT_BUFFER_FRAMES) * 2);
        for (int done = 0; done < frames; done += AudioMixer::DEFAULT_BUFFER_FRAMES) {
            const int n = std::min(AudioMixer::DEFAULT_BUFFER_FRAMES, frames - done);
            AudioMixer::instance().waitForStreams(n);
            AudioMixer::instance().mix(out.data(), n);
        }
    }

    void writeImage(const std::string& relative, int w, int h, uint32_t argb = 0xFFFFFFFF) {
        ASSERT_TRUE(HarnessFrame::writeFilledPng((dir.path() / relative).string(), w, h, argb)) << relative;
    }
    void writeMusic(const std::string& name, double seconds = 1.0) {
        std::filesystem::create_directories(dir.path() / "assets/music");
        writeOggTone(dir.path() / "assets/music" / (name + ".ogg"),
                     ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = seconds});
    }
    // A chart of `song` with one difficulty suffix; its speed tells the charts apart.
    void writeChart(const std::string& song, const std::string& suffix, double speed) {
        dir.write("assets/data/" + song + "/" + song + suffix + ".json",
                  R"({"song": {"song": ")" + song + R"(", "bpm": 120, "speed": )" + std::to_string(speed) +
                      R"(, "needsVoices": false, "notes": []}})");
    }

    bool loggedContaining(const std::string& part) const {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<MenuRoutes::Menu> routes;
    std::vector<std::string> logged;
};

}  // namespace gameplaytest
