// GenWidgets <assetsDir>: the rest of the editors' widget skins, beside the box, thin button,
// drop-down mark and row highlights the menus step draws: the tab faces, the check box and its
// mark, the stepper's plus and minus signs and the engine's cross cursor, in the box's slate grey, on which
// both the editors' white labels and the lists' black entries read.
#include <cairo.h>

#include <cstdio>
#include <functional>
#include <string>

#include "Canvas.hpp"

namespace {

using content::Rgb;

const Rgb INK = Rgb::hex(0x404040);

void image(int w, int h, const std::function<void(cairo_t*)>& draw, const std::string& path) {
    cairo_surface_t* img = content::newImage(w, h);
    cairo_t* cr = cairo_create(img);
    draw(cr);
    cairo_destroy(cr);
    content::writePng(img, path);
    cairo_surface_destroy(img);
}

// A 15 x 15 tab face, sliced 4,4,11,11: rounded on top, square and open at the bottom so the
// selected tab runs into the box below it.
void tab(const std::string& path, uint32_t face) {
    image(
        15, 15,
        [face](cairo_t* cr) {
            const double r = 4;
            cairo_new_path(cr);
            cairo_move_to(cr, 0.5, 15);
            cairo_line_to(cr, 0.5, r + 0.5);
            cairo_arc(cr, r + 0.5, r + 0.5, r, 3.14159265, 3 * 3.14159265 / 2);
            cairo_line_to(cr, 14.5 - r, 0.5);
            cairo_arc(cr, 14.5 - r, r + 0.5, r, 3 * 3.14159265 / 2, 2 * 3.14159265);
            cairo_line_to(cr, 14.5, 15);
            content::setColour(cr, Rgb::hex(face));
            cairo_fill_preserve(cr);
            content::setColour(cr, Rgb::hex(0x000000));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        },
        path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenWidgets <assetsDir>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/images/flixel/flixel-ui/img/";
    // Selected: the box's own face; unselected: a shade darker, so the open page stands out.
    tab(dir + "tab.png", 0x84849A);
    tab(dir + "tab_back.png", 0x5C5C6E);
    image(
        14, 14,
        [](cairo_t* cr) {
            cairo_rectangle(cr, 0.5, 0.5, 13, 13);
            content::fillAndInk(cr, Rgb::hex(0xFFFFFF), INK, 1);
        },
        dir + "check_box.png");
    image(
        14, 14,
        [](cairo_t* cr) {
            cairo_move_to(cr, 3, 7.5);
            cairo_line_to(cr, 6, 10.5);
            cairo_line_to(cr, 11, 3.5);
            cairo_set_line_width(cr, 2.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            content::setColour(cr, Rgb::hex(0x1E7A2E));
            cairo_stroke(cr);
        },
        dir + "check_mark.png");
    for (const bool plus : {true, false}) {
        image(
            10, 10,
            [plus](cairo_t* cr) {
                cairo_rectangle(cr, 1, 4, 8, 2);
                if (plus) cairo_rectangle(cr, 4, 1, 2, 8);
                content::setColour(cr, Rgb::hex(0x202020));
                cairo_fill(cr);
            },
            dir + (plus ? "plus_mark.png" : "minus_mark.png"));
    }
    // The engine's cross cursor: a white cross with a dark rim, so it shows on any stage.
    image(
        16, 16,
        [](cairo_t* cr) {
            cairo_rectangle(cr, 6.5, 0.5, 3, 15);
            cairo_rectangle(cr, 0.5, 6.5, 15, 3);
            content::fillAndInk(cr, Rgb::hex(0xFFFFFF), Rgb::hex(0x202020), 1);
        },
        std::string(argv[1]) + "/images/flixel/cursorCross.png");
    return 0;
}
