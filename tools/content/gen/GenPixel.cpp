// GenPixel <assetsDir>: everything of the pixel week, drawn hard-edged at one sixth of the size the
// game shows it: the pixel note sheets, ratings, numbers and countdown, the school stages (sky,
// building, street, trees, petals, the crowd, the evil school and its ghouls), the legacy dialogue
// boxes, portraits and hand, and the prefect's last moments.
#include <cmath>
#include <cstdio>
#include <fstream>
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
// Shared near-black for outlines throughout the pixel art; changing it alters the notes, words,
// faces and the pointing hand together.
const Rgb INK = Rgb::hex(0x1A1020);

// A context that draws without smoothing: every edge lands on whole pixels.
cairo_t* hard(cairo_surface_t* img) {
    // The caller owns the returned context and must destroy it.
    cairo_t* cr = cairo_create(img);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Cairo keeps text smoothing apart from the context's own antialias setting, so both are
    // switched off. The context takes its own copy of the options, which is why they can be
    // destroyed straight away.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    return cr;
}

using Paint = std::function<void(cairo_t*)>;
// Paints one picture of w x h pixels through a hard-edged context and writes it to path. The
// context goes before the save, so all drawing has ended by the time the pixels are written.
void still(const std::string& path, int w, int h, const Paint& paint) {
    cairo_surface_t* img = content::newImage(w, h);
    cairo_t* cr = hard(img);
    paint(cr);
    cairo_destroy(cr);
    save(img, path);
}

// Position and size are floored separately, so a shape moved by a fraction of a pixel keeps its
// size: x 14.6 with w 6 covers columns 14 to 19. A width or height below 1 floors to 0 and draws
// nothing.
void px(cairo_t* cr, double x, double y, double w, double h, const Rgb& c) {
    cairo_rectangle(cr, std::floor(x), std::floor(y), std::floor(w), std::floor(h));
    content::setColour(cr, c);
    cairo_fill(cr);
}

