#pragma once

#include <memory>

#include "gfx/FlxGraphicsShader.hpp"
#include "reflect/Reflectable.hpp"

// The five wave kinds; the order is the index the shader receives in `effectType`.
enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };

// Moves every texel by a sine wave. Uniforms: uTime (s), effectType (index of WiggleEffectType),
// uSpeed (radians per second), uFrequency (radians per texture-coordinate unit), uWaveAmplitude
// (texture-coordinate units). Samples `bitmap` directly: the sprite's alpha and colour transform
// do not apply.
class WiggleShader : public FlxGraphicsShader {
public:
    WiggleShader();
};

// Owns one WiggleShader and keeps the wave settings; each setter writes its uniform. The owner
// calls update() every frame for the waves to move. Main thread only.
class WiggleEffect : public Reflectable {
public:
    WiggleEffect();

    // Shared with the sprites that draw with it.
    const std::shared_ptr<WiggleShader> shader;

    WiggleEffectType effectType() const { return effectType_; }
    double waveSpeed() const { return waveSpeed_; }
    double waveFrequency() const { return waveFrequency_; }
    double waveAmplitude() const { return waveAmplitude_; }

    WiggleEffectType set_effectType(WiggleEffectType value);
    double set_waveSpeed(double value);
    double set_waveFrequency(double value);
    double set_waveAmplitude(double value);

    // Advances uTime by `elapsed` seconds.
    void update(double elapsed);
    // Sets uTime (s), restarting or moving the phase.
    void setValue(double value);

    // Makes the effect's properties reachable by name ("WiggleEffect"). Idempotent.
    static void registerMembers();

private:
    WiggleEffectType effectType_ = WiggleEffectType::DREAMY;
    double waveSpeed_ = 0;
    double waveFrequency_ = 0;
    double waveAmplitude_ = 0;
};
