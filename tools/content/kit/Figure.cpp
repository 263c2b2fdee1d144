/*
 * Draws the cartoon singers and a speaker box with cairo, taking colours from a Look and joint
 * angles and offsets from a Pose. drawFigure places hip, shoulder and head, then paints from back
 * to front: glow, back hair, legs, torso, arms, head. Arms follow their angles outward from the
 * shoulder, while for the legs the feet are placed first and the knee is solved in between. The
 * body uses unscaled pixels under cairo's matrix; the head is drawn relative to its radius, so it
 * also works alone.
 */
#include "Figure.hpp"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
const Rgb INK = Rgb::hex(0x111111);
// Body measures at size 1 (px): chosen so a standing figure fits a 420 x 440 frame.
constexpr double THIGH = 62, SHIN = 60, TORSO = 112, NECK = 54, HEAD_R = 56;
constexpr double UPPER_ARM = 54, FOREARM = 50, ARM_W = 22, LEG_W = 30, BODY_W = 76, LINE = 6;

struct Pt {
    double x, y;
};
Pt add(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
// Sine goes to x and cosine to y because y grows downwards: an angle of pi gives (0, -len),
// straight up.
Pt dir(double angle, double len) {
    return {std::sin(angle) * len, std::cos(angle) * len};
}  // 0 = down
// Matches cairo_rotate on a y-down canvas: a positive lean moves the point right, so torso, neck
// and the rotated head tilt the same way.
Pt rotateUp(double lean, double len) {
    return {std::sin(lean) * len, -std::cos(lean) * len};
}

Rgb tinted(const Rgb& c, const Pose& p) {
    return c.mixed(Rgb::hex(0x5A4FCF), p.tint * 0.55);
}

// Two-bone leg from hip to foot, knee bending towards `side`.
Pt knee(Pt hip, Pt foot, double side) {
    const double dx = foot.x - hip.x, dy = foot.y - hip.y;
    double d = std::sqrt(dx * dx + dy * dy);
    // Keeps the reach just under the 122 px of both bones, so the knee still has a triangle to sit
    // on when the foot is too far away.
    d = std::min(d, THIGH + SHIN - 0.01);
    // Law of cosines: a is how far along the hip-to-foot line the knee lies, h how far off it.
    // With d = 100, a = 10244 / 200 = 51.22 and h is about 34.9.
    const double a = (THIGH * THIGH - SHIN * SHIN + d * d) / (2 * d);
    // Below a reach of 2 px, the difference between the bones, a exceeds THIGH; the max then gives
    // h = 0 instead of the root of a negative number.
    const double h = std::sqrt(std::max(0.0, THIGH * THIGH - a * a));
    const double ux = dx / d, uy = dy / d;
    // The offset is the unit direction turned a quarter: for a foot straight below the hip, a side
    // of 1 moves the knee to the screen's left. drawFigure therefore passes the facing side
    // negated.
    return {hip.x + ux * a - uy * h * side, hip.y + uy * a + ux * h * side};
}
}  // namespace

// Size stays at its default of 1. The cap colour is set because drawHead reads it when hasCap is
// true; the looks without a cap leave it alone.
Look boyLook() {
    Look l;
    l.skin = Rgb::hex(0xFFD9B8), l.hair = Rgb::hex(0x3B2A20), l.top = Rgb::hex(0x2EBF6B);
    l.sleeve = Rgb::hex(0x25A35A), l.legs = Rgb::hex(0x30323D), l.shoes = Rgb::hex(0xF2F2F2);
    l.cap = Rgb::hex(0xFF8C1A), l.eyeColour = Rgb::hex(0x1B1B1B);
    l.hasCap = true, l.faceSide = -1;
    return l;
}

Look tallLook() {
    Look l;
    l.skin = Rgb::hex(0xF0DCCB), l.hair = Rgb::hex(0x1A1326), l.top = Rgb::hex(0x5B2C83);
    l.sleeve = Rgb::hex(0x4A226C), l.legs = Rgb::hex(0x1C1C24), l.shoes = Rgb::hex(0x0C0C0C);
    l.eyeColour = Rgb::hex(0xB3122E);
    l.longHair = true, l.size = 1.3, l.faceSide = 1;
    return l;
}

