// GenMenus <assetsDir>: title, main menu, story menu, options and loading pictures: backgrounds,
// the bumping logo, menu item and story-menu atlases, difficulty and week titles, and the
// achievement icons.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "AtlasBuilder.hpp"
#include "Canvas.hpp"
#include "Figure.hpp"
#include "FontFace.hpp"
#include "Lettering.hpp"
#include "Score.hpp"

namespace {

using content::Look;
using content::PI;
using content::Pose;
using content::Rgb;
using content::save;

// A backdrop of diagonal stripes and a glow: the look shared by the menu screens.
void backdrop(cairo_t* cr, int w, int h, const Rgb& a, const Rgb& b, unsigned long long seed) {
    // Laid down first as the opaque base; the stripes and the glow are thin white layers that
    // lighten it.
    content::vGradient(cr, 0, 0, w, h, a, b);
    // The seed affects nothing but the stripes' brightness: their places follow from the size
    // alone.
    content::Dice dice(seed);
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    // The turned stripes need a range beyond the picture. At 1280 x 720 the bottom right corner
    // lies at about (955, 1115) in turned coordinates, within the stripes' -720 to 1440.
    for (int i = -w; i < w * 2; i += 140) {
        cairo_rectangle(cr, i, -h, 60, h * 3);
        // One value is drawn per stripe, so a wider picture uses up more of the sequence.
        content::setColour(cr, Rgb{1, 1, 1, 0.04 + 0.03 * dice.unit()});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Set up after the restore, so the glow is centred on the picture and not on the turned axes.
    // It fades to nothing at 0.6 of the width, 768 px for a 1280 px picture, and adds nothing
    // beyond that.
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.5, h * 0.45, 20, w * 0.5, h * 0.45, w * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // Drops this function's own reference; the context holds another for as long as the pattern is
    // its source.
    cairo_pattern_destroy(g);
}

// Draws a backdrop and nothing else into a file of its own. Pictures that need more on top call
// backdrop on their own context instead.
void plainBackdrop(const std::string& path, int w, int h, const Rgb& a, const Rgb& b,
                   unsigned long long seed) {
    cairo_surface_t* img = content::newImage(w, h);
    cairo_t* cr = cairo_create(img);
    backdrop(cr, w, h, a, b, seed);
    // The context goes before the surface is written. After save the surface is not used or
    // destroyed here, and the other callers in this program follow the same pattern.
    cairo_destroy(cr);
    save(img, path);
}

// Sizes and line offsets are multiplied by the scale, so the three lines keep their proportions
// around (cx, cy). At scale 1.2 and cy = 470 they are placed at y = 266, 446 and 650.
void titleLogo(cairo_t* cr, const content::FontFace& font, double cx, double cy, double scale) {
    content::drawOutlinedWord(cr, font, "MIDWEEK GROOVE", 92 * scale, cx, cy - 170 * scale,
                              Rgb::hex(0xFFF3A0), Rgb::hex(0xFF8A3D));
    content::drawOutlinedWord(cr, font, "STOMPIN'", 150 * scale, cx, cy - 20 * scale, Rgb::hex(0xFFFFFF),
                              Rgb::hex(0x5CD6FF));
    content::drawOutlinedWord(cr, font, "VS QUELMOR", 110 * scale, cx, cy + 150 * scale, Rgb::hex(0xE3B5FF),
                              Rgb::hex(0x8E3CCF));
}

void title(const std::string& shared, const std::string& images, const content::FontFace& font) {
    // Drawn at 0.68 of its width, centred: 1883 px wide fills the 1280 px window.
    plainBackdrop(shared + "quelmor/intro/bg.png", 1883, 1059, Rgb::hex(0x2B1050), Rgb::hex(0xC2467A), 3);
    // Drawn at 2/3 of its width from the top left corner.
    {
        cairo_surface_t* img = content::newImage(1920, 1080);
        cairo_t* cr = cairo_create(img);
        // The backdrop paints the whole picture, so it has to come before the logo.
        backdrop(cr, 1920, 1080, Rgb::hex(0x10122A), Rgb::hex(0x3D1F5C), 4);
        titleLogo(cr, font, 960, 470, 1.2);
        cairo_destroy(cr);
        save(img, shared + "quelmor/intro/loadingBG.png");
    }
    // The logo bumps once per beat: squashed at the beat, springing back over the frames. The
    // frames are wider than the still logo so the tilted top line keeps its first letter.
    content::AtlasBuilder logo(true);
    logo.addAnimation("logo bumpin", 10, 1000, 660, [&](cairo_t* cr, int f, int n) {
        // The squash fades with the square of the time left: frame 0 is drawn at 0.93, frame 4 at
        // about 0.978. Frame 7 would be squashed by 0.0035, under the limit, so frames 7 to 9 use
        // exactly 1.0 and come out identical.
        const double t = double(f) / (n - 1);
        // The last frames are within a pixel of the still logo on screen: they share its drawing.
        const double squash = 0.07 * (1 - t) * (1 - t), s = squash < 0.004 ? 1.0 : 1.0 - squash;
        // Moving to the middle of the 1000 x 660 frame first makes the squash and the tilt turn
        // about that point; the logo is then drawn at (0, 0).
        cairo_translate(cr, 500, 330);
        cairo_scale(cr, s, s);
        cairo_rotate(cr, -0.05);
        titleLogo(cr, font, 0, 0, 1.0);
    });
    logo.write(shared + "quelmor/intro/logoBumpin");
    {
        cairo_surface_t* img = content::newImage(900, 640);
        cairo_t* cr = cairo_create(img);
        // The still logo has no tilt, unlike the bumping one, and is centred in its 900 x 640
        // picture.
        titleLogo(cr, font, 450, 320, 1.0);
        cairo_destroy(cr);
        save(img, images + "titlelogo.png");
    }
}

void mainMenu(const std::string& shared, const std::string& images, const content::FontFace& font) {
    // Drawn at (150, 0) at 0.75 of its width: 1508 x 966 covers the window's right side to its edge.
    {
        cairo_surface_t* img = content::newImage(1508, 966);
        cairo_t* cr = cairo_create(img);
        backdrop(cr, 1508, 966, Rgb::hex(0xFFB35C), Rgb::hex(0xE0457B), 6);
        Pose pose;
        // Set on a default pose, so the joints not named here keep their defaults.
        pose.armR = 0.35, pose.elbowR = 2.4, pose.armL = -2.6, pose.mouth = 0.6;
        content::drawFigure(cr, content::tallLook(), pose, 1050, 900);
        cairo_destroy(cr);
        save(img, shared + "quelmor/mmenu/Edited_Menu.png");
    }
    {
        cairo_surface_t* img = content::newImage(1280, 720);
        cairo_t* cr = cairo_create(img);
        // Clear out to 300 px from the centre, then darkening. A corner is about 734 px away,
        // which is 0.87 of the way to the outer radius, and so gets an alpha of about 0.65.
        cairo_pattern_t* g = cairo_pattern_create_radial(640, 360, 300, 640, 360, 800);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.75);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // The backdrop starts 150 px in: a dark side band hides its edge behind the items.
        cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 340, 0);
        // Solid up to half of its 340 px, which is x = 170 and so 20 px past the backdrop's edge;
        // from there it fades out. Ending the solid part before 150 would let that edge show
        // through.
        cairo_pattern_add_color_stop_rgba(band, 0, 0.16, 0.06, 0.19, 1);
        cairo_pattern_add_color_stop_rgba(band, 0.5, 0.16, 0.06, 0.19, 1);
        cairo_pattern_add_color_stop_rgba(band, 1, 0.16, 0.06, 0.19, 0);
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
        cairo_destroy(cr);
        save(img, shared + "quelmor/mmenu/menu_vignette.png");
    }
    // Items stand 100 px apart at 0.9 of their size: 80 px lettering leaves a gap between them.
    constexpr double ITEM_FONT = 80;
    // The id goes into the animation prefixes and the file name, the label is the lettering, so a
    // label can be reworded without changing what the atlas is called.
    const std::pair<const char*, const char*> items[] = {
        {"story_mode", "STORY MODE"}, {"options", "OPTIONS"}, {"credits", "CREDITS"}, {"donate", "DONATE"}};
    for (const auto& [id, label] : items) {
        content::AtlasBuilder atlas;
        // The lambdas below use this copy because before C++20 a lambda cannot capture a
        // structured binding such as label.
        const std::string text = label;
        double tw, th;
        // Measured at the same size as it is drawn, so each item gets an atlas with frames fitted
        // to its own word.
        content::measureWord(font, text, ITEM_FONT, tw, th);
        // Room for the selected look's glow around the word.
        const int w = int(tw) + 80, h = int(th) + 70;
        // Frames 0 and 2 are the same; frame 1 lifts the word by 2 px, which makes a slight bob.
        atlas.addAnimation(std::string(id) + " basic", 3, w, h, [&](cairo_t* cr, int f, int) {
            content::drawOutlinedWord(cr, font, text, ITEM_FONT, w / 2.0, h / 2.0 + (f == 1 ? -2 : 0),
                                      Rgb::hex(0xFFD95C), Rgb::hex(0xFF8A3D));
        });
        // Both animations of an item share one frame size and centre the word in it, so switching
        // between them does not move the item. This one grows from 1.03 to 1.05 about that centre.
        atlas.addAnimation(std::string(id) + " white", 3, w, h, [&](cairo_t* cr, int f, int) {
            cairo_translate(cr, w / 2.0, h / 2.0);
            const double s = 1.03 + 0.01 * f;
            cairo_scale(cr, s, s);
            const Rgb glow{1, 1, 1, 0.22};
            for (int ring = 3; ring >= 1; --ring)
                content::drawOutlinedWord(cr, font, text, ITEM_FONT, 0, 0, glow, glow, 1 + ring * 0.7, glow);
            // Comes after the three translucent passes, whose factor falls from 3.1 through 2.4 to
            // 1.7, so the word itself stays solid on top of the glow.
            content::drawOutlinedWord(cr, font, text, ITEM_FONT, 0, 0, Rgb::hex(0xFFFFFF),
                                      Rgb::hex(0xFFF3C4));
        });
        atlas.write(images + "mainmenu/menu_" + id);
    }
}

