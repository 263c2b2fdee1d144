// GenScenery <assetsDir>: the painted stages of the weeks after the first: "spooky" (the haunted
// lane and its lightning), "harbor" (night city, lit windows, the train), "convoy" (sunset, the
// convoy, the roadside pole and its gags, the dancers), "mall" and "mallEvil". Sizes follow where
// the play screen puts each prop and how far its scroll factor lets the camera see past it.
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
#include "FontFace.hpp"
#include "Score.hpp"

namespace {

using content::PI;
using content::Rgb;
using content::save;
const Rgb INK = Rgb::hex(0x111111);

using Paint = std::function<void(cairo_t*)>;
// Paints one picture from start to finish before returning, so a paint callback may capture locals
// of its caller by reference. The cairo context is destroyed before the surface goes to save,
// which ends drawing on it while the surface itself still holds its pixels.
void still(const std::string& path, int w, int h, const Paint& paint) {
    cairo_surface_t* img = content::newImage(w, h);
    cairo_t* cr = cairo_create(img);
    paint(cr);
    cairo_destroy(cr);
    save(img, path);
}

void rect(cairo_t* cr, double x, double y, double w, double h, const Rgb& c) {
    cairo_rectangle(cr, x, y, w, h);
    content::setColour(cr, c);
    cairo_fill(cr);
}

// Each star is filled before the next arc begins. The fill clears the path; without it cairo_arc
// would draw a joining line from the end of one star to the start of the next.
void stars(cairo_t* cr, int w, int h, int count, unsigned long long seed) {
    content::Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        cairo_arc(cr, dice.below(w), dice.below(h), 1 + dice.below(3), 0, 2 * PI);
        content::setColour(cr, Rgb{1, 1, 0.92, 0.4 + 0.6 * dice.unit()});
        cairo_fill(cr);
    }
}

// ---- spooky: a crooked house at the end of a leaf-strewn lane, lit by lightning.
// Drawn at (-200, -100) with scroll 1; the characters' feet are near y 840-880 in the world.
constexpr int SPOOKY_W = 2300, SPOOKY_H = 1250;

// Draws the whole stage for one brightness of lightning. A flash of 0 is the plain night and 1 the
// full strike; values between mix the sky, walls, windows, lane and leaves toward their lit
// colours. Ink lines, door and trees ignore flash, so they stand out as silhouettes when the rest
// turns pale.
void spookyScene(cairo_t* cr, double flash) {
    const Rgb skyTop = Rgb::hex(0x0E0A24).mixed(Rgb::hex(0xBFC8FF), flash);
    const Rgb skyLow = Rgb::hex(0x3B2356).mixed(Rgb::hex(0xE8ECFF), flash);
    content::vGradient(cr, 0, 0, SPOOKY_W, SPOOKY_H, skyTop, skyLow);
    // Bolt and moon exclude each other: a flash above zero, however faint, draws the bolt at that
    // opacity, and exactly zero draws the moon instead.
    if (flash > 0) {
        // The bolt itself, jagged from the top.
        cairo_move_to(cr, 1700, 0);
        const double pts[][2] = {{1660, 120}, {1720, 160}, {1640, 320}, {1690, 340}, {1600, 520}};
        for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
        cairo_set_line_width(cr, 14);
        content::setColour(cr, Rgb{1, 1, 1, flash});
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, 1750, 200, 80, 0, 2 * PI);
        content::setColour(cr, Rgb::hex(0xF6EFC9));
        cairo_fill(cr);
    }
    // The house: a leaning body, a pointed roof, glowing windows.
    const Rgb wall = Rgb::hex(0x2A1E38).mixed(Rgb::hex(0x8E86B0), flash * 0.6);
    cairo_move_to(cr, 520, 860);
    cairo_line_to(cr, 560, 330);
    cairo_line_to(cr, 1480, 330);
    cairo_line_to(cr, 1540, 860);
    cairo_close_path(cr);
    content::fillAndInk(cr, wall, INK, 10);
    // The roof is painted after the walls because it has to cover their top edge at y 330; its
    // eaves come down to y 380 on the left and 350 on the right.
    cairo_move_to(cr, 470, 380);
    cairo_line_to(cr, 1000, 90);
    cairo_line_to(cr, 1560, 350);
    cairo_close_path(cr);
    content::fillAndInk(cr, wall.scaled(0.7), INK, 10);
    // The last window, at y 230, sits in the gable, so this loop has to follow the roof or that
    // window would be painted over.
    const double windows[][2] = {{680, 430}, {1250, 420}, {700, 640}, {1230, 640}, {960, 230}};
    for (auto& w : windows) {
        content::roundedRect(cr, w[0], w[1], 130, 150, 12);
        content::fillAndInk(cr, Rgb::hex(0xFFC94A).mixed(Rgb::hex(0xFFFFFF), flash), INK, 8);
        rect(cr, w[0] + 60, w[1], 10, 150, INK);
        rect(cr, w[0], w[1] + 70, 130, 10, INK);
    }
    // The door, and the lane in front where the singers stand.
    content::roundedRect(cr, 940, 610, 180, 250, 40);
    content::fillAndInk(cr, Rgb::hex(0x140C1C), INK, 8);
    // The lane begins at y 860, where the door (610 + 250) and the walls also end. Only the upper
    // colour of the gradient answers to flash, so the light fades toward the bottom of the
    // picture.
    content::vGradient(cr, 0, 860, SPOOKY_W, SPOOKY_H - 860,
                       Rgb::hex(0x3A2A22).mixed(Rgb::hex(0x8C7A70), flash), Rgb::hex(0x1A120E));
    rect(cr, 0, 860, SPOOKY_W, 8, INK);
    // The fixed seed and the same four draws for each leaf, whatever the flash, keep the leaves
    // where they are from one lightning frame to the next. A draw that depended on flash would
    // make them jump.
    content::Dice dice(22);
    for (int i = 0; i < 140; ++i) {
        // Fallen leaves.
        const double x = dice.below(SPOOKY_W), y = 880 + dice.below(SPOOKY_H - 890);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, dice.unit() * PI);
        cairo_scale(cr, 1.0, 0.5);
        cairo_arc(cr, 0, 0, 9 + dice.below(8), 0, 2 * PI);
        // Restoring before the fill is fine because cairo keeps the path outside the saved state,
        // with its points already transformed. The leaf stays a rotated ellipse of half height,
        // while the rotation and scale do not carry over to the next one.
        cairo_restore(cr);
        // Every third leaf, starting with the first, takes the darker brown.
        content::setColour(
            cr, (i % 3 ? Rgb::hex(0xB5541C) : Rgb::hex(0x7A2E12)).mixed(Rgb{1, 1, 1}, flash * 0.3));
        cairo_fill(cr);
    }
    // Bare trees at both sides.
    for (int side = 0; side < 2; ++side) {
        const double x = side ? 1950 : 200;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 60);
        content::setColour(cr, INK);
        cairo_move_to(cr, x, 890);
        cairo_curve_to(cr, x - 30, 700, x + 40, 500, x, 250);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 18);
        for (int b = 0; b < 5; ++b) {
            // Branches start 110 apart and alternate sides: b = 0 leaves the trunk at y 330 to the
            // left and ends at y 220, b = 1 leaves at y 440 to the right and ends at y 330.
            const double by = 330 + b * 110, dir = (b % 2 ? 1 : -1);
            cairo_move_to(cr, x, by);
            cairo_curve_to(cr, x + dir * 80, by - 40, x + dir * 160, by - 20, x + dir * 230, by - 110);
            cairo_stroke(cr);
        }
    }
}

