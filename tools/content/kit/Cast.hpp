#pragma once
// Animation helpers shared by every generator that draws singers: the poses of the sing, miss
// and idle animations, a character's frame and anchor, and the health icon.
#include <functional>
#include <string>

#include "AtlasBuilder.hpp"
#include "Figure.hpp"

namespace content {

double ease(double t);
// 0 .. 1 across the frames of an animation.
double progress(int f, int n);

// The drawing frame f of n shows when a slow animation is drawn on twos: every odd frame holds
// the one before, and the last frame is its own, so the animation still ends on its last pose.
// Held frames are stored once on the sheet.
int onTwos(int f, int n);

enum Dir { LEFT, DOWN, UP, RIGHT };

// Where each sing pose reaches, in screen terms: arms and lean follow the arrow.
Pose singTarget(const Pose& idle, Dir d);
// A sing animation: hits past the pose, then settles onto it.
Pose singFrame(const Pose& idle, Dir d, int f, int n);
Pose missFrame(const Pose& idle, Dir d, int f, int n);
// One bob per beat: dip at the start, back up by the end.
Pose idleFrame(const Pose& idle, int f, int n);
// Down on the knees, the start and loop of the death animations.
Pose kneel(const Pose& idle);

// A singer: who it is, its rest pose, its frame size and where in the frame its hips and feet are.
struct Character {
    Look look;
    Pose idle;
    int w, h;
    double cx, groundY;
    bool speaker = false;
    double pixel = 0;  // > 0: drawn this many times smaller without smoothing, for the pixel week
};

// Adds one animation of c; beat (0..1 per frame) pushes the speaker's cones out.
void addAnim(AtlasBuilder& atlas, const Character& c, const std::string& prefix, int count,
             const std::function<Pose(int, int)>& pose,
             const std::function<double(int, int)>& beat = nullptr);

// Two 150 x 150 cells side by side: the normal look, then the losing one, facing right.
// pixel: drawn coarse.
void icon(const std::string& path, const Look& look, bool pixel = false);

}  // namespace content
