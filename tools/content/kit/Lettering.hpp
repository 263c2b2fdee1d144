#pragma once
// Outlined display words (ratings, countdown, menu items, titles): black ink around a fill that
// runs from one colour at the top to another at the baseline.
#include <cairo.h>

#include <string>

#include "Canvas.hpp"
#include "FontFace.hpp"

namespace content {

// A clear image just large enough for the word; tilt in radians. Caller destroys it.
cairo_surface_t* outlinedWord(const FontFace& font, const std::string& text, double size, const Rgb& top,
                              const Rgb& bottom, double tilt = 0);
// Draws the word centred on (cx, cy) into cr.
// inkScale widens the outline, ink colours it.
void drawOutlinedWord(cairo_t* cr, const FontFace& font, const std::string& text, double size, double cx,
                      double cy, const Rgb& top, const Rgb& bottom, double inkScale = 1,
                      const Rgb& ink = Rgb{0, 0, 0});
// Width and height (px) of the word's ink, outline included.
void measureWord(const FontFace& font, const std::string& text, double size, double& w, double& h);
bool writeWord(const FontFace& font, const std::string& path, const std::string& text, double size,
               const Rgb& top, const Rgb& bottom, double tilt = 0);

}  // namespace content