// Writes the night scene twice, as a still and as an atlas with an idle and a strike animation.
// All of them use the same canvas size, so house, lane and trees fall on the same pixels in each.
void spooky(const std::string& images) {
    still(images + "halloween_bg_low.png", SPOOKY_W, SPOOKY_H, [](cairo_t* cr) { spookyScene(cr, 0); });
    content::AtlasBuilder atlas;
    atlas.addAnimation("halloweem bg0", 1, SPOOKY_W, SPOOKY_H,
                       [](cairo_t* cr, int, int) { spookyScene(cr, 0); });
    atlas.addAnimation("halloweem bg lightning strike", 3, SPOOKY_W, SPOOKY_H, [](cairo_t* cr, int f, int) {
        // The strike goes from full light to 0.45 to 0. The last frame is therefore the same
        // drawing as the idle frame, moon included, and going back to idle shows no jump.
        spookyScene(cr, f == 0 ? 1.0 : f == 1 ? 0.45 : 0.0);
    });
    atlas.write(images + "halloween_bg");
}

// ---- harbor: a night city across the water, a railway behind the platform.
void harbor(const std::string& images) {
    still(images + "harbor/sky.png", 2200, 1100, [](cairo_t* cr) {
        content::vGradient(cr, 0, 0, 2200, 1100, Rgb::hex(0x07102A), Rgb::hex(0x2C3E6B));
        stars(cr, 2200, 700, 260, 31);
        cairo_arc(cr, 400, 220, 70, 0, 2 * PI);
        content::setColour(cr, Rgb::hex(0xE9F0FF));
        cairo_fill(cr);
    });
    // The city and its windows share one layout, so a window picture lies exactly over its building.
    const int CW = 2400, CH = 1000;
    // One building: left edge, width and the y of its roof. Its foot is not stored, since each
    // tower runs down to the bottom of the picture.
    struct Tower {
        double x, w, top;
    };
    std::vector<Tower> towers;
    content::Dice dice(41);
    // Towers are laid from left to right with a gap of at least 10 until the next would start
    // beyond the picture. The last one may reach past the right edge, where the image cuts it off.
    // The list must be complete before the first picture below is painted, because the city and
    // all five window pictures read it.
    for (double x = 0; x < CW;) {
        const double w = 120 + dice.below(160);
        towers.push_back({x, w, 250.0 + dice.below(380)});
        x += w + 10 + dice.below(30);
    }
    still(images + "harbor/city.png", CW, CH, [&](cairo_t* cr) {
        for (const auto& t : towers) {
            rect(cr, t.x, t.top, t.w, CH - t.top, Rgb::hex(0x141B33));
            // The window grid starts 18 in from the tower's left edge and 30 below its roof, in
            // steps of 44 and 60. A tower 120 wide gets windows at offsets 18 and 62; the next,
            // 106, fails the limit of 90. The loops for the lit windows repeat these numbers and
            // must change together with them.
            for (double y = t.top + 30; y < CH - 60; y += 60)
                for (double x = t.x + 18; x < t.x + t.w - 30; x += 44)
                    rect(cr, x, y, 22, 30, Rgb::hex(0x2A3458));
        }
        rect(cr, 0, CH - 40, CW, 40, Rgb::hex(0x0B1024));
    });
    const uint32_t light[5] = {0x31A2FD, 0x31FD8C, 0xFB33F5, 0xFD4531, 0xFBA633};
    for (int i = 0; i < 5; ++i) {
        // Paints just the lit windows, in one colour for each picture, over the dark ones of the
        // city.
        still(images + "harbor/win" + std::to_string(i) + ".png", CW, CH, [&](cairo_t* cr) {
            // The seed changes with i, so each of the five pictures picks its own set of windows.
            // One draw is made for each window, lit or not, and a window is lit when the draw is
            // 0.
            content::Dice pick(100 + i);
            for (const auto& t : towers)
                for (double y = t.top + 30; y < CH - 60; y += 60)
                    for (double x = t.x + 18; x < t.x + t.w - 30; x += 44)
                        if (pick.below(3) == 0) rect(cr, x, y, 22, 30, Rgb::hex(light[i]));
        });
    }
    // Behind the train: the far platform, its lamps, and the ground with the rails the train's
    // wheels (world y about 690) run on.
    still(images + "harbor/behindTrain.png", 2700, 1000, [](cairo_t* cr) {
        rect(cr, 0, 430, 2700, 110, Rgb::hex(0x3A3F4F));
        rect(cr, 0, 430, 2700, 10, Rgb::hex(0x6F7789));
        for (double x = 100; x < 2700; x += 420) {
            rect(cr, x, 170, 16, 260, Rgb::hex(0x1E2230));
            cairo_arc(cr, x + 8, 170, 22, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0xFFE9A8), INK, 5);
        }
        // The ground goes down first, then the sleepers, then the rails. The sleepers fill y 634
        // to 648, between the upper rail, which ends at 634, and the lower one, which starts at
        // 650.
        rect(cr, 0, 540, 2700, 460, Rgb::hex(0x1A1A22));
        for (double x = 0; x < 2700; x += 40) rect(cr, x, 634, 24, 14, Rgb::hex(0x4A3A2A));
        rect(cr, 0, 628, 2700, 6, Rgb::hex(0x9AA0AA));
        rect(cr, 0, 650, 2700, 6, Rgb::hex(0x9AA0AA));
    });
    // The train: cars end to end, longer than the view, so its passing fills the screen.
    still(images + "harbor/train.png", 4400, 340, [](cairo_t* cr) {
        // Five cars at a pitch of 880 give the picture's 4400 width. Each body is 860 wide and set
        // in by 10, which leaves a gap of 20 between neighbours. Changing the number of cars or
        // the pitch means changing the width as well.
        for (int car = 0; car < 5; ++car) {
            const double x = car * 880;
            content::roundedRect(cr, x + 10, 20, 860, 280, 24);
            content::fillAndInk(cr, car % 2 ? Rgb::hex(0x8C1C24) : Rgb::hex(0x2F5D8C), INK, 8);
            rect(cr, x + 10, 200, 860, 26, Rgb::hex(0xE8E8E8));
            for (double wx = x + 60; wx < x + 820; wx += 150) {
                content::roundedRect(cr, wx, 60, 110, 100, 10);
                content::fillAndInk(cr, Rgb::hex(0xFFE7A0), INK, 6);
            }
            for (double wx : {x + 120, x + 260, x + 620, x + 760}) {
                cairo_arc(cr, wx, 310, 28, 0, 2 * PI);
                content::fillAndInk(cr, Rgb::hex(0x2A2A2A), INK, 6);
            }
        }
    });
    // The platform the singers stand on (its edge at world y 740), pillars at the sides.
    still(images + "harbor/street.png", 2700, 1100, [](cairo_t* cr) {
        content::vGradient(cr, 0, 690, 2700, 410, Rgb::hex(0x5A5E6E), Rgb::hex(0x2A2C36));
        rect(cr, 0, 690, 2700, 16, Rgb::hex(0xE8C13A));
        for (double x = 0; x < 2700; x += 90) rect(cr, x, 706, 3, 394, Rgb::hex(0x3A3D48));
        // The right pillar starts at 2550 so that its width of 150 ends flush with the picture at
        // 2700. The beam across the top is painted after both pillars and covers their upper ends.
        for (double x : {0.0, 2550.0}) {
            rect(cr, x, 0, 150, 1100, Rgb::hex(0x2E3140));
            rect(cr, x + 20, 0, 10, 1100, Rgb::hex(0x454A5E));
        }
        rect(cr, 0, 0, 2700, 70, Rgb::hex(0x22242F));
    });
}

