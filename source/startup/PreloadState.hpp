#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/FlxState.hpp"
#include "core/FlxTypedGroup.hpp"

class FlxGraphic;
class FlxSprite;
class FlxText;

// How a preload entry is loaded: a character name built as a hidden character, or an image key.
enum class PreloadType { atlas, image };
// "PreloadType.atlas" / "PreloadType.image".
std::string toString(PreloadType type);

// The first screen: fades in, decodes its images on a loading thread (from its second frame, so
// the fade hides the decoding and the first picture does not wait for it) while it shows the progress, keeps
// them cached for the rest of the run, then fades out and switches straight to the title screen. A plain
// engine state: no beat tracking, no input.
//
// Threads: the loading thread only decodes files whose paths the main thread chose beforehand;
// every result, the progress and the start of the fade-out reach the main thread through the
// engine's main-thread queue, so the cache, the text and the tweens are touched on it alone.
class PreloadState : public FlxState {
public:
    PreloadState();
    ~PreloadState() override;

    // Scale of the background's width (its height follows).
    double globalRescale = 2.0 / 3.0;
    bool preloadStart = false;
    std::shared_ptr<FlxText> loadText;
    std::map<std::string, PreloadType> assetStack;
    int maxCount = 0;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> backgroundGroup;
    std::shared_ptr<FlxSprite> bg;
    // Fraction of the entries done, 0 to 1.
    double storedPercentage = 0;

    // From the save keys "silverUnlock" and "missingnoUnlock"; nothing else reads them.
    static inline std::array<bool, 2> unlockedSongs{false, false};
    // Every graphic this screen loaded, by image key (null for one that could not be loaded).
    static inline std::map<std::string, std::shared_ptr<FlxGraphic>> preloadedAssets;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

    // Starts the loading thread (the screen's second update does it).
    void assetGenerate();
    // Blocks until the loading thread has finished (tests: the thread's results then wait in the
    // main-thread queue for the next frame).
    void waitForLoader();

    // Seconds of the camera's fade-in and fade-out.
    static constexpr double FADE_SECONDS = 0.5;
    // The progress text sits this far above the bottom edge (pixels).
    static constexpr int TEXT_BOTTOM_MARGIN = 37;

private:
    struct Job;
    struct Result {
        std::string key;
        std::shared_ptr<FlxGraphic> graphic;
        bool fromMods = false;
        std::string cacheKey;
    };
    // Main thread: one entry's result from the loading thread (held until the fade-in is over).
    void assetLoaded(Result result);
    void applyResult(const Result& result);
    void fadedIn();
    void loaderFinished();
    void startFadeOut();

    std::thread loader_;
    int loadedCount_ = 0;
    int updates_ = 0;
    static constexpr int LOADER_START_UPDATE = 2;  // the update after the first drawn frame
    // The loading thread starts in the fade-in, so decoding runs through it; what it loads is
    // shown, and the fade-out begins, only once the fade-in is over.
    bool fadedIn_ = false;
    bool loaderFinished_ = false;
    std::vector<Result> held_;
};
