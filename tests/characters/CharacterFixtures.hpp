#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "harness/Harness.hpp"
#include "support/TempDir.hpp"

// A temp game folder with `assets` and `mods` trees, made the game's folder for the test, with
// the content statics back at their start values and the log captured.
class ContentTree : public ::testing::Test {
protected:
    // Every fixture frame is a CELL x CELL square.
    static constexpr int CELL = 4;

    void SetUp() override {
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(dir_.path());
        Assets::reset();
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        Paths::destroyLoadedImages(true);
        FlxG::bitmap.reset();
        Log::setSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        Log::setSink(nullptr);
        FlxG::bitmap.reset();
        Paths::destroyLoadedImages(true);
        Assets::reset();
        FileSystem::setBaseDir(previousBase_);
    }

    void write(const std::string& relative, const std::string& content) { dir_.write(relative, content); }

    // A PNG of `width` x `height` filled with one colour (0xAARRGGBB).
    void writePng(const std::string& relative, int width, int height, uint32_t argb) {
        HarnessFrame picture;
        picture.width = width;
        picture.height = height;
        for (int i = 0; i < width * height; ++i) {
            picture.rgba.push_back(static_cast<uint8_t>(argb >> 16));
            picture.rgba.push_back(static_cast<uint8_t>(argb >> 8));
            picture.rgba.push_back(static_cast<uint8_t>(argb));
            picture.rgba.push_back(static_cast<uint8_t>(argb >> 24));
        }
        std::filesystem::create_directories((dir_.path() / relative).parent_path());
        ASSERT_TRUE(picture.savePng((dir_.path() / relative).string())) << relative;
    }

    // images/<key>.png and .xml: for each (prefix, count), `count` frames "<prefix>0000"... in a
    // row of CELL x CELL cells.
    void writeAtlas(const std::string& root, const std::string& key,
                    const std::vector<std::pair<std::string, int>>& prefixes) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"x.png\">\n";
        int cell = 0;
        for (const auto& [prefix, count] : prefixes) {
            for (int i = 0; i < count; ++i, ++cell) {
                char name[16];
                std::snprintf(name, sizeof name, "%04d", i);
                xml += "  <SubTexture name=\"" + prefix + name + "\" x=\"" + std::to_string(cell * CELL) +
                       "\" y=\"0\" width=\"" + std::to_string(CELL) + "\" height=\"" + std::to_string(CELL) +
                       "\"/>\n";
            }
        }
        xml += "</TextureAtlas>\n";
        write(root + "/images/" + key + ".xml", xml);
        writePng(root + "/images/" + key + ".png", std::max(cell, 1) * CELL, CELL, 0xFFFFFFFF);
    }

    bool logged(const std::string& part) const {
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::string logText() const {
        std::string all;
        for (const auto& line : log_) all += line + "\n";
        return all;
    }

    TempDir dir_;
    std::vector<std::string> log_;

private:
    std::filesystem::path previousBase_;
};
