#include "Cast.hpp"

#include <algorithm>
#include <cmath>

#include "Canvas.hpp"

namespace content {

double ease(double t) {
    return 1 - (1 - t) * (1 - t);
}
double progress(int f, int n) {
    return n > 1 ? double(f) / (n - 1) : 1.0;
}

int onTwos(int f, int n) {
    return f == n - 1 ? f : f - f % 2;
}

// Where each sing pose reaches, in screen terms: arms and lean follow the arrow.
Pose singTarget(const Pose& idle, Dir d) {
    Pose p = idle;
    p.mouth = 0.85;
    switch (d) {
        case LEFT:
            p.lean = -0.18, p.x = -14, p.armL = -1.75, p.elbowL = -0.1, p.armR = -1.1, p.elbowR = -0.7,
            p.headTilt = -0.1;
            break;
        case DOWN:
            p.crouch = 0.45, p.lean = 0.04, p.armL = -0.75, p.elbowL = 0.3, p.armR = 0.75, p.elbowR = -0.3;
            p.headTilt = 0.28, p.stance = 1.5;
            break;
        case UP:
            p.y = -18, p.armL = -2.6, p.elbowL = -0.2, p.armR = 2.6, p.elbowR = 0.2, p.headTilt = -0.22;
            break;
        case RIGHT:
            p.lean = 0.18, p.x = 14, p.armL = 1.1, p.elbowL = 0.7, p.armR = 1.75, p.elbowR = 0.1,
            p.headTilt = 0.1;
            break;
    }
    return p;
}

// A sing animation: hits past the pose, then settles onto it.
Pose singFrame(const Pose& idle, Dir d, int f, int n) {
    const Pose target = singTarget(idle, d);
    const Pose hit = lerp(idle, target, 1.3);
    // The settle's last step is a pixel or two: the frame before the last already rests, and the
    // two share one drawing.
    const double t = n > 3 && f >= n - 2 ? 1.0 : progress(f, n);
    return lerp(hit, target, ease(t));
}

Pose missFrame(const Pose& idle, Dir d, int f, int) {
    Pose p = lerp(idle, singTarget(idle, d), 0.55);
    p.tint = 1, p.frown = true, p.sweat = 1, p.eyes = Eyes::Wide, p.mouth = 0;
    p.x += (f % 2 ? 5 : -5);
    return p;
}

Pose idleFrame(const Pose& idle, int f, int n) {
    Pose p = idle;
    const double t = progress(f, n);
    // One bob per beat: dip at the start, back up by the end.
    const double dip = std::sin(PI * std::min(1.0, t * 1.6));
    p.y += 8 * dip, p.crouch += 0.08 * dip;
    p.armL -= 0.08 * dip, p.headTilt += 0.04 * dip;
    p.hairSwing = 0.3 * dip;
    return p;
}

void addAnim(AtlasBuilder& atlas, const Character& c, const std::string& prefix, int count,
             const std::function<Pose(int, int)>& pose, const std::function<double(int, int)>& beat) {
    if (c.pixel > 0) {
        // Pixel singers: the same drawing made small and hard-edged; the character file scales
        // it back up without smoothing.
        const int w = int(std::ceil(c.w / c.pixel)), h = int(std::ceil(c.h / c.pixel));
        atlas.addAnimation(prefix, count, w, h, [&](cairo_t* cr, int f, int n) {
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_scale(cr, 1 / c.pixel, 1 / c.pixel);
            if (c.speaker) drawSpeaker(cr, c.cx - 170, c.groundY - 60, 340, 200, beat ? beat(f, n) : 0.0);
            drawFigure(cr, c.look, pose(f, n), c.cx, c.groundY);
        });
        return;
    }
    atlas.addAnimation(prefix, count, c.w, c.h, [&](cairo_t* cr, int f, int n) {
        if (c.speaker) drawSpeaker(cr, c.cx - 170, c.groundY - 60, 340, 200, beat ? beat(f, n) : 0.0);
        drawFigure(cr, c.look, pose(f, n), c.cx, c.groundY);
    });
}

Pose kneel(const Pose& idle) {
    // The hips low enough to read as kneeling, high enough that the body stays above the floor.
    Pose p = idle;
    p.crouch = 1, p.y = 8, p.lean = -0.35, p.headTilt = -0.35, p.armL = -0.15, p.elbowL = 0, p.armR = 0.1;
    p.elbowR = 0, p.eyes = Eyes::Crossed, p.holdsMic = false, p.mouth = 0.3, p.stance = 1.3;
    return p;
}

void icon(const std::string& path, const Look& given, bool pixel) {
    // Icons look to the right: the health bar mirrors the player's, so both face its middle.
    Look look = given;
    if (look.faceSide != 0) look.faceSide = 1;
    cairo_surface_t* img = newImage(300, 150);
    cairo_t* cr = cairo_create(img);
    Pose normal;
    normal.mouth = 0.1;
    Pose losing;
    losing.frown = true, losing.sweat = 1, losing.eyes = Eyes::Wide, losing.tint = 0.25,
    losing.headTilt = 0.12;
    if (pixel) {
        // Drawn at a sixth of the size without smoothing, then blown up pixel by pixel.
        cairo_surface_t* small = newImage(50, 25);
        cairo_t* sc = cairo_create(small);
        cairo_set_antialias(sc, CAIRO_ANTIALIAS_NONE);
        cairo_scale(sc, 1 / 6.0, 1 / 6.0);
        drawHead(sc, look, normal, 75, 80, 52);
        drawHead(sc, look, losing, 225, 80, 52);
        cairo_destroy(sc);
        cairo_scale(cr, 6, 6);
        cairo_set_source_surface(cr, small, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_surface_destroy(small);
    } else {
        drawHead(cr, look, normal, 75, 80, 52);
        drawHead(cr, look, losing, 225, 80, 52);
    }
    cairo_destroy(cr);
    writePng(img, path);
    cairo_surface_destroy(img);
}

}  // namespace content