// ---- convoy: sunset road, the convoy the singers ride, the roadside pole and its victims.
Rgb PINK = Rgb::hex(0xFF5FA2);

// Starts from the boy's look and replaces some fields; whatever is not set here, such as the
// shoes, keeps the boy's value. The hanging henchmen, their loose parts and the dancers all start
// from this look, so a change here reaches all three.
content::Look henchLook() {
    content::Look l = content::boyLook();
    l.top = PINK, l.sleeve = PINK.scaled(0.85), l.legs = Rgb::hex(0x3A2A40), l.hasCap = false;
    l.hair = Rgb::hex(0x2A1A2A), l.skin = Rgb::hex(0xF0C8A8), l.size = 0.9, l.faceSide = 0;
    return l;
}

void convoy(const std::string& images) {
    still(images + "convoy/convoySunset.png", 2600, 1400, [](cairo_t* cr) {
        // The context takes its own reference to the gradient in cairo_set_source, so the
        // reference held here can be dropped once the fill is done. The stops are fractions of the
        // 1400 height: 0.5 is y 700 and 0.75 is y 1050.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1400);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.1, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.95, 0.45, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 0.75, 1.0, 0.75, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.25, 0.3);
        cairo_rectangle(cr, 0, 0, 2600, 1400);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // With y running downward, the arc from PI to 2 PI is the upper half of the circle, which
        // makes a half sun resting on y 900.
        cairo_arc(cr, 1300, 900, 260, PI, 2 * PI);
        content::setColour(cr, Rgb::hex(0xFFE08A));
        cairo_fill(cr);
        // Far hills and the road's vanishing strip.
        cairo_move_to(cr, 0, 900);
        // Two sine waves of different length add up to the ridge, which stays between y 800 and
        // 960. The lines after the loop take the outline down to the bottom corners so that it
        // fills as solid ground.
        for (int x = 0; x <= 2600; x += 100)
            cairo_line_to(cr, x, 880 - 60 * std::sin(x / 300.0) - 20 * std::sin(x / 77.0));
        cairo_line_to(cr, 2600, 1400);
        cairo_line_to(cr, 0, 1400);
        cairo_close_path(cr);
        content::setColour(cr, Rgb::hex(0x5A2A4A));
        cairo_fill(cr);
    });
    // A road sign on a tall pole: it sweeps past when the convoy passes under it.
    still(images + "gore/metalPole.png", 140, 1300, [](cairo_t* cr) {
        rect(cr, 50, 0, 40, 1300, Rgb::hex(0x7D8594));
        rect(cr, 50, 0, 12, 1300, Rgb::hex(0xB8C0CC));
        // The outline is stroked last so that neither the grey of the pole nor its light strip
        // covers the ink.
        cairo_rectangle(cr, 50, 0, 40, 1300);
        cairo_set_line_width(cr, 6);
        content::setColour(cr, INK);
        cairo_stroke(cr);
    });
    still(images + "gore/coldHeartKiller.png", 560, 320, [](cairo_t* cr) {
        content::roundedRect(cr, 20, 20, 520, 240, 24);
        content::fillAndInk(cr, Rgb::hex(0x1E7A46), Rgb::hex(0xF2F2F2), 12);
        const content::FontFace font(content::boldSansPath());
        // The face and size must be set on the context before cairo_show_text. The point given by
        // cairo_move_to is the left end of the text's baseline, not its top corner.
        font.use(cr, 96);
        content::setColour(cr, Rgb::hex(0xF2F2F2));
        cairo_move_to(cr, 90, 175);
        cairo_show_text(cr, "DUCK!");
    });
    still(images + "convoy/fastCarLol.png", 560, 240, [](cairo_t* cr) {
        cairo_move_to(cr, 20, 170);
        cairo_curve_to(cr, 40, 90, 160, 60, 260, 60);
        cairo_curve_to(cr, 380, 60, 440, 110, 540, 130);
        cairo_line_to(cr, 540, 180);
        cairo_line_to(cr, 20, 190);
        cairo_close_path(cr);
        content::fillAndInk(cr, Rgb::hex(0x27C1D9), INK, 8);
        for (double x : {130.0, 430.0}) {
            cairo_arc(cr, x, 190, 40, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0x222222), INK, 8);
        }
        for (int i = 0; i < 4; ++i) rect(cr, 560 - 20, 100 + i * 22, 20, 6, Rgb{1, 1, 1, 0.5});
    });
    // The second truck, far behind, carrying the dancers: its bed (image y 10) is where their feet
    // land; the bed rocks and the wheels spin.
    content::AtlasBuilder bg;
    bg.addAnimation("background convoy pink", 4, 2000, 300, [](cairo_t* cr, int f, int) {
        // Odd frames sit 3 pixels lower than even ones. Just the bed takes this offset; the wheels
        // keep their height, so the truck seems to rock on them.
        const double bob = (f % 2) * 3;
        content::roundedRect(cr, 10, 10 + bob, 1980, 200, 30);
        content::fillAndInk(cr, PINK.scaled(0.8), INK, 10);
        rect(cr, 10, 10 + bob, 1980, 20, PINK);
        for (double x = 160; x < 2000; x += 400) {
            cairo_arc(cr, x, 230, 55, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0x222222), INK, 8);
            // The bar across each wheel turns by 45 degrees a frame. After four frames it has made
            // half a turn, and since a bar through the hub looks the same half a turn later, the
            // loop closes without a jump.
            const double a = f * PI / 4;
            content::limb(cr, x - 30 * std::cos(a), 230 - 30 * std::sin(a), x + 30 * std::cos(a),
                          230 + 30 * std::sin(a), 8, Rgb::hex(0x777777), INK, 2);
        }
    });
    bg.write(images + "convoy/bgConvoy");
    // The truck the singers ride: its roof is their floor (world y about 620).
    content::AtlasBuilder drive;
    drive.addAnimation("Convoy stage", 4, 2600, 620, [](cairo_t* cr, int f, int) {
        const double bob = (f % 2) * 3;
        rect(cr, 0, 60 + bob, 2600, 40, Rgb::hex(0xD8D8E0));
        rect(cr, 0, 100 + bob, 2600, 360, Rgb::hex(0x8C8FA3));
        rect(cr, 0, 60 + bob, 2600, 8, INK);
        for (double x = 80; x < 2600; x += 300) rect(cr, x, 100 + bob, 8, 360, Rgb::hex(0x6E7086));
        // The seed differs from frame to frame, so the streaks on the road land in new places each
        // time and the road seems to rush by.
        content::Dice dust(f + 1);
        // The road is painted after the truck's side, whose lower edge is at y 460 or, on odd
        // frames, 463. Painting it over the side hides that movement, and the wheels are drawn
        // later still, on top of both.
        rect(cr, 0, 460, 2600, 160, Rgb::hex(0x3A3A44));
        for (int i = 0; i < 40; ++i)
            rect(cr, dust.below(2600), 470 + dust.below(140), 80 + dust.below(120), 4, Rgb{1, 1, 1, 0.25});
        for (double x = 250; x < 2600; x += 560) {
            cairo_arc(cr, x, 480, 70, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0x1E1E1E), INK, 8);
        }
    });
    drive.write(images + "convoy/convoyDrive");

    // The henchmen: on the rail, dropping, and the pieces flying off.
    content::AtlasBuilder gore(true);
    const content::Look hench = henchLook();
    // Shared pose for the living and the struck henchman. The same sway is added to both raised
    // arms, so they swing to one side together, and the body leans with them at 0.3 of the angle.
    // The slump flag changes just the eyes and the mouth.
    auto hanging = [&](cairo_t* cr, double sway, bool slump) {
        content::Pose p;
        p.holdsMic = false, p.eyes = slump ? content::Eyes::Crossed : content::Eyes::Wide;
        p.armL = -2.6 + sway, p.armR = 2.6 + sway, p.elbowL = p.elbowR = 0, p.lean = sway * 0.3;
        p.mouth = slump ? 0.2 : 0.8;
        content::drawFigure(cr, hench, p, 200, 420);
    };
    // The sine runs through one full period in n frames, so the step from the last frame back to
    // the first is as even as the others. The death animation below does the same with a wider
    // swing.
    gore.addAnimation("Henchmen on rail", 6, 400, 460, [&](cairo_t* cr, int f, int n) {
        hanging(cr, 0.15 * std::sin(2 * PI * f / n), false);
    });
    gore.addAnimation("henchmen death", 6, 400, 460,
                      [&](cairo_t* cr, int f, int n) { hanging(cr, 0.25 * std::sin(2 * PI * f / n), true); });
    // Spinning parts: cartoon limbs and a head, one turn over the animation.
    for (const char* infix : {" ", " 2 "}) {
        // The infix carries its own spaces and becomes part of the animation name: "hench leg spin
        // PINK" for the first set and "hench leg spin 2 PINK" for the second, which turns the
        // other way.
        const bool second = std::string(infix) == " 2 ";
        // Adds one spinning animation for a part that draw paints around the origin. The frame
        // callback refers to draw and second by reference, and both are gone by the time the atlas
        // is written, so the frames have to be painted before addAnimation returns.
        auto spin = [&](const std::string& part, const std::function<void(cairo_t*)>& draw) {
            gore.addAnimation("hench " + part + " spin" + infix + "PINK", 12, 200, 200,
                              [&](cairo_t* cr, int f, int n) {
                                  // The origin moves to the middle of the 200 by 200 frame before
                                  // the rotation, so the part turns about that point; in the other
                                  // order it would swing around the frame's corner. Twelve frames
                                  // make steps of 30 degrees.
                                  cairo_translate(cr, 100, 100);
                                  cairo_rotate(cr, (second ? -1 : 1) * 2 * PI * f / n);
                                  draw(cr);
                              });
        };
        spin("leg", [&](cairo_t* cr) {
            content::limb(cr, 0, -60, 0, 50, 28, hench.legs, INK, 6);
            cairo_arc(cr, 10, 60, 18, 0, 2 * PI);
            content::fillAndInk(cr, hench.shoes, INK, 6);
        });
        spin("arm", [&](cairo_t* cr) {
            content::limb(cr, 0, -55, 0, 40, 24, hench.sleeve, INK, 6);
            cairo_arc(cr, 0, 52, 14, 0, 2 * PI);
            content::fillAndInk(cr, hench.skin, INK, 6);
        });
        spin("head", [&](cairo_t* cr) {
            content::Pose p;
            p.eyes = content::Eyes::Crossed, p.mouth = 0.6;
            content::drawHead(cr, hench, p, 0, 0, 48);
        });
    }
    gore.write(images + "gore/noooooo");
    // A comic splash of pink paint rather than anything real.
    content::AtlasBuilder blood(true);
    // As t goes from 0 to 1, nine drops fly outward, shrink from radius 32 to 6 and fade to 0.4
    // opacity, while the blob in the middle shrinks and fades to nothing.
    blood.addAnimation("blood", 8, 360, 360, [](cairo_t* cr, int f, int n) {
        const double t = content::progress(f, n);
        // A new Dice with the same seed in each frame gives every drop the same angle and reach
        // again, so it travels along a straight line. A Dice kept across frames would scatter the
        // drops anew each time.
        content::Dice d(9);
        for (int i = 0; i < 9; ++i) {
            const double a = 2 * PI * i / 9 + d.unit(), r = 40 + 130 * t * (0.6 + 0.4 * d.unit());
            cairo_arc(cr, 180 + std::cos(a) * r, 180 + std::sin(a) * r, 26 * (1 - t) + 6, 0, 2 * PI);
            content::setColour(cr, Rgb::hex(0xE0306E, 1 - 0.6 * t));
            cairo_fill(cr);
        }
        cairo_arc(cr, 180, 180, 60 * (1 - t), 0, 2 * PI);
        content::setColour(cr, Rgb::hex(0xE0306E, 1 - t));
        cairo_fill(cr);
    });
    blood.write(images + "gore/stupidBlood");

    // The dancers on the second truck: 15 frames of a sway to the left, then 15 to the right.
    content::AtlasBuilder dancer(true);
    // Placed 400 above the truck with their feet near the bottom of a 420 high frame, they stand
    // on its bed.
    content::Character dc{henchLook(), {}, 300, 420, 150, 412};
    dc.look.size = 0.6;
    dc.look.dress = true, dc.look.longHair = true, dc.look.hair = Rgb::hex(0xFFD166);
    // These arm angles are also the rest values written out in the frame callback below; keep the
    // two in step, or the arm that is not raised will differ from the idle pose.
    dc.idle.holdsMic = false, dc.idle.armL = -0.4, dc.idle.armR = 0.4;
    content::addAnim(dancer, dc, "bg dancer sketch PINK", 30, [&](int f, int) {
        const int side = f < 15 ? -1 : 1;
        // Dividing by 14 makes t reach exactly 1 on the last frame of each half, so sway goes 0,
        // 1, 0 and the change of side happens at rest. At f = 7, t is 0.5 and sway 1: the lean is
        // -0.15 and the left arm is at -2.8, while the right arm stays at 0.4.
        const double t = (f % 15) / 14.0, sway = std::sin(PI * t);
        content::Pose p = content::idleFrame(dc.idle, f % 15, 15);
        p.lean = side * 0.15 * sway, p.hairSwing = -side * sway;
        p.armL = side < 0 ? -2.4 * sway - 0.4 : -0.4, p.armR = side > 0 ? 2.4 * sway + 0.4 : 0.4;
        p.mouth = 0.6, p.eyes = content::Eyes::Closed;
        return p;
    });
    dancer.write(images + "convoy/convoyDancer");
}