// Hard-edged lettering: a 1 px dark outline around a light fill.
void pixelText(cairo_t* cr, const content::FontFace& font, const std::string& text, double size, double x,
               double y, const Rgb& fill, const Rgb& ink) {
    font.use(cr, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The stroke is centred on the letter's edge, so about 1.25 px falls on either side. The fill
    // comes afterwards and covers the inner half; the other way round, the ink would eat into
    // these small letters.
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    content::setColour(cr, ink);
    cairo_stroke_preserve(cr);
    content::setColour(cr, fill);
    cairo_fill(cr);
}

// Sizes the picture to its word. The extents must be known before the real image can be made, so a
// 1 x 1 scratch surface supplies a context just for measuring.
void pixelWord(const content::FontFace& font, const std::string& path, const std::string& text, double size,
               const Rgb& fill) {
    cairo_surface_t* probe = content::newImage(1, 1);
    cairo_t* pc = cairo_create(probe);
    font.use(pc, size);
    cairo_text_extents_t e;
    cairo_text_extents(pc, text.c_str(), &e);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    const int w = int(std::ceil(e.width)) + 6, h = int(std::ceil(e.height)) + 6;
    // Subtracting the bearings puts the top left of the letters' ink at (3, 3), which leaves 3 px
    // around the word for the outline. With bearings of 1 and -12 the text origin is (2, 15), and
    // the ink starts at 2 + 1 = 3 and 15 - 12 = 3.
    still(path, w, h,
          [&](cairo_t* cr) { pixelText(cr, font, text, size, 3 - e.x_bearing, 3 - e.y_bearing, fill, INK); });
}

// ---- notes: 17 px arrows in a 4 x 5 grid, holds in a 4 x 2 grid.
constexpr int CELL = 17;
// Indexed by lane in the order left, down, up, right, the same order as the rotations in arrow().
const uint32_t LANE[4] = {0xB46BFF, 0x4FC3F7, 0x66E066, 0xFF5A5A};
// Darker reds for the hurt notes, in the same lane order; noteSheets() reads four entries from
// whichever table it is given.
const uint32_t HURT_LANE[4] = {0x5A1030, 0x6A1020, 0x501828, 0x701018};

// An arrow pointing the lane's way, centred in a cell at (ox, oy).
void arrow(cairo_t* cr, double ox, double oy, int lane, const Rgb& fill, const Rgb& ink, double grow = 1) {
    // The path below points up, and positive angles turn clockwise on screen, so these give left,
    // down, up and right. lane must be 0 to 3, as it indexes the table unchecked.
    const double rot[4] = {-PI / 2, PI, 0, PI / 2};
    cairo_save(cr);
    cairo_translate(cr, ox + CELL / 2.0, oy + CELL / 2.0);
    cairo_rotate(cr, rot[lane]);
    cairo_scale(cr, grow, grow);
    cairo_move_to(cr, 0, -7.5);
    cairo_line_to(cr, 7.5, 0);
    cairo_line_to(cr, 3, 0);
    cairo_line_to(cr, 3, 7);
    cairo_line_to(cr, -3, 7);
    cairo_line_to(cr, -3, 0);
    cairo_line_to(cr, -7.5, 0);
    cairo_close_path(cr);
    // Restoring the transform leaves the path as it was built but brings back the unscaled pen, so
    // the outline stays 1.5 px wide even for arrows drawn with a grow of 0.85.
    cairo_restore(cr);
    content::setColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    content::setColour(cr, ink);
    cairo_stroke(cr);
}

// Writes two sheets per name: the arrows, with one column per lane and one row per state, and the
// holds. The hurt flag changes only the receptor's fill and the note's outline; the other
// differences come from the lane colours.
void noteSheets(const std::string& images, const std::string& name, const uint32_t* lanes, bool hurt) {
    still(images + "pixelUI/" + name + ".png", CELL * 4, CELL * 5, [&](cairo_t* cr) {
        for (int lane = 0; lane < 4; ++lane) {
            const Rgb c = Rgb::hex(lanes[lane]);
            const double x = lane * CELL;
            arrow(cr, x, 0, lane, hurt ? Rgb::hex(0x3A2A30) : Rgb::hex(0x87A3AD), INK);    // receptor
            arrow(cr, x, CELL, lane, c, hurt ? Rgb::hex(0xFF2040) : INK);                  // note
            arrow(cr, x, CELL * 2, lane, c.scaled(0.6), INK, 0.85);                        // pressed
            arrow(cr, x, CELL * 3, lane, c.mixed(Rgb{1, 1, 1}, 0.6), Rgb::hex(0xFFFFFF));  // confirm
            arrow(cr, x, CELL * 4, lane, c.mixed(Rgb{1, 1, 1}, 0.3), c.mixed(Rgb{1, 1, 1}, 0.8), 0.9);
        }
    });
    // Holds: the piece on top, its end below, each 7 x 6.
    still(images + "pixelUI/" + name + "ENDS.png", 7 * 4, 6 * 2, [&](cairo_t* cr) {
        for (int lane = 0; lane < 4; ++lane) {
            const Rgb c = Rgb::hex(lanes[lane]);
            // In each 7 px column the ink takes pixels 1 to 5 and the colour 2 to 4, leaving a
            // clear pixel on both sides. The piece fills its full 6 px height with no ink across
            // the top or bottom, so stacked copies join without a seam.
            px(cr, lane * 7 + 1, 0, 5, 6, INK);
            px(cr, lane * 7 + 2, 0, 3, 6, c);
            // The end's ink is 5 px high and its colour 4, which closes the tail with one row of
            // ink and leaves the last row of the cell clear.
            px(cr, lane * 7 + 1, 6, 5, 5, INK);
            px(cr, lane * 7 + 2, 6, 3, 4, c);
        }
    });
}

// ---- school: every layer 400 px wide, blown up six times to one common width.
constexpr int SW = 400;

// Writes the layers of the daytime school as separate pictures. Their heights and positions are
// matched by hand, so moving one layer's ground line means moving the others too.
void school(const std::string& images) {
    const Rgb sky1 = Rgb::hex(0xFFB3C8), sky2 = Rgb::hex(0xFFE3B0);
    still(images + "dojo/dojoSky.png", SW, 160, [&](cairo_t* cr) {
        // Twenty flat bands of 8 px instead of a smooth gradient, to keep the pixel look. The mix
        // runs from 0 at the top to 152 / 160 = 0.95 in the last band.
        for (int y = 0; y < 160; y += 8) px(cr, 0, y, SW, 8, sky1.mixed(sky2, y / 160.0));
        for (int i = 0; i < 5; ++i) {
            const double x = 30 + i * 80, y = 20 + (i % 2) * 18;
            px(cr, x, y, 40, 8, Rgb::hex(0xFFFFFF));
            px(cr, x + 8, y - 5, 22, 5, Rgb::hex(0xFFFFFF));
        }
    });
    // The school building behind the street; its base sits at y 118 (world about 710).
    still(images + "dojo/dojoSchool.png", SW, 160, [&](cairo_t* cr) {
        // The walls end at 40 + 78 = 118, the row where the street layer's paving begins.
        px(cr, 60, 40, 280, 78, Rgb::hex(0xF2E6D0));
        px(cr, 60, 40, 280, 3, INK);
        px(cr, 50, 30, 300, 10, Rgb::hex(0x9C4A3A));
        px(cr, 180, 10, 40, 30, Rgb::hex(0xF2E6D0));
        px(cr, 192, 16, 16, 14, Rgb::hex(0xFFFFFF));
        px(cr, 199, 18, 2, 7, INK);
        // Two rows of windows, 26 px apart. The lower row leaves out those at x 176 and 202, which
        // would collide with the door drawn at 182 to 217.
        for (int row = 0; row < 2; ++row)
            for (double x = 72; x < 330; x += 26)
                if (!(row == 1 && x > 175 && x < 225)) px(cr, x, 50 + row * 30, 16, 18, Rgb::hex(0x7FB8E0));
        px(cr, 182, 84, 36, 34, Rgb::hex(0x6A3E2A));
    });
    still(images + "dojo/dojoStreet.png", SW, 160, [&](cairo_t* cr) {
        px(cr, 0, 118, SW, 42, Rgb::hex(0xB8B0A8));
        px(cr, 0, 118, SW, 2, Rgb::hex(0x8A8078));
        // Dashes alternate between two rows: x 0 gives y 124, x 20 gives 136, x 40 gives 124
        // again.
        for (int x = 0; x < SW; x += 20) px(cr, x, 124 + (x / 20 % 2) * 12, 10, 1, Rgb::hex(0x9A928A));
        px(cr, 0, 112, SW, 6, Rgb::hex(0x6FA84A));
    });
    // Back trees: a row of round crowns, shown 0.8 of the common width.
    still(images + "dojo/dojoTreesBack.png", SW, 140, [&](cairo_t* cr) {
        // The crown is centred over the trunk (x + 21) and painted after it, hiding the trunk's
        // top 12 px. The last tree starts at x 394, so only the left edge of its crown shows.
        for (double x = 10; x < SW; x += 48) {
            px(cr, x + 18, 70, 6, 50, Rgb::hex(0x7A4A2A));
            cairo_arc(cr, x + 21, 60, 22, 0, 2 * PI);
            content::setColour(cr, Rgb::hex(0xF7A8C8));
            cairo_fill(cr);
        }
    });
    // The big blossom tree loop: 19 frames of branches swaying, as a packer sheet. Shown 1.4 times
    // the common width, so its frames are 1.4 times as wide as the other layers.
    {
        // With SW at 400 a frame is 560 px wide; multiplying before dividing keeps the integer
        // result exact. The row count rounds up: (19 + 4) / 5 = 4 rows, the last cell staying
        // empty.
        const int FW = SW * 14 / 10, FH = 300, N = 19, COLS = 5;
        cairo_surface_t* sheet = content::newImage(FW * COLS, FH * ((N + COLS - 1) / COLS));
        cairo_t* cr = hard(sheet);
        // The sheet's index, one line per frame: name, then x, y, width and height. Binary mode
        // keeps the line ends the same on every platform.
        std::ofstream txt(images + "dojo/dojoTrees.txt", std::ios::binary);
        for (int f = 0; f < N; ++f) {
            const double ox = (f % COLS) * FW, oy = (f / COLS) * FH;
            // Frame N would repeat frame 0, so the sway runs on smoothly when the animation loops.
            const double sway = 3 * std::sin(2 * PI * f / N);
            cairo_save(cr);
            // Blossoms can reach past their frame; without the clip they would show up in the
            // neighbouring cells of the sheet.
            cairo_rectangle(cr, ox, oy, FW, FH);
            cairo_clip(cr);
            px(cr, ox + 40, oy + 60, 16, 240, Rgb::hex(0x6A3A22));
            // Reseeded for every frame, so all frames draw the same blossoms and only the sway
            // moves them. Adding or reordering a draw from the dice reshuffles the whole tree.
            content::Dice d(55);
            for (int i = 0; i < 26; ++i) {
                const double a = PI * (0.1 + 0.8 * d.unit()), r = 60 + d.below(70);
                // The spread is four times wider across and flattened to 0.6 upwards. Sway is
                // scaled by r / 60, so outer blossoms swing further than inner ones while the
                // trunk stands still.
                cairo_arc(cr, ox + 48 + std::cos(a) * r * 4 + sway * (r / 60),
                          oy + 90 - std::sin(a) * r * 0.6, 14 + d.below(10), 0, 2 * PI);
                content::setColour(cr, d.below(3) ? Rgb::hex(0xFFC0D8) : Rgb::hex(0xF58AB4));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            char name[32];
            std::snprintf(name, sizeof name, "trees_%d", f);
            txt << name << " = " << int(ox) << " " << int(oy) << " " << FW << " " << FH << "\n";
        }
        cairo_destroy(cr);
        save(sheet, images + "dojo/dojoTrees.png");
    }
    content::AtlasBuilder petals;
    petals.addAnimation("PETALS ALL", 12, SW, 200, [](cairo_t* cr, int f, int n) {
        // The atlas hands in its own context rather than one from hard(), so smoothing is turned
        // off here, as in the other atlas frames below.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // The same seed in every frame gives each petal a fixed starting point, and only fall
        // moves it.
        content::Dice d(71);
        for (int i = 0; i < 40; ++i) {
            const double x0 = d.below(SW), y0 = d.below(200), fall = 200.0 * f / n;
            // Petals leaving one edge re-enter at the opposite one. With f 6 of 12, fall is 100: a
            // petal from (380, 150) gets to 430 and 250, which wrap to (30, 50).
            const double x = std::fmod(x0 + fall * 0.5, SW), y = std::fmod(y0 + fall, 200.0);
            px(cr, x, y, 2, 2, Rgb::hex(0xFF9CC4));
        }
    });
    petals.write(images + "dojo/petals");

    // The crowd: six pupils by the school's wall, cheering (or let down), 30 frames of two
    // half-dances; 80 px high so that, blown up, their feet reach the school's base.
    content::AtlasBuilder freaks;
    for (const char* prefix : {"BG girls group", "BG fangirls dissuaded"}) {
        // Compared as a std::string so that the text counts, not the pointer. The literal has to
        // stay equal to the second prefix in the list, or both animations would cheer.
        const bool sad = std::string(prefix) == "BG fangirls dissuaded";
        freaks.addAnimation(prefix, 30, 200, 80, [&](cairo_t* cr, int f, int) {
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            const int side = f < 15 ? -1 : 1;
            // Each half-dance of 15 frames runs t from 0 to 1, so sway rises from 0 to 1 at its
            // middle frame and returns to 0. Both halves therefore start and end upright, and the
            // change of side makes no jump.
            const double t = (f % 15) / 14.0, sway = std::sin(PI * t);
            const uint32_t hair[6] = {0xF2C94C, 0x6A3E2A, 0x222222, 0xE0607E, 0xB8452A, 0x3B2A20};
            for (int i = 0; i < 6; ++i) {
                const double x = 18 + i * 33 + side * sway, bob = sad ? 0 : std::round(sway);
                // Feet stand on the frame's bottom edge (68 + 12 = 80). A cheering pupil hops 1 px
                // while sway is at least 0.5, which is frames 3 to 11 of each half.
                px(cr, x - 3, 68 - bob, 6, 12, Rgb::hex(0x1A237E));  // uniform
                px(cr, x - 3, 62 - bob, 6, 6, Rgb::hex(0xFFE0C0));   // face
                px(cr, x - 3, 60 - bob, 6, 2, Rgb::hex(hair[i]));    // hair
                px(cr, x - 2, 64 - bob, 1, 1, INK), px(cr, x + 1, 64 - bob, 1, 1, INK);
                if (sad) px(cr, x - 1, 66, 2, 1, INK);
                // Arms up on the beat, or hanging.
                const double arm = sad ? 0 : std::round(4 * sway);
                // At the height of the beat the arms start at 68 - 1 - 4 = 63, beside the face; at
                // rest they start at the shoulders, at 68.
                px(cr, x - 4, 68 - bob - arm, 1, 5, Rgb::hex(0xFFE0C0));
                px(cr, x + 3, 68 - bob - arm, 1, 5, Rgb::hex(0xFFE0C0));
            }
        });
    }
    freaks.write(images + "dojo/bgFreaks");
}

// Paints one whole frame, used both for the still and for the animation. f only changes which
// windows glow and where the brambles lie.
void evilSchool(cairo_t* cr, int f) {
    // Shown 6 times bigger around its centre: a dark school drowning in brambles.
    const Rgb red = Rgb::hex(0x3A0010), black = Rgb::hex(0x0A0006);
    for (int y = 0; y < 220; y += 10) px(cr, 0, y, SW, 10, black.mixed(red, y / 220.0));
    px(cr, 80, 70, 240, 90, Rgb::hex(0x20101A));
    px(cr, 70, 60, 260, 10, Rgb::hex(0x40101A));
    // One window in three is lit, and the light steps one window to the left per frame: x 170 at f
    // 0, 144 at f 1, 118 at f 2.
    for (double x = 92; x < 310; x += 26)
        px(cr, x, 84, 14, 18, (int(x) / 26 + f) % 3 ? Rgb::hex(0x500018) : Rgb::hex(0xFF2040));
    // Two seeds take turns, so the brambles flicker between two layouts. Together with the
    // windows' cycle of three this repeats every 6 frames, the length of the animation; another
    // length should be a multiple of 6 to loop cleanly.
    content::Dice d(91 + f % 2);
    for (int i = 0; i < 60; ++i) {
        const double x = d.below(SW), y = 140 + d.below(80);
        px(cr, x, y, 2 + d.below(6), 2, Rgb::hex(0x1A0A0A));
    }
    // Painted after the brambles, so those from y 160 down vanish under the ground and only the
    // ones above it remain visible.
    px(cr, 0, 160, SW, 60, Rgb::hex(0x1A0A12));
    px(cr, 0, 160, SW, 2, Rgb::hex(0x5A1020));
}

void schoolEvil(const std::string& images) {
    // The low version is a single picture, identical in content to frame 0 of the animation.
    still(images + "dojo/animatedEvilSchool_low.png", SW, 220, [](cairo_t* cr) { evilSchool(cr, 0); });
    content::AtlasBuilder school;
    school.addAnimation("background 2", 6, SW, 220, [](cairo_t* cr, int f, int) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        evilSchool(cr, f);
    });
    school.write(images + "dojo/animatedEvilSchool");
    content::AtlasBuilder ghouls;
    ghouls.addAnimation("BG freaks glitch instance", 16, 200, 80, [](cairo_t* cr, int f, int n) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        const double t = content::progress(f, n);
        // A new seed per frame makes the ghouls jitter, unlike the petals, which need the same one
        // throughout. The jitter shrinks with 1 - t.
        content::Dice d(f + 1);
        for (int i = 0; i < 6; ++i) {
            const double x = 18 + i * 33 + (d.below(5) - 2) * (1 - t) * 2;
            // Body and face fade towards 0.2 opacity as t nears 1, while the eyes keep their full
            // red.
            px(cr, x - 3, 66, 6, 14, Rgb::hex(0x300818, 1 - t * 0.8));
            px(cr, x - 3, 58, 6, 8, Rgb::hex(0xC8F7FF, 1 - t * 0.8));
            px(cr, x - 2, 61, 1, 2, Rgb::hex(0xFF0000)), px(cr, x + 1, 61, 1, 2, Rgb::hex(0xFF0000));
            // On every third frame a streak crosses each ghoul. It takes an extra number from the
            // dice, which shifts the later ghouls' jitter in that frame only.
            if (f % 3 == 0) px(cr, x - 6, 58 + d.below(20), 12, 1, Rgb::hex(0xFF2040, 0.8));
        }
    });
    ghouls.write(images + "dojo/bgGhouls");
}

