/*
 * Wraps cairo calls for painting shapes, creating images and writing them to disk. Colours go
 * through setColour except in gradients, and writing goes through writePng, which makes the folder
 * first. The painting helpers change the context's source, line width or caps without restoring
 * them.
 */
#include "Canvas.hpp"

#include <cstdio>
#include <filesystem>

namespace content {

void setColour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void fillAndInk(cairo_t* cr, const Rgb& fill, const Rgb& line, double outline) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    if (outline > 0) {
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, line);
        cairo_stroke(cr);
    } else {
        // The fill kept the path, so it is dropped here; otherwise it would join the caller's next
        // shape.
        cairo_new_path(cr);
    }
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double pi = 3.14159265358979323846;
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    // Only the path is built; the caller paints it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& fill,
          const Rgb& line, double outline) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // The outline shows on both sides: width 20 with outline 3 strokes 26 of ink, then 20 of
    // colour over it.
    cairo_set_line_width(cr, width + outline * 2);
    setColour(cr, line);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    setColour(cr, fill);
    cairo_stroke(cr);
}

void vGradient(cairo_t* cr, double x, double y, double w, double h, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(p);
}

cairo_surface_t* newImage(int w, int h) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

void ensureParent(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, and there is no folder to create.
    if (!parent.empty()) std::filesystem::create_directories(parent);
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    ensureParent(path);
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: could not write PNG\n", path.c_str());
        return false;
    }
    return true;
}

// Destroys the surface even when writing fails, so the caller must not use it afterwards.
void save(cairo_surface_t* surface, const std::string& path) {
    writePng(surface, path);
    cairo_surface_destroy(surface);
}

}  // namespace content
