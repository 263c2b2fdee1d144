// 2,000 (and 8,000) animated atlas sprites seen by 3 cameras: one frame's update plus draw
// submission. Run under Xvfb for the GL variant (xvfb-run -a bench_Sprite).
//
// Counters: procCPU is the whole process's CPU per frame (with GL it includes the software
// rasteriser's threads, as the GL variant waits for the driver at the end of each frame);
// threadCPU is this thread's alone, split into update_ms and the rest; faults are minor page
// faults per frame.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameStats.hpp"
#include "core/FlxTypedGroup.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/Renderer.hpp"
#include "platform/Window.hpp"

namespace {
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

    enum class Draw { SPRITES_ONLY, WITH_GL, WITHOUT_WINDOW };
    Draw mode;

    Scene(Draw mode_, int count) : mode(mode_) {
        WindowAttributes attributes;
        if (mode == Draw::WITH_GL && window.open(attributes, Window::Mode::OFFSCREEN) && window.hasGL()) {
            renderer = std::make_unique<Renderer>();
            if (!renderer->init()) renderer.reset();
        } else if (mode == Draw::WITHOUT_WINDOW) {
            renderer = std::make_unique<Renderer>();
            renderer->initWithoutGL();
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
        for (int i = 0; i < count; ++i) {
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

    // Returns the thread CPU time the update took (ms).
    double frame() {
        const double start = threadCpuMs();
        sprites.update(DT);
        const double updated = threadCpuMs() - start;
        if (renderer) renderer->beginFrame(1280, 720, 1.0);
        for (auto& c : cameras) c->beginFrame();
        sprites.draw();
        for (auto& c : cameras) c->endFrame();
        if (renderer) renderer->finish();
        return updated;
    }
};

double processSeconds(rusage& u) {
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Argument 0: the sprite side only (no renderer: no camera matrix, no quads); 1: with the
// renderer's GL submission when a display is available; 2: the whole draw path (matrices,
// culling, quads and batches) with a renderer that has no GL, so no window is needed.
// Second argument: the number of sprites.
void BM_AnimatedAtlasSprites(benchmark::State& state) {
    Scene scene(static_cast<Scene::Draw>(state.range(0)), static_cast<int>(state.range(1)));
    const char* labels[] = {"sprite side only", "with GL submission", "full draw path, no window"};
    state.SetLabel(scene.mode == Scene::Draw::WITH_GL && !scene.renderer ? "no display: sprite side only"
                                                                         : labels[state.range(0)]);
    scene.frame();  // the first frame makes the targets and textures
    rusage before{}, after{};
    double updateMs = 0;
    const double cpu0 = processSeconds(before);
    const double thread0 = threadCpuMs();
    for (auto _ : state) updateMs += scene.frame();
    const double thread1 = threadCpuMs();
    const double cpu1 = processSeconds(after);
    const double frames = static_cast<double>(state.iterations());
    state.counters["procCPU_ms"] = (cpu1 - cpu0) * 1e3 / frames;
    state.counters["threadCPU_ms"] = (thread1 - thread0) / frames;
    state.counters["update_ms"] = updateMs / frames;
    state.counters["faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt) / frames;
    state.counters["sprites"] = static_cast<double>(state.range(1));
    state.counters["cameras"] = CAMERAS;
}
BENCHMARK(BM_AnimatedAtlasSprites)
    ->ArgsProduct({{0, 1, 2}, {2000, 8000}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