// ---- mall: a two-level shopping hall in winter, a crowd on each level, a big tree.
void crowdFrame(cairo_t* cr, int w, int h, int count, double scale, double bob, unsigned long long seed,
                bool cheer) {
    // Reusing the seed in each frame gives every person the same clothes, hair and place, so just
    // the bob moves them. The order of draws matters: one more or one fewer changes that person's
    // later traits and everyone after them.
    content::Dice d(seed);
    for (int i = 0; i < count; ++i) {
        content::Look l = content::boyLook();
        const uint32_t tops[] = {0xC8283C, 0x2E7D32, 0xF2F2F2, 0x1565C0, 0xF9A825, 0x6A1B9A};
        l.top = Rgb::hex(tops[d.below(6)]), l.sleeve = l.top.scaled(0.85);
        l.hasCap = d.below(2), l.cap = Rgb::hex(tops[d.below(6)]), l.size = scale * (0.85 + 0.3 * d.unit());
        // The hair draw is skipped for someone with a cap. This still repeats from frame to frame,
        // because the cap comes from the same seeded sequence.
        l.longHair = !l.hasCap && d.below(2), l.faceSide = 0;
        l.hair = d.below(2) ? Rgb::hex(0x3B2A20) : Rgb::hex(0xB8452A);
        content::Pose p;
        p.holdsMic = false;
        const double phase = d.unit();
        // The phase sets how far a person moves, not when. A phase of 0.25 gives the full bob, 0
        // gives half of it and 0.75 none, so the crowd moves together but to different heights.
        p.y = -bob * (0.5 + 0.5 * std::sin(2 * PI * phase));
        // The commas make the five assignments a single statement governed by this if; with
        // semicolons and no braces, all but the first would apply to an idle crowd too.
        if (cheer)
            p.armL = -2.7, p.armR = 2.7, p.elbowL = p.elbowR = 0, p.mouth = 0.8,
            p.eyes = content::Eyes::Closed;
        // People stand in the middle of equal slots and are shifted by a draw of up to about 20 to
        // either side. With w = 2200 and 13 people, the first slot is centred near x 85.
        content::drawFigure(cr, l, p, (i + 0.5) * w / count + d.below(40) - 20, h - 10);
    }
}

