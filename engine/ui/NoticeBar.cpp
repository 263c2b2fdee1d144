/*
 * Keeps the posted notices in lists shared by the whole program and draws the current ones on a
 * band at the bottom of the game. post and update change the shared lists without needing an
 * instance; an instance holds only the camera, band and text used to draw them. draw lays the text
 * out again when the joined lines differ from those laid out last.
 */
#include "ui/NoticeBar.hpp"

#include <algorithm>
#include <cmath>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/CameraTarget.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "gfx/Renderer.hpp"

namespace {
constexpr double BAND_ALPHA = 0.7;
constexpr int TEXT_SIZE = 20;
constexpr double MARGIN = 12;

struct Line {
    std::string text;
    double left;
};

std::vector<Line>& current() {
    // Built on first use, so a post made during static initialisation finds the list ready.
    static std::vector<Line> lines;
    return lines;
}

std::vector<std::string>& posted() {
    static std::vector<std::string> all;
    return all;
}
}  // namespace

void NoticeBar::post(const std::string& line) {
    Log::trace("Notice: " + line);
    posted().push_back(line);
    auto& lines = current();
    // Removing the equal line before adding it again moves it to the newest place with its full
    // time.
    std::erase_if(lines, [&](const Line& l) { return l.text == line; });
    lines.push_back({line, SHOW_SECONDS});
    // Keeps the newest MAX_LINES: a fourth line erases the first one.
    if (lines.size() > MAX_LINES) lines.erase(lines.begin(), lines.end() - MAX_LINES);
}

std::vector<std::string> NoticeBar::lines() {
    std::vector<std::string> out;
    for (const auto& l : current()) out.push_back(l.text);
    return out;
}

const std::vector<std::string>& NoticeBar::history() {
    return posted();
}

void NoticeBar::clear() {
    current().clear();
    posted().clear();
}

NoticeBar::NoticeBar() {
    camera_ = std::make_shared<FlxCamera>(0, 0, FlxG::width, FlxG::height);
    camera_->bgColor = FlxColor::TRANSPARENT;
    const std::vector<std::shared_ptr<FlxCamera>> own{camera_};
    band_ = std::make_shared<FlxSprite>();
    band_->makeGraphic(FlxG::width, 1, FlxColor::BLACK);
    band_->alpha = BAND_ALPHA;
    band_->cameras = own;
    band_->scrollFactor.set(0, 0);
    text_ = std::make_shared<FlxText>(MARGIN, 0, FlxG::width - 2 * MARGIN, "", TEXT_SIZE);
    text_->setAlignment(FlxTextAlign::CENTER);
    text_->cameras = own;
    text_->scrollFactor.set(0, 0);
}

NoticeBar::~NoticeBar() {
    // Text and band go before the camera they draw to.
    text_->destroy();
    band_->destroy();
    camera_->destroy();
}

void NoticeBar::update(double elapsed) {
    auto& lines = current();
    for (auto& l : lines) l.left -= elapsed;
    std::erase_if(lines, [](const Line& l) { return l.left <= 0; });
}

void NoticeBar::layout() {
    std::string joined;
    for (const auto& l : current()) joined += (joined.empty() ? "" : "\n") + l.text;
    // Skips the repaint while the lines stay the same, which is the case in most frames.
    if (joined == shown_) return;
    shown_ = joined;
    text_->setText(joined);
    const double height = text_->height + 2 * MARGIN;
    // Rounded up so that the band reaches the bottom edge: a height of 49.4 gets 50 rows, while
    // the top sits 49.4 above the edge.
    band_->makeGraphic(FlxG::width, Std::toInt(std::ceil(height)), FlxColor::BLACK);
    band_->setPosition(0, FlxG::height - height);
    text_->setPosition(MARGIN, FlxG::height - height + MARGIN);
}

void NoticeBar::draw(Renderer& renderer, double viewportX, double viewportY, double /*viewportScale*/) {
    if (current().empty()) return;
    layout();
    // Taken anew at each draw, so the camera follows a change of the game's size.
    camera_->width = FlxG::width;
    camera_->height = FlxG::height;
    camera_->beginFrameOnScreen(viewportX, viewportY);
    band_->draw();
    text_->draw();
    camera_->endFrame();
    // Over everything drawn so far, and cut to the game's area.
    renderer.drawOnScreen(camera_->renderTarget());
}
