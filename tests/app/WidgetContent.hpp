#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.hpp"

// One frame of a fixture atlas: its name prefix, size, and how many numbered frames it has.
struct GlyphSpec {
    std::string prefix;
    int width;
    int height;
    int frames = 1;
};

// A temp game folder made the game's folder for the test, with small "alphabet" and
// "checkboxThingie" atlases and a "dialogue" click, and the log captured.
class WidgetContent : public ::testing::Test {
protected:
    // Width of the alphabet atlas's first frame ("a lowercase"): letters are scaled from it.
    static constexpr int FIRST_GLYPH_WIDTH = 20;
    // Width of the check box atlas's first frame.
    static constexpr int BOX_WIDTH = 45;

    void SetUp() override;
    void TearDown() override;

    // A Sparrow atlas images/<key>.png + .xml; every frame cuts the top-left of one image.
    void writeAtlas(const std::string& key, const std::vector<GlyphSpec>& glyphs) const;
    // Steps the global timer manager `frames` times by dt (what the game loop does each frame).
    static void stepTimers(int frames, double dt = 1.0 / 60.0);

    TempDir dir_;
    std::vector<std::string> log_;

private:
    std::string previousBase_;
};
