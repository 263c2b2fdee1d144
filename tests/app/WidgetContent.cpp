/*
 * Builds a small game folder for widget tests, makes it the current one, and undoes this after
 * each test. SetUp() writes the atlases and the click sound first and starts the asset system
 * after that. Level, mod folder, bitmap cache and timers are static, so they are reset to keep one
 * test from affecting the next.
 */
#include "WidgetContent.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>

#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/OggTone.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "tween/FlxTimer.hpp"

void WidgetContent::SetUp() {
    // Read before the base folder changes, so that TearDown() can give it back.
    previousBase_ = FileSystem::baseDir().string();
    FileSystem::setBaseDir(dir_.path());
    Log::setSink([this](const std::string& line) { log_.push_back(line); });

    std::vector<GlyphSpec> glyphs{{"a lowercase", FIRST_GLYPH_WIDTH, 30},
                                  {"b lowercase", 22, 30},
                                  {"c lowercase", 18, 30},
                                  {"d lowercase", 18, 30},
                                  {"i lowercase", 10, 40},
                                  {"n lowercase", 20, 30},
                                  {"H capital", 30, 50},
                                  {"exclamation point", 12, 45},
                                  {"_", 25, 8},
                                  {"1", 16, 40},
                                  {"A bold", 40, 60},
                                  {"B bold", 36, 60},
                                  {"C bold", 38, 60},
                                  {"bold )", 20, 60}};
    writeAtlas("alphabet", glyphs);
    writeAtlas("checkboxThingie",
               {{"Check Box unselected", BOX_WIDTH, 45}, {"Check Box selecting animation", 50, 48, 4}});
    std::filesystem::create_directories(dir_.path() / "assets/sounds");
    writeOggTone(dir_.path() / "assets/sounds/dialogue.ogg",
                 ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = 0.05});

    // The folder has no manifests, so init() lists the asset folders themselves. The files above
    // must be on disk by then.
    Assets::reset();
    Assets::init("manifest");
    Paths::currentModDirectory = "";
    Paths::currentLevel.reset();
    FlxG::bitmap.reset();
    FlxTimer::globalManager.clear();
}

void WidgetContent::TearDown() {
    FlxTimer::globalManager.clear();
    FlxG::bitmap.reset();
    // The sink captures this fixture and must not outlive it.
    Log::setSink(nullptr);
    Assets::reset();
    FileSystem::setBaseDir(previousBase_);
}

void WidgetContent::writeAtlas(const std::string& key, const std::vector<GlyphSpec>& glyphs) const {
    // The image takes the largest width and the largest height, which may come from different
    // frames, so each frame cut from (0, 0) fits inside. For {50, 48} and {45, 45} that is 50 by
    // 48. Starting at 1 keeps the image from being empty when there are no glyphs.
    int w = 1, h = 1;
    for (const auto& g : glyphs) {
        w = std::max(w, g.width);
        h = std::max(h, g.height);
    }
    const auto folder = dir_.path() / "assets/images";
    std::filesystem::create_directories(folder);
    // All four channels at 0xFF make each pixel opaque white. The cast comes first so that the
    // product is computed as size_t.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0xFF);
    stbi_write_png((folder / (key + ".png")).string().c_str(), w, h, 4, rgba.data(), w * 4);

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + key + ".png\">\n";
    for (const auto& g : glyphs) {
        for (int f = 0; f < g.frames; ++f) {
            char number[16];
            // Frame numbers start at 0000 and follow the prefix without a space: a glyph with 4
            // frames gets 0000 to 0003.
            std::snprintf(number, sizeof number, "%04d", f);
            xml += "  <SubTexture name=\"" + g.prefix + number + "\" x=\"0\" y=\"0\" width=\"" +
                   std::to_string(g.width) + "\" height=\"" + std::to_string(g.height) + "\"/>\n";
        }
    }
    xml += "</TextureAtlas>\n";
    dir_.write("assets/images/" + key + ".xml", xml);
}

void WidgetContent::stepTimers(int frames, double dt) {
    for (int i = 0; i < frames; ++i) FlxTimer::globalManager.update(dt);
}
