#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class FlxGraphic;
class Renderer;
struct _TTF_Font;

// The frame-rate overlay: "FPS: n", drawn over the game in window pixels. n counts the frames
// drawn during the last second of the game's clock. Main thread.
class FpsCounter {
public:
    // Used when the game names no font file, or it cannot be opened.
    static inline const std::string FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    FpsCounter(double x = 10, double y = 3, uint32_t color = 0xFFFFFF);
    ~FpsCounter();
    FpsCounter(const FpsCounter&) = delete;
    FpsCounter& operator=(const FpsCounter&) = delete;

    double x;  // window pixels
    double y;
    uint32_t color;  // 0xRRGGBB
    bool visible = true;

    // A font file for the text; "" keeps the fallback. Size in pixels.
    void setFont(const std::string& file, int size = FONT_SIZE);

    // Call once per drawn frame; `now` in seconds of the game's clock.
    void frameDrawn(double now);
    int currentFPS() const { return currentFPS_; }
    std::string text() const { return "FPS: " + std::to_string(currentFPS_); }

    // Draws onto the renderer's screen target (no-op when hidden or no font opened).
    void draw(Renderer& renderer);

private:
    // The display text size of the engine's counter.
    static constexpr int FONT_SIZE = 12;
    void rebuild();

    std::deque<double> times_;
    int currentFPS_ = 0;
    std::string fontFile_ = FALLBACK_FONT;
    int fontSize_ = FONT_SIZE;
    _TTF_Font* font_ = nullptr;
    bool fontFailed_ = false;
    std::string shownText_;
    std::shared_ptr<FlxGraphic> graphic_;
};
