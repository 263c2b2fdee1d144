/*
 * Counts frames over a sliding second and draws the count as a textured quad on the screen target.
 * frameDrawn keeps the timestamps, and draw calls rebuild, which opens the font on first use and
 * renders a new graphic only when the text differs from the one shown. Counting does not depend on
 * visibility, so the number is current when the counter is shown again.
 */
#include "gfx/FpsCounter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <vector>

#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/Renderer.hpp"

FpsCounter::FpsCounter(double x_, double y_, uint32_t color_) : x(x_), y(y_), color(color_) {}

FpsCounter::~FpsCounter() {
    // A font may only be closed while SDL_ttf is running, so after its shutdown the handle is just
    // dropped.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

void FpsCounter::setFont(const std::string& file, int size) {
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
    font_ = nullptr;
    // Gives the new file a fresh attempt even if an earlier font failed.
    fontFailed_ = false;
    fontFile_ = file.empty() ? FALLBACK_FONT : file;
    fontSize_ = size > 0 ? size : FONT_SIZE;
    // text() is never empty, so clearing this forces the next rebuild to render with the new font.
    shownText_.clear();
}

void FpsCounter::frameDrawn(double now) {
    // Times must not decrease, because only the front of the queue is checked for age. With now =
    // 10.0, a frame at 9.0 is dropped and one at 9.01 still counts.
    times_.push_back(now);
    // One second of history: the count is the frame rate.
    while (!times_.empty() && times_.front() <= now - 1.0) times_.pop_front();
    currentFPS_ = static_cast<int>(times_.size());
}

void FpsCounter::rebuild() {
    // The font opens lazily. Once fontFailed_ is set, later frames skip the attempt and its log
    // line until setFont is called.
    if (!font_ && !fontFailed_) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::trace(std::string("FPS counter: font system did not start: ") + TTF_GetError());
            fontFailed_ = true;
            return;
        }
        font_ = TTF_OpenFont(fontFile_.c_str(), fontSize_);
        if (!font_ && fontFile_ != FALLBACK_FONT) {
            Log::trace(fontFile_ + ": cannot open the font; using " + FALLBACK_FONT);
            font_ = TTF_OpenFont(FALLBACK_FONT.c_str(), fontSize_);
        }
        if (!font_) {
            Log::trace(FALLBACK_FONT + ": cannot open the font; the FPS counter is not drawn");
            fontFailed_ = true;
            return;
        }
    }
    if (!font_) return;
    std::string text = this->text();
    if (text == shownText_ && graphic_) return;
    shownText_ = text;
    // Rendered white; the colour is applied as a tint when drawing.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(rendered);
    if (!surface) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(surface->w) * surface->h * 4);
    // Copied row by row because a surface's pitch can be larger than width * 4, while the
    // graphic's pixels are tightly packed.
    for (int row = 0; row < surface->h; ++row)
        std::memcpy(&rgba[static_cast<size_t>(row) * surface->w * 4],
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    // The size is saved before the surface is freed, as fromPixels still needs it.
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    graphic_ = FlxGraphic::fromPixels(w, h, std::move(rgba), "");
}

void FpsCounter::draw(Renderer& renderer) {
    if (!visible) return;
    rebuild();
    if (!graphic_) return;
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    const float right = left + static_cast<float>(graphic_->width),
                bottom = top + static_cast<float>(graphic_->height);
    // Corners run top left, top right, bottom right, bottom left; uv must keep the same order or
    // the text comes out flipped or twisted.
    const float xy[8] = {left, top, right, top, right, bottom, left, bottom};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Splits 0xRRGGBB into factors from 0 to 1: 0xFF8000 gives 1.0, about 0.5 and 0. Multiplying
    // the white letters by them yields the colour itself.
    const float multiplier[4] = {static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                                 static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                                 static_cast<float>(color & 0xFF) / 255.0f, 1.0f};
    const float offset[4] = {0, 0, 0, 0};
    renderer.bindTarget(&renderer.screen());
    renderer.drawQuad(*graphic_, xy, uv, multiplier, offset, BlendMode::NORMAL, false, nullptr);
}
