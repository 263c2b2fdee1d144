/*
 * Sets up a dancer whose single atlas prefix is cut into two half-dances, then swaps between them
 * on each dance() call. The danceDir flag carries the side from one call to the next, and scripts
 * can read it by name.
 */
#include "characters/BackgroundDancer.hpp"

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
constexpr double DANCE_FPS = 24;
// The prefix holds 30 frames: the left half is 0-14, the right half 15-29.
constexpr int HALF_FRAMES = 15;
}  // namespace

BackgroundDancer::BackgroundDancer(double x0, double y0) : FlxSprite(x0, y0) {
    registerMembers();
    danceDir = false;
    setFrames(Paths::getSparrowAtlas("convoy/convoyDancer"));
    // numberArray stops before its upper bound: 15 gives 0-14 here, and (30, 15) gives 15-29 for
    // the right half.
    animation.addByIndices("danceLeft", "bg dancer sketch PINK", CoolUtil::numberArray(HALF_FRAMES), "",
                           DANCE_FPS, false);
    animation.addByIndices("danceRight", "bg dancer sketch PINK",
                           CoolUtil::numberArray(2 * HALF_FRAMES, HALF_FRAMES), "", DANCE_FPS, false);
    // Matches danceDir being false, so the first dance() call goes to "danceRight".
    animation.play("danceLeft");
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BackgroundDancer::dance() {
    danceDir = !danceDir;
    animation.play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundDancer::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<BackgroundDancer>("BackgroundDancer")
            .parent("FlxSprite")
            .field("danceDir", &BackgroundDancer::danceDir)
            .method("dance", [](BackgroundDancer& d, const std::vector<Value>&) { d.dance(); });
        return true;
    }();
    (void)registered;
}
