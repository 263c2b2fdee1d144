#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxPoint.hpp"
#include "reflect/Value.hpp"
#include "screens/MusicBeatSubstate.hpp"

class Boyfriend;
class FlxObject;
class FlxTimer;

// The play screen's script calls the overlay makes; the play screen fills them (its callOnLuas and
// setOnLuas). Either may be empty: the overlay then has no scripts to tell.
struct GameOverHooks {
    // Raises a hook in every script; the overlay ignores the answers.
    std::function<void(const std::string& name, const std::vector<Value>& args)> callOnLuas;
    // Sets a global in every script.
    std::function<void(const std::string& name, const Value& value)> setOnLuas;
};

// The overlay over a play screen whose player has run out of health: only the dead player
// character, its death animation, a camera glide onto it and the game-over music loop; accept
// retries the song, back leaves to the menu of the current mode. The play screen stays underneath
// and does not update, so the overlay raises its per-frame script hooks itself. It never closes
// itself; it ends with the screen change. Main thread only.
class GameOverSubstate : public MusicBeatSubstate {
public:
    // Character file of the dead player character; the other names are for scripts and stages.
    static inline std::string characterName = "bf";
    static inline std::string deathSoundName = "bsx_loss_sfx";
    // Music looped while the player is dead.
    static inline std::string loopSoundName = "gameOver";
    static inline std::string endSoundName = "gameOverEnd";
    // The values every play screen starts with.
    static void resetVariables();

    // (x, y): where the dead character stands (the living one's screen position); camX and camY
    // are accepted and unused.
    GameOverSubstate(double x, double y, double camX, double camY, GameOverHooks hooks = {});
    ~GameOverSubstate() override;

    std::shared_ptr<Boyfriend> bf;
    // The point the camera glides to: the middle of bf's frame.
    FlxPoint camFollow;
    // What the main camera follows once the glide has begun.
    std::shared_ptr<FlxObject> camFollowPos;
    bool updateCamera = false;
    std::string stageSuffix;
    GameOverHooks hooks;
    // The retry has started.
    bool isEnding = false;

    void update(double elapsed) override;
    void beatHit() override {}
    void destroy() override;

    // Starts the game-over loop music.
    void coolStartDeath(double volume = 1.0);
    // Starts the retry (once): the confirm animation, then the fade to black and the restart.
    void endBullshit();

    // "firstDeath" frame at which the camera starts to glide.
    static constexpr int GLIDE_FRAME = 12;
    // Fraction of the remaining glide per second (1 % a frame at 60 frames a second).
    static constexpr double GLIDE_RATE = 0.6;
    static constexpr double OVERLAY_BPM = 100;
    static constexpr double CONFIRM_SECONDS = 0.7;  // confirm animation before the fade
    static constexpr double FADE_SECONDS = 2.0;

    // Makes the statics reachable by name ("GameOverSubstate") and the fields of the overlay. Idempotent.
    static void registerMembers();

private:
    void raise(const std::string& name, const std::vector<Value>& args);

    std::shared_ptr<FlxTimer> retryTimer_;
};
