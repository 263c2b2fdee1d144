#include "startup/PreloadState.hpp"

#include <cmath>
#include <exception>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxMouse.hpp"
#include "menus/TitleState.hpp"
#include "save/FlxSave.hpp"
#include "tween/FlxTween.hpp"
#include "tween/NumTween.hpp"

namespace {

// Every preload image lives in this library (a mod copy wins).
const std::string LIBRARY = "shared";

// The real file a content path names, as the image loader opens it; empty when there is none or
// the path is refused.
std::string fileOnDisk(const std::string& path) {
    if (path.empty() || FileSystem::isDirectory(path)) return "";
    auto file = FileSystem::resolve(path);
    return file ? FileSystem::toUtf8(*file) : "";
}

// Fades the main camera's alpha to `to`, then calls `done`.
void fadeCamera(double to, std::function<void()> done) {
    std::weak_ptr<FlxCamera> camera = FlxG::camera;
    const double from = FlxG::camera ? FlxG::camera->alpha : 1.0;
    TweenOptions options;
    options.onComplete = [done = std::move(done)](FlxTween&) { done(); };
    FlxTween::num(from, to, PreloadState::FADE_SECONDS, options, [camera](double alpha) {
        if (auto c = camera.lock()) c->alpha = alpha;
    });
}

}  // namespace

// One image to decode: chosen on the main thread, decoded on the loading thread.
struct PreloadState::Job {
    std::string key;
    std::string file;      // absolute file to decode; empty when no copy exists
    std::string cacheKey;  // the mod key, or the asset id
    bool fromMods = false;
};

std::string toString(PreloadType type) {
    return type == PreloadType::atlas ? "PreloadType.atlas" : "PreloadType.image";
}

PreloadState::PreloadState() {
    for (const char* key : {"quelmor/storymenu/lvl2", "quelmor/intro/bg", "quelmor/intro/logoBumpin",
                            "midmevent", "characters/quelmor", "characters/bf", "cave", "sky"})
        assetStack[key] = PreloadType::image;
}

PreloadState::~PreloadState() {
    waitForLoader();
}

void PreloadState::create() {
    FlxState::create();
    if (FlxG::camera) FlxG::camera->alpha = 0;
    maxCount = static_cast<int>(assetStack.size());
    Log::trace(std::to_string(maxCount));

    backgroundGroup = std::make_shared<FlxTypedGroup<FlxSprite>>();
    FlxG::mouse.visible = false;
    preloadedAssets.clear();

    bg = std::make_shared<FlxSprite>(0, 0, Paths::image("quelmor/intro/loadingBG", LIBRARY));
    if (bg->graphic()) {
        bg->setGraphicSize(std::floor(bg->width * globalRescale));
        bg->updateHitbox();
    }
    backgroundGroup->add(bg);
    add(backgroundGroup);

    std::weak_ptr<PreloadState> self = sharedAs<PreloadState>();
    fadeCamera(1.0, [self] {
        if (auto s = self.lock()) s->fadedIn();
    });

    FlxSave& save = ClientPrefs::mainSave();
    if (save.bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY)) {
        if (auto silver = save.getBool("silverUnlock")) unlockedSongs[0] = *silver;
        if (auto missingno = save.getBool("missingnoUnlock")) unlockedSongs[1] = *missingno;
        // Stored with the next write of the slot by the preferences or the scores.
        const Json::Value* flag = save.get("hasUnlockedFuck");
        if (!flag || flag->is_null()) save.set("hasUnlockedFuck", false);
    }

    loadText = std::make_shared<FlxText>(5, FlxG::height - TEXT_BOTTOM_MARGIN, 0, "Loading...", 32);
    loadText->setFormat("VCR OSD Mono", 16, FlxColor::WHITE, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE,
                        FlxColor::BLACK);
    add(loadText);
}

void PreloadState::update(double elapsed) {
    FlxState::update(elapsed);
    // From the second frame on: the first picture goes up without the loading thread beside it
    // (its decoding would take cores and memory bandwidth from the frame), and the fade-in,
    // invisible at first, still hides the decoding.
    if (++updates_ == LOADER_START_UPDATE) assetGenerate();
}

