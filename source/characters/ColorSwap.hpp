#pragma once

#include <memory>

#include "gfx/FlxGraphicsShader.hpp"
#include "reflect/Reflectable.hpp"

// Shifts hue, saturation and brightness of what a sprite draws, and can draw a white outline
// around it. Uniforms: uTime (vec3: hue shift in turns, saturation shift, brightness factor
// offset; no time despite the name) and awesomeOutline (bool).
class ColorSwapShader : public FlxGraphicsShader {
public:
    ColorSwapShader();
};

// Owns one ColorSwapShader and writes the three shifts into its uTime. Notes, receptors and
// splashes share the shader by reference, so one change recolours all of them. No range checks:
// callers pass hue in turns and the other two as fractions. Main thread only.
class ColorSwap : public Reflectable {
public:
    ColorSwap();

    const std::shared_ptr<ColorSwapShader> shader;

    double hue() const { return hue_; }
    double saturation() const { return saturation_; }
    double brightness() const { return brightness_; }

    double set_hue(double value);
    double set_saturation(double value);
    double set_brightness(double value);

    // Makes hue, saturation and brightness reachable by name ("ColorSwap"). Idempotent.
    static void registerMembers();

private:
    void upload();

    double hue_ = 0;
    double saturation_ = 0;
    double brightness_ = 0;
};
