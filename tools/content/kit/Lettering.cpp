/*
 * Measures, draws and saves single words with a thick outline and a vertical gradient.
 * drawOutlinedWord does the painting; outlinedWord sizes an image around it, and writeWord saves
 * that image and frees it.
 */
#include "Lettering.hpp"

#include <cmath>

namespace content {

namespace {
// Outline thickness as a share of the font size: 12 % reads as the game's heavy ink.
constexpr double INK_SHARE = 0.12;

// Text extents need a context but no room to draw, so a throwaway 4 x 4 image is enough.
cairo_text_extents_t measure(const FontFace& font, const std::string& text, double size) {
    cairo_surface_t* probe = newImage(4, 4);
    cairo_t* m = cairo_create(probe);
    font.use(m, size);
    cairo_text_extents_t ext;
    cairo_text_extents(m, text.c_str(), &ext);
    cairo_destroy(m);
    cairo_surface_destroy(probe);
    return ext;
}
}  // namespace

void drawOutlinedWord(cairo_t* cr, const FontFace& font, const std::string& text, double size, double cx,
                      double cy, const Rgb& top, const Rgb& bottom, double inkScale, const Rgb& ink) {
    const auto ext = measure(font, text, size);
    // Centres the ink, not the advance box. With height 70 and y_bearing -70, the baseline lands
    // at cy + 35.
    const double x = cx - ext.width / 2 - ext.x_bearing, y = cy - ext.height / 2 - ext.y_bearing;
    font.use(cr, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Doubled because the fill hides the inner half: at size 100 the stroke is 24 wide and 12
    // shows.
    cairo_set_line_width(cr, size * INK_SHARE * 2 * inkScale);
    setColour(cr, ink);
    cairo_stroke_preserve(cr);
    // Runs from the top of the ink to the baseline; descenders below it keep the bottom colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + ext.y_bearing, 0, y);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void measureWord(const FontFace& font, const std::string& text, double size, double& w, double& h) {
    const auto ext = measure(font, text, size);
    w = ext.width + size * INK_SHARE * 2;
    h = ext.height + size * INK_SHARE * 2;
}

cairo_surface_t* outlinedWord(const FontFace& font, const std::string& text, double size, const Rgb& top,
                              const Rgb& bottom, double tilt) {
    const auto ext = measure(font, text, size);
    const double ink = size * INK_SHARE;
    // Tilting lifts one end and lowers the other: a 300 px word at 0.1 rad gets 30 px more height.
    const int w = int(ext.width + ink * 2 + 24),
              h = int(ext.height + ink * 2 + 24 + std::abs(tilt) * ext.width);
    cairo_surface_t* img = newImage(w, h);
    cairo_t* cr = cairo_create(img);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, tilt);
    drawOutlinedWord(cr, font, text, size, 0, 0, top, bottom);
    cairo_destroy(cr);
    return img;
}

bool writeWord(const FontFace& font, const std::string& path, const std::string& text, double size,
               const Rgb& top, const Rgb& bottom, double tilt) {
    cairo_surface_t* img = outlinedWord(font, text, size, top, bottom, tilt);
    const bool ok = writePng(img, path);
    cairo_surface_destroy(img);
    return ok;
}

}  // namespace content
