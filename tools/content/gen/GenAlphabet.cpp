// GenAlphabet <assetsDir>: the letter atlas images/alphabet (png + xml) that menu and dialogue
// text is cut from. Bold letters are white with a black outline, normal letters dark; every glyph
// has three frames that wobble slightly, played in a loop by the letter sprites.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AtlasBuilder.hpp"
#include "Canvas.hpp"
#include "FontFace.hpp"

namespace {

using content::PI;
constexpr int WOBBLE_FRAMES = 3;

// Frame metrics (px). Bold frames keep the y they are created at, so one height and baseline for
// all keeps them lined up; normal frames are bottom-aligned 110 px under the text's y.
constexpr int BOLD_H = 74, BOLD_BASE = 64, BOLD_SIZE = 64, BOLD_INK = 7;
constexpr int NORMAL_H = 64, NORMAL_BASE = 50, NORMAL_SIZE = 52;

struct Glyph {
    std::string prefix;
    std::string text;
    bool bold;
    // The letter sprite moves some glyphs after placing them; these undo it in the frame itself so
    // every glyph lands on the common baseline: rows cut from the top or bottom of the standard
    // frame, rows added on top, and clear columns added left or right.
    int cutTop = 0, cutBottom = 0, padTop = 0, padLeft = 0, padRight = 0;
};

std::vector<Glyph> glyphs() {
    std::vector<Glyph> list;
    for (char c = 'a'; c <= 'z'; ++c)
        list.push_back({std::string(1, c) + " lowercase", std::string(1, c), false});
    for (char c = 'A'; c <= 'Z'; ++c)
        list.push_back({std::string(1, c) + " capital", std::string(1, c), false});
    for (char c = 'A'; c <= 'Z'; ++c) list.push_back({std::string(1, c) + " bold", std::string(1, c), true});
    for (char c = '0'; c <= '9'; ++c) {
        list.push_back({std::string(1, c), std::string(1, c), false});
        list.push_back({"bold" + std::string(1, c), std::string(1, c), true});
    }
    const std::vector<std::pair<std::string, std::string>> normal = {{"|", "|"},
                                                                     {"~", "~"},
                                                                     {"hashtag", "#"},
                                                                     {"$", "$"},
                                                                     {"%", "%"},
                                                                     {"(", "("},
                                                                     {")", ")"},
                                                                     {"*", "*"},
                                                                     {"+", "+"},
                                                                     {":", ":"},
                                                                     {";", ";"},
                                                                     {"<", "<"},
                                                                     {"=", "="},
                                                                     {">", ">"},
                                                                     {"@", "@"},
                                                                     {"[", "["},
                                                                     {"]", "]"},
                                                                     {"^", "^"},
                                                                     {"_", "_"},
                                                                     {"period", "."},
                                                                     {"comma", ","},
                                                                     {"exclamation point", "!"},
                                                                     {"question mark", "?"}};
    for (const auto& [prefix, text] : normal) list.push_back({prefix, text, false});
    // Normal "-" and "'" are raised 16 and 20 px after bottom alignment.
    list.push_back({"-", "-", false, 0, 16});
    list.push_back({"apostraphie", "'", false, 0, 20});

    const std::vector<std::pair<std::string, std::string>> bold = {{"bold |", "|"},
                                                                   {"bold ~", "~"},
                                                                   {"bold #", "#"},
                                                                   {"bold $", "$"},
                                                                   {"bold %", "%"},
                                                                   {"bold *", "*"},
                                                                   {"bold +", "+"},
                                                                   {"bold :", ":"},
                                                                   {"bold ;", ";"},
                                                                   {"bold <", "<"},
                                                                   {"bold =", "="},
                                                                   {"bold >", ">"},
                                                                   {"bold @", "@"},
                                                                   {"bold [", "["},
                                                                   {"bold ]", "]"},
                                                                   {"bold ^", "^"},
                                                                   {"bold ,", ","},
                                                                   {"EXCLAMATION POINT bold", "!"},
                                                                   {"QUESTION MARK bold", "?"}};
    for (const auto& [prefix, text] : bold) list.push_back({prefix, text, true});
    // Bold corrections: "-" moves down 20, "." down 45, "'" up 20, "(" and ")" up 5 and sideways.
    list.push_back({"bold -", "-", true, 20});
    list.push_back({"PERIOD bold", ".", true, 45});
    list.push_back({"APOSTRAPHIE bold", "'", true, 0, 0, 20});
    list.push_back({"bold (", "(", true, 0, 0, 5, 0, 60});
    list.push_back({"bold )", ")", true, 0, 0, 5, 30, 0});
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenAlphabet <assetsDir>\n");
        return 2;
    }
    content::FontFace font(content::boldSansPath());
    if (!font.ok()) return 1;
    content::AtlasBuilder atlas;

    cairo_surface_t* scratch = content::newImage(4, 4);
    cairo_t* measure = cairo_create(scratch);
    for (const auto& g : glyphs()) {
        const int size = g.bold ? BOLD_SIZE : NORMAL_SIZE;
        font.use(measure, size);
        cairo_text_extents_t ext;
        cairo_text_extents(measure, g.text.c_str(), &ext);
        const int ink = g.bold ? BOLD_INK : 2;
        const int glyphW = int(std::ceil(std::max(ext.x_advance, ext.width + ext.x_bearing))) + ink * 2 + 4;
        const int w = std::max(16, glyphW) + g.padLeft + g.padRight;
        const int fullH = g.bold ? BOLD_H : NORMAL_H;
        const int h = fullH - g.cutTop - g.cutBottom + g.padTop;
        const int base = (g.bold ? BOLD_BASE : NORMAL_BASE) - g.cutTop + g.padTop;
        atlas.addAnimation(g.prefix, WOBBLE_FRAMES, w, h, [&](cairo_t* cr, int frame, int) {
            // A small rock about the glyph's centre: -1.2, 0, +1.2 degrees, with a 1 px bob.
            const double angle = (frame - 1) * 1.2 * PI / 180;
            const double cx = g.padLeft + glyphW / 2.0, cy = base - size * 0.35;
            cairo_translate(cr, cx, cy + (frame == 1 ? -1 : 0));
            cairo_rotate(cr, angle);
            cairo_translate(cr, -cx, -cy);
            const double x = g.padLeft + ink + 2 - ext.x_bearing * (ext.x_bearing < 0 ? 1 : 0);
            if (g.bold)
                content::inkedText(cr, font, size, g.text, x, base, 1, 1, 1, BOLD_INK * 2);
            else
                content::inkedText(cr, font, size, g.text, x, base, 0.09, 0.08, 0.12, 0);
        });
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    return atlas.write(std::string(argv[1]) + "/images/alphabet") ? 0 : 1;
}