void storyMenu(const std::string& shared, const std::string& images, const content::FontFace& font) {
    // The level art plays "lvl2 intro" then "lvl2 shake"; drawn at 0.75 of its width from the top
    // left, 1896 px wide makes it 1422 px, so the frame (0.9 of that) spans the 1280 px window.
    constexpr int ART_W = 1896, ART_H = 640;
    // The frame hides all but its window (40, 24, 1200 x 336 on screen); only that much of the
    // art, and a little more for the window's rim, is kept.
    constexpr double ART_SCALE = 0.75, RIM = 8;
    content::AtlasBuilder lvl(true);
    // Draws one frame of the level art in its own 1896 x 640 coordinates. Reveal is the share of
    // the width, from 0 to 1, in which the figures show; shake is a sideways shift in pixels.
    auto scene = [&](cairo_t* cr, double reveal, double shake) {
        // The shake moves the kept part too: its frames are one picture at three places.
        cairo_translate(cr, shake, 0);
        // Turns the window's screen edges into art pixels, rounding outwards. The left edge is (40
        // - 8) / 0.75 = 42.7, so 42, and the top 21; the kept part is 1622 x 470 px.
        const double left = std::floor((40 - RIM) / ART_SCALE), top = std::floor((24 - RIM) / ART_SCALE);
        cairo_rectangle(cr, left, top, std::ceil((1240 + RIM) / ART_SCALE) - left,
                        std::ceil((360 + RIM) / ART_SCALE) - top);
        cairo_clip(cr);
        backdrop(cr, ART_W, ART_H, Rgb::hex(0x3C1D6B), Rgb::hex(0xF2A65A), 8);
        // A second clip narrows the first one. It is set after the backdrop, so the background is
        // complete from the first frame and just the two figures are wiped in from the left.
        cairo_rectangle(cr, 0, 0, ART_W * reveal, ART_H);
        cairo_clip(cr);
        Pose bf;
        bf.armR = 0.35, bf.elbowR = 2.4, bf.mouth = 0.5;
        // A copy of the look, so the size can be changed for this scene without touching the other
        // pictures.
        Look small = content::boyLook();
        small.size = 0.8;
        content::drawFigure(cr, small, bf, 1130, 560);
        Look tall = content::tallLook();
        tall.size = 1.0;
        content::drawFigure(cr, tall, bf, 600, 560);
        // Removes both clips at once; cairo has no call that would undo just the latter.
        cairo_reset_clip(cr);
    };
    // The factor 1.2 ends the wipe early: frame 0 shows 0.15 of the width, frame 5 shows 0.9, and
    // frames 6 and 7 are held at 1.
    lvl.addAnimation("lvl2 intro", 8, ART_W, ART_H,
                     [&](cairo_t* cr, int f, int n) { scene(cr, std::min(1.0, (f + 1.0) / n * 1.2), 0); });
    // Even frames sit 6 px to the left and odd ones 6 px to the right. With six frames the loop
    // ends on the right and starts again on the left, so the alternation does not stutter.
    lvl.addAnimation("lvl2 shake", 6, ART_W, ART_H,
                     [&](cairo_t* cr, int f, int) { scene(cr, 1.0, (f % 2 ? 6 : -6)); });
    lvl.write(shared + "quelmor/storymenu/lvl2");
    {
        // The frame over the level art, drawn over the whole window: a window onto the art at the
        // top and the panel that holds the week titles and the difficulty below it.
        cairo_surface_t* img = content::newImage(1280, 720);
        cairo_t* cr = cairo_create(img);
        // The whole window and the rounded opening form one path. Under the even-odd rule the area
        // inside both is left unfilled, which cuts the hole the art shows through.
        cairo_rectangle(cr, 0, 0, 1280, 720);
        content::roundedRect(cr, 40, 24, 1200, 336, 30);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        content::setColour(cr, Rgb::hex(0x1A1030));
        cairo_fill(cr);
        // Back to cairo's default rule. The fill has used up the path, so the opening is built
        // again for its yellow rim, whose 10 px line lies half inside and half outside the edge.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        content::roundedRect(cr, 40, 24, 1200, 336, 30);
        cairo_set_line_width(cr, 10);
        content::setColour(cr, Rgb::hex(0xFFD95C));
        cairo_stroke(cr);
        cairo_destroy(cr);
        save(img, shared + "quelmor/storymenu/Level_selection_asset.png");
    }

    content::AtlasBuilder ui;
    // With y running down, the arc from PI to 2 * PI is the upper half of the circle. It is
    // stroked at 16 px in black and again at 8 px in grey, leaving 4 px of black on both sides;
    // each stroke clears the path, hence the repeated arc.
    ui.addAnimation("lock", 1, 70, 90, [](cairo_t* cr, int, int) {
        cairo_arc(cr, 35, 38, 20, PI, 2 * PI);
        cairo_set_line_width(cr, 16);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        cairo_arc(cr, 35, 38, 20, PI, 2 * PI);
        cairo_set_line_width(cr, 8);
        content::setColour(cr, Rgb::hex(0xB8B8C8));
        cairo_stroke(cr);
        // Starts at y = 38, the height of the shackle's ends, and is painted last to cover them.
        content::roundedRect(cr, 8, 38, 54, 44, 8);
        content::fillAndInk(cr, Rgb::hex(0xF2C232), Rgb::hex(0x000000), 6);
    });
    // Draws a left-pointing triangle about the frame's centre. A side of -1 mirrors it into the
    // right arrow, so both share one set of points.
    auto arrow = [](cairo_t* cr, double side, double s, const Rgb& fill) {
        cairo_translate(cr, 35, 45);
        cairo_scale(cr, s * side, s);
        cairo_move_to(cr, -22, 0);
        cairo_line_to(cr, 18, -34);
        cairo_line_to(cr, 18, 34);
        cairo_close_path(cr);
        content::fillAndInk(cr, fill, Rgb::hex(0x000000), 7);
    };
    ui.addAnimation("arrow left", 1, 70, 90,
                    [&](cairo_t* cr, int, int) { arrow(cr, 1, 1, Rgb::hex(0xFFFFFF)); });
    // The pushed look is the same triangle at 0.85 in yellow. Its frame stays 70 x 90 like the
    // others, so the arrow shrinks in place.
    ui.addAnimation("arrow push left", 1, 70, 90,
                    [&](cairo_t* cr, int, int) { arrow(cr, 1, 0.85, Rgb::hex(0xFFD95C)); });
    ui.addAnimation("arrow right", 1, 70, 90,
                    [&](cairo_t* cr, int, int) { arrow(cr, -1, 1, Rgb::hex(0xFFFFFF)); });
    ui.addAnimation("arrow push right", 1, 70, 90,
                    [&](cairo_t* cr, int, int) { arrow(cr, -1, 0.85, Rgb::hex(0xFFD95C)); });
    ui.write(images + "campaign_menu_UI_assets");

    // Difficulty names are centred in a 308 px slot between the arrows.
    content::writeWord(font, images + "menudifficulties/hard.png", "HARD", 70, Rgb::hex(0xFFB3B3),
                       Rgb::hex(0xFF3D3D));
    // Sizes are chosen per word, as nothing here checks the width against the slot: this longer
    // name is set at 56 where the other has 70.
    content::writeWord(font, images + "menudifficulties/wretched.png", "WRETCHED", 56, Rgb::hex(0xD9A3FF),
                       Rgb::hex(0x7A1FB8));
    content::writeWord(font, images + "storymenu/tutorial.png", "TUTORIAL", 64, Rgb::hex(0xFFFFFF),
                       Rgb::hex(0x9FE3FF));
    content::writeWord(font, images + "storymenu/week1.png", "WEEK 1", 64, Rgb::hex(0xFFFFFF),
                       Rgb::hex(0xFFD95C));
    // Each later week's title takes the colour of its opponent.
    const uint32_t weekColour[8] = {0, 0, 0xC9B8FF, 0x7FB2FF, 0xFF7FB8, 0x8CFF9E, 0xFFE27F, 0xA8FF5C};
    // The table is indexed by the week number itself, so its first two entries are unused fillers.
    // A further week needs an entry in the table as well as a higher bound.
    for (int w = 2; w <= 7; ++w)
        content::writeWord(font, images + "storymenu/week" + std::to_string(w) + ".png",
                           "WEEK " + std::to_string(w), 64, Rgb::hex(0xFFFFFF), Rgb::hex(weekColour[w]));
    // Both colours are the same, so the word is flat instead of shaded from top to bottom.
    content::writeWord(font, images + "Menu_Tracks.png", "TRACKS", 48, Rgb::hex(0xE55777),
                       Rgb::hex(0xE55777));
    {
        // The week background strip behind the story-menu characters.
        cairo_surface_t* img = content::newImage(1280, 400);
        cairo_t* cr = cairo_create(img);
        backdrop(cr, 1280, 400, Rgb::hex(0xF9CF51), Rgb::hex(0xF2A33A), 10);
        cairo_destroy(cr);
        save(img, images + "menubackgrounds/menu_stage.png");
    }
}