void PreloadState::assetGenerate() {
    if (loader_.joinable()) return;  // one loading thread per screen
    // Paths are chosen here, on the main thread: the mod override rule reads the mod folder and
    // the asset registry, which the loading thread leaves alone.
    std::vector<Job> jobs;
    for (const auto& [key, type] : assetStack) {
        if (type != PreloadType::image) {
            // Characters would be built here; the list holds none and that class is not in the game.
            Log::trace("preload: " + key + " is " + toString(type) + "; skipped");
            continue;
        }
        Job job;
        job.key = key;
        const std::string modFile = Paths::modsImages(key);
        if (auto file = fileOnDisk(modFile); !file.empty()) {
            job.file = file;
            job.cacheKey = key;
            job.fromMods = true;
        } else {
            job.cacheKey = Paths::getPath("images/" + key + ".png", AssetType::IMAGE, LIBRARY);
            if (auto listed = Assets::getPath(job.cacheKey)) job.file = fileOnDisk(*listed);
        }
        jobs.push_back(std::move(job));
    }

    std::weak_ptr<PreloadState> self = sharedAs<PreloadState>();
    loader_ = std::thread([self, jobs = std::move(jobs)] {
        for (const auto& job : jobs) {
            std::shared_ptr<FlxGraphic> graphic;
            try {
                if (!job.file.empty()) graphic = FlxGraphic::fromFile(job.file, job.cacheKey);
                // Most of these are drawn screens later, if at all.
                if (graphic) graphic->pack();
            } catch (const std::exception& e) {
                // One bad image must not keep the screen from leaving.
                graphic.reset();
                MainThreadQueue::post([key = job.key, what = std::string(e.what())] {
                    Log::trace(key + ": cannot be loaded (" + what + ")");
                });
            } catch (...) {
                graphic.reset();
            }
            MainThreadQueue::post([self, job, graphic] {
                if (auto s = self.lock()) s->assetLoaded({job.key, graphic, job.fromMods, job.cacheKey});
            });
        }
        MainThreadQueue::post([self] {
            if (auto s = self.lock()) s->loaderFinished();
        });
    });
}

void PreloadState::waitForLoader() {
    if (loader_.joinable() && loader_.get_id() != std::this_thread::get_id()) loader_.join();
}

void PreloadState::fadedIn() {
    // From the next frame on, as if the loading had started now.
    std::weak_ptr<PreloadState> self = sharedAs<PreloadState>();
    MainThreadQueue::post([self] {
        auto s = self.lock();
        if (!s) return;
        s->fadedIn_ = true;
        for (const auto& result : s->held_) s->applyResult(result);
        s->held_.clear();
        if (s->loaderFinished_) s->startFadeOut();
    });
}

void PreloadState::loaderFinished() {
    loaderFinished_ = true;
    if (fadedIn_) startFadeOut();
}

void PreloadState::assetLoaded(Result result) {
    if (fadedIn_)
        applyResult(result);
    else
        held_.push_back(std::move(result));
}

void PreloadState::applyResult(const Result& result) {
    const auto& [key, loaded, fromMods, cacheKey] = result;
    std::shared_ptr<FlxGraphic> graphic = loaded;
    Log::trace("calling asset " + key);
    if (graphic) {
        // Kept through the cache clearing of every later screen switch.
        graphic->persist = true;
        if (fromMods) graphic->destroyOnNoUse = false;
        graphic = FlxG::bitmap.add(graphic, cacheKey);
        if (fromMods) Paths::customImagesLoaded[key] = true;
        Log::trace(graphic->key + ", yeah its working");
    } else {
        Log::trace(key + ": no image loaded");
    }
    preloadedAssets[key] = graphic;

    ++loadedCount_;
    storedPercentage = maxCount > 0 ? static_cast<double>(loadedCount_) / maxCount : 1.0;
    if (loadText)
        loadText->setText("Loading... Progress at " +
                          std::to_string(Std::toInt(std::floor(storedPercentage * 100))) + "%");
}

void PreloadState::startFadeOut() {
    fadeCamera(0.0, [] { FlxG::switchState(std::make_shared<TitleState>()); });
}

void PreloadState::destroy() {
    waitForLoader();
    FlxState::destroy();
}
