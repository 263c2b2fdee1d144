// 2,000 animated atlas sprites seen by 3 cameras: one frame's update plus draw submission.
// Run under Xvfb to include the renderer's batching (xvfb-run -a bench_Sprite).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/Renderer.hpp"
#include "platform/Window.hpp"

namespace {
constexpr int SPRITES = 2000;
constexpr int CAMERAS = 3;
constexpr int FRAMES_PER_ANIMATION = 16;
constexpr double DT = 1.0 / 60;

std::string benchAtlas() {
    std::string xml = "<TextureAtlas>";
    const char* prefixes[] = {"idle", "left", "down", "up"};
    int cell = 0;
    for (const char* prefix : prefixes) {
        for (int i = 0; i < FRAMES_PER_ANIMATION; ++i, ++cell) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%04d", prefix, i);
            int x = (cell % 16) * 64, y = (cell / 16) * 64;
            // Trimmed frames, as exported atlases have them.
            xml += "<SubTexture name=\"" + std::string(name) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                   std::to_string(y) +
                   "\" width=\"60\" height=\"62\" frameX=\"-2\" frameY=\"-1\" frameWidth=\"64\" "
                   "frameHeight=\"64\"/>";
        }
    }
    return xml + "</TextureAtlas>";
}

struct Scene {
    Window window;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::shared_ptr<FlxCamera>> cameras;
    FlxTypedGroup<FlxSprite> sprites;

    explicit Scene(bool withGL) {
        WindowAttributes attributes;
        if (withGL && window.open(attributes, Window::Mode::OFFSCREEN) && window.hasGL()) {
            renderer = std::make_unique<Renderer>();
            if (!renderer->init()) renderer.reset();
        }
        for (int i = 0; i < CAMERAS; ++i) {
            auto camera = std::make_shared<FlxCamera>(0, 0, 1280, 720);
            camera->bgColor = 0;
            cameras.push_back(camera);
        }
        cameras[1]->zoom = 1.05;
        cameras[2]->scroll.set(300, 0);

        auto graphic = FlxGraphic::fromColor(1024, 256, 0xFFFF8040);
        auto atlas = FlxAtlasFrames::parseSparrow(graphic, benchAtlas(), "bench.xml");
        for (int i = 0; i < SPRITES; ++i) {
            auto s = std::make_shared<FlxSprite>((i * 37) % 1400 - 60, (i * 53) % 800 - 40);
            s->setFrames(atlas);
            for (const char* prefix : {"idle", "left", "down", "up"})
                s->animation.addByPrefix(prefix, prefix, 24);
            s->animation.play(i % 2 ? "idle" : "left", true, false, i % FRAMES_PER_ANIMATION);
            s->cameras = cameras;
            s->scale.set(1.1, 1.1);
            s->angle = i % 3 ? 0 : 10;
            sprites.add(s);
        }
    }

    void frame() {
        sprites.update(DT);
        if (renderer) renderer->beginFrame(window.drawableWidth(), window.drawableHeight(), 1.0);
        for (auto& c : cameras) c->beginFrame();
        sprites.draw();
        for (auto& c : cameras) c->endFrame();
    }
};

// Argument 0: the sprite side only (no window); 1: with the renderer's GL submission when a
// display is available.
void BM_AnimatedAtlasSprites(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    state.SetLabel(scene.renderer ? "with GL submission" : "sprite side only");
    for (auto _ : state) scene.frame();
    state.counters["sprites"] = SPRITES;
    state.counters["cameras"] = CAMERAS;
}
BENCHMARK(BM_AnimatedAtlasSprites)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
