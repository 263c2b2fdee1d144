// GenOptions <assetsDir>: the pictures of the options screens: the background that the options
// menu and the credits list share, and one icon per person of the credits list.
#include <cmath>
#include <cstdio>
#include <string>

#include "Canvas.hpp"
#include "FontFace.hpp"
#include "Lettering.hpp"
#include "Score.hpp"

namespace {

using content::PI;
using content::Rgb;
using content::save;

// Both screens draw it at 0.68 of its width, centred: 1883 x 1059 covers the 1280 x 720 window.
void background(const std::string& path) {
    constexpr int W = 1883, H = 1059;
    cairo_surface_t* img = content::newImage(W, H);
    cairo_t* cr = cairo_create(img);
    // Light enough that the black letters of the plain rows read as well as the white bold ones.
    content::vGradient(cr, 0, 0, W, H, Rgb::hex(0xB8E6C4), Rgb::hex(0x6CBF8A));
    // Soft rings like ripples on a pond, so the letter rows stand out against a calm ground.
    content::Dice dice(21);
    for (int i = 0; i < 26; ++i) {
        const double x = dice.unit() * W, y = dice.unit() * H, r = 40 + dice.unit() * 160;
        cairo_arc(cr, x, y, r, 0, 2 * PI);
        cairo_set_line_width(cr, 6 + dice.unit() * 10);
        content::setColour(cr, Rgb{1, 1, 1, 0.10 + 0.08 * dice.unit()});
        cairo_stroke(cr);
    }
    cairo_pattern_t* glow = cairo_pattern_create_radial(W * 0.5, H * 0.5, 30, W * 0.5, H * 0.5, W * 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0.10);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_destroy(cr);
    save(img, path);
}

struct Person {
    const char* icon;
    const char* initials;
    uint32_t colour;
};

// The credits list's people (names of our own team), one badge each: initials on their colour.
const Person PEOPLE[] = {
    {"cirrus", "CW", 0xFFDD33},  {"mossy", "MK", 0x6BD96B},   {"pebble", "PL", 0x5E99DF},
    {"okra", "OF", 0xF73838},    {"dunmore", "DV", 0x42A1F5}, {"juniper", "JT", 0xB98DF2},
    {"marlow", "MS", 0xFFAE4F},  {"hollis", "HB", 0xC25FD1},  {"tamsin", "TG", 0x3FC7B5},
    {"fennick", "FL", 0xE0A44A}, {"ysolde", "YC", 0xE85C8A},
};

void icon(const content::FontFace& font, const Person& person, const std::string& path) {
    constexpr int S = 150;
    cairo_surface_t* img = content::newImage(S, S);
    cairo_t* cr = cairo_create(img);
    const Rgb colour = Rgb::hex(person.colour);
    content::roundedRect(cr, 12, 12, S - 24, S - 24, 28);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 12, 0, S - 12);
    const Rgb light = colour.mixed(Rgb{1, 1, 1}, 0.35);
    const Rgb dark = colour.scaled(0.7);
    cairo_pattern_add_color_stop_rgb(fill, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
    content::drawOutlinedWord(cr, font, person.initials, 64, S / 2.0, S / 2.0, Rgb::hex(0xFFFFFF),
                              Rgb::hex(0xE8E8E8));
    cairo_destroy(cr);
    save(img, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenOptions <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    const std::string shared = std::string(argv[1]) + "/shared/images/";
    content::FontFace font(content::boldSansPath());
    if (!font.ok()) return 1;
    background(shared + "quelmor/optionsmenu/optionsBG.png");
    for (const Person& person : PEOPLE) icon(font, person, images + "credits/" + person.icon + ".png");
    return 0;
}
