/*
 * Recolours a sprite in hue, saturation and brightness through a fragment shader, with an optional
 * white outline. A ColorSwap keeps the three shifts as doubles, and its setters store a value and
 * then send all three to the shader as one vector. The shader converts each texel to HSV, applies
 * the shifts, converts back and keeps the texel's alpha. The outline test comes last, so outline
 * pixels stay white whatever the shifts are.
 */
#include "characters/ColorSwap.hpp"

#include <vector>

#include "reflect/ClassBuilder.hpp"

namespace {
// The HSV conversions are the usual branch-free ones; 1.0e-10 keeps the divisions finite on grey.
const char* COLOR_SWAP_FRAGMENT = R"(#pragma header
uniform vec3 uTime;
uniform bool awesomeOutline;

const float OUTLINE_TEXELS = 3.0;

vec3 rgb2hsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv2rgb(vec3 c) {
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

void main() {
    vec4 color = flixel_texture2D(bitmap, openfl_TextureCoordv);

    vec3 swagColor = rgb2hsv(color.rgb);
    swagColor.x = swagColor.x + uTime.x;
    swagColor.y = clamp(swagColor.y + uTime.y, 0.0, 1.0);
    swagColor.z = swagColor.z * (1.0 + uTime.z);
    color = vec4(hsv2rgb(swagColor), color.a);

    if (awesomeOutline && color.a <= 0.5) {
        float w = OUTLINE_TEXELS / openfl_TextureSize.x;
        float h = OUTLINE_TEXELS / openfl_TextureSize.y;
        if (flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x + w, openfl_TextureCoordv.y)).a != 0.0
            || flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x - w, openfl_TextureCoordv.y)).a != 0.0
            || flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x, openfl_TextureCoordv.y + h)).a != 0.0
            || flixel_texture2D(bitmap, vec2(openfl_TextureCoordv.x, openfl_TextureCoordv.y - h)).a != 0.0) {
            color = vec4(1.0, 1.0, 1.0, 1.0);
        }
    }
    gl_FragColor = color;
}
)";
}  // namespace

ColorSwapShader::ColorSwapShader() : FlxGraphicsShader(COLOR_SWAP_FRAGMENT) {}

// The shifts start at zero, and uploading them here gives the shader defined uniforms before any
// setter runs; zero shifts leave the colours as they are.
ColorSwap::ColorSwap() : shader(std::make_shared<ColorSwapShader>()) {
    upload();
    shader->setBool("awesomeOutline", false);
}

double ColorSwap::set_hue(double value) {
    hue_ = value;
    upload();
    return value;
}

double ColorSwap::set_saturation(double value) {
    saturation_ = value;
    upload();
    return value;
}

double ColorSwap::set_brightness(double value) {
    brightness_ = value;
    upload();
    return value;
}

// The order is fixed by the shader: x is added to hue, y to saturation, and z scales value by 1 +
// z. For example 0.25, 0, -0.5 turns the hue a quarter round and halves the brightness. Hue wraps
// through fract, so 1.25 looks like 0.25, while saturation is clamped to 0..1 after the shift.
void ColorSwap::upload() {
    shader->setFloatArray("uTime", {static_cast<float>(hue_), static_cast<float>(saturation_),
                                    static_cast<float>(brightness_)});
}

// The static local runs the registration on the first call only; later calls find it initialised
// and do nothing.
void ColorSwap::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<ColorSwap>("ColorSwap")
            .property("hue", &ColorSwap::hue, &ColorSwap::set_hue)
            .property("saturation", &ColorSwap::saturation, &ColorSwap::set_saturation)
            .property("brightness", &ColorSwap::brightness, &ColorSwap::set_brightness);
        return true;
    }();
    (void)registered;
}
