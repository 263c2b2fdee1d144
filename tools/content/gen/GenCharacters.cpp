// GenCharacters <assetsDir>: the singers' atlases (player, opponent, girlfriend and the player's
// death animations), their health icons, the story-menu characters and the preloaded picture.
// Every frame of a character has its top left corner and the figure its anchor in one place, so
// the character files need no per-animation offsets.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AtlasBuilder.hpp"
#include "Canvas.hpp"
#include "Cast.hpp"
#include "Figure.hpp"

namespace {

using content::addAnim;
using content::Character;
using content::Dir;
using content::ease;
using content::Eyes;
using content::icon;
using content::idleFrame;
using content::kneel;
using content::Look;
using content::missFrame;
using content::onTwos;
using content::PI;
using content::Pose;
using content::progress;
using content::singFrame;

// The four numbers are the frame's width and height, then the point the figure is placed at: x 210
// is the middle of 420, and the ground line at 425 leaves 15 pixels below it. The idle pose set
// here is the base that the player's animations are built from, so changing an arm angle shifts
// them too.
Character player() {
    Character c{content::boyLook(), {}, 420, 440, 210, 425};
    c.idle.armL = -0.25, c.idle.elbowL = -0.3, c.idle.armR = 0.35, c.idle.elbowR = 2.4;
    return c;
}

Character opponent() {
    Character c{content::tallLook(), {}, 480, 600, 240, 585};
    c.idle.armL = -0.3, c.idle.elbowL = 2.3, c.idle.armR = 0.2, c.idle.elbowR = -0.2, c.idle.mouth = 0.05;
    return c;
}

// Her ground line, 452, lies well above the bottom of the 600 pixel frame, unlike the two standing
// singers', which is 15 pixels from it. The crouch, stance and empty hands set here reach each
// animation that copies the idle pose. girlAtlas repeats the arm angles 0.55 as plain numbers in
// the dance, so the two places have to change together.
Character girl() {
    Character c{content::girlLook(), {}, 560, 600, 280, 452};
    c.idle.crouch = 1, c.idle.armL = -0.55, c.idle.elbowL = 0.9, c.idle.armR = 0.55, c.idle.elbowR = -0.9;
    c.idle.holdsMic = false, c.idle.stance = 1.3;
    c.speaker = true;
    return c;
}

// Draws one complete player sheet for the given look and writes it to base, a path without
// extension. The outfits go through this same function, so their sheets carry identical animation
// names and can stand in for one another. Nothing reaches the disk until the write at the end.
void playerAtlas(const std::string& base, const Character& c) {
    content::AtlasBuilder atlas(true);
    const Pose& i = c.idle;
    addAnim(atlas, c, "BF idle dance", 12, [&](int f, int n) { return idleFrame(i, f, n); });
    const char* names[4] = {"left", "down", "up", "right"};
    for (int d = 0; d < 4; ++d) {
        // names[d] labels the pose made for Dir(d), so the order of the names has to follow the
        // order of the enum. Swapping two entries would put, say, the left pose under the "down"
        // prefix.
        addAnim(atlas, c, std::string("bf sing ") + names[d], 5,
                [&, d](int f, int n) { return singFrame(i, Dir(d), f, n); });
        addAnim(atlas, c, std::string("bf miss ") + names[d], 4,
                [&, d](int f, int n) { return missFrame(i, Dir(d), f, n); });
    }
    // The offset follows half a sine wave: 0 at progress 0, -12 at 0.5 and 0 again at 1, so the
    // animation starts and ends at rest height.
    addAnim(atlas, c, "bf hey", 6, [&](int f, int n) {
        Pose p = i;
        p.armL = -2.75, p.elbowL = -0.35, p.mouth = 0.7, p.eyes = Eyes::Closed;
        p.y = -12 * std::sin(PI * progress(f, n));
        return p;
    });
    // The figure shakes by frame parity: x runs -5, 5, -5, 5. With an even number of frames the
    // swing also alternates where the loop wraps; an odd number would give two equal frames in a
    // row there.
    addAnim(atlas, c, "bf scared", 4, [&](int f, int) {
        Pose p = i;
        p.armL = -1.0, p.elbowL = -1.9, p.armR = 1.0, p.elbowR = 1.9, p.eyes = Eyes::Wide, p.frown = true;
        p.sweat = 0.8, p.crouch = 0.2, p.x = (f % 2 ? 5 : -5);
        return p;
    });
    // Starts at the full blow and eases back to the idle pose. Eyes and frown switch at fixed
    // moments instead of blending, so they are set after lerp and replace whatever it gave: the
    // eyes open at progress 0.5, while the frown lasts until 0.8.
    addAnim(atlas, c, "bf hurt", 6, [&](int f, int n) {
        const double t = progress(f, n);
        Pose hit = i;
        hit.lean = 0.3, hit.x = 22, hit.armL = -1.4, hit.armR = 1.6, hit.frown = true, hit.tint = 0.35;
        Pose p = content::lerp(hit, i, ease(t));
        p.eyes = t < 0.5 ? Eyes::Crossed : Eyes::Open, p.frown = t < 0.8;
        return p;
    });
    // The three death animations meet in this one pose: the start blends towards it, the loop
    // sways around it and the confirm blends away from it. Changing it for one of them alone would
    // make a jump between them.
    const Pose down = kneel(i);
    // Kneeling, his knees and shoes reach below the standing frame: the death frames are taller,
    // their top left corner where the others' is, so nothing moves.
    Character low = c;
    // Only the height grows, from 440 to 480. The anchor stays at 425, which now leaves 55 pixels
    // below the ground line.
    low.h += 40;
    // The fall and the glow of the death animations change slowly enough to be drawn on twos.
    addAnim(atlas, low, "bf death start", 16, [&](int f, int n) {
        // The frame is snapped before its progress is taken, so frames that snap to the same
        // number get the same t and with it an identical pose.
        const double t = progress(onTwos(f, n), n);
        // The first quarter goes from idle to the jolt. Dividing by 0.25 stretches it to the full
        // range of the blend: t = 0.125 gives 0.5.
        if (t < 0.25) {
            Pose jolt = i;
            jolt.lean = 0.2, jolt.armL = -2.2, jolt.armR = 2.3, jolt.eyes = Eyes::Wide, jolt.mouth = 0.9;
            return content::lerp(i, jolt, t / 0.25);
        }
        // The remaining three quarters go from the jolt to the knees, with t = 0.25 mapped to 0
        // and t = 1 to 1; t = 0.625 is halfway. The jolt is built anew from the idle without the
        // microphone and the wide mouth, so this blend sets out from a pose that has neither.
        Pose jolt = i;
        jolt.lean = 0.2, jolt.armL = -2.2, jolt.armR = 2.3, jolt.eyes = Eyes::Wide, jolt.holdsMic = false;
        Pose p = content::lerp(jolt, down, ease((t - 0.25) / 0.75));
        return p;
    });
    // The phase is f / n and not progress, so the frame after the last would equal the first and
    // the loop has no doubled frame: of 10 frames, frame 9 has an offset of about -1.8 and frame
    // 10 would be back at 0. The sway is added to the kneeling pose's own values, which must not
    // be overwritten.
    addAnim(atlas, low, "bf death loop", 10, [&](int f, int n) {
        Pose p = down;
        p.y += 3 * std::sin(2 * PI * f / n);
        p.headTilt += 0.03 * std::sin(2 * PI * f / n);
        return p;
    });
    addAnim(atlas, low, "bf death confirm", 12, [&](int f, int n) {
        const double t = progress(onTwos(f, n), n);
        Pose up = i;
        up.armL = -1.9, up.armR = 1.9, up.elbowL = up.elbowR = 0, up.eyes = Eyes::Closed, up.holdsMic = false;
        up.mouth = 0.5;
        // The rise runs half as fast again as the animation and is capped at 1: t = 0.5 gives
        // 0.75, and from t = 2/3 he holds the raised pose while the glow goes on growing to the
        // end.
        Pose p = content::lerp(down, up, ease(std::min(1.0, t * 1.5)));
        p.glow = t;
        p.eyes = t < 0.3 ? Eyes::Crossed : Eyes::Closed;
        return p;
    });
    atlas.write(base);
}

// Same scheme as the player's sheet, but with no miss, fear, hurt or death animations. It takes
// the images folder instead of a full base path because this singer has a single outfit.
void opponentAtlas(const std::string& images) {
    const Character c = opponent();
    content::AtlasBuilder atlas(true);
    const Pose& i = c.idle;
    addAnim(atlas, c, "dad idle", 12, [&](int f, int n) { return idleFrame(i, f, n); });
    const char* names[4] = {"left", "down", "up", "right"};
    for (int d = 0; d < 4; ++d)
        addAnim(atlas, c, std::string("dad sing ") + names[d], 5,
                [&, d](int f, int n) { return singFrame(i, Dir(d), f, n); });
    addAnim(atlas, c, "dad hey", 6, [&](int f, int n) {
        Pose p = i;
        p.armR = 2.7, p.elbowR = 0.3, p.mouth = 0.7, p.eyes = Eyes::Closed;
        p.y = -10 * std::sin(PI * progress(f, n));
        return p;
    });
    atlas.write(images + "characters/dad");
}

void girlAtlas(const std::string& base, const Character& c) {
    content::AtlasBuilder atlas(true);
    const Pose& i = c.idle;
    // Runs twice, for side -1 (left) and 1 (right), so one pose function makes both dances as
    // mirror images. The second function gives addAnim a value that falls as the dance proceeds,
    // counted on the same snapped frames as the pose so that shared drawings stay shared.
    for (int side = -1; side <= 1; side += 2) {
        // The sway is slow: drawn on twos, half its frames are shared.
        addAnim(
            atlas, c, side < 0 ? "gf dance left" : "gf dance right", 15,
            [&, side](int f, int n) {
                // Overwriting f makes every later use in this function see the snapped frame; a
                // use of the raw number would make neighbouring drawings differ again.
                f = onTwos(f, n);
                Pose p = idleFrame(i, f, n);
                const double sway = std::sin(PI * progress(f, n));
                p.headTilt = side * 0.22 * sway, p.lean = side * 0.06 * sway;
                p.hairSwing = -side * sway;
                // The comparison counts as 0 or 1, so just one arm moves. At full sway on the left
                // side armL goes from -0.55 to -0.9 while armR stays at 0.55.
                p.armL = -0.55 - 0.35 * sway * (side < 0), p.armR = 0.55 + 0.35 * sway * (side > 0);
                return p;
            },
            [](int f, int n) { return 1.0 - progress(onTwos(f, n), n); });
    }
    addAnim(atlas, c, "gf cheer", 8, [&](int f, int n) {
        Pose p = i;
        p.armL = -2.6, p.armR = 2.6, p.elbowL = -0.3, p.elbowR = 0.3, p.mouth = 0.9, p.eyes = Eyes::Closed;
        p.y = -14 * std::sin(PI * progress(f, n));
        return p;
    });
    // The tears grow from 0.4 to 1 over the animation, and the 2 pixel offset on odd frames makes
    // the sob.
    addAnim(atlas, c, "gf sad", 8, [&](int f, int n) {
        Pose p = i;
        p.headTilt = 0.35, p.tears = 0.4 + 0.6 * progress(f, n), p.frown = true, p.eyes = Eyes::Closed;
        p.y = 2 * (f % 2);
        return p;
    });
    addAnim(atlas, c, "gf scared", 4, [&](int f, int) {
        Pose p = i;
        p.armL = -1.2, p.elbowL = -1.8, p.armR = 1.2, p.elbowR = 1.8, p.eyes = Eyes::Wide, p.frown = true;
        p.sweat = 0.8, p.x = (f % 2 ? 4 : -4);
        return p;
    });
    const char* names[4] = {"gf sing left", "gf sing down", "gf sing up", "gf sing right"};
    for (int d = 0; d < 4; ++d) {
        addAnim(atlas, c, names[d], 5, [&, d](int f, int n) {
            Pose p = singFrame(i, Dir(d), f, n);
            // Brings the common singing pose back to her seat: crouch and stance are reset to the
            // seated values and the sideways reach is halved. A positive y is dropped and a
            // negative one halved, so 8 becomes 0 and -8 becomes -4.
            p.crouch = 1, p.x *= 0.5, p.y = std::min(0.0, p.y) * 0.5, p.stance = i.stance;
            return p;
        });
    }
    // The harbour's train blows her hair across, and it falls back once the train has gone.
    addAnim(atlas, c, "gf hair blowing", 6, [&](int f, int n) {
        Pose p = i;
        // The swing moves between -1.6 and -1.2 around -1.4, with phase f / n so that the loop
        // closes. The landing below sets out from the same -1.4; keep the two equal.
        p.hairSwing = -1.4 + 0.2 * std::sin(2 * PI * f / n), p.eyes = Eyes::Closed, p.lean = -0.05;
        p.armR = 1.9, p.elbowR = 1.6;
        return p;
    });
    addAnim(atlas, c, "gf hair landing", 12, [&](int f, int n) {
        Pose p = i;
        const double t = progress(onTwos(f, n), n);
        // The first term lets go of the blown position as ease rises. The second adds three half
        // swings whose size shrinks with 1 - t, so the hair settles at 0 instead of stopping
        // short.
        p.hairSwing = -1.4 * (1 - ease(t)) + 0.3 * std::sin(PI * t * 3) * (1 - t);
        p.eyes = t < 0.5 ? Eyes::Closed : Eyes::Open;
        return p;
    });
    atlas.write(base);
}

void menuCharacters(const std::string& images) {
    // Story-menu characters: smaller figures with one idle loop (and the player's confirm).
    Character bf = player();
    // Only this local copy shrinks; the frame and anchor remain those of the full-size player.
    bf.look.size = 0.85;
    content::AtlasBuilder bfAtlas(true);
    addAnim(bfAtlas, bf, "bf menu idle", 12, [&](int f, int n) { return idleFrame(bf.idle, f, n); });
    addAnim(bfAtlas, bf, "bf menu confirm", 6, [&](int f, int n) {
        Pose p = bf.idle;
        p.armL = -2.75, p.elbowL = -0.35, p.mouth = 0.7, p.eyes = Eyes::Closed;
        p.y = -12 * std::sin(PI * progress(f, n));
        return p;
    });
    bfAtlas.write(images + "menucharacters/menu_bf");

    Character gf = girl();
    content::AtlasBuilder gfAtlas(true);
    addAnim(
        gfAtlas, gf, "gf menu idle", 14,
        [&](int f, int n) {
            // Two passes of a seven-frame idle, frames 0 to 6 leaning to one side and 7 to 13 to
            // the other. The sine is 0 at the first and last frame of a pass and 1 at its fourth,
            // so the side changes while the head is upright. The 14 above and each 7 and 6 here
            // belong together, which is why n goes unused.
            Pose p = idleFrame(gf.idle, f % 7, 7);
            const double side = f < 7 ? -1 : 1;
            p.headTilt = side * 0.2 * std::sin(PI * (f % 7) / 6.0);
            p.hairSwing = -side * std::sin(PI * (f % 7) / 6.0);
            (void)n;
            return p;
        },
        [](int f, int) { return 1.0 - (f % 7) / 6.0; });
    gfAtlas.write(images + "menucharacters/menu_gf");

    Character dad = opponent();
    dad.look.size = 1.0;
    content::AtlasBuilder dadAtlas(true);
    addAnim(dadAtlas, dad, "M Dad Idle", 12, [&](int f, int n) { return idleFrame(dad.idle, f, n); });
    dadAtlas.write(images + "menucharacters/Menu_Dad");
}

// The gag pause screen's dancer: the player doing a silly wiggle, 13 frames a second.
void gagDancer(const std::string& images) {
    Character c = player();
    content::AtlasBuilder atlas(true);
    addAnim(atlas, c, "funnyThing", 13, [&](int f, int n) {
        // One full turn over the animation, so the last frame leads back into the first. The
        // absolute value makes the body bob twice per turn, and the PI added for the right arm
        // keeps the arms mirror images: a quarter turn in they stand at -1.6 and 1.6.
        const double a = 2 * PI * f / n;
        Pose p = c.idle;
        p.lean = 0.2 * std::sin(a), p.x = 18 * std::sin(a), p.y = -10 * std::abs(std::sin(a));
        p.armL = -2.2 + 0.6 * std::sin(a), p.armR = 2.2 + 0.6 * std::sin(a + PI), p.elbowL = p.elbowR = 0;
        p.holdsMic = false, p.mouth = 0.8, p.eyes = f % 4 < 2 ? Eyes::Closed : Eyes::Open, p.stance = 1.4;
        return p;
    });
    atlas.write(images + "pauseAlt/bfLol");
}

// The preload screen keeps this picture for the whole run, and no screen draws it: the player's
// rest pose at a quarter of his size, not a copy of his whole sheet.
void preloadedPlayer(const std::string& path, const Character& c) {
    // Rounded up so that no edge is cut: 420 by 440 becomes 105 by 110. The scale is set on the
    // context before drawing, which lets drawFigure work with the full-size anchor.
    constexpr double SIZE = 0.25;
    cairo_surface_t* img = content::newImage(int(std::ceil(c.w * SIZE)), int(std::ceil(c.h * SIZE)));
    cairo_t* cr = cairo_create(img);
    cairo_scale(cr, SIZE, SIZE);
    content::drawFigure(cr, c.look, c.idle, c.cx, c.groundY);
    cairo_destroy(cr);
    content::save(img, path);
}

}  // namespace

