#pragma once

#include <functional>
#include <memory>

#include "screens/MusicBeatState.hpp"

class FlxSprite;

// The rare joke pause: a whole screen in place of the play screen, with a dancing character and
// two buttons. Left or right toggles between replay and cancel; accept replays the song from its
// start or leaves for the main menu. There is no back action and no way to resume.
class JesterPause : public MusicBeatState {
public:
    JesterPause();

    std::shared_ptr<FlxSprite> replayButton;
    std::shared_ptr<FlxSprite> cancelButton;
    // Replay is the chosen button.
    bool replaySelect = false;

    void create() override;
    void update(double elapsed) override;
    // Toggles the chosen button: frame 1 of a button is its highlighted look, frame 0 its idle one.
    void changeThing();

    // Makes a fresh play screen for the replay; set by the play screen (no play screen can be
    // made here without one). Unset, the replay restarts nothing and logs it.
    static inline std::function<std::shared_ptr<FlxState>()> playStateFactory;

    static constexpr double DANCE_FPS = 13;
    static constexpr double DANCER_Y = 30;
    static constexpr double BUTTON_Y = 0.7;   // of the screen height
    static constexpr double REPLAY_X = 0.28;  // of the screen width
    static constexpr double CANCEL_X = 0.58;
};
