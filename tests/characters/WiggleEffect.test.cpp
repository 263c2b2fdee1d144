/*
 * Tests the wiggle effect at two levels. The plain tests drive the setters, update and setValue
 * and read the uniforms back from the shader. The pixel tests draw sprites through the shader and
 * compare the frame with a reference worked out here on the CPU: sampleAt gives the displaced
 * coordinate, texelOf turns it into a column or row, and texelColour gives the colour expected
 * there. A Wave carries one set of parameters to both the effect and the reference, so the two
 * cannot drift apart.
 */
#include "characters/WiggleEffect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PixelFixture.hpp"

using namespace dialoguetest;

namespace {
constexpr int SIZE = 16;
constexpr double PI = 3.14159265358979323846;

// Each texel names itself: red = column, green = row.
uint32_t texelColour(int x, int y) {
    // Steps of 16 keep neighbours distinct within one byte: 15 * 16 + 8 = 248. Texel (3, 5) has
    // red 56 and green 88, so it is 0xFF385840.
    return 0xFF000040u | (uint32_t(x * 16 + 8) << 16) | (uint32_t(y * 16 + 8) << 8);
}

struct Wave {
    WiggleEffectType type;
    double time, speed, frequency, amplitude;
};

// The sampling coordinate of the texel centre (x, y), as the shader computes it.
std::pair<double, double> sampleAt(const Wave& w, int x, int y) {
    double px = (x + 0.5) / SIZE, py = (y + 0.5) / SIZE;
    double phase = w.time * w.speed, f = w.frequency, a = w.amplitude;
    double dx = 0, dy = 0;
    switch (w.type) {
        case WiggleEffectType::DREAMY:
            px += std::sin(py * f + phase) * a;
            break;
        case WiggleEffectType::WAVY:
            py += std::sin(px * f + phase) * a;
            break;
        case WiggleEffectType::HEAT_WAVE_HORIZONTAL:
            dx = std::sin(px * f + phase) * a;
            break;
        case WiggleEffectType::HEAT_WAVE_VERTICAL:
            dy = std::sin(py * f + phase) * a;
            break;
        case WiggleEffectType::FLAG:
            // Both offsets are computed from the undisplaced px and py and added at the return.
            // Changing px or py in between would feed one wave into the other.
            dy = std::sin(py * f + 10 * px + phase) * a;
            dx = std::sin(px * f + 5 * py + phase) * a;
            break;
    }
    return {px + dx, py + dy};
}

// The texel a nearest, clamped lookup picks; nullopt when the coordinate lies so close to a
// texel edge that float rounding may pick either side.
std::optional<int> texelOf(double coord) {
    constexpr double EDGE_MARGIN = 0.02;  // of a texel
    double t = coord * SIZE;
    // A coordinate at or beyond the picture's border clamps to the same texel either way, so it
    // needs no margin. Inside, t = 5.01 is undecided while t = 5.5 gives texel 5.
    if (t > 0 && t < SIZE && std::abs(t - std::round(t)) < EDGE_MARGIN) return std::nullopt;
    return std::clamp(static_cast<int>(std::floor(t)), 0, SIZE - 1);
}

std::shared_ptr<WiggleEffect> effectFor(const Wave& w) {
    auto e = std::make_shared<WiggleEffect>();
    e->set_effectType(w.type);
    e->set_waveSpeed(w.speed);
    e->set_waveFrequency(w.frequency);
    e->set_waveAmplitude(w.amplitude);
    e->setValue(w.time);
    return e;
}
}  // namespace

TEST(WiggleEffect, SettersWriteTheirUniforms) {
    WiggleEffect e;
    EXPECT_EQ(e.shader->getFloat("uTime"), 0.0f);
    // Only uTime is set by the constructor; the rest keep the shader's zero defaults.
    EXPECT_FALSE(e.shader->getFloat("uWaveAmplitude").has_value());
    EXPECT_FALSE(e.shader->getInt("effectType").has_value());

    EXPECT_EQ(e.set_effectType(WiggleEffectType::HEAT_WAVE_VERTICAL), WiggleEffectType::HEAT_WAVE_VERTICAL);
    // The shader receives the kind as a plain number, so these values pin the enum's numbering.
    EXPECT_EQ(e.shader->getInt("effectType"), 3);
    e.set_effectType(WiggleEffectType::DREAMY);
    EXPECT_EQ(e.shader->getInt("effectType"), 0);
    e.set_effectType(WiggleEffectType::FLAG);
    EXPECT_EQ(e.shader->getInt("effectType"), 4);

    EXPECT_EQ(e.set_waveSpeed(2.5), 2.5);
    EXPECT_EQ(e.set_waveFrequency(6.0), 6.0);
    EXPECT_EQ(e.set_waveAmplitude(0.1), 0.1);
    EXPECT_FLOAT_EQ(*e.shader->getFloat("uSpeed"), 2.5f);
    EXPECT_FLOAT_EQ(*e.shader->getFloat("uFrequency"), 6.0f);
    EXPECT_FLOAT_EQ(*e.shader->getFloat("uWaveAmplitude"), 0.1f);
    EXPECT_EQ(e.waveAmplitude(), 0.1);
}