// The pictogram of one achievement, drawn around (0, 0) within about 55 px.
void achievementIcon(cairo_t* cr, int index, const content::FontFace& font) {
    const Rgb ink = Rgb::hex(0x111111), white = Rgb::hex(0xFFFFFF);
    // Points up at angle 0 and turns clockwise, so PI / 2 points right and -PI / 2 left. The path
    // outlives the restore, as it is not part of cairo's saved state, and is inked afterwards.
    auto arrow = [&](double x, double y, double angle, const Rgb& fill) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, 0, -24);
        cairo_line_to(cr, 22, 0), cairo_line_to(cr, 9, 0), cairo_line_to(cr, 9, 22);
        cairo_line_to(cr, -9, 22), cairo_line_to(cr, -9, 0), cairo_line_to(cr, -22, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
        content::fillAndInk(cr, fill, ink, 5);
    };
    // The moon comes first, since the hill's top reaches y = -20 and has to cover the moon's lower
    // part. The dark mouth goes over the hill, with its top near y = 6.
    auto cave = [&](const Rgb& moon) {
        cairo_arc(cr, 18, -22, 14, 0, 2 * PI);
        content::fillAndInk(cr, moon, ink, 4);
        cairo_move_to(cr, -50, 40);
        cairo_curve_to(cr, -45, -40, 35, -40, 50, 40);
        cairo_close_path(cr);
        content::fillAndInk(cr, Rgb::hex(0x4A4152), ink, 5);
        cairo_move_to(cr, -22, 40);
        cairo_curve_to(cr, -20, -5, 20, -5, 22, 40);
        cairo_close_path(cr);
        content::fillAndInk(cr, Rgb::hex(0x141018), ink, 4);
    };
    // The index is the icon's column in the grid, so the order of the cases is the order of the
    // table. Later shapes of a case are painted over earlier ones, and each path is filled or
    // stroked before the next is begun.
    switch (index) {
        case 0:  // a calendar page with a note: playing in the middle of the week
            content::roundedRect(cr, -40, -42, 80, 84, 8);
            content::fillAndInk(cr, white, ink, 5);
            cairo_rectangle(cr, -40, -42, 80, 20);
            content::fillAndInk(cr, Rgb::hex(0xE53935), ink, 5);
            cairo_arc(cr, -6, 22, 10, 0, 2 * PI);
            content::fillAndInk(cr, ink, ink, 0);
            // The stem spans x = 1 to 6 and the note's head reaches x = 4, so the two overlap and
            // read as one shape.
            cairo_rectangle(cr, 1, -12, 5, 34);
            content::fillAndInk(cr, ink, ink, 0);
            break;
        case 1:
            cave(Rgb::hex(0xF6EFC9));
            break;
        case 2:
            cave(Rgb::hex(0xD9A3FF));
            break;
        case 3:  // a moth
            // The same wing is drawn twice, mirrored by a scale of -1. The body follows and covers
            // the wings' roots, which start 4 px from the middle while the body is 6 px wide on
            // each side.
            for (int side = -1; side <= 1; side += 2) {
                cairo_save(cr);
                cairo_scale(cr, side, 1);
                cairo_move_to(cr, 4, -6);
                cairo_curve_to(cr, 30, -50, 55, -20, 40, 10);
                cairo_curve_to(cr, 30, 30, 10, 20, 4, 8);
                cairo_close_path(cr);
                cairo_restore(cr);
                content::fillAndInk(cr, Rgb::hex(0xC9B8FF), ink, 4);
            }
            content::roundedRect(cr, -6, -26, 12, 56, 6);
            content::fillAndInk(cr, Rgb::hex(0x4B4060), ink, 4);
            break;
        case 4:  // a train's front
            content::roundedRect(cr, -36, -44, 72, 80, 14);
            content::fillAndInk(cr, Rgb::hex(0x2F5D8C), ink, 5);
            content::roundedRect(cr, -24, -32, 48, 28, 6);
            content::fillAndInk(cr, Rgb::hex(0xFFE7A0), ink, 4);
            for (int x : {-18, 18}) {
                cairo_arc(cr, x, 18, 7, 0, 2 * PI);
                content::fillAndInk(cr, Rgb::hex(0xFFF59D), ink, 3);
            }
            break;
        case 5:  // the convoy's truck
            content::roundedRect(cr, -50, -20, 70, 40, 6);
            content::fillAndInk(cr, Rgb::hex(0xFF5FA2), ink, 5);
            content::roundedRect(cr, 20, -8, 30, 28, 6);
            content::fillAndInk(cr, Rgb::hex(0xC2185B), ink, 5);
            // Cab and load both end at y = 20. The wheels span y = 16 to 36, so they overlap the
            // bodies and are drawn after them.
            for (int x : {-32, 0, 34}) {
                cairo_arc(cr, x, 26, 10, 0, 2 * PI);
                content::fillAndInk(cr, Rgb::hex(0x222222), ink, 4);
            }
            break;
        case 6:  // a snowflake
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Six arms 60 degrees apart, each with a single barb that leaves it 28 px out, turned
            // by 0.9 rad to one side.
            for (int i = 0; i < 6; ++i) {
                const double a = PI * i / 3;
                content::limb(cr, 0, 0, 45 * std::cos(a), 45 * std::sin(a), 8, white, ink, 3);
                content::limb(cr, 28 * std::cos(a), 28 * std::sin(a),
                              28 * std::cos(a) + 12 * std::cos(a + 0.9),
                              28 * std::sin(a) + 12 * std::sin(a + 0.9), 6, white, ink, 2);
            }
            break;
        case 7:  // a pixel star
            // Without antialiasing the cells keep hard edges. The default is put back below, once
            // the last cell is filled.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            for (int y = -4; y <= 4; ++y)
                for (int x = -4; x <= 4; ++x) {
                    const int ax = std::abs(x), ay = std::abs(y);
                    // Keeps the cells within two steps of the middle, counted along the axes, and
                    // the two axes out to four steps: (1, 1) and (3, 0) stay, (2, 1) is dropped.
                    // That leaves 21 cells, the middle one white.
                    if (ax + ay > 2 && !(x == 0 && ay <= 4) && !(y == 0 && ax <= 4)) continue;
                    cairo_rectangle(cr, x * 10 - 5, y * 10 - 5, 10, 10);
                    content::setColour(cr, ax + ay == 0 ? Rgb::hex(0xFFFFFF) : Rgb::hex(0xFFE27F));
                    cairo_fill(cr);
                }
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
            break;
        case 8:  // the headline opponent's green eye
            // The circle is flattened to about 25 px above and below the middle. Restoring before
            // the ink keeps the outline equally thick all round; stroked under the scale it would
            // be thinner at the top and bottom.
            cairo_save(cr);
            cairo_scale(cr, 1, 0.55);
            cairo_arc(cr, 0, 0, 46, 0, 2 * PI);
            cairo_restore(cr);
            content::fillAndInk(cr, white, ink, 5);
            cairo_arc(cr, 0, 0, 18, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0x76FF03), ink, 4);
            cairo_arc(cr, 0, 0, 7, 0, 2 * PI);
            content::fillAndInk(cr, ink, ink, 0);
            break;
        case 9:  // a cracked record
            cairo_arc(cr, 0, 0, 44, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0x222222), ink, 4);
            cairo_arc(cr, 0, 0, 14, 0, 2 * PI);
            content::fillAndInk(cr, Rgb::hex(0xE53935), ink, 3);
            // An open line from the record's upper rim to its lower one, drawn last so that it
            // also crosses the red label.
            cairo_move_to(cr, -10, -44), cairo_line_to(cr, 4, -16), cairo_line_to(cr, -6, 0);
            cairo_line_to(cr, 10, 24), cairo_line_to(cr, 2, 44);
            cairo_set_line_width(cr, 6);
            content::setColour(cr, white);
            cairo_stroke(cr);
            break;
        case 10:  // a crown over "100%"
            cairo_move_to(cr, -40, 0), cairo_line_to(cr, -40, -38), cairo_line_to(cr, -20, -18);
            cairo_line_to(cr, 0, -44), cairo_line_to(cr, 20, -18), cairo_line_to(cr, 40, -38);
            cairo_line_to(cr, 40, 0);
            cairo_close_path(cr);
            content::fillAndInk(cr, Rgb::hex(0xFFD54F), ink, 5);
            content::drawOutlinedWord(cr, font, "100%", 34, 0, 28, white, white);
            break;
        case 11:  // the roadside sign, with a count of fallen henchmen
            // The post reaches up to y = -10 and the board down to y = -4, so the board, painted
            // second, hides the post's top.
            cairo_rectangle(cr, -4, -10, 8, 55);
            content::fillAndInk(cr, Rgb::hex(0x9AA0A8), ink, 3);
            content::roundedRect(cr, -44, -44, 88, 40, 6);
            content::fillAndInk(cr, Rgb::hex(0x1E7A46), white, 4);
            content::drawOutlinedWord(cr, font, "x100", 26, 0, -24, white, white);
            break;
        case 12:  // a note held so long its tail runs off
            content::roundedRect(cr, -10, -50, 20, 80, 8);
            content::fillAndInk(cr, Rgb::hex(0x66E066), ink, 4);
            // Drawn after the tail, whose lower end at y = 30 disappears under the arrow.
            arrow(0, 26, 0, Rgb::hex(0x66E066));
            content::drawOutlinedWord(cr, font, "20s", 24, 0, -30, white, white);
            break;
        case 13:  // a lightning bolt: never idle
            cairo_move_to(cr, 10, -48), cairo_line_to(cr, -26, 6), cairo_line_to(cr, -2, 6);
            cairo_line_to(cr, -12, 48), cairo_line_to(cr, 28, -10), cairo_line_to(cr, 4, -10);
            cairo_close_path(cr);
            content::fillAndInk(cr, Rgb::hex(0xFFEB3B), ink, 5);
            break;
        case 14:  // just two of the four arrows
            arrow(-22, 0, -PI / 2, Rgb::hex(0xB46BFF));
            arrow(24, 0, PI / 2, Rgb::hex(0xFF5A5A));
            break;
        case 15:  // a toaster
            content::roundedRect(cr, -42, -18, 84, 56, 14);
            content::fillAndInk(cr, Rgb::hex(0xB0BEC5), ink, 5);
            // The slices end at y = -10 while the toaster's body begins at y = -18, so they
            // overlap it by 8 px.
            for (int x : {-20, 8}) {
                content::roundedRect(cr, x, -40, 14, 30, 4);
                content::fillAndInk(cr, Rgb::hex(0xD7A15E), ink, 4);
            }
            cairo_rectangle(cr, 36, 0, 12, 6);
            content::fillAndInk(cr, ink, ink, 0);
            break;
        // Index 16 arrives here, and so would a higher one: raising the number of cells without
        // adding a case repeats this icon.
        default:  // a bug, for the chart editor's test song
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The legs start on the middle line and reach 44 px to each side. The body is about 25
            // px wide on each side and drawn over them, so just their outer parts show.
            for (int i = -1; i <= 1; ++i)
                for (int side = -1; side <= 1; side += 2)
                    content::limb(cr, 0, i * 16, side * 44, i * 22 + 6, 4, ink, ink, 0);
            cairo_save(cr);
            cairo_scale(cr, 0.75, 1);
            cairo_arc(cr, 0, 4, 34, 0, 2 * PI);
            cairo_restore(cr);
            content::fillAndInk(cr, Rgb::hex(0xE53935), ink, 5);
            cairo_arc(cr, 0, -34, 14, 0, 2 * PI);
            content::fillAndInk(cr, ink, ink, 0);
            content::limb(cr, 0, -26, 0, 36, 3, ink, ink, 0);
            break;
    }
}