void mall(const std::string& images) {
    still(images + "christmas/bgWalls.png", 3200, 1800, [](cairo_t* cr) {
        content::vGradient(cr, 0, 0, 3200, 1800, Rgb::hex(0x3E2A4F), Rgb::hex(0x6A4A5F));
        for (double x = 0; x < 3200; x += 320) {
            rect(cr, x + 20, 200, 280, 420, Rgb::hex(0x2A1C36));
            rect(cr, x + 40, 220, 240, 380, Rgb::hex(0xFFD58A, 0.35));
        }
        for (double x = 0; x < 3200; x += 80) {
            cairo_arc(cr, x + 40, 120 + 20 * std::sin(x / 160.0), 10, 0, 2 * PI);
            const uint32_t c[] = {0xFF4A4A, 0x4AFF7A, 0xFFE14A, 0x4AB8FF};
            // The index of the bulb, x / 80, runs through the four colours in turn, so neighbours
            // differ.
            content::setColour(cr, Rgb::hex(c[int(x / 80) % 4]));
            cairo_fill(cr);
        }
        rect(cr, 0, 900, 3200, 900, Rgb::hex(0x4A3350));
    });
    content::AtlasBuilder upper(true);
    // The crowds' bob is a few pixels a frame, far back: drawn on twos, half the frames are shared.
    upper.addAnimation("Upper Crowd Bob", 8, 2200, 460, [](cairo_t* cr, int f, int n) {
        // Painted from back to front: the floor of the gallery, the crowd, then the posts and
        // handrail, which have to come last to stand in front of the people.
        rect(cr, 0, 400, 2200, 60, Rgb::hex(0xB0A4C0));
        crowdFrame(cr, 2200, 420, 13, 0.55, 14 * (1 - content::progress(content::onTwos(f, n), n)), 5, false);
        for (double x = 0; x < 2200; x += 60) rect(cr, x, 330, 8, 80, Rgb::hex(0xD8D0E8));
        rect(cr, 0, 322, 2200, 12, Rgb::hex(0xD8D0E8));
    });
    upper.write(images + "christmas/upperBop");
    still(images + "christmas/bgEscalator.png", 3000, 1700, [](cairo_t* cr) {
        for (int side = 0; side < 2; ++side) {
            // The right escalator mirrors the left. The left one climbs from x 250 at the foot to
            // 700 at the landing, the right one from 2300 to 1850, so both lean toward the middle.
            // The landing is painted afterwards and covers their upper edges at y 700.
            const double x0 = side ? 2300 : 250;
            cairo_move_to(cr, x0, 1500);
            cairo_line_to(cr, x0 + (side ? -1 : 1) * 450, 700);
            cairo_line_to(cr, x0 + (side ? -1 : 1) * 650, 700);
            cairo_line_to(cr, x0 + (side ? -1 : 1) * 200, 1500);
            cairo_close_path(cr);
            content::fillAndInk(cr, Rgb::hex(0x9CA3B8), INK, 8);
        }
        rect(cr, 0, 680, 3000, 40, Rgb::hex(0x8A7F9E));
    });
    still(images + "christmas/christmasTree.png", 700, 1300, [](cairo_t* cr) {
        for (int tier = 0; tier < 4; ++tier) {
            // Each tier starts 250 below the one before but is 380 high, so it overlaps the tier
            // above by 130 and hides its lower edge.
            const double top = 80 + tier * 250, half = 140 + tier * 80;
            cairo_move_to(cr, 350, top);
            cairo_line_to(cr, 350 + half, top + 380);
            cairo_line_to(cr, 350 - half, top + 380);
            cairo_close_path(cr);
            content::fillAndInk(cr, Rgb::hex(0x1E6B3A), INK, 10);
        }
        rect(cr, 300, 1150, 100, 150, Rgb::hex(0x5D3A1E));
        content::Dice d(3);
        for (int i = 0; i < 40; ++i) {
            // The spread grows with y to follow the widening tree: at y 200 it is about 114, and
            // the factor 0.8 keeps the bauble within some 91 of the trunk line; at y 700 the limit
            // is about 203.
            const double y = 200 + d.below(1000), spread = 80 + (y - 80) * 0.28;
            cairo_arc(cr, 350 + (d.unit() * 2 - 1) * spread * 0.8, y, 14, 0, 2 * PI);
            const uint32_t c[] = {0xFF4A4A, 0xFFE14A, 0x4AB8FF, 0xF2F2F2};
            content::fillAndInk(cr, Rgb::hex(c[i % 4]), INK, 4);
        }
        cairo_move_to(cr, 350, 10);
        // Ten steps of 36 degrees from the top, with radius 30 on odd steps and 75 on even ones,
        // make a star of five points. Step 10 comes back to the starting point (350, 10), so the
        // outline closes on itself.
        for (int i = 1; i <= 10; ++i) {
            const double a = -PI / 2 + PI * i / 5, r = i % 2 ? 30 : 75;
            cairo_line_to(cr, 350 + r * std::cos(a), 85 + r * std::sin(a));
        }
        cairo_close_path(cr);
        content::fillAndInk(cr, Rgb::hex(0xFFE14A), INK, 6);
    });
    content::AtlasBuilder bottom(true);
    bottom.addAnimation("Bottom Level Boppers Idle", 6, 2000, 420, [](cairo_t* cr, int f, int n) {
        crowdFrame(cr, 2000, 420, 11, 0.6, 12 * (1 - content::progress(content::onTwos(f, n), n)), 8, false);
    });
    // The seed, head count and scale match the idle animation, and cheering takes no draws of its
    // own, so the same people appear in both. The sine lifts them and sets them down again in a
    // single hop.
    bottom.addAnimation("Bottom Level Boppers HEY", 6, 2000, 420, [](cairo_t* cr, int f, int n) {
        crowdFrame(cr, 2000, 420, 11, 0.6, 16 * std::sin(PI * content::progress(f, n)), 8, true);
    });
    bottom.write(images + "christmas/bottomBop");
    // The snowy floor in front of the shops; the singers stand on it.
    still(images + "christmas/fgSnow.png", 3000, 700, [](cairo_t* cr) {
        content::vGradient(cr, 0, 40, 3000, 660, Rgb::hex(0xF2F6FF), Rgb::hex(0xC8D4F0));
        cairo_move_to(cr, 0, 60);
        // The wavy upper edge runs between y 26 and 54, and the white band under it reaches down
        // to y 80, over the straight top of the gradient at y 40.
        for (int x = 0; x <= 3000; x += 50) cairo_line_to(cr, x, 40 + 14 * std::sin(x / 90.0));
        cairo_line_to(cr, 3000, 80);
        cairo_line_to(cr, 0, 80);
        cairo_close_path(cr);
        content::setColour(cr, Rgb::hex(0xFFFFFF));
        cairo_fill(cr);
    });
    // A shivering mall mascot in a snowman suit, scared of what is coming.
    content::AtlasBuilder mascot(true);
    mascot.addAnimation("santa idle in fear", 8, 600, 760, [](cairo_t* cr, int f, int) {
        // Even and odd frames lie 5 pixels to either side of the middle. The shift is applied to
        // the context before anything is drawn, so body, head and buttons tremble as one piece.
        const double shake = (f % 2 ? 5 : -5);
        cairo_translate(cr, shake, 0);
        cairo_arc(cr, 300, 560, 190, 0, 2 * PI);
        content::fillAndInk(cr, Rgb::hex(0xF8FAFF), INK, 8);
        cairo_arc(cr, 300, 300, 130, 0, 2 * PI);
        content::fillAndInk(cr, Rgb::hex(0xF8FAFF), INK, 8);
        content::Pose p;
        p.eyes = content::Eyes::Wide, p.frown = true, p.sweat = 1;
        content::Look l = content::boyLook();
        l.skin = Rgb::hex(0xF8FAFF), l.hasCap = true, l.cap = Rgb::hex(0x2B2B2B), l.faceSide = 0;
        content::drawHead(cr, l, p, 300, 150, 90);
        for (double y : {480.0, 570.0, 660.0}) {
            cairo_arc(cr, 300, y, 14, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0x2B2B2B), INK, 4);
        }
    });
    mascot.write(images + "christmas/santa");
}