Look girlLook() {
    Look l;
    l.skin = Rgb::hex(0xFFE0C9), l.hair = Rgb::hex(0x8B2E1F), l.top = Rgb::hex(0xD6336C);
    l.sleeve = Rgb::hex(0xD6336C), l.legs = Rgb::hex(0xFFE0C9), l.shoes = Rgb::hex(0x2B1B3D);
    l.eyeColour = Rgb::hex(0x2A5C2A);
    l.longHair = true, l.dress = true, l.size = 1.0, l.faceSide = 0;
    return l;
}

// Blends the numbers linearly, while frown, eyes and holdsMic switch from a to b at t = 0.5. A
// numeric field added to Pose needs its own blend here, or it would jump at the halfway point too.
// t is not clamped, so values outside 0..1 extrapolate.
Pose lerp(const Pose& a, const Pose& b, double t) {
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    Pose p = t < 0.5 ? a : b;
    p.x = m(a.x, b.x), p.y = m(a.y, b.y), p.lean = m(a.lean, b.lean), p.headTilt = m(a.headTilt, b.headTilt);
    p.crouch = m(a.crouch, b.crouch), p.armL = m(a.armL, b.armL), p.elbowL = m(a.elbowL, b.elbowL);
    p.armR = m(a.armR, b.armR), p.elbowR = m(a.elbowR, b.elbowR), p.stance = m(a.stance, b.stance);
    p.mouth = m(a.mouth, b.mouth), p.tint = m(a.tint, b.tint), p.sweat = m(a.sweat, b.sweat);
    p.glow = m(a.glow, b.glow), p.hairSwing = m(a.hairSwing, b.hairSwing), p.tears = m(a.tears, b.tears);
    return p;
}

void drawSpeaker(cairo_t* cr, double x, double y, double w, double h, double beat) {
    roundedRect(cr, x, y, w, h, 14);
    fillAndInk(cr, Rgb::hex(0x3A3F4A), INK, LINE);
    for (int i = 0; i < 2; ++i) {
        // A beat of 1 widens each cone by 6 %: in a 100 px high box, from 28 to 29.68 px.
        const double cx = x + w * (0.27 + 0.46 * i), cy = y + h * 0.55, r = h * 0.28 * (1 + 0.06 * beat);
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        fillAndInk(cr, Rgb::hex(0x1E2128), INK, LINE);
        cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * PI);
        fillAndInk(cr, Rgb::hex(0x5C6270), INK, LINE * 0.6);
    }
    roundedRect(cr, x + w * 0.1, y + h * 0.08, w * 0.8, h * 0.12, 6);
    fillAndInk(cr, Rgb::hex(0x6F7787), INK, LINE * 0.6);
}

void drawBackHair(cairo_t* cr, const Look& look, const Pose& p, double cx, double cy, double r) {
    if (!look.longHair) return;
    const double k = r / HEAD_R;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.lean + p.headTilt);
    {
        // Hair behind the head, swinging with the dance.
        cairo_new_path(cr);
        // The roots beside the head ignore hairSwing while the ends shift by 30 px at full swing,
        // so the hair bends instead of sliding off the head.
        cairo_move_to(cr, -r * 1.05, -r * 0.3);
        cairo_curve_to(cr, -r * 1.3 + p.hairSwing * 20 * k, r * 0.8, -r * 0.9 + p.hairSwing * 30 * k, r * 1.6,
                       -r * 0.3 + p.hairSwing * 30 * k, r * 1.7);
        cairo_line_to(cr, r * 0.3 + p.hairSwing * 30 * k, r * 1.7);
        cairo_curve_to(cr, r * 0.9 + p.hairSwing * 30 * k, r * 1.6, r * 1.3 + p.hairSwing * 20 * k, r * 0.8,
                       r * 1.05, -r * 0.3);
        cairo_close_path(cr);
        fillAndInk(cr, tinted(look.hair, p), INK, LINE * k);
    }
    cairo_restore(cr);
}