void achievements(const std::string& images, const content::FontFace& font) {
    // One 150 x 150 icon per row of the achievement table, in table order.
    constexpr int CELLS = 17, CELL = 150;
    // A single row, 2550 x 150 px, so an icon's left edge is its index times 150.
    cairo_surface_t* grid = content::newImage(CELL * CELLS, CELL);
    cairo_t* cr = cairo_create(grid);
    for (int i = 0; i < CELLS; ++i) {
        // Three sine waves about a third of a turn apart give each tile its own hue, and the
        // halves keep every channel between 0 and 1. Tile 0 is (0.5, 0.93, 0.06), a green.
        const Rgb col = Rgb{0.5 + 0.5 * std::sin(i * 0.9), 0.5 + 0.5 * std::sin(i * 0.9 + 2.1),
                            0.5 + 0.5 * std::sin(i * 0.9 + 4.2)};
        // Undoes both moves after each tile, along with whatever line cap or antialiasing an icon
        // has set, so one tile cannot affect the next.
        cairo_save(cr);
        cairo_translate(cr, i * CELL, 0);
        content::roundedRect(cr, 10, 10, 130, 130, 24);
        content::fillAndInk(cr, col, Rgb::hex(0x000000), 8);
        // Moves from the tile's corner to its middle, because the icons are drawn around (0, 0).
        cairo_translate(cr, CELL / 2.0, CELL / 2.0);
        achievementIcon(cr, i, font);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    save(grid, images + "achievementgrid.png");
    cairo_surface_t* locked = content::newImage(CELL, CELL);
    cr = cairo_create(locked);
    // The same outline as the tiles of the grid, so a locked entry has the same shape and place as
    // an unlocked one.
    content::roundedRect(cr, 10, 10, 130, 130, 24);
    content::fillAndInk(cr, Rgb::hex(0x555560), Rgb::hex(0x000000), 8);
    content::drawOutlinedWord(cr, font, "?", 80, 75, 75, Rgb::hex(0xBBBBBB), Rgb::hex(0x888888));
    cairo_destroy(cr);
    save(locked, images + "lockedachievement.png");
}

// The editors' widget skins, cut as 9-slices by the UI kit: a 15 px box (grid 1,1,14,14), a
// three-state 18 px button stacked vertically, the drop-down mark, and 4 px row highlights.
void widgetSkins(const std::string& images) {
    const std::string dir = images + "flixel/flixel-ui/img/";
    // Handles the surface and its context, so each skin below is just a size, a drawing and a
    // path.
    auto image = [](int w, int h, const std::function<void(cairo_t*)>& draw, const std::string& path) {
        cairo_surface_t* img = content::newImage(w, h);
        cairo_t* cr = cairo_create(img);
        draw(cr);
        cairo_destroy(cr);
        save(img, path);
    };
    image(
        15, 15,
        [](cairo_t* cr) {
            cairo_rectangle(cr, 0, 0, 15, 15);
            content::setColour(cr, Rgb::hex(0x000000));
            cairo_fill(cr);
            // One pixel in from each side, which leaves the 1 px black border that the slicing
            // grid keeps unstretched.
            cairo_rectangle(cr, 1, 1, 13, 13);
            content::setColour(cr, Rgb::hex(0x84849A));
            cairo_fill(cr);
        },
        dir + "box.png");
    image(
        18, 54,
        [](cairo_t* cr) {
            const uint32_t faces[3] = {0xDADADA, 0xF4F4F4, 0xB8B8B8};  // normal, hover, pressed
            for (int i = 0; i < 3; ++i) {
                // The half pixel shift puts the middle of the 1 px outline on pixel centres, so it
                // fills whole pixels instead of blurring over two. State i occupies the rows from
                // 18 * i, so the order of the colours matters.
                content::roundedRect(cr, 0.5, i * 18 + 0.5, 17, 17, 4);
                content::fillAndInk(cr, Rgb::hex(faces[i]), Rgb::hex(0x404040), 1);
            }
        },
        dir + "button_thin.png");
    image(
        10, 10,
        [](cairo_t* cr) {
            cairo_move_to(cr, 1, 3);
            cairo_line_to(cr, 9, 3);
            cairo_line_to(cr, 5, 8);
            cairo_close_path(cr);
            content::setColour(cr, Rgb::hex(0x202020));
            cairo_fill(cr);
        },
        dir + "dropdown_mark.png");
    // The drawing does nothing on purpose: the picture stays as newImage made it.
    image(
        4, 4, [](cairo_t*) {}, dir + "invis.png");
    image(
        4, 4,
        [](cairo_t* cr) {
            cairo_rectangle(cr, 0, 0, 4, 4);
            content::setColour(cr, Rgb::hex(0x4FA3FF, 0.5));
            cairo_fill(cr);
        },
        dir + "hilight.png");
}

// The gag pause screen: its backdrop and the replay / cancel buttons, blue when idle and yellow
// when chosen (one frame each).
void gagPause(const std::string& images, const content::FontFace& font) {
    plainBackdrop(images + "pauseAlt/pauseBG.png", 1280, 720, Rgb::hex(0x14203F), Rgb::hex(0x5E2A6E), 16);
    content::AtlasBuilder ui;
    const std::pair<const char*, const char*> buttons[] = {{"bluereplay", "REPLAY"},
                                                           {"yellowreplay", "REPLAY"},
                                                           {"bluecancel", "CANCEL"},
                                                           {"cancelyellow", "CANCEL"}};
    for (const auto& [prefix, label] : buttons) {
        // The word stands at the start of one prefix and at the end of another, so it is searched
        // for anywhere in the name.
        const bool yellow = std::string(prefix).find("yellow") != std::string::npos;
        const std::string text = label;
        // The prefix is used exactly as listed, and the four frames have one size, so the idle and
        // chosen looks of a button can be swapped in place.
        ui.addAnimation(prefix, 1, 360, 140, [&](cairo_t* cr, int, int) {
            content::roundedRect(cr, 10, 10, 340, 120, 30);
            content::fillAndInk(cr, yellow ? Rgb::hex(0xFFD23F) : Rgb::hex(0x3F7BFF), Rgb::hex(0x000000), 8);
            content::drawOutlinedWord(cr, font, text, 64, 180, 70, Rgb::hex(0xFFFFFF), Rgb::hex(0xE0E0E0),
                                      0.6);
        });
    }
    ui.write(images + "pauseAlt/pauseUI");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenMenus <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    const std::string shared = std::string(argv[1]) + "/shared/images/";
    content::FontFace font(content::boldSansPath());
    // Comes before the first drawing, so without the font no picture is written and the exit code
    // is 1; a wrong argument count gives 2.
    if (!font.ok()) return 1;
    title(shared, images, font);
    mainMenu(shared, images, font);
    storyMenu(shared, images, font);
    achievements(images, font);
    // The one step here that takes no font: the skins are plain shapes.
    widgetSkins(images);
    gagPause(images, font);
    // Free play and the editors tint this grey picture; the achievements list uses the blue one.
    plainBackdrop(images + "menuDesat.png", 1286, 730, Rgb::hex(0x8C8C8C), Rgb::hex(0xD0D0D0), 11);
    plainBackdrop(images + "menuBGBlue.png", 1286, 730, Rgb::hex(0x2F4DB3), Rgb::hex(0x7EA6FF), 12);
    plainBackdrop(shared + "midmevent.png", 1280, 720, Rgb::hex(0x4A1A3A), Rgb::hex(0xF06A4A), 14);
    {
        // The loading step's picture, scaled to the window height.
        cairo_surface_t* img = content::newImage(1280, 720);
        cairo_t* cr = cairo_create(img);
        // Uses the colours of the intro's loading picture with another seed, so just the
        // brightness of the stripes can differ for a given size.
        backdrop(cr, 1280, 720, Rgb::hex(0x10122A), Rgb::hex(0x3D1F5C), 15);
        content::drawOutlinedWord(cr, font, "LOADING...", 90, 640, 360, Rgb::hex(0xFFFFFF),
                                  Rgb::hex(0x9FE3FF));
        cairo_destroy(cr);
        save(img, images + "groovy.png");
    }
    return 0;
}
