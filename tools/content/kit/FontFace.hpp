#pragma once
// A font file opened through FreeType for cairo, so glyphs come from the exact file the game
// ships rather than whatever fontconfig would pick.
#include <cairo.h>

#include <string>

namespace content {

class FontFace {
public:
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool ok() const { return face_ != nullptr; }
    cairo_font_face_t* face() const { return face_; }
    // Sets this face and size on cr.
    void use(cairo_t* cr, double size) const;

private:
    void* library_ = nullptr;  // FT_Library
    void* ftFace_ = nullptr;   // FT_Face
    cairo_font_face_t* face_ = nullptr;
};

// Path of the bold sans the generated lettering uses.
const char* boldSansPath();

// Outlined text: ink stroke first, then the fill, the look of the game's menu lettering.
// (x, y) is the left end of the baseline.
void inkedText(cairo_t* cr, const FontFace& font, double size, const std::string& text, double x, double y,
               double fillR, double fillG, double fillB, double outline);

}  // namespace content