TEST(WiggleEffect, UpdateAdvancesTimeAndSetValueRestartsIt) {
    WiggleEffect e;
    for (int i = 0; i < 60; ++i) e.update(0.016);
    // 60 steps of 0.016 add up to 0.96; the tolerance absorbs rounding in the sum and in the float
    // uniform.
    EXPECT_NEAR(*e.shader->getFloat("uTime"), 0.96, 1e-5);
    e.setValue(0);
    EXPECT_EQ(*e.shader->getFloat("uTime"), 0.0f);
}

class WiggleShaderPixels : public PixelTest {};

TEST_F(WiggleShaderPixels, EveryKindMatchesTheReference) {
    const Wave waves[] = {
        // Amplitude 0: every kind is the identity.
        {WiggleEffectType::DREAMY, 1.3, 2, 7, 0},
        {WiggleEffectType::WAVY, 1.3, 2, 7, 0},
        {WiggleEffectType::HEAT_WAVE_HORIZONTAL, 1.3, 2, 7, 0},
        {WiggleEffectType::HEAT_WAVE_VERTICAL, 1.3, 2, 7, 0},
        {WiggleEffectType::FLAG, 1.3, 2, 7, 0},
        // DREAMY with f = 0: the whole sprite sways by sin(t s) a, one texel here.
        {WiggleEffectType::DREAMY, PI / 2, 1, 0, 1.0 / SIZE},
        {WiggleEffectType::DREAMY, 0.4, 1.5, 2 * PI, 0.12},
        {WiggleEffectType::WAVY, 0.4, 1.5, 2 * PI, 0.12},
        {WiggleEffectType::HEAT_WAVE_HORIZONTAL, 0.7, 1, 5, 0.1},
        {WiggleEffectType::HEAT_WAVE_VERTICAL, 0.7, 1, 5, 0.1},
        {WiggleEffectType::FLAG, 0.2, 0, 3, 0.08},
    };
    const int count = static_cast<int>(std::size(waves));
    auto picture = pictureOf(SIZE, SIZE, texelColour);
    for (int i = 0; i < count; ++i) {
        // Sprites of 16 pixels stand 24 apart, six to a row, which leaves gaps of 8. Wave 7 lands
        // at (28, 28). The comparison loop below repeats this formula and has to change with it.
        auto sprite = spriteAt(4 + (i % 6) * 24, 4 + (i / 6) * 24, picture);
        // The effect object is dropped after this statement; the sprite keeps the shader, which
        // already holds the uniforms.
        sprite->shader = effectFor(waves[i])->shader;
    }
    HarnessFrame frame = draw();
    ASSERT_GT(frame.width, 0);

    for (int i = 0; i < count; ++i) {
        int left = 4 + (i % 6) * 24, top = 4 + (i / 6) * 24;
        int checked = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                auto [u, v] = sampleAt(waves[i], x, y);
                auto tx = texelOf(u), ty = texelOf(v);
                if (!tx || !ty) continue;
                ++checked;
                ASSERT_EQ(frame.pixel(left + x, top + y), texelColour(*tx, *ty))
                    << "wave " << i << " at " << x << "," << y;
            }
        // Undecided texels are skipped, so at least 129 of the 256 must have been compared for a
        // wave to count as tested.
        EXPECT_GT(checked, SIZE * SIZE / 2) << "wave " << i;
    }
}

TEST_F(WiggleShaderPixels, SpriteAlphaDoesNotApply) {
    auto sprite = spriteAt(10, 10, pictureOf(SIZE, SIZE, texelColour));
    sprite->alpha = 0.5;
    // With no amplitude set the wave is the identity, so texel (3, 5) must come out in its own
    // fully opaque colour despite the alpha of 0.5.
    sprite->shader = std::make_shared<WiggleEffect>()->shader;
    HarnessFrame frame = draw();
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(frame.pixel(10 + 3, 10 + 5), texelColour(3, 5));
}
