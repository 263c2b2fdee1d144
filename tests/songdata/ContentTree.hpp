#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "songdata/StageData.hpp"
#include "songdata/WeekData.hpp"
#include "support/TempDir.hpp"

// A temp game folder holding `assets` and `mods` trees, made the game's folder for the test,
// with the data classes' statics back at their start values and the log captured.
class ContentTree : public ::testing::Test {
protected:
    void SetUp() override {
        previousBase_ = FileSystem::baseDir();
        FileSystem::setBaseDir(dir_.path());
        Assets::reset();
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        Paths::ignoreModFolders.clear();
        Paths::getModFolders();
        Paths::destroyLoadedImages(true);
        Paths::customSoundsLoaded.clear();
        FlxG::bitmap.reset();
        StageData::forceNextDirectory.reset();
        WeekData::weeksList.clear();
        WeekData::weeksLoaded.clear();
        PlayStateStatics::storyWeek = 0;
        ClientPrefs::imagesPersist = false;
        Log::setSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        Log::setSink(nullptr);
        Assets::reset();
        FileSystem::setBaseDir(previousBase_);
    }

    void write(const std::string& relative, const std::string& content) const {
        dir_.write(relative, content);
    }
    // A 1-pixel-high image whose width tells the copies of one image apart.
    void writePng(const std::string& relative, int width) const;
    // A short tone.
    void writeOgg(const std::string& relative) const;
    // Registers the asset libraries from the folders as they are now (there are no manifests).
    void scanAssets() const { Assets::init("manifest"); }
    void removeFolder(const std::string& relative) const {
        std::filesystem::remove_all(dir_.path() / relative);
    }
    void makeFolder(const std::string& relative) const {
        std::filesystem::create_directories(dir_.path() / relative);
    }

    bool logged(const std::string& part) const {
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }

private:
    TempDir dir_;
    std::filesystem::path previousBase_;
    std::vector<std::string> log_;
};
