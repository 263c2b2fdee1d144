// Main-thread cost of taking one 1280 x 720 video frame: the copy out of libvlc's buffer into the
// bitmap (under the frame lock) and the texture refill at draw time. libvlc's buffers carry the
// decoder's padding rows (738 rows for 720), as they do for real. Run under Xvfb for the texture
// part (xvfb-run -a bench_VideoUpload); without a display only the copy is measured.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

#include "core/FlxG.hpp"
#include "display/BitmapData.hpp"
#include "harness/Harness.hpp"
#include "video/FakeVlcPlayer.hpp"
#include "video/VlcBitmap.hpp"

namespace {

constexpr unsigned WIDTH = 1280, HEIGHT = 720, PADDING_ROWS = 18;

struct VideoScene {
    FakePlayers fakes;
    Harness harness;
    std::shared_ptr<vlc::VlcBitmap> bitmap;
    bool gl = false;

    explicit VideoScene(bool window)
        : harness(Harness::Options{window && Harness::displayAvailable(), 1280, 720}) {
        fakes.width = WIDTH;
        fakes.height = HEIGHT;
        if (!harness.boot()) return;
        gl = window && Harness::displayAvailable();
        bitmap = vlc::VlcBitmap::create();
        FlxG::addChildBelowMouse(bitmap);
        bitmap->play(std::string("file:///bench.mp4"));
        fakes.last->emit(vlc::SLOT_PLAYING);
        harness.step(1, 0.03);
        fakes.last->decode(WIDTH, HEIGHT, 0x336699, PADDING_ROWS, 0);
    }
    // One copy, as the frame handler makes it when the upload interval has passed.
    void copy() {
        bitmap->oldTime = FlxG::getTicks() - vlc::VlcBitmap::UPLOAD_INTERVAL_MS;
        bitmap->render();
    }
};

void BM_FrameCopy(benchmark::State& state) {
    VideoScene scene(false);
    if (!scene.bitmap) {
        state.SkipWithError("no game");
        return;
    }
    for (auto _ : state) {
        scene.copy();
        benchmark::DoNotOptimize(scene.bitmap->bitmapData->bytes().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT * 4);
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

void BM_FrameCopyAndTextureRefill(benchmark::State& state) {
    VideoScene scene(true);
    if (!scene.bitmap || !scene.gl) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        scene.copy();
        benchmark::DoNotOptimize(scene.bitmap->bitmapData->texture());
        // Counted: the driver's copy of the pixels, whenever it makes it.
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT * 4);
}
BENCHMARK(BM_FrameCopyAndTextureRefill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
