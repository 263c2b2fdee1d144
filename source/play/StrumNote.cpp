/*
 * Builds one receptor arrow for either the pixel or the atlas look and keeps its drawing offsets
 * right as animations change. The constructor registers the animations under the same names in
 * both looks, so playAnim needs no look-specific names. postAddedToGroup then starts "static" and
 * moves the arrow to its lane. Later, whoever sets resetAnim lets update count it down and return
 * the arrow to rest through playAnim.
 */
#include "play/StrumNote.hpp"

#include <cmath>
#include <cstdlib>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "characters/ColorSwap.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxGraphic.hpp"
#include "play/Note.hpp"
#include "songdata/Song.hpp"

namespace {
// Atlas receptors are drawn at 70 % of their size, like the notes.
constexpr double ATLAS_SCALE = 0.7;
// The confirm frames of atlas skins are larger than the rest; this re-centres them.
constexpr double CONFIRM_OFFSET = 13;
}  // namespace

StrumNote::StrumNote(double x_, double y_, int leData, int player_) : FlxSprite(x_, y_) {
    colorSwap = std::make_shared<ColorSwap>();
    shader = colorSwap->shader;
    noteData = leData;
    player = player_;

    std::string skin = Note::DEFAULT_SKIN;
    if (PlayStateStatics::SONG) {
        const std::string chart = PlayStateStatics::SONG->arrowSkin();
        // An empty or one-character skin name in the chart keeps the default skin.
        if (chart.size() > 1) skin = chart;
    }
    const int lane = std::abs(noteData);

    if (PlayStateStatics::isPixelStage) {
        if (auto graphic = Paths::image("pixelUI/" + skin)) {
            // The sheet is cut into 4 columns, one per lane, and 5 rows, so a lane's frames lie 4
            // apart. Lane 2 rests on frame 2, is pressed on 6 and 10, and confirms on 14 and 18 at
            // 12 fps instead of 24.
            loadGraphic(graphic, true, graphic->width / 4, graphic->height / 5);
        }
        animation.add("green", {6});
        animation.add("red", {7});
        animation.add("blue", {5});
        animation.add("purple", {4});
        antialiasing = false;
        setGraphicSize(std::trunc(width * PlayStateStatics::daPixelZoom));
        if (lane < 4) {
            animation.add("static", {lane});
            animation.add("pressed", {4 + lane, 8 + lane}, 12, false);
            animation.add("confirm", {12 + lane, 16 + lane}, lane == 2 ? 12 : 24, false);
        }
    } else {
        setFrames(Paths::getSparrowAtlas(skin));
        animation.addByPrefix("green", "arrowUP");
        animation.addByPrefix("blue", "arrowDOWN");
        animation.addByPrefix("purple", "arrowLEFT");
        animation.addByPrefix("red", "arrowRIGHT");
        antialiasing = ClientPrefs::globalAntialiasing;
        setGraphicSize(std::trunc(width * ATLAS_SCALE));
        static const char* const statics[] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};
        static const char* const words[] = {"left", "down", "up", "right"};
        if (lane < 4) {
            animation.addByPrefix("static", statics[lane]);
            animation.addByPrefix("pressed", std::string(words[lane]) + " press", 24, false);
            animation.addByPrefix("confirm", std::string(words[lane]) + " confirm", 24, false);
        }
    }
    // The hitbox follows the scaled size, so this has to come after setGraphicSize.
    updateHitbox();
    scrollFactor.set(0, 0);
}

void StrumNote::update(double elapsed) {
    if (resetAnim > 0) {
        resetAnim -= elapsed;
        if (resetAnim <= 0) {
            playAnim("static");
            resetAnim = 0;
        }
    }
    FlxSprite::update(elapsed);
}

// Adds to x instead of assigning it, so call it once per arrow; a second call would shift it
// again. In a 1280 px wide game, player 1 gets 640 px on top of the lane step and the margin of
// 50.
void StrumNote::postAddedToGroup() {
    playAnim("static");
    x += Note::swagWidth * noteData;
    x += 50;
    x += (FlxG::width / 2.0) * player;
    ID = noteData;
}

void StrumNote::playAnim(const std::string& anim, bool force) {
    animation.play(anim, force);
    // Frames differ in size between animations, so offsets and origin are recomputed after each
    // switch.
    centerOffsets();
    centerOrigin();
    colorSwap->set_hue(0);
    colorSwap->set_saturation(0);
    colorSwap->set_brightness(0);
    if (animation.name() == "confirm" && !PlayStateStatics::isPixelStage) updateConfirmOffset();
}

void StrumNote::updateConfirmOffset() {
    // Starts from freshly centred offsets, so repeated confirms don't add up the shift.
    centerOffsets();
    offset.x -= CONFIRM_OFFSET;
    offset.y -= CONFIRM_OFFSET;
}
