/*
 * Runs a background crowd that has two moods, each split into a left and a right half-dance. Both
 * moods use the same two animation names, so dance() only picks a side and swapDanceType() decides
 * which frames those names stand for.
 */
#include "characters/BackgroundGirls.hpp"

#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
constexpr double DANCE_FPS = 24;
// Each prefix holds 30 frames: the left half is 0-13 (frame 14 belongs to neither half), the
// right half 15-29.
constexpr int LEFT_END = 14;
constexpr int RIGHT_START = 15;
constexpr int RIGHT_END = 30;
}  // namespace

BackgroundGirls::BackgroundGirls(double x0, double y0) : FlxSprite(x0, y0) {
    registerMembers();
    // Starts as the opposite of the wanted mood, because swapDanceType() below flips it before
    // use: true becomes false, which selects "BG girls group".
    isPissed = true;
    danceDir = false;
    setFrames(Paths::getSparrowAtlas("dojo/bgFreaks"));
    swapDanceType();
    animation.play("danceLeft");
}

void BackgroundGirls::swapDanceType() {
    isPissed = !isPissed;
    const std::string prefix = isPissed ? "BG fangirls dissuaded" : "BG girls group";
    // Registered again under the same names, so dance() needs no knowledge of the mood. The upper
    // bound is left out: 14 gives frames 0-13.
    animation.addByIndices("danceLeft", prefix, CoolUtil::numberArray(LEFT_END), "", DANCE_FPS, false);
    animation.addByIndices("danceRight", prefix, CoolUtil::numberArray(RIGHT_END, RIGHT_START), "", DANCE_FPS,
                           false);
    // Moves the crowd onto the new frames straight away; it also flips danceDir.
    dance();
}

void BackgroundGirls::dance() {
    danceDir = !danceDir;
    animation.play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundGirls::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<BackgroundGirls>("BackgroundGirls")
            .parent("FlxSprite")
            .field("isPissed", &BackgroundGirls::isPissed)
            .field("danceDir", &BackgroundGirls::danceDir)
            .method("swapDanceType", [](BackgroundGirls& g, const std::vector<Value>&) { g.swapDanceType(); })
            .method("dance", [](BackgroundGirls& g, const std::vector<Value>&) { g.dance(); });
        return true;
    }();
    (void)registered;
}