void mallEvil(const std::string& images) {
    still(images + "christmas/evilBG.png", 3000, 1700, [](cairo_t* cr) {
        content::vGradient(cr, 0, 0, 3000, 1700, Rgb::hex(0x05040C), Rgb::hex(0x2A0A14));
        stars(cr, 3000, 900, 120, 77);
        // The dark shop fronts keep the 320 pitch and the 280 by 420 size used for the walls of
        // the bright mall.
        for (double x = 0; x < 3000; x += 320) rect(cr, x + 20, 300, 280, 420, Rgb::hex(0x12080E));
    });
    still(images + "christmas/evilTree.png", 800, 1500, [](cairo_t* cr) {
        for (int tier = 0; tier < 4; ++tier) {
            const double top = 100 + tier * 280, half = 150 + tier * 90;
            cairo_move_to(cr, 400, top);
            cairo_line_to(cr, 400 + half, top + 420);
            // The left corner reaches just 0.8 as far as the right one and hangs 20 lower, which
            // makes the tree lopsided: the top tier has corners at (550, 520) and (280, 540).
            cairo_line_to(cr, 400 - half * 0.8, top + 440);
            cairo_close_path(cr);
            content::fillAndInk(cr, Rgb::hex(0x0E1A12), Rgb::hex(0x5A0010), 10);
        }
        content::Dice d(13);
        for (int i = 0; i < 24; ++i) {
            cairo_arc(cr, 400 + (d.unit() * 2 - 1) * 260, 300 + d.below(1000), 10, 0, 2 * PI);
            content::setColour(cr, Rgb::hex(0xFF1744));
            cairo_fill(cr);
        }
    });
    still(images + "christmas/evilSnow.png", 2600, 700, [](cairo_t* cr) {
        content::vGradient(cr, 0, 40, 2600, 660, Rgb::hex(0x7A8296), Rgb::hex(0x2A2E3A));
        rect(cr, 0, 40, 2600, 10, Rgb::hex(0xB0B8C8));
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted; anything else prints the usage and exits with status 2
    // before a thread starts or a picture is drawn.
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenScenery <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    std::vector<std::thread> jobs;
    // Each stage runs on its own thread, and the jobs share nothing but constants, the colour
    // PINK, which is just read, and the path. No two write the same file: mall and mallEvil both
    // use the christmas folder but with different names. Keep that so when adding a picture. An
    // exception that escapes a job ends the whole program.
    jobs.emplace_back([&] { spooky(images); });
    jobs.emplace_back([&] { harbor(images); });
    jobs.emplace_back([&] { convoy(images); });
    jobs.emplace_back([&] { mall(images); });
    jobs.emplace_back([&] { mallEvil(images); });
    // Every thread must be joined before main leaves: the jobs hold a reference to images, and
    // destroying a std::thread that is still joinable terminates the program.
    for (auto& j : jobs) j.join();
    return 0;
}
