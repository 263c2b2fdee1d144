#include "play/NoteSplash.hpp"

#include <map>
#include <memory>
#include <mutex>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "characters/ColorSwap.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxGraphic.hpp"
#include "play/Note.hpp"
#include "songdata/Song.hpp"

namespace {
constexpr double SPLASH_FPS = 24;
constexpr double SPLASH_ALPHA = 0.6;
// Skins are few; scripts may name many, so the table is swept of gone entries past this size.
constexpr size_t KEPT_SKINS = 64;

// The frames a skin's splashes share, while any of them still holds them: a splash made in a
// song (the pool grew on a dense part) takes them without looking up or checking any file.
// Keyed by the active mod folder too, which decides what a skin's files are.
std::map<std::string, std::weak_ptr<FlxAtlasFrames>, std::less<>>& sharedFrames() {
    static std::map<std::string, std::weak_ptr<FlxAtlasFrames>, std::less<>> frames;
    return frames;
}

std::shared_ptr<FlxAtlasFrames> framesOf(const std::string& skin) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto& shared = sharedFrames();
    const std::string key = Paths::currentModDirectory + "/" + skin;
    if (auto it = shared.find(key); it != shared.end()) {
        auto frames = it->second.lock();
        if (frames && frames->parent && !frames->parent->isDestroyed()) return frames;
    }
    auto frames = Paths::getSparrowAtlas(skin);
    if (shared.size() >= KEPT_SKINS)
        std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    if (shared.size() < KEPT_SKINS) shared.insert_or_assign(key, frames);
    return frames;
}
}  // namespace

std::string NoteSplash::defaultSkin() {
    if (PlayStateStatics::SONG) {
        std::string skin = PlayStateStatics::SONG->splashSkin();
        if (!skin.empty()) return skin;
    }
    return "noteSplashes";
}

NoteSplash::NoteSplash(double x_, double y_, int note) : FlxSprite(x_, y_) {
    loadAnims(defaultSkin());
    colorSwap = std::make_shared<ColorSwap>();
    shader = colorSwap->shader;
    setupNoteSplash(x_, y_, note);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void NoteSplash::setupNoteSplash(double x_, double y_, int note, std::optional<std::string> texture,
                                 double hueColor, double satColor, double brtColor) {
    setPosition(x_ - Note::swagWidth * 0.95, y_ - Note::swagWidth);
    alpha = SPLASH_ALPHA;
    if (!texture) texture = defaultSkin();
    if (textureLoaded != texture) loadAnims(*texture);
    colorSwap->set_hue(hueColor);
    colorSwap->set_saturation(satColor);
    colorSwap->set_brightness(brtColor);
    offset.set(10, 10);
    const int variant = FlxG::random.integer(1, 2);
    animation.play("note" + std::to_string(note) + "-" + std::to_string(variant), true);
    if (animation.curAnim()) animation.curAnim()->frameRate = SPLASH_FPS + FlxG::random.integer(-2, 2);
}

void NoteSplash::loadAnims(const std::string& skin) {
    setFrames(framesOf(skin));
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        animation.addByPrefix("note1-" + n, "note splash blue " + n, SPLASH_FPS, false);
        animation.addByPrefix("note2-" + n, "note splash green " + n, SPLASH_FPS, false);
        animation.addByPrefix("note0-" + n, "note splash purple " + n, SPLASH_FPS, false);
        animation.addByPrefix("note3-" + n, "note splash red " + n, SPLASH_FPS, false);
    }
    textureLoaded = skin;
}

void NoteSplash::update(double elapsed) {
    if (animation.curAnim() && animation.curAnim()->finished) kill();
    FlxSprite::update(elapsed);
}
