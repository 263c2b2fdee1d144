// GenDialogue <assetsDir>: the speech bubble atlas of the dialogue box and the default dialogue
// portrait (images/dialogue/bf.json's atlas).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AtlasBuilder.hpp"
#include "Canvas.hpp"
#include "Figure.hpp"

namespace {

using content::PI;
using content::Rgb;

// Bubble frames: the box draws them at 0.9 of their width from (70, 370), so 1270 px covers the
// window's lower part. The tail points up to the right: the box mirrors the bubble for a speaker
// on the left, so the tail always points at whoever speaks (none for the middle).
constexpr int BUBBLE_W = 1270, BUBBLE_H = 380;

void bubblePath(cairo_t* cr, bool angry, bool middle, double grow, double wobble, bool tail) {
    const double cx = BUBBLE_W / 2.0, cy = BUBBLE_H / 2.0 + 30;
    const double w = (BUBBLE_W - 60) * grow, h = (BUBBLE_H - 120) * grow;
    cairo_new_path(cr);
    if (tail) {
        if (!middle && grow > 0.5) {
            // The tail, up towards the speaker's portrait.
            cairo_move_to(cr, cx + w * 0.3, cy - h / 2 + 30);
            cairo_line_to(cr, cx + w * 0.36, cy - h / 2 - 60 * grow);
            cairo_line_to(cr, cx + w * 0.2, cy - h / 2 + 30);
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

// A dialogue portrait: a big bust, an idle and a talking form per expression.
struct Expression {
    std::string name;  // the prefix's middle word
    content::Pose pose;
};

void portrait(const std::string& base, const std::string& who, const content::Look& look,
              const std::vector<Expression>& expressions, double zoom = 1.9) {
    content::AtlasBuilder atlas(true);
    // The dialogue box shows portraits at 0.7 of their size times their file's scale: drawn here
    // at that size, with a file scale of 1.43 they show pixel for pixel as a 560 px bust would
    // (the files' offsets put them where that bust's centring did).
    constexpr double SHOWN = 0.7;
    constexpr int BUST = 560, W = 392, H = 392;
    auto bust = [&](cairo_t* cr, content::Pose p, double mouth, double bob) {
        p.mouth = mouth;
        // A big head and shoulders: the figure drawn large with its legs below the frame.
        cairo_save(cr);
        cairo_scale(cr, SHOWN, SHOWN);
        cairo_translate(cr, BUST / 2.0, BUST + 300 * zoom / 1.9 + bob);
        cairo_scale(cr, zoom, zoom);
        content::drawFigure(cr, look, p, 0, 0);
        cairo_restore(cr);
    };
    for (const auto& e : expressions) {
        // "<who> <expression> idle" and "... loop": no prefix is the start of another.
        const std::string prefix = who + " " + e.name;
        atlas.addAnimation(prefix + " idle", 2, W, H,
                           [&](cairo_t* cr, int f, int) { bust(cr, e.pose, e.pose.frown ? 0 : 0.05, f); });
        atlas.addAnimation(prefix + " loop", 6, W, H, [&](cairo_t* cr, int f, int) {
            bust(cr, e.pose, (f % 3) * 0.4 + 0.1, (f % 2) * 2 + (e.pose.frown ? (f % 2 ? 4 : -4) : 0));
        });
    }
    atlas.write(base);
}

std::vector<Expression> expressions(const content::Look& look) {
    content::Pose calm, angry, front;
    angry.frown = true, angry.eyes = content::Eyes::Wide, angry.lean = 0.05;
    front = angry;
    front.lean = 0, front.headTilt = 0.08;
    (void)look;
    return {{"talk", calm}, {"angry", angry}, {"center-angry", front}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenDialogue <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    speechBubble(images + "speech_bubble");
    portrait(images + "dialogue/bf_portrait", "bf", content::boyLook(), expressions(content::boyLook()));
    portrait(images + "dialogue/dad_portrait", "dad", content::tallLook(), expressions(content::tallLook()),
             1.6);
    content::Look quelmor = content::tallLook();
    quelmor.skin = Rgb::hex(0x6A5A8C), quelmor.hair = Rgb::hex(0x0D0D1A), quelmor.top = Rgb::hex(0x2B0F3F);
    quelmor.sleeve = Rgb::hex(0x3A1552), quelmor.eyeColour = Rgb::hex(0x76FF03), quelmor.size = 1.35;
    quelmor.dress = true;
    portrait(images + "dialogue/quelmor_portrait", "quelmor", quelmor, expressions(quelmor), 1.5);
    return 0;
}