// Spreads the sheets over threads. Each job makes its own characters and no two jobs write the
// same path, so they need no lock among themselves here; a new job has to keep to that.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenCharacters <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    const std::string shared = std::string(argv[1]) + "/shared/images/";
    std::vector<std::thread> jobs;
    jobs.emplace_back([&] {
        playerAtlas(images + "characters/BOYFRIEND", player());
        preloadedPlayer(shared + "characters/bf.png", player());
    });
    jobs.emplace_back([&] { opponentAtlas(images); });
    jobs.emplace_back([&] { girlAtlas(images + "characters/gf", girl()); });
    // The stages' own outfits: on the convoy, at the winter mall and in the pixel week. Only his
    // clothes change: the head stays the one on his health icon, cap and all.
    jobs.emplace_back([&] {
        Character car = player();
        car.look.top = content::Rgb::hex(0x2B3A67), car.look.sleeve = content::Rgb::hex(0x22305A);
        playerAtlas(images + "characters/bfCar", car);
        Character winter = player();
        winter.look.top = content::Rgb::hex(0xC8283C), winter.look.sleeve = content::Rgb::hex(0xF2F2F2);
        playerAtlas(images + "characters/bfChristmas", winter);
    });
    jobs.emplace_back([&] {
        Character pixel = player();
        pixel.pixel = 6;
        playerAtlas(images + "characters/bfPixel", pixel);
    });
    jobs.emplace_back([&] {
        Character car = girl();
        // The sleeve reads the top set just before it; the comma operator guarantees that order.
        car.look.top = content::Rgb::hex(0x7B2CBF), car.look.sleeve = car.look.top;
        girlAtlas(images + "characters/gfCar", car);
        Character winter = girl();
        winter.look.top = content::Rgb::hex(0x1E8C4A), winter.look.sleeve = winter.look.top;
        winter.look.hair = content::Rgb::hex(0xB8452A);
        girlAtlas(images + "characters/gfChristmas", winter);
        Character pixel = girl();
        pixel.pixel = 6;
        girlAtlas(images + "characters/gfPixel", pixel);
    });
    jobs.emplace_back([&] {
        menuCharacters(images);
        gagDancer(images);
    });
    jobs.emplace_back([&] {
        icon(images + "icons/icon-bf.png", content::boyLook());
        icon(images + "icons/icon-dad.png", content::tallLook());
        icon(images + "icons/icon-gf.png", content::girlLook());
        Look old = content::boyLook();
        old.cap = content::Rgb::hex(0x8FA37A), old.hair = content::Rgb::hex(0x6B6B52);
        icon(images + "icons/icon-bf-old.png", old);
        // Starts from a default Look, not from a singer's, and sets just skin, hair, eye colour
        // and facing.
        Look face;
        face.skin = content::Rgb::hex(0xD9D9D9), face.hair = content::Rgb::hex(0x7F7F7F);
        face.eyeColour = content::Rgb::hex(0x222222), face.faceSide = 0;
        icon(images + "icons/icon-face.png", face);
        icon(images + "icons/icon-bf-pixel.png", content::boyLook(), true);
    });
    // The jobs hold references to images and shared, so they must end before main does. Destroying
    // a std::thread that is still joinable would also terminate the program.
    for (auto& j : jobs) j.join();
    return 0;
}
