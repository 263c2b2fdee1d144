/*
 * Opens one font file with FreeType, wraps it for cairo and draws outlined text with it. A
 * constructor that fails part-way leaves the later handles null, so callers check ok() before
 * use().
 */
#include "FontFace.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace content {

const char* boldSansPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

FontFace::FontFace(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    library_ = lib;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &f) != 0) {
        std::fprintf(stderr, "%s: cannot open font\n", path.c_str());
        return;
    }
    ftFace_ = f;
    face_ = cairo_ft_font_face_create_for_ft_face(f, 0);
}

FontFace::~FontFace() {
    // Reverse order of creation: the cairo face refers to the FreeType face, which in turn belongs
    // to the library.
    if (face_) cairo_font_face_destroy(face_);
    if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void FontFace::use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size);
}

void inkedText(cairo_t* cr, const FontFace& font, double size, const std::string& text, double x, double y,
               double fillR, double fillG, double fillB, double outline) {
    font.use(cr, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, outline);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Keeps the path for the fill, which then covers the inner half of the stroke; half of
        // outline stays visible around the glyphs.
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgb(cr, fillR, fillG, fillB);
    cairo_fill(cr);
}

}  // namespace content