// ---- legacy dialogue boxes: 230 x 120, shown 5.4 times bigger; the text sits in the band at
// y 80 .. 117, under the portraits.
constexpr int BOX_W = 230, BOX_H = 120;

// The box grows around a fixed centre, x 115 and y 96. Fully open it is 214 x 46, from (8, 73) to
// row 118, and so surrounds the text band.
void boxBody(cairo_t* cr, double grow, const Rgb& fill, const Rgb& rim, bool spiky) {
    const double w = 214 * grow, h = 46 * grow, x = (BOX_W - w) / 2, y = 96 - h / 2;
    px(cr, x, y, w, h, rim);
    px(cr, x + 2, y + 2, w - 4, h - 4, fill);
    // Spikes wait until the box is nearly open. The lower ones sit 7 px further on, half the 14 px
    // step, so the two rows are staggered.
    if (spiky && grow > 0.9)
        for (double sx = x + 6; sx < x + w - 6; sx += 14) {
            px(cr, sx, y - 4, 4, 4, rim);
            px(cr, sx + 7, y + h, 4, 4, rim);
        }
}

void dialogueBoxes(const std::string& images) {
    struct Box {
        const char* file;
        const char* prefix;
        int frames;
        Rgb fill, rim;
        bool spiky;
    };
    const Box boxes[] = {
        {"dialogueBox-pixel", "Text Box Appear instance 1", 8, Rgb::hex(0xFFF4E8), Rgb::hex(0x7A3A4A), false},
        {"dialogueBox-prefectMad", "PREFECT ANGRY IMPACT SPEECH instance 1", 8, Rgb::hex(0xFFE8E0),
         Rgb::hex(0xB0102A), true},
        {"dialogueBox-evil", "Spirit Textbox spawn instance 1", 14, Rgb::hex(0x100810), Rgb::hex(0xC8F7FF),
         true},
    };
    for (const auto& b : boxes) {
        content::AtlasBuilder atlas;
        // The box grows open over the first frames, then holds (the game keeps the frame it names).
        const int openFrames = b.frames == 14 ? 10 : 4;
        atlas.addAnimation(b.prefix, b.frames, BOX_W, BOX_H, [&](cairo_t* cr, int f, int) {
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            // With 4 opening frames, grow is 0.25, 0.4375, 0.625, 0.8125 and 1, and the cap holds
            // it there for the remaining frames. The factor 0.75 comes first so that the division
            // is not done in integers.
            const double grow = std::min(1.0, 0.25 + 0.75 * f / openFrames);
            boxBody(cr, grow, b.fill, b.rim, b.spiky);
        });
        atlas.write(images + "dojo/pixelUI/" + b.file);
    }
    // The hand that points on to the next line.
    still(images + "dojo/pixelUI/hand_textbox.png", 12, 10, [](cairo_t* cr) {
        px(cr, 0, 3, 9, 5, INK);
        px(cr, 1, 4, 7, 3, Rgb::hex(0xFFFFFF));
        px(cr, 8, 2, 4, 7, INK);
        px(cr, 9, 3, 2, 5, Rgb::hex(0xFFFFFF));
    });
    // The spirit's face, shown 6 times bigger over the evil box.
    still(images + "dojo/spiritFaceForward.png", 50, 50, [](cairo_t* cr) {
        px(cr, 8, 6, 34, 40, Rgb::hex(0x8B0000));
        px(cr, 12, 12, 26, 30, Rgb::hex(0xC8F7FF));
        px(cr, 16, 22, 6, 6, Rgb::hex(0xFF0000)), px(cr, 28, 22, 6, 6, Rgb::hex(0xFF0000));
        px(cr, 19, 34, 12, 3, Rgb::hex(0x300818));
    });
}

