/*
 * Draws a sprite through a fragment shader that bends its texture coordinates with a sine wave.
 * WiggleEffect keeps each wave setting twice, as a member for reading back and as a uniform for
 * the shader, so both have to be written together. Time lives in the uTime uniform alone: update
 * adds to it and setValue overwrites it.
 */
#include "characters/WiggleEffect.hpp"

#include <string>
#include <vector>

#include "reflect/ClassBuilder.hpp"

namespace {
// DREAMY slides rows sideways and WAVY slides columns up and down. The heat waves shift a
// coordinate by a sine of itself, which stretches and squeezes the picture along that axis, and
// FLAG shifts both axes. An index that matches no branch returns the coordinates unchanged. The
// EFFECT_TYPE constants must keep the order of WiggleEffectType, because typeIndex sends the bare
// number.
const char* WIGGLE_FRAGMENT = R"(#pragma header
uniform float uTime;
uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

vec4 sineWave(vec4 pt) {
    float phase = uTime * uSpeed;
    float dx = 0.0;
    float dy = 0.0;
    if (effectType == EFFECT_TYPE_DREAMY) {
        pt.x = pt.x + sin(pt.y * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_WAVY) {
        pt.y = pt.y + sin(pt.x * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
        dx = sin(pt.x * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
        dy = sin(pt.y * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == EFFECT_TYPE_FLAG) {
        dy = sin(pt.y * uFrequency + 10.0 * pt.x + phase) * uWaveAmplitude;
        dx = sin(pt.x * uFrequency + 5.0 * pt.y + phase) * uWaveAmplitude;
    }
    return vec4(pt.x + dx, pt.y + dy, 0.0, 0.0);
}

void main() {
    vec2 uv = sineWave(vec4(openfl_TextureCoordv, 0.0, 0.0)).xy;
    gl_FragColor = texture2D(bitmap, uv);
}
)";

int typeIndex(WiggleEffectType type) {
    return static_cast<int>(type);
}
}  // namespace

WiggleShader::WiggleShader() : FlxGraphicsShader(WIGGLE_FRAGMENT) {}

WiggleEffect::WiggleEffect() : shader(std::make_shared<WiggleShader>()) {
    // The other uniforms keep GL's zero defaults until set: amplitude 0 draws the sprite as it is.
    shader->setFloat("uTime", 0.0f);
}

WiggleEffectType WiggleEffect::set_effectType(WiggleEffectType value) {
    effectType_ = value;
    shader->setInt("effectType", typeIndex(value));
    return value;
}

// The member keeps the full double while the shader gets a float, so waveSpeed() returns exactly
// what was set.
double WiggleEffect::set_waveSpeed(double value) {
    waveSpeed_ = value;
    shader->setFloat("uSpeed", static_cast<float>(value));
    return value;
}

double WiggleEffect::set_waveFrequency(double value) {
    waveFrequency_ = value;
    shader->setFloat("uFrequency", static_cast<float>(value));
    return value;
}

double WiggleEffect::set_waveAmplitude(double value) {
    waveAmplitude_ = value;
    shader->setFloat("uWaveAmplitude", static_cast<float>(value));
    return value;
}

void WiggleEffect::update(double elapsed) {
    // The phase is uTime * uSpeed: at speed 2, half a second of updates advances it by 1 radian. A
    // new speed applies to all the time gathered so far, so at uTime 10 going from 1 to 2 moves
    // the phase from 10 to 20.
    shader->setFloat("uTime", shader->getFloat("uTime").value_or(0.0f) + static_cast<float>(elapsed));
}

void WiggleEffect::setValue(double value) {
    shader->setFloat("uTime", static_cast<float>(value));
}

void WiggleEffect::registerMembers() {
    static const bool registered = [] {
        // Scripts give the kind as its index; an index outside the enumeration draws undistorted,
        // as the shader's "any other index" does.
        ClassBuilder<WiggleEffect>("WiggleEffect")
            .property(
                "effectType", [](WiggleEffect& e) { return typeIndex(e.effectType()); },
                [](WiggleEffect& e, int index) {
                    // The enumeration's underlying type is int, so an index outside it is stored
                    // and read back unchanged. The lambda can reach the private member because it
                    // stands inside a member function.
                    e.effectType_ = static_cast<WiggleEffectType>(index);
                    e.shader->setInt("effectType", index);
                })
            .property("waveSpeed", &WiggleEffect::waveSpeed, &WiggleEffect::set_waveSpeed)
            .property("waveFrequency", &WiggleEffect::waveFrequency, &WiggleEffect::set_waveFrequency)
            .property("waveAmplitude", &WiggleEffect::waveAmplitude, &WiggleEffect::set_waveAmplitude)
            .method("update",
                    [](WiggleEffect& e, const std::vector<Value>& a) {
                        if (!a.empty()) e.update(a[0].toNumber());
                    })
            .method("setValue", [](WiggleEffect& e, const std::vector<Value>& a) {
                if (!a.empty()) e.setValue(a[0].toNumber());
            });
        return true;
    }();
    (void)registered;
}
