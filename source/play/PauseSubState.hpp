#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatSubstate.hpp"

class Alphabet;
class FlxCamera;
class FlxSound;
class FlxText;

// The overlay opened over the play screen when the player pauses: the dimmed scene, the song,
// difficulty and game-over count, quiet pause music, and a menu to resume, restart, change the
// difficulty, toggle practice or automatic play, or leave to the menus. It acts on the play
// screen's statics and the screen stack only. There is no back action: it ends by "Resume" (the
// play screen then resumes) or by a screen change. Main thread only.
class PauseSubState : public MusicBeatSubstate {
public:
    // Camera of the fade when the overlay changes screens; set by the play screen.
    static inline std::shared_ptr<FlxCamera> transCamera;

    // The player character's screen position; unused.
    PauseSubState(double x = 0, double y = 0);

    std::shared_ptr<FlxTypedGroup<Alphabet>> grpMenuShit;
    std::vector<std::string> menuItems;
    const std::vector<std::string> menuItemsOG = {
        "Resume", "Restart Song", "Change Difficulty", "Toggle Practice Mode", "Botplay", "Exit to menu"};
    // Every difficulty's display name, then "BACK".
    std::vector<std::string> difficultyChoices;
    int curSelected = 0;
    std::shared_ptr<FlxSound> pauseMusic;
    std::shared_ptr<FlxText> practiceText;
    std::shared_ptr<FlxText> botplayText;

    void update(double elapsed) override;
    // Stops the pause music.
    void destroy() override;

    void changeSelection(int change = 0);
    // Rebuilds the visible labels from menuItems, highlighting the first.
    void regenMenu();

    // Volume the pause music rises to, and how fast (per second).
    static constexpr double MUSIC_VOLUME = 0.5;
    static constexpr double MUSIC_RISE_PER_SECOND = 0.01;
    static constexpr double SCROLL_VOLUME = 0.4;
    static constexpr double DIM_ALPHA = 0.6;
    static constexpr double ROW_SPACING = 70;
    static constexpr double FIRST_ROW_Y = 30;

private:
    void addMenuItems();
    void chooseDifficulty(int difficulty);
    // Everything of the overlay draws on the camera it opened on.
    void useOverlayCamera(FlxBasic& object) const;

    std::shared_ptr<FlxCamera> overlayCamera_;
    // The key that paused the song is still down in the frame the overlay opens; it must not
    // also choose the first item.
    bool openingFrame_ = true;
};