// A pixel bust for the legacy portraits, 110 x 70, sliding in from its side over the frames.
void portrait(const std::string& base, const std::string& prefix, const content::Look& look, int slideDir) {
    content::AtlasBuilder atlas;
    atlas.addAnimation(prefix, 6, 110, 70, [&](cairo_t* cr, int f, int n) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        const double t = content::progress(f, n);
        // The bust starts 20 px to one side, left for a slideDir of -1 and right for 1, and
        // reaches its place as t gets to 1.
        const double dx = slideDir * 20 * (1 - t);
        cairo_translate(cr, dx, 0);
        content::Pose p;
        p.mouth = 0.1;
        cairo_save(cr);
        // The figure's origin lies 80 px below the 70 px frame. At a scale of 0.46 only what is
        // roughly 174 to 326 units above the origin lands inside, which leaves a bust.
        cairo_translate(cr, 55, 150);
        cairo_scale(cr, 0.46, 0.46);
        content::drawFigure(cr, look, p, 0, 0);
        cairo_restore(cr);
    });
    atlas.write(base);
}

// The prefect's last moments before the spirit takes over: shaking, swelling, bursting into light.
void prefectCrazy(const std::string& images) {
    // Skin, hair, top and eye colours repeat those set in main() for the prefect's portrait;
    // change both places together so he stays the same person.
    content::Look look = content::boyLook();
    look.skin = Rgb::hex(0xFFE0C0), look.hair = Rgb::hex(0xF2C94C), look.top = Rgb::hex(0x1A237E);
    look.sleeve = look.top, look.legs = Rgb::hex(0x37474F), look.hasCap = false, look.faceSide = 0;
    look.eyeColour = Rgb::hex(0x1565C0);
    content::AtlasBuilder atlas;
    atlas.addAnimation("Prefect Pre Explosion", 24, 120, 110, [&](cairo_t* cr, int f, int n) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        const double t = content::progress(f, n);
        content::Pose p;
        p.holdsMic = false, p.eyes = t < 0.5 ? content::Eyes::Wide : content::Eyes::Crossed;
        // Glow stays at 0 for the first half and then climbs to 1, beginning as the eyes switch
        // from wide to crossed.
        p.mouth = 0.3 + 0.7 * t, p.armL = -2.5 * t, p.armR = 2.5 * t, p.glow = std::max(0.0, t * 2 - 1);
        // The offset changes sides every frame and grows with t, so the shaking gets stronger.
        p.x = (f % 2 ? 8 : -8) * t;
        cairo_save(cr);
        cairo_translate(cr, 60, 106);
        cairo_scale(cr, 1 / 6.0, 1 / 6.0);
        content::drawFigure(cr, look, p, 0, 0);
        cairo_restore(cr);
        if (t > 0.8) {
            // The burst: rays of light from the chest.
            for (int i = 0; i < 8; ++i) {
                const double a = 2 * PI * i / 8 + t;
                // Starting each ray anew at the centre keeps them as separate lines within one
                // path. The single stroke at the end paints them together, so their translucent
                // white does not build up where they meet. Its opacity climbs from 0 at t 0.8 to 1
                // at t 1.
                cairo_move_to(cr, 60, 60);
                cairo_line_to(cr, 60 + std::cos(a) * 80, 60 + std::sin(a) * 80);
            }
            cairo_set_line_width(cr, 3);
            content::setColour(cr, Rgb{1, 1, 1, (t - 0.8) * 5});
            cairo_stroke(cr);
        }
    });
    atlas.write(images + "dojo/prefectCrazy");
}

