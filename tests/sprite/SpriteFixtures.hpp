#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxGraphic.hpp"

// Collects Log::trace lines for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        Log::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { Log::setSink(nullptr); }
    bool contains(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A Sparrow XML document with one SubTexture per entry of `subTextures` (attribute text).
inline std::string sparrowXml(const std::vector<std::string>& subTextures) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"a.png\">\n";
    for (auto& s : subTextures) xml += "  <SubTexture " + s + "/>\n";
    return xml + "</TextureAtlas>\n";
}

// "name0000" .. frames of w x h laid out left to right in one row.
inline std::string rowOfFrames(const std::string& prefix, int count, int w, int h, int firstX = 0) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
        char num[16];
        std::snprintf(num, sizeof num, "%04d", i);
        xml += "<SubTexture name=\"" + prefix + num + "\" x=\"" + std::to_string(firstX + i * w) +
               "\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
    }
    return xml;
}

inline std::shared_ptr<FlxGraphic> solidGraphic(int w, int h, uint32_t argb = 0xFFFFFFFF) {
    return FlxGraphic::fromColor(w, h, argb);
}

// Atlas 16 x 8 holding one 4 x 3 picture twice: "trim" stored at (0, 0) inside a 6 x 5 box at
// (1, 2), and "turn" stored at (8, 0) as 3 x 4, turned a quarter clockwise (upright (x, y) lies
// at stored (2 - y, x)). `colour` gives the upright picture's pixels (0xAARRGGBB).
inline std::shared_ptr<FlxAtlasFrames> trimmedAndTurnedAtlas(
    const std::function<uint32_t(int, int)>& colour) {
    std::vector<uint8_t> rgba(16 * 8 * 4, 0);
    auto put = [&](int x, int y, uint32_t argb) {
        uint8_t* p = &rgba[(y * 16 + x) * 4];
        p[0] = (argb >> 16) & 0xFF;
        p[1] = (argb >> 8) & 0xFF;
        p[2] = argb & 0xFF;
        p[3] = argb >> 24;
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            put(x, y, colour(x, y));
            put(8 + (2 - y), x, colour(x, y));
        }
    return FlxAtlasFrames::parseSparrow(
        FlxGraphic::fromPixels(16, 8, rgba),
        sparrowXml(
            {R"(name="trim" x="0" y="0" width="4" height="3" frameX="-1" frameY="-2" frameWidth="6" frameHeight="5")",
             R"(name="turn" x="8" y="0" width="3" height="4" rotated="true")"}),
        "pixels.xml");
}