void drawHead(cairo_t* cr, const Look& look, const Pose& p, double cx, double cy, double r, bool backHair) {
    if (backHair) drawBackHair(cr, look, p, cx, cy, r);
    const double s = look.faceSide;
    const double k = r / HEAD_R;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.lean + p.headTilt);
    cairo_arc(cr, 0, 0, r, 0, 2 * PI);
    fillAndInk(cr, tinted(look.skin, p), INK, LINE * k);
    // Hair or cap over the top of the head.
    if (look.hasCap) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, -r * 0.12, r * 1.02, PI * 1.02, PI * 1.98);
        cairo_close_path(cr);
        fillAndInk(cr, tinted(look.cap, p), INK, LINE * k);
        // Brim towards the facing side.
        cairo_new_path(cr);
        cairo_move_to(cr, s * r * 0.2, -r * 0.2);
        cairo_curve_to(cr, s * r * 0.9, -r * 0.35, s * r * 1.55, -r * 0.25, s * r * 1.55, -r * 0.1);
        cairo_line_to(cr, s * r * 0.2, -r * 0.08);
        cairo_close_path(cr);
        fillAndInk(cr, tinted(look.cap.scaled(0.8), p), INK, LINE * k);
        // Tufts of hair under the cap at the back.
        cairo_new_path(cr);
        cairo_move_to(cr, -s * r * 0.95, -r * 0.15);
        cairo_line_to(cr, -s * r * 1.2, r * 0.1);
        cairo_line_to(cr, -s * r * 0.9, r * 0.05);
        cairo_line_to(cr, -s * r * 1.05, r * 0.35);
        cairo_line_to(cr, -s * r * 0.75, r * 0.2);
        cairo_close_path(cr);
        fillAndInk(cr, tinted(look.hair, p), INK, LINE * 0.8 * k);
    } else {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r * 1.04, PI * 1.05, PI * 1.95);
        cairo_curve_to(cr, r * 0.6, -r * 0.35, r * 0.2, -r * 0.5, 0, -r * 0.3);
        cairo_curve_to(cr, -r * 0.3, -r * 0.5, -r * 0.7, -r * 0.3, -r * 1.0, -r * 0.2);
        cairo_close_path(cr);
        fillAndInk(cr, tinted(look.hair, p), INK, LINE * k);
    }
    // Face: eyes a little towards the facing side.
    const double ex = s * r * 0.28, ey = r * 0.05, gap = r * 0.3;
    // e is -1 for the left eye and 1 for the right. At r = 56 facing right, ex is 15.68 and gap
    // 16.8, which puts the eyes at x = -1.12 and 32.48.
    for (int e = -1; e <= 1; e += 2) {
        const double x = ex + e * gap;
        if (p.eyes == Eyes::Closed) {
            cairo_new_path(cr);
            cairo_arc(cr, x, ey, r * 0.12, PI * 0.1, PI * 0.9);
            cairo_set_line_width(cr, LINE * k);
            setColour(cr, INK);
            cairo_stroke(cr);
        } else if (p.eyes == Eyes::Crossed) {
            const double d = r * 0.12;
            cairo_set_line_width(cr, LINE * k);
            setColour(cr, INK);
            cairo_move_to(cr, x - d, ey - d), cairo_line_to(cr, x + d, ey + d);
            cairo_move_to(cr, x + d, ey - d), cairo_line_to(cr, x - d, ey + d);
            cairo_stroke(cr);
        } else {
            const double big = p.eyes == Eyes::Wide ? 1.35 : 1.0;
            // The scale is undone before inking: the path keeps its oval shape, while the pen
            // stays round and the outline even.
            cairo_save(cr);
            cairo_translate(cr, x, ey);
            cairo_scale(cr, 0.8, 1.15);
            cairo_arc(cr, 0, 0, r * 0.17 * big, 0, 2 * PI);
            cairo_restore(cr);
            fillAndInk(cr, Rgb{1, 1, 1}, INK, LINE * 0.7 * k);
            cairo_arc(cr, x + s * r * 0.05, ey + r * 0.02, r * 0.08 * (big > 1 ? 0.8 : 1.0), 0, 2 * PI);
            setColour(cr, look.eyeColour);
            cairo_fill(cr);
        }
    }
    // Mouth: an open oval while singing, a curve when shut or frowning.
    const double mx = s * r * 0.3, my = r * 0.5;
    // frown wins over mouth, so a frowning pose stays shut whatever the mouth value.
    if (p.frown) {
        cairo_new_path(cr);
        cairo_arc(cr, mx, my + r * 0.18, r * 0.2, PI * 1.15, PI * 1.85);
        cairo_set_line_width(cr, LINE * k);
        setColour(cr, INK);
        cairo_stroke(cr);
    } else if (p.mouth > 0.15) {
        cairo_save(cr);
        cairo_translate(cr, mx, my);
        cairo_scale(cr, 1.0, 0.25 + 0.75 * p.mouth);
        cairo_arc(cr, 0, 0, r * 0.22, 0, 2 * PI);
        cairo_restore(cr);
        fillAndInk(cr, Rgb::hex(0x7A1020), INK, LINE * 0.8 * k);
    } else {
        cairo_new_path(cr);
        cairo_arc(cr, mx, my - r * 0.08, r * 0.18, PI * 0.15, PI * 0.85);
        cairo_set_line_width(cr, LINE * k);
        setColour(cr, INK);
        cairo_stroke(cr);
    }
    if (p.sweat > 0) {
        // -s places the drop on the side away from the face's direction; d scales with sweat, so
        // the drop grows around a fixed point.
        const double x = -s * r * 0.7, y = -r * 0.3, d = r * 0.16 * p.sweat;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - d * 2);
        cairo_curve_to(cr, x + d * 1.4, y, x + d, y + d * 1.2, x, y + d * 1.2);
        cairo_curve_to(cr, x - d, y + d * 1.2, x - d * 1.4, y, x, y - d * 2);
        fillAndInk(cr, Rgb::hex(0x9FE3FF), INK, LINE * 0.5 * k);
    }
    if (p.tears > 0) {
        for (int e = -1; e <= 1; e += 2) {
            const double x = ex + e * gap;
            cairo_rectangle(cr, x - r * 0.05, ey + r * 0.15, r * 0.1, r * 0.5 * p.tears);
            setColour(cr, Rgb::hex(0x8FD4FF, 0.9));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void drawFigure(cairo_t* cr, const Look& look, const Pose& p, double cx, double groundY) {
    const double z = look.size;
    cairo_save(cr);
    cairo_translate(cr, cx, groundY);
    // After this the origin is on the ground below cx and measures are in size-1 pixels, so p.x
    // and p.y scale with the figure as well.
    cairo_scale(cr, z, z);
    const double legLen = THIGH + SHIN;
    // Standing puts the hip at -114, a full crouch at -114 * 0.45 = -51.3. The 8 px taken off the
    // leg length leave some bend in the knees of the default pose.
    const Pt hip{p.x, -(legLen - 8) * (1 - 0.55 * p.crouch) + p.y};
    const Pt shoulder = add(hip, rotateUp(p.lean, TORSO));
    const Pt headC = add(shoulder, rotateUp(p.lean + p.headTilt * 0.5, NECK));
    const double side = look.faceSide == 0 ? 1 : look.faceSide;

    if (p.glow > 0) {
        // Fades to clear at 220 px, the radius of the arc that is filled, so no edge shows.
        // cairo_set_source takes its own reference, which is why the pattern can be destroyed
        // right after the fill.
        cairo_pattern_t* g =
            cairo_pattern_create_radial(shoulder.x, shoulder.y, 10, shoulder.x, shoulder.y, 220);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.75 * p.glow);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, shoulder.x, shoulder.y, 220, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }

    // Must come before the legs and torso; the drawHead call at the end passes false so the hair
    // is not painted again over them.
    drawBackHair(cr, look, p, headC.x, headC.y, HEAD_R);

    // Legs: feet stay on the floor; knees bend towards the facing side.
    for (int l = -1; l <= 1; l += 2) {
        const Pt hipL{hip.x + l * 16, hip.y};
        // The feet follow 0.3 of the sideways hip offset and none of p.y: with p.x = 20 they move
        // 6 px, and the knees absorb the rest.
        const Pt foot{l * 34 * p.stance + p.x * 0.3, -8};
        // Knees bend towards the facing side; a figure facing the viewer bends them outwards.
        const Pt k = knee(hipL, foot, look.faceSide == 0 ? -l : -look.faceSide);
        limb(cr, hipL.x, hipL.y, k.x, k.y, LEG_W, tinted(look.legs, p), INK, LINE);
        limb(cr, k.x, k.y, foot.x, foot.y, LEG_W * 0.9, tinted(look.legs, p), INK, LINE);
        cairo_save(cr);
        cairo_translate(cr, foot.x + side * 10, -4);
        cairo_scale(cr, 1.6, 0.8);
        cairo_arc(cr, 0, 0, 15, 0, 2 * PI);
        cairo_restore(cr);
        fillAndInk(cr, tinted(look.shoes, p), INK, LINE);
    }

    // Torso: a thick rounded stroke from hip to shoulder; a dress flares out at the hips.
    if (look.dress) {
        cairo_new_path(cr);
        cairo_move_to(cr, shoulder.x - 30, shoulder.y + 10);
        cairo_line_to(cr, shoulder.x + 30, shoulder.y + 10);
        cairo_line_to(cr, hip.x + 62, hip.y + 30);
        cairo_line_to(cr, hip.x - 62, hip.y + 30);
        cairo_close_path(cr);
        fillAndInk(cr, tinted(look.top, p), INK, LINE);
    }
    // Also drawn over a dress, whose wider hem still shows on both sides.
    limb(cr, hip.x, hip.y, shoulder.x, shoulder.y + 8, BODY_W, tinted(look.top, p), INK, LINE);

    // Arms: FK from each shoulder; the right-hand one holds the microphone.
    auto arm = [&](double sx, double angle, double elbow, bool mic) {
        const Pt s0{shoulder.x + sx * std::cos(p.lean), shoulder.y + sx * std::sin(p.lean) + 6};
        const Pt e = add(s0, dir(angle, UPPER_ARM));
        const Pt h = add(e, dir(angle + elbow, FOREARM));
        limb(cr, s0.x, s0.y, e.x, e.y, ARM_W + 4, tinted(look.sleeve, p), INK, LINE);
        limb(cr, e.x, e.y, h.x, h.y, ARM_W, tinted(look.skin, p), INK, LINE);
        if (mic) {
            // Adding PI points the stem back along the forearm; the hand circle, drawn afterwards,
            // covers its near end.
            const Pt tip = add(h, dir(angle + elbow + PI, 26));
            limb(cr, h.x, h.y, tip.x, tip.y, 9, Rgb::hex(0x2A2A2A), INK, 3);
            cairo_arc(cr, tip.x, tip.y, 11, 0, 2 * PI);
            fillAndInk(cr, Rgb::hex(0x9AA0A8), INK, 4);
        }
        cairo_arc(cr, h.x, h.y, 12, 0, 2 * PI);
        fillAndInk(cr, tinted(look.skin, p), INK, LINE * 0.8);
    };
    arm(-BODY_W / 2 + 6, p.armL, p.elbowL, false);
    arm(BODY_W / 2 - 6, p.armR, p.elbowR, p.holdsMic);

    drawHead(cr, look, p, headC.x, headC.y, HEAD_R, false);
    cairo_restore(cr);
}

}  // namespace content
