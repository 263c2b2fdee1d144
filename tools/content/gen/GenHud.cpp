// GenHud <assetsDir>: the play screen's pieces: note and receptor atlases, note splashes, rating
// and combo numbers, countdown words, the health and time bar frames, the option check box and
// the chart editor's event arrow.
#include <cmath>
#include <cstdio>
#include <string>

#include "AtlasBuilder.hpp"
#include "Canvas.hpp"
#include "FontFace.hpp"
#include "Lettering.hpp"

namespace {

using content::PI;
using content::Rgb;

// Lane order everywhere: left, down, up, right.
const char* COLOUR[4] = {"purple", "blue", "green", "red"};
// Indexed by lane like the colour names. The upper case words follow "arrow" in a resting
// receptor's prefix, as in "arrowLEFT"; the lower case ones open "left press" and "left confirm".
const char* DIR_UPPER[4] = {"LEFT", "DOWN", "UP", "RIGHT"};
const char* DIR_LOWER[4] = {"left", "down", "up", "right"};
// Kept in the same lane order: lane 2 is up, so it is green in both the name table and this one.
// Reordering one table alone would pair a prefix with another lane's colour or angle.
const uint32_t LANE_RGB[4] = {0xC24B99, 0x00C8FF, 0x12FA05, 0xF9393F};
// The arrow is drawn pointing left and turned for the other lanes (cairo angles run clockwise).
const double LANE_ANGLE[4] = {0, -PI / 2, PI / 2, PI};

// Notes are 160 px apart before the game's 0.7 scale (112 px lanes); frames leave room for ink.
constexpr int NOTE_FRAME = 170;
// Leaves room for the glow round a confirmed arrow: its outermost ring reaches 62 * 1.23 + 5,
// about 81 px, from the centre, and half this frame is 115 px.
constexpr int CONFIRM_FRAME = 230;
// Piece and end share one width and the same side insets, so their edges line up where the two
// meet.
constexpr int HOLD_W = 50, HOLD_PIECE_H = 44, HOLD_END_H = 64;

// Leaves a path on the context and paints nothing. The transform is undone before returning, but
// cairo has already stored the points transformed, so the arrow keeps its place while a later
// stroke uses an unscaled pen. Callers therefore multiply their line widths by the scale
// themselves.
void arrowPath(cairo_t* cr, double cx, double cy, double scale, double angle) {
    // Left-pointing arrow, 124 px long at scale 1.
    static const double pts[][2] = {{-62, 0}, {-4, -56}, {-4, -24}, {58, -24}, {58, 24}, {-4, 24}, {-4, 56}};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    // Point 0 was the move_to, so the loop starts at 1; its bound has to match the seven points of
    // the table.
    for (int i = 1; i < 7; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// The ink width is given for scale 1 and shrinks with the arrow: 12 at scale 0.26 strokes about 3
// px. The inner line is a second, smaller arrow on the same centre, drawn after the fill so that
// it stays visible.
void drawArrow(cairo_t* cr, double cx, double cy, double scale, double angle, const Rgb& fill, const Rgb& ink,
               double inkWidth) {
    arrowPath(cr, cx, cy, scale, angle);
    content::fillAndInk(cr, fill, ink, inkWidth * scale);
    // A lighter inner line gives the arrow some depth.
    arrowPath(cr, cx, cy, scale * 0.72, angle);
    cairo_set_line_width(cr, 5 * scale);
    content::setColour(cr, fill.mixed(Rgb{1, 1, 1}, 0.45));
    cairo_stroke(cr);
}

// The arrows use both members. The hold pieces take the ink colour but have a fixed 5 px side, so
// a wider ink does not widen theirs.
struct NoteSkin {
    Rgb ink;
    double inkWidth;
};

// Adds the notes with their hold pieces and ends first, then the receptors, 48 frames in total.
// The drawing lambdas capture the loop's locals by reference, which relies on addAnimation running
// them before the loop moves on.
void noteAtlas(const std::string& base, const NoteSkin& skin) {
    content::AtlasBuilder atlas;
    for (int lane = 0; lane < 4; ++lane) {
        const Rgb col = Rgb::hex(LANE_RGB[lane]);
        const double ang = LANE_ANGLE[lane];
        atlas.addAnimation(
            std::string(COLOUR[lane]) + "0", 1, NOTE_FRAME, NOTE_FRAME, [&](cairo_t* cr, int, int) {
                drawArrow(cr, NOTE_FRAME / 2.0, NOTE_FRAME / 2.0, 1.0, ang, col, skin.ink, skin.inkWidth);
            });
        // Hold pieces tile vertically once stretched, so only their sides are inked.
        atlas.addAnimation(std::string(COLOUR[lane]) + " hold piece", 1, HOLD_W, HOLD_PIECE_H,
                           [&](cairo_t* cr, int, int) {
                               // Ink from x = 6 to 44 over the full height, then colour from 11 to
                               // 39: 5 px of ink stays on each side and none at the top or bottom,
                               // where a line would show at every joint.
                               cairo_rectangle(cr, 6, 0, HOLD_W - 12, HOLD_PIECE_H);
                               content::setColour(cr, skin.ink);
                               cairo_fill(cr);
                               cairo_rectangle(cr, 11, 0, HOLD_W - 22, HOLD_PIECE_H);
                               content::setColour(cr, col);
                               cairo_fill(cr);
                           });
        // The purple end's prefix is spelled as the note code asks for it.
        const std::string endPrefix = lane == 0 ? "pruple end hold" : std::string(COLOUR[lane]) + " hold end";
        atlas.addAnimation(endPrefix, 1, HOLD_W, HOLD_END_H, [&](cairo_t* cr, int, int) {
            // Starting at y = -20 with a 19 px radius puts the upper rounded corners above the
            // frame, so the top edge is cut straight and meets the hold piece at full width. The
            // lower end is a half circle ending at y = 58.
            content::roundedRect(cr, 6, -20, HOLD_W - 12, HOLD_END_H + 14, (HOLD_W - 12) / 2.0);
            content::setColour(cr, skin.ink);
            cairo_fill(cr);
            // Ends at y = 53, 5 px above the ink's end, which matches the 5 px left at the sides.
            content::roundedRect(cr, 11, -20, HOLD_W - 22, HOLD_END_H + 9, (HOLD_W - 22) / 2.0);
            content::setColour(cr, col);
            cairo_fill(cr);
        });
    }
    const Rgb grey = Rgb::hex(0x87A3AD);
    for (int lane = 0; lane < 4; ++lane) {
        const Rgb col = Rgb::hex(LANE_RGB[lane]);
        const double ang = LANE_ANGLE[lane];
        atlas.addAnimation(
            std::string("arrow") + DIR_UPPER[lane], 1, NOTE_FRAME, NOTE_FRAME, [&](cairo_t* cr, int, int) {
                drawArrow(cr, NOTE_FRAME / 2.0, NOTE_FRAME / 2.0, 1.0, ang, grey, skin.ink, skin.inkWidth);
            });
        atlas.addAnimation(std::string(DIR_LOWER[lane]) + " press", 4, NOTE_FRAME, NOTE_FRAME,
                           [&](cairo_t* cr, int f, int n) {
                               // Runs from 0 on the first frame to 1 on the last, so it needs at
                               // least two frames. The four scales are 0.86, 0.88, 0.90 and 0.92,
                               // all smaller than the resting arrow.
                               const double t = double(f) / (n - 1);
                               const double s = 0.86 + 0.06 * t;  // squashed by the press, springing back
                               drawArrow(cr, NOTE_FRAME / 2.0, NOTE_FRAME / 2.0, s, ang,
                                         col.mixed(grey, 0.45).scaled(0.85), skin.ink, skin.inkWidth);
                           });
        atlas.addAnimation(std::string(DIR_LOWER[lane]) + " confirm", 4, CONFIRM_FRAME, CONFIRM_FRAME,
                           [&](cairo_t* cr, int f, int n) {
                               const double t = double(f) / (n - 1);
                               const double c = CONFIRM_FRAME / 2.0;
                               // A white glow that shrinks back as the hit settles.
                               for (int ring = 4; ring >= 1; --ring) {
                                   // On the first frame the rings have scales 1.23 down to 1.095,
                                   // on the last 1.13 down to 1.07. They lie closer together than
                                   // their 10 px stroke, so the faint strokes overlap and add up
                                   // to a soft glow.
                                   arrowPath(cr, c, c, 1.05 + (0.18 - 0.1 * t) * ring / 4.0, ang);
                                   cairo_set_line_width(cr, 10);
                                   cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                                   content::setColour(cr, Rgb{1, 1, 1, 0.18 * (1 - 0.5 * t)});
                                   cairo_stroke(cr);
                               }
                               // Drawn after the rings so that it covers their inner part. It
                               // settles from scale 1.08 to 1.02.
                               drawArrow(cr, c, c, 1.08 - 0.06 * t, ang,
                                         col.mixed(Rgb{1, 1, 1}, 0.35 * (1 - t)), skin.ink, skin.inkWidth);
                           });
    }
    atlas.write(base);
}

// The hurt version has one colour for the four lanes but keeps the lane names in its prefixes, so
// both atlases offer the same animations.
void splashAtlas(const std::string& base, bool hurt) {
    content::AtlasBuilder atlas;
    constexpr int F = 240;
    for (int lane = 0; lane < 4; ++lane) {
        const Rgb col = hurt ? Rgb::hex(0x40204A) : Rgb::hex(LANE_RGB[lane]);
        for (int variant = 1; variant <= 2; ++variant) {
            atlas.addAnimation(std::string("note splash ") + COLOUR[lane] + " " + std::to_string(variant), 4,
                               F, F, [&](cairo_t* cr, int f, int n) {
                                   // Counts from 0.25 to 1, so the first frame already shows an
                                   // opened burst. On the last one the rays end at 115 px plus a 2
                                   // px round cap, just inside the 120 px half frame.
                                   const double t = (f + 1.0) / n;
                                   const double c = F / 2.0;
                                   const int rays = 8;
                                   for (int r = 0; r < rays; ++r) {
                                       // Rays stand 45 degrees apart; the second variant is turned
                                       // by half a step, 22.5 degrees, to fall between those of
                                       // the first.
                                       const double a = (r + (variant == 2 ? 0.5 : 0)) * 2 * PI / rays;
                                       const double r0 = 20 + 60 * t, r1 = 50 + 65 * t;
                                       const double w = 22 * (1 - t) + 4;
                                       cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                                       cairo_set_line_width(cr, w);
                                       content::setColour(cr, col.mixed(Rgb{1, 1, 1}, 0.3 * (1 - t)));
                                       cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
                                       cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
                                       cairo_stroke(cr);
                                   }
                                   // The stroke above has cleared the path, so no line joins the
                                   // last ray to this circle. Its alpha falls from 0.6 on the
                                   // first frame to 0 on the last.
                                   cairo_arc(cr, c, c, 30 * (1 - t) + 4, 0, 2 * PI);
                                   content::setColour(cr, Rgb{1, 1, 1, 0.8 * (1 - t)});
                                   cairo_fill(cr);
                               });
        }
    }
    atlas.write(base);
}

void wordImage(const content::FontFace& font, const std::string& path, const std::string& text, double size,
               const Rgb& top, const Rgb& bottom, double tilt = 0) {
    content::writeWord(font, path, text, size, top, bottom, tilt);
}

void barImage(const std::string& path, int w, int h, const Rgb& fill, const Rgb& edge) {
    cairo_surface_t* img = content::newImage(w, h);
    cairo_t* cr = cairo_create(img);
    cairo_rectangle(cr, 0, 0, w, h);
    content::setColour(cr, edge);
    cairo_fill(cr);
    // The edge colour was laid over the whole picture, so insetting the fill by 2 px leaves a 2 px
    // border.
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    content::setColour(cr, fill);
    cairo_fill(cr);
    cairo_destroy(cr);
    content::writePng(img, path);
    cairo_surface_destroy(img);
}

void checkbox(const std::string& base) {
    content::AtlasBuilder atlas;
    constexpr int F = 180;
    // Saves and restores the context, so the pop's scale does not reach the tick drawn afterwards.
    auto box = [](cairo_t* cr, double s) {
        cairo_save(cr);
        cairo_translate(cr, F / 2.0, F / 2.0);
        cairo_scale(cr, s, s);
        content::roundedRect(cr, -60, -60, 120, 120, 18);
        content::fillAndInk(cr, Rgb::hex(0xF4F4F4), Rgb::hex(0x000000), 10);
        cairo_restore(cr);
    };
    atlas.addAnimation("Check Box unselected", 1, F, F, [&](cairo_t* cr, int, int) { box(cr, 1.0); });
    // The tick is drawn stroke by stroke, the box popping a little, then it rests on the last frame.
    atlas.addAnimation("Check Box selecting animation", 10, F, F, [&](cairo_t* cr, int f, int n) {
        const double t = double(f) / (n - 1);
        // The pop peaks near frame 3 at about 1.12 and is over from frame 7 on, where the clamp
        // holds the sine's argument at PI.
        box(cr, 1.0 + 0.12 * std::sin(PI * std::min(1.0, t * 1.4)));
        const double pts[3][2] = {{-42, 0}, {-12, 34}, {54, -52}};
        // One unit per stroke. Frame 4 gives 1.11: the first stroke is complete and the second 11
        // % along. Frames 8 and 9 are clamped to 2, the finished tick; frame 0 gives 0, which adds
        // no line and shows an empty box.
        const double progress = std::min(1.0, t * 1.25) * 2;  // two strokes
        cairo_translate(cr, F / 2.0, F / 2.0);
        cairo_move_to(cr, pts[0][0], pts[0][1]);
        for (int seg = 0; seg < 2 && progress > seg; ++seg) {
            const double k = std::min(1.0, progress - seg);
            cairo_line_to(cr, pts[seg][0] + (pts[seg + 1][0] - pts[seg][0]) * k,
                          pts[seg][1] + (pts[seg + 1][1] - pts[seg][1]) * k);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 30);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Keeps the path for the narrower green stroke, which leaves (30 - 16) / 2 = 7 px of black
        // on each side.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 16);
        content::setColour(cr, Rgb::hex(0x2BD44B));
        cairo_stroke(cr);
    });
    atlas.write(base);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenHud <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    content::FontFace font(content::boldSansPath());
    // Checked before the first picture is written, so a missing font leaves the folder untouched.
    if (!font.ok()) return 1;

    // The default skin, the alternative skin of the second strum line, and the note-colour
    // screen's atlas share one look; the alternative one is inked in deep violet.
    noteAtlas(images + "purpleNOTE_assets", {Rgb::hex(0x000000), 10});
    noteAtlas(images + "NOTE_assets", {Rgb::hex(0x000000), 10});
    noteAtlas(images + "quelmoredNOTE_assets", {Rgb::hex(0x2A0838), 12});
    splashAtlas(images + "noteSplashes", false);
    splashAtlas(images + "HURTnoteSplashes", true);

    wordImage(font, images + "sick.png", "SICK!!", 110, Rgb::hex(0xFFF35C), Rgb::hex(0xFF5CCB), -0.08);
    wordImage(font, images + "good.png", "GOOD!", 100, Rgb::hex(0x9CFF8A), Rgb::hex(0x1FB84A), -0.05);
    wordImage(font, images + "bad.png", "BAD", 100, Rgb::hex(0xB7D3FF), Rgb::hex(0x5470D6), 0.04);
    // The file name and the lettering are separate arguments: changing the word does not rename
    // the picture.
    wordImage(font, images + "shit.png", "YIKES", 100, Rgb::hex(0xC9A37A), Rgb::hex(0x6E4A2A), 0.08);
    wordImage(font, images + "combo.png", "COMBO", 80, Rgb::hex(0xFFFFFF), Rgb::hex(0xFFB347), -0.04);
    for (int d = 0; d <= 9; ++d)
        wordImage(font, images + "num" + std::to_string(d) + ".png", std::to_string(d), 110,
                  Rgb::hex(0xFFFFFF), Rgb::hex(0x8FD8FF));
    wordImage(font, images + "ready.png", "READY?", 150, Rgb::hex(0xFFFFFF), Rgb::hex(0x7FE3FF), -0.03);
    wordImage(font, images + "set.png", "SET...", 150, Rgb::hex(0xFFFFFF), Rgb::hex(0xFFD36E), 0.03);
    wordImage(font, images + "go.png", "GO!", 190, Rgb::hex(0xFFFFFF), Rgb::hex(0xFF6E9E), -0.05);

    // Bar frames: the health bar's frame is drawn as it is; the time bar's is tinted black by the
    // play screen, so it is white. Both are 8 px larger than the bar inside them.
    barImage(images + "healthBar.png", 601, 19, Rgb::hex(0x000000), Rgb::hex(0x2B2B2B));
    // Fill and edge are equal here, so the inset does not show and the picture is plain white.
    barImage(images + "timeBar.png", 400, 19, Rgb::hex(0xFFFFFF), Rgb::hex(0xFFFFFF));
    checkbox(images + "checkboxThingie");

    cairo_surface_t* ev = content::newImage(40, 40);
    cairo_t* cr = cairo_create(ev);
    // At scale 0.26 the arrow is about 32 px long in the 40 px picture; PI turns it to point
    // right.
    drawArrow(cr, 20, 20, 0.26, PI, Rgb::hex(0xF2F2F2), Rgb::hex(0x000000), 12);
    cairo_destroy(cr);
    content::writePng(ev, images + "eventArrow.png");
    cairo_surface_destroy(ev);
    return 0;
}
