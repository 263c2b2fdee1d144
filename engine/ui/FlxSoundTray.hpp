#pragma once

#include <memory>
#include <vector>

class FlxCamera;
class FlxSprite;
class FlxText;
class Renderer;

// The small volume display that drops in at the top centre of the screen when the volume keys are
// used: the word "VOLUME" over ten bars, the lit ones showing the volume. It stays for a second,
// then slides back up and hides.
//
// The game loop owns one, calls show() after it changed the volume, update() once per frame and
// draw() after the cameras are composited, so it lies over everything whatever the cameras do.
// Units: game pixels and seconds. Main thread only.
class FlxSoundTray {
public:
    static constexpr int BARS = 10;
    // The tray's size in game pixels (an 80 x 30 box at twice its size).
    static constexpr double WIDTH = 160;
    static constexpr double HEIGHT = 60;
    // Seconds it stays fully shown after the last change.
    static constexpr double SHOW_TIME = 1.0;

    FlxSoundTray();
    ~FlxSoundTray();
    FlxSoundTray(const FlxSoundTray&) = delete;
    FlxSoundTray& operator=(const FlxSoundTray&) = delete;

    // volume: 0..1; muted lights no bar.
    void show(double volume, bool muted);
    void update(double elapsed);
    // Draws onto the renderer's screen; viewport: the game's picture in window pixels.
    void draw(Renderer& renderer, double viewportX, double viewportY, double viewportScale);

    bool visible() const { return visible_; }
    // Top edge in game pixels: 0 when shown, -HEIGHT when hidden.
    double y() const { return y_; }
    int litBars() const { return litBars_; }

private:
    void layout();

    std::shared_ptr<FlxCamera> camera_;
    std::shared_ptr<FlxSprite> background_;
    std::shared_ptr<FlxText> label_;
    std::vector<std::shared_ptr<FlxSprite>> bars_;
    double y_ = -HEIGHT;
    double timer_ = 0;
    bool visible_ = false;
    int litBars_ = 0;
};
