// Temporary start-up: opens the window on a small animated scene until the real start-up lands.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "platform/Platform.hpp"
#include "platform/WindowAttributes.hpp"

namespace {

// Four 64x64 cells, each a different colour, described by a Sparrow atlas made on the spot.
std::shared_ptr<FlxAtlasFrames> makeDemoAtlas() {
    constexpr int CELL = 64;
    const uint32_t colours[4] = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040};
    std::vector<uint8_t> rgba(static_cast<size_t>(CELL) * 4 * CELL * 4);
    auto graphic = FlxGraphic::fromPixels(CELL * 4, CELL, std::move(rgba), "demo-atlas");
    std::string xml = "<TextureAtlas imagePath=\"demo.png\">";
    for (int i = 0; i < 4; ++i) {
        // A filled square with a notch, so the rotation shows.
        graphic->fillRect(i * CELL, 0, CELL, CELL, colours[i]);
        graphic->fillRect(i * CELL + CELL / 2, 0, CELL / 2, CELL / 4, 0x00000000);
        xml += "<SubTexture name=\"spin000" + std::to_string(i) + "\" x=\"" + std::to_string(i * CELL) +
               "\" y=\"0\" width=\"64\" height=\"64\"/>";
    }
    xml += "</TextureAtlas>";
    return FlxAtlasFrames::parseSparrow(graphic, xml, "demo atlas");
}

class DemoState : public FlxState {
public:
    void create() override {
        FlxG::camera->bgColor = 0xFF202030;
        spinner_ = std::make_shared<FlxSprite>();
        spinner_->setFrames(makeDemoAtlas());
        spinner_->animation.addByPrefix("spin", "spin", 4);
        spinner_->animation.play("spin");
        spinner_->scale.set(3, 3);
        spinner_->updateHitbox();
        spinner_->screenCenter();
        spinner_->angularVelocity = 90;
        add(spinner_);

        auto title = std::make_shared<FlxText>(0, 80, 0, "Midweek Groove Stompin' Vs Quelmor", 32);
        title->screenCenter(FlxObject::Axes::X);
        add(title);
    }

    void update(double elapsed) override {
        FlxState::update(elapsed);
        time_ += elapsed;
        // A gentle camera pulse, one beat per second.
        FlxG::camera->zoom = 1.0 + 0.03 * (1.0 - (time_ - static_cast<int>(time_)));
    }

private:
    std::shared_ptr<FlxSprite> spinner_;
    double time_ = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
    try {
        FlxGame::BootOptions options;
        options.attributes.applyArguments(WindowAttributes::argumentsFrom(argc, argv));
        FlxGame game(1280, 720, [] { return std::make_shared<DemoState>(); });
        if (!game.boot(options)) {
            Platform::showMessageBox("Error", "The window could not be opened.");
            return -1;
        }
        return game.run();
    } catch (const std::exception& e) {
        Platform::showMessageBox("Error", e.what());
        return -1;
    }
}
