#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FlxPoint.hpp"

class BGSprite;
class FlxBasic;
class FlxSprite;
class PlayState;

// One of the stages the game builds itself, by stage id (play/stages/ holds them; start-up plugs
// their factory into PlayState::stageMaker). The play screen calls these hooks on the stage named
// by curStage; a plain BuiltInStage is a stage with no built-in part (only its file and script).
// Owned by its play screen, which outlives it. Main thread only.
class BuiltInStage {
public:
    explicit BuiltInStage(PlayState& screen) : game(screen) {}
    virtual ~BuiltInStage() = default;
    BuiltInStage(const BuiltInStage&) = delete;
    BuiltInStage& operator=(const BuiltInStage&) = delete;

    // Builds the stage's objects and adds those drawn behind the characters.
    virtual void create() {}
    // Added after the girlfriend's group, before the opponent's.
    virtual void addBetweenGirlfriendAndOpponent() {}
    // Added after the three character groups.
    virtual void addInFrontOfCharacters() {}
    // Before the stage script starts (it may make its own blackout).
    virtual void beforeStageScript() {}
    // The screen has just inserted its own blackout sprite `black`.
    virtual void afterBlackout(const std::shared_ptr<FlxSprite>& black) { (void)black; }
    // The characters stand in their groups.
    virtual void afterCharacters() {}
    // The girlfriend of a chart that names none.
    virtual std::string girlfriend() const { return "gf"; }

    // Once a frame, before the characters and notes; `elapsed` in seconds.
    virtual void update(double elapsed) { (void)elapsed; }
    // On each new beat (game.curBeat), after the characters' dances.
    virtual void beatHit() {}
    // On each tick of the countdown, after the characters' dances.
    virtual void countdownTick() {}
    // Where the camera looks at the player, from his midpoint (before his camera offsets).
    virtual FlxPoint playerCamera(const FlxPoint& midpoint) const {
        return {midpoint.x - 100, midpoint.y - 100};
    }

    // The "Hey!" event makes the girlfriend cheer for `seconds`.
    virtual void onCheer(double seconds) { (void)seconds; }
    // The "Blackout Lights" event turns light `light` (1..5) on, or the lights out after
    // `lastLight` (0 when none was on).
    virtual void onLightOn(int light) { (void)light; }
    virtual void onLightsOut(int lastLight) { (void)lastLight; }
    // Any other chart event; every stage object of the screen hears it and answers its own.
    virtual void event(const std::string& name, const std::string& value1, const std::string& value2) {
        (void)name, (void)value1, (void)value2;
    }
    // The pause overlay opens (true) or closes: the stage's timers and tweens stop or go on.
    virtual void setPaused(bool paused) { (void)paused; }

protected:
    using Anims = std::optional<std::vector<std::string>>;

    // A prop kept in game.stageProps (not yet added to the screen).
    std::shared_ptr<BGSprite> prop(const std::string& image, double x, double y, double scrollX = 1,
                                   double scrollY = 1, const Anims& anims = std::nullopt, bool loop = false);
    // Adds `object` to the screen, in front of what is there.
    void put(const std::shared_ptr<FlxBasic>& object);
    // Resizes a prop to `factor` of its width, keeping its proportions.
    static void widthTimes(FlxSprite& sprite, double factor);
    // The dead player and his music in the pixel week's own look and sound.
    static void pixelGameOver();
    // The pixel week's camera on the player, further left and up.
    static FlxPoint pixelPlayerCamera(const FlxPoint& midpoint) {
        return {midpoint.x - 200, midpoint.y - 200};
    }

    PlayState& game;
};
