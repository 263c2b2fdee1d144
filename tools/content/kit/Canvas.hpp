#pragma once
// Small cairo helpers shared by every image generator: colours, outlined shapes, PNG output.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace content {

constexpr double PI = 3.14159265358979323846;

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    static Rgb hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    Rgb scaled(double k) const { return {r * k, g * k, b * k, a}; }
    Rgb mixed(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

void setColour(cairo_t* cr, const Rgb& c);
// Fills the current path with `fill`, then strokes it `outline` wide in `line` (the outline sits
// half outside the shape, which is how the game's cartoon art is inked).
void fillAndInk(cairo_t* cr, const Rgb& fill, const Rgb& line, double outline);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A straight limb from (x0, y0) to (x1, y1): ink first, then the colour on top.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& fill,
          const Rgb& line, double outline);
void vGradient(cairo_t* cr, double x, double y, double w, double h, const Rgb& top, const Rgb& bottom);

// An ARGB32 image owned by the caller (cairo_surface_destroy).
cairo_surface_t* newImage(int w, int h);
// Writes the surface as PNG, creating parent folders. Returns false and logs on failure.
bool writePng(cairo_surface_t* surface, const std::string& path);
void ensureParent(const std::string& path);
// Writes the surface as PNG and destroys it.
void save(cairo_surface_t* surface, const std::string& path);

}  // namespace content
