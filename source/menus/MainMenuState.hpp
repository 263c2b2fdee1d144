#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class FlxCamera;
class FlxSprite;
class FlxTimer;

// The hub between the title screen and the other menus: four picture items on the left over a
// fixed background, the version lines at the bottom left. Up and down choose, accept opens, back
// returns to the title screen, 7 opens the editor menu. On weekday 5 from 18:00 a first visit
// unlocks an achievement. Main thread only.
class MainMenuState : public MusicBeatState {
public:
    static inline int curSelected = 0;
    static inline std::string nimbusEngineVersion = "0.4.2";
    // The donation page: fixed here, never read from content or mods.
    static constexpr std::string_view DONATE_PAGE = "https://quillhound.example/donate";
    // The local time the weekday-evening achievement reads; tests replace it.
    static inline std::function<std::tm()> localTime;

    std::vector<std::string> optionShit{"story_mode", "options", "credits", "donate"};
    std::shared_ptr<FlxTypedGroup<FlxSprite>> menuItems;
    std::shared_ptr<FlxCamera> camGame;
    std::shared_ptr<FlxCamera> camAchievement;
    bool selectedSomethin = false;

    static constexpr double CREDITS_SECONDS = 42;
    static constexpr double MUSIC_TARGET_VOLUME = 0.8;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    void changeItem(int huh = 0);
    void giveAchievement();

private:
    void choose(const std::string& id);
    std::shared_ptr<FlxTimer> creditsTimer_;
};
