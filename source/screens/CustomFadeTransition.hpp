#pragma once

#include <functional>
#include <memory>

#include "screens/MusicBeatSubstate.hpp"

class FlxCamera;
class FlxSprite;
class FlxTween;

// The overlay between screens: a black gradient with a black block behind it slides down. As a
// fade-out it covers the screen, then calls finishCallback; as a fade-in it starts covered,
// uncovers the new screen and closes itself. Main thread only.
class CustomFadeTransition : public MusicBeatSubstate {
public:
    // What a fade-out calls when it ends; set by MusicBeatState::switchState. A fade-out calls it
    // once: when its tween completes, or when it is destroyed before that.
    static inline std::function<void()> finishCallback;
    // The camera the next transition draws on; consumed by the next construction.
    static inline std::shared_ptr<FlxCamera> nextCamera;

    // duration in seconds.
    CustomFadeTransition(double duration, bool isTransIn);
    ~CustomFadeTransition() override;

    // The fade-out's tween; null for a fade-in.
    std::shared_ptr<FlxTween> leTween;
    bool isTransIn = false;
    std::shared_ptr<FlxSprite> transBlack;
    std::shared_ptr<FlxSprite> transGradient;

    void update(double elapsed) override;
    void destroy() override;

    // The view is never zoomed out further than this for the curtain (and never in).
    static constexpr double MIN_ZOOM = 0.05;
    static constexpr double MAX_ZOOM = 1.0;
    // The block reaches this far beyond the gradient, so no gap shows while it slides (pixels).
    static constexpr int BLOCK_EXTRA = 400;
    // The curtain ends this far below the view (pixels).
    static constexpr int END_BELOW = 50;

    // Makes the statics and fields reachable by name. Idempotent.
    static void registerMembers();

private:
    void attachBlock();
    void finishOnce();

    // The fade-in's tween, kept only so that it cannot call back into a dead overlay.
    std::shared_ptr<FlxTween> inTween_;
    bool finished_ = false;  // this fade-out has called finishCallback
};
