// GenDialogue <assetsDir>: the speech bubble atlas of the dialogue box and the default dialogue
// portrait (images/dialogue/bf.json's atlas).
#include <cmath>
#include <cstdio>
#include <string>

#include "AtlasBuilder.hpp"
#include "Canvas.hpp"
#include "Figure.hpp"

namespace {

using content::Rgb;
constexpr double PI = 3.14159265358979323846;

// Bubble frames: the box draws them at 0.9 of their width from (70, 370), so 1270 px covers the
// window's lower part; the tail points at the speaker (left, or none for the middle).
constexpr int BUBBLE_W = 1270, BUBBLE_H = 380;

void bubblePath(cairo_t* cr, bool angry, bool middle, double grow, double wobble, bool tail) {
    const double cx = BUBBLE_W / 2.0, cy = BUBBLE_H / 2.0 + 30;
    const double w = (BUBBLE_W - 60) * grow, h = (BUBBLE_H - 120) * grow;
    cairo_new_path(cr);
    if (tail) {
        if (!middle && grow > 0.5) {
            // The tail, up towards the speaker's portrait.
            cairo_move_to(cr, cx - w * 0.3, cy - h / 2 + 30);
            cairo_line_to(cr, cx - w * 0.36, cy - h / 2 - 60 * grow);
            cairo_line_to(cr, cx - w * 0.2, cy - h / 2 + 30);
            cairo_close_path(cr);
        }
        return;
    }
    if (angry) {
        // Spiky outline for shouting.
        const int spikes = 28;
        for (int i = 0; i <= spikes * 2; ++i) {
            const double a = PI * i / spikes;
            const double r = (i % 2 ? 1.0 : 0.9) + 0.01 * wobble * ((i * 7) % 3 - 1);
            const double x = cx + std::cos(a) * w / 2 * r, y = cy + std::sin(a) * h / 2 * r;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    } else {
        content::roundedRect(cr, cx - w / 2, cy - h / 2 + wobble, w, h, 60 * grow);
    }
}

void speechBubble(const std::string& base) {
    content::AtlasBuilder atlas(true);
    struct Kind {
        const char* loop;
        const char* open;
        bool angry, middle;
    };
    const Kind kinds[] = {{"speech bubble normal", "Speech Bubble Normal Open", false, false},
                          {"AHH speech bubble", "speech bubble loud open", true, false},
                          {"speech bubble middle", "Speech Bubble Middle Open", false, true},
                          {"AHH Speech Bubble middle", "speech bubble Middle loud open", true, true}};
    for (const auto& k : kinds) {
        auto draw = [&](cairo_t* cr, double grow, double wobble) {
            // Ink both shapes first, then fill both, so the tail joins the body without a seam.
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 20);
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (bool tail : {false, true})
                bubblePath(cr, k.angry, k.middle, grow, wobble, tail), cairo_stroke(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            for (bool tail : {false, true})
                bubblePath(cr, k.angry, k.middle, grow, wobble, tail), cairo_fill(cr);
        };
        atlas.addAnimation(k.open, 6, BUBBLE_W, BUBBLE_H, [&](cairo_t* cr, int f, int n) {
            const double t = double(f + 1) / n;
            draw(cr, 0.3 + 0.75 * t - 0.05 * t * t * 4 * (t > 0.8), 0);
        });
        atlas.addAnimation(k.loop, 4, BUBBLE_W, BUBBLE_H, [&](cairo_t* cr, int f, int) {
            draw(cr, 1.0, k.angry ? (f % 2 ? 3 : -3) : (f % 2 ? 1 : 0));
        });
    }
    atlas.write(base);
}

void portrait(const std::string& base) {
    content::AtlasBuilder atlas(true);
    const content::Look look = content::boyLook();
    constexpr int W = 560, H = 560;
    auto bust = [&](cairo_t* cr, double mouth, double bob) {
        content::Pose p;
        p.mouth = mouth;
        // A big head and shoulders: the figure drawn large with its legs below the frame.
        cairo_save(cr);
        cairo_translate(cr, W / 2.0, H + 300 + bob);
        cairo_scale(cr, 1.9, 1.9);
        content::drawFigure(cr, look, p, 0, 0);
        cairo_restore(cr);
    };
    atlas.addAnimation("bf portrait idle", 2, W, H, [&](cairo_t* cr, int f, int) { bust(cr, 0.05, f); });
    atlas.addAnimation("bf portrait talk", 6, W, H,
                       [&](cairo_t* cr, int f, int) { bust(cr, (f % 3) * 0.4 + 0.1, (f % 2) * 2); });
    atlas.write(base);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenDialogue <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    speechBubble(images + "speech_bubble");
    portrait(images + "dialogue/bf_portrait");
    return 0;
}