// Each picture is cut to its own word, so a different text or font size also changes the image's
// dimensions; even the digits need not be equally wide.
void ratings(const std::string& images) {
    const content::FontFace font(content::boldSansPath());
    pixelWord(font, images + "pixelUI/sick-pixel.png", "SICK!!", 16, Rgb::hex(0xFFF35C));
    pixelWord(font, images + "pixelUI/good-pixel.png", "GOOD!", 16, Rgb::hex(0x9CFF8A));
    pixelWord(font, images + "pixelUI/bad-pixel.png", "BAD", 16, Rgb::hex(0xB7D3FF));
    pixelWord(font, images + "pixelUI/shit-pixel.png", "YIKES", 16, Rgb::hex(0xC9A37A));
    pixelWord(font, images + "pixelUI/combo-pixel.png", "COMBO", 12, Rgb::hex(0xFFFFFF));
    for (int d = 0; d < 10; ++d)
        pixelWord(font, images + "pixelUI/num" + std::to_string(d) + "-pixel.png", std::to_string(d), 16,
                  Rgb::hex(0xFFFFFF));
    pixelWord(font, images + "pixelUI/ready-pixel.png", "READY?", 22, Rgb::hex(0x7FE3FF));
    pixelWord(font, images + "pixelUI/set-pixel.png", "SET...", 22, Rgb::hex(0xFFD36E));
    // The pixel week's "go": the school's own word for it.
    pixelWord(font, images + "pixelUI/date-pixel.png", "START!", 24, Rgb::hex(0xFF6E9E));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenPixel <assetsDir>\n");
        return 2;
    }
    // The trailing slash matters: the functions above append their relative paths directly.
    const std::string images = std::string(argv[1]) + "/images/";
    // Each job writes its own set of files and draws on its own surfaces, so the threads need no
    // locks. Two jobs must not be given the same output path.
    std::vector<std::thread> jobs;
    jobs.emplace_back([&] {
        noteSheets(images, "purpleNOTE_assets", LANE, false);
        noteSheets(images, "HURTpurpleNOTE_assets", HURT_LANE, true);
        ratings(images);
    });
    jobs.emplace_back([&] { school(images); });
    jobs.emplace_back([&] { schoolEvil(images); });
    jobs.emplace_back([&] {
        dialogueBoxes(images);
        content::Look prefect = content::boyLook();
        prefect.skin = Rgb::hex(0xFFE0C0), prefect.hair = Rgb::hex(0xF2C94C),
        prefect.top = Rgb::hex(0x1A237E);
        prefect.sleeve = prefect.top, prefect.hasCap = false, prefect.faceSide = 1;
        prefect.eyeColour = Rgb::hex(0x1565C0);
        // The prefect slides in from the left and the boy from the right.
        portrait(images + "dojo/prefectPortrait", "Prefect Portrait Enter", prefect, -1);
        portrait(images + "dojo/bfPortrait", "Boyfriend portrait enter", content::boyLook(), 1);
        prefectCrazy(images);
    });
    // The jobs hold a reference to images, which must outlive them, and destroying a std::thread
    // that was not joined would end the program.
    for (auto& j : jobs) j.join();
    return 0;
}
