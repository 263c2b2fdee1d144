#pragma once
// The game's cartoon singers, drawn from a pose: hips, torso, head, two jointed arms (one holding
// a microphone) and two legs solved to stay on the floor. Every animation frame of every
// character is one Pose; the Look says who it is.
#include <cairo.h>

#include "Canvas.hpp"

namespace content {

enum class Eyes { Open, Wide, Closed, Crossed };

struct Pose {
    double x = 0, y = 0;  // hip offset (px, unscaled); +y is down
    double lean = 0;      // torso angle (rad, clockwise: top leans right)
    double headTilt = 0;  // head angle on top of the lean
    double crouch = 0;    // 0 standing .. 1 kneeling
    // Arm angles (rad) measured from hanging straight down, clockwise positive: pi/2 points to
    // the screen's right, -pi/2 to its left, pi straight up. The elbow bends the forearm further.
    double armL = -0.25, elbowL = -0.2;  // the arm on the screen's left
    double armR = 0.25, elbowR = 0.2;
    double stance = 1;   // feet apart, 1 = normal
    double mouth = 0.1;  // 0 shut .. 1 wide open
    bool frown = false;
    Eyes eyes = Eyes::Open;
    double tint = 0;   // 0..1 toward the blue-violet of a miss
    double sweat = 0;  // 0..1 size of a sweat drop
    double glow = 0;   // 0..1 white glow around the body
    bool holdsMic = true;
    double hairSwing = 0;  // -1..1, long hair swinging
    double tears = 0;
};

struct Look {
    Rgb skin, hair, top, sleeve, legs, shoes, cap, eyeColour;
    bool hasCap = false;
    bool longHair = false;
    bool dress = false;
    double size = 1;    // body scale
    int faceSide = -1;  // -1 faces the screen's left, 1 the right, 0 the viewer
};

Look boyLook();   // the player
Look tallLook();  // the opponent
Look girlLook();  // the girlfriend on her speaker

Pose lerp(const Pose& a, const Pose& b, double t);

// groundY: where the feet stand; cx: the hips' rest x.
void drawFigure(cairo_t* cr, const Look& look, const Pose& pose, double cx, double groundY);
// Just the head, centred at (cx, cy) with radius r (health icons, menus). backHair: also the long
// hair that hangs behind it (a whole figure draws that behind its body instead).
void drawHead(cairo_t* cr, const Look& look, const Pose& pose, double cx, double cy, double r,
              bool backHair = true);
void drawBackHair(cairo_t* cr, const Look& look, const Pose& pose, double cx, double cy, double r);
// The girlfriend's speaker box; beat 0..1 pushes the cones out.
void drawSpeaker(cairo_t* cr, double x, double y, double w, double h, double beat);

}  // namespace content
