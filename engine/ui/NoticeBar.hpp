#pragma once

#include <memory>
#include <string>
#include <vector>

class FlxCamera;
class FlxSprite;
class FlxText;
class Renderer;

// Short messages for the player that must outlive the screen that had them (a chart refused as
// the play screen falls back, an autosave that failed as the editor leaves, a save set aside at
// start-up): one line each on a dark band at the bottom of the game, over everything, for
// SHOW_SECONDS each. Posting works before the game runs; the lines wait for the first frame.
//
// The game loop ages the lines every frame; with a renderer it owns the one that draws, after the
// cameras are composited, like the volume display. Units: game pixels and seconds. Main thread.
class NoticeBar {
public:
    static constexpr double SHOW_SECONDS = 6.0;
    // More lines than this push the oldest out: a bar, not a log.
    static constexpr std::size_t MAX_LINES = 3;

    // Shows `line` from the next frame on (logged too); a line equal to one still shown only
    // restarts that one's time.
    static void post(const std::string& line);
    // The lines shown now, oldest first.
    static std::vector<std::string> lines();
    // Every line posted since the last clear, for tests.
    static const std::vector<std::string>& history();
    static void clear();
    // Ages the lines by a frame (the game loop calls it every frame, with or without a renderer).
    static void update(double elapsed);

    NoticeBar();
    ~NoticeBar();
    NoticeBar(const NoticeBar&) = delete;
    NoticeBar& operator=(const NoticeBar&) = delete;

    // Draws onto the renderer's screen; viewport: the game's picture in window pixels.
    void draw(Renderer& renderer, double viewportX, double viewportY, double viewportScale);

private:
    void layout();

    std::shared_ptr<FlxCamera> camera_;
    std::shared_ptr<FlxSprite> band_;
    std::shared_ptr<FlxText> text_;
    std::string shown_;
};
