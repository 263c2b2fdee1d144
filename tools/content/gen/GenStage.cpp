// GenStage <assetsDir>: the scenery of the "stage" stage (back wall, floor, lights, curtains) and
// the two preloaded images of the "cave" stage.
#include <cmath>
#include <cstdio>
#include <string>

#include "Canvas.hpp"
#include "Score.hpp"

namespace {

using content::PI;
using content::Rgb;
using content::save;

// Drawn at (-600, -200) with scroll 0.9: wide and tall enough to fill the camera at zoom 0.9.
void stageBack(const std::string& path) {
    const int W = 2400, H = 1300;
    cairo_surface_t* img = content::newImage(W, H);
    cairo_t* cr = cairo_create(img);
    content::vGradient(cr, 0, 0, W, H, Rgb::hex(0x1B1430), Rgb::hex(0x3A2450));
    // Wall panels.
    for (int x = 0; x < W; x += 160) {
        cairo_rectangle(cr, x + 8, 120, 144, H - 240);
        content::setColour(cr, Rgb::hex(0x2A1D42, 0.8));
        cairo_fill(cr);
    }
    // Soft spots of light on the wall.
    const double spots[][2] = {{500, 420}, {1200, 360}, {1900, 420}};
    for (auto& s : spots) {
        cairo_pattern_t* g = cairo_pattern_create_radial(s[0], s[1], 10, s[0], s[1], 380);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.6, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.6, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    // A string of bulbs along the top.
    for (int x = 60; x < W; x += 120) {
        const double y = 110 + 30 * std::sin(PI * (x % 600) / 600.0);
        cairo_arc(cr, x, y, 14, 0, 2 * PI);
        content::fillAndInk(cr, Rgb::hex(0xFFE08A), Rgb::hex(0x3B2A12), 4);
    }
    cairo_destroy(cr);
    save(img, path);
}

// Drawn at (-650, 600), 1.1 times as wide: the boards the characters stand on.
void stageFront(const std::string& path) {
    const int W = 2200, H = 330;
    cairo_surface_t* img = content::newImage(W, H);
    cairo_t* cr = cairo_create(img);
    content::vGradient(cr, 0, 0, W, H, Rgb::hex(0x8A5A34), Rgb::hex(0x4E3019));
    for (int y = 0; y < H; y += 40) {
        cairo_rectangle(cr, 0, y, W, 3);
        content::setColour(cr, Rgb::hex(0x2E1B0C, 0.7));
        cairo_fill(cr);
    }
    content::Dice dice(77);
    for (int row = 0; row < H / 40; ++row) {
        for (int x = dice.below(300); x < W; x += 260 + dice.below(200)) {
            cairo_rectangle(cr, x, row * 40, 3, 40);
            content::setColour(cr, Rgb::hex(0x2E1B0C, 0.6));
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, 0, 0, W, 10);
    content::setColour(cr, Rgb::hex(0xC98D55));
    cairo_fill(cr);
    cairo_destroy(cr);
    save(img, path);
}

// A hanging lamp with its beam; drawn twice, the second mirrored.
void stageLight(const std::string& path) {
    const int W = 300, H = 700;
    cairo_surface_t* img = content::newImage(W, H);
    cairo_t* cr = cairo_create(img);
    cairo_move_to(cr, 130, 70);
    cairo_line_to(cr, 170, 70);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 70, 0, H);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.8, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 145, 0, 10, 40);
    content::setColour(cr, Rgb::hex(0x222222));
    cairo_fill(cr);
    content::roundedRect(cr, 110, 30, 80, 50, 12);
    content::fillAndInk(cr, Rgb::hex(0x3C3C46), Rgb::hex(0x101010), 6);
    cairo_destroy(cr);
    save(img, path);
}

// Drawn at (-500, -300), 0.9 times as wide, scroll 1.3: red drapes framing the view.
void curtains(const std::string& path) {
    const int W = 2600, H = 1400;
    cairo_surface_t* img = content::newImage(W, H);
    cairo_t* cr = cairo_create(img);
    auto drape = [&](double x0, double x1, int dirSign) {
        const int folds = 6;
        const double fw = (x1 - x0) / folds;
        for (int i = 0; i < folds; ++i) {
            const double x = x0 + i * fw;
            cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + fw, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.03, 0.08);
            cairo_pattern_add_color_stop_rgb(g, 0.5, 0.78, 0.1, 0.16);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.03, 0.08);
            // Folds nearer the inside edge are pulled up into a swag.
            const double inner = dirSign > 0 ? double(i) / folds : double(folds - i) / folds;
            const double bottom = H - 120 * inner;
            cairo_rectangle(cr, x, 0, fw + 1, bottom);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    };
    drape(0, 520, 1);
    drape(W - 520, W, -1);
    // Valance across the top.
    for (int x = 0; x < W; x += 130) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 130, 0);
        cairo_line_to(cr, x + 130, 150);
        cairo_curve_to(cr, x + 100, 210, x + 30, 210, x, 150);
        cairo_close_path(cr);
        content::fillAndInk(cr, Rgb::hex(0x9E1426), Rgb::hex(0x3A030B), 6);
    }
    cairo_destroy(cr);
    save(img, path);
}

void caveSky(const std::string& path) {
    // Tall enough to stay behind the cave mouth wherever the camera aims.
    const int W = 1800, H = 1300;
    cairo_surface_t* img = content::newImage(W, H);
    cairo_t* cr = cairo_create(img);
    content::vGradient(cr, 0, 0, W, H, Rgb::hex(0x0B0D2A), Rgb::hex(0x3A2A5E));
    content::Dice dice(5);
    for (int i = 0; i < 220; ++i) {
        cairo_arc(cr, dice.below(W), dice.below(H * 2 / 3), 1 + dice.below(3), 0, 2 * PI);
        content::setColour(cr, Rgb{1, 1, 0.9, 0.5 + 0.5 * dice.unit()});
        cairo_fill(cr);
    }
    cairo_arc(cr, 1350, 220, 90, 0, 2 * PI);
    content::setColour(cr, Rgb::hex(0xF3EBC8));
    cairo_fill(cr);
    cairo_destroy(cr);
    save(img, path);
}

void caveMouth(const std::string& path) {
    const int W = 2300, H = 1350;
    cairo_surface_t* img = content::newImage(W, H);
    cairo_t* cr = cairo_create(img);
    cairo_rectangle(cr, 0, 0, W, H);
    // The opening: an uneven arch cut out of the rock.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 380, H - 380);
    cairo_curve_to(cr, 300, 300, 900, 120, 1150, 140);
    cairo_curve_to(cr, 1500, 120, 2050, 320, 1950, H - 380);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    content::setColour(cr, Rgb::hex(0x3B3340));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The floor the singers stand on (world y about 910 at the stage's (-240, -40)).
    cairo_rectangle(cr, 0, H - 400, W, 400);
    content::setColour(cr, Rgb::hex(0x2A2430));
    cairo_fill(cr);
    content::Dice dice(9);
    for (int i = 0; i < 60; ++i) {
        const double x = dice.below(W), y = H - 400 + dice.below(380);
        cairo_arc(cr, x, y, 8 + dice.below(30), 0, 2 * PI);
        content::setColour(cr, Rgb::hex(0x4A4152, 0.8));
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    save(img, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenStage <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    const std::string shared = std::string(argv[1]) + "/shared/images/";
    stageBack(images + "stageback.png");
    stageFront(images + "stagefront.png");
    stageLight(images + "stage_light.png");
    curtains(images + "stagecurtains.png");
    caveSky(shared + "sky.png");
    caveMouth(shared + "cave.png");
    return 0;
}
