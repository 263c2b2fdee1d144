#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Log.hpp"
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
