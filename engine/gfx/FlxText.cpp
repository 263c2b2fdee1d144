/*
 * Turns a string into a sprite graphic in two stages. layout() splits the text into lines,
 * measures them and sets the frame size and hitbox at once, so callers can position a text before
 * it is ever drawn. regenGraphic() paints the pixels later, when draw() or getPixel32() needs them
 * and something has changed. Setters that can change the size call layout(), which also marks the
 * picture dirty; those that only affect the look set dirty_ alone. Several changes between two
 * draws therefore cost one painting.
 */
#include "gfx/FlxText.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FontRegistry.hpp"

namespace {
// Space the engine's text fields keep between the text and the edge of the graphic, in pixels.
constexpr int GUTTER = 2;
// Largest side of a text graphic, in pixels: beyond three times the window nothing of it shows,
// and it bounds the memory a script-made text can ask for.
constexpr int MAX_TEXT_SIDE = 4096;
// Largest font size, in pixels: a quarter of the largest graphic side.
constexpr int MAX_FONT_SIZE = MAX_TEXT_SIDE / 4;
// Pixels. A border takes both sides of the picture; past this it would leave the letters no room.
constexpr double MAX_BORDER_SIZE = MAX_TEXT_SIDE / 4.0;
// A script's border size: NaN and negatives give none.
double boundedBorder(double size) {
    // The test is written as !(size > 0) because each comparison with NaN is false, and std::clamp
    // alone would let NaN through.
    return std::clamp(!(size > 0) ? 0.0 : size, 0.0, MAX_BORDER_SIZE);
}

// Numbers the graphics so that each gets its own key; atomic, so texts painted on different
// threads do not draw the same number.
std::atomic<int> textGraphicCounter{0};

// Width in pixels, or 0 without a font or when SDL_ttf fails. Wrapping then finds that everything
// fits and leaves each paragraph on one line.
int measure(TTF_Font* font, const std::string& s) {
    if (!font || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// UTF-8 marks the second and later bytes of a character as 10xxxxxx. In "é" (C3 A9), A9 & C0 is
// 80, so no cut falls between the two bytes.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Splits a word wider than `limit` into pieces that fit (at least one character each).
void breakLongWord(TTF_Font* font, std::string word, int limit, std::vector<std::string>& out,
                   std::string& rest) {
    // Each round cuts off the longest prefix that fits, trying only ends of whole characters. With
    // letters 20 pixels wide and a limit of 50, "abcde" puts "ab" and "cd" into out and leaves "e"
    // in rest.
    while (measure(font, word) > limit) {
        size_t cut = 0;
        for (size_t i = 1; i <= word.size(); ++i) {
            if (i < word.size() && isContinuationByte(word[i])) continue;
            if (measure(font, word.substr(0, i)) > limit) break;
            cut = i;
        }
        if (cut == 0) {  // not even one character fits: take one anyway
            cut = 1;
            while (cut < word.size() && isContinuationByte(word[cut])) ++cut;
        }
        // A single character wider than the limit stays in rest; without this exit the loop would
        // go on with an empty word.
        if (cut >= word.size()) break;
        out.push_back(word.substr(0, cut));
        word = word.substr(cut);
    }
    rest = word;
}

std::vector<std::string> wrapParagraph(TTF_Font* font, const std::string& paragraph, int limit) {
    std::vector<std::string> out;
    std::string current;
    bool started = false;
    size_t pos = 0;
    // The <= gives an empty paragraph one turn, so it yields one empty line and blank lines keep
    // their height. A trailing space likewise adds a last empty word, which keeps the space.
    while (pos <= paragraph.size()) {
        size_t space = paragraph.find(' ', pos);
        if (space == std::string::npos) space = paragraph.size();
        std::string word = paragraph.substr(pos, space - pos);
        pos = space + 1;
        std::string candidate = started ? current + " " + word : word;
        // started tells an empty first word from no word yet, so leading spaces survive. The first
        // word is taken whatever its width and cut below if needed.
        if (!started || measure(font, candidate) <= limit) {
            current = candidate;
        } else {
            out.push_back(current);
            current = word;
        }
        started = true;
        // breakLongWord() takes the word by value, so current can serve as both input and rest.
        // The tail it leaves begins the line that the next words may join.
        if (measure(font, current) > limit) breakLongWord(font, current, limit, out, current);
    }
    out.push_back(current);
    return out;
}

struct Rgba {
    float r, g, b, a;
};

// Paints `color` through a coverage mask onto a straight-alpha RGBA float canvas ("over").
void paintMask(std::vector<Rgba>& canvas, int cw, int ch, const std::vector<uint8_t>& mask, int mw, int mh,
               int ox, int oy, FlxColor color) {
    float sr = static_cast<float>(color.redFloat()), sg = static_cast<float>(color.greenFloat()),
          sb = static_cast<float>(color.blueFloat()), sa = static_cast<float>(color.alphaFloat());
    for (int y = 0; y < mh; ++y) {
        int cy = y + oy;
        if (cy < 0 || cy >= ch) continue;
        for (int x = 0; x < mw; ++x) {
            int cx = x + ox;
            uint8_t m = mask[y * mw + x];
            if (m == 0 || cx < 0 || cx >= cw) continue;
            float a = sa * (m / 255.0f);
            Rgba& d = canvas[cy * cw + cx];
            // Half coverage of opaque white on an empty pixel gives outA 0.5 and red 1 * 0.5 / 0.5
            // = 1, so soft edges keep the full colour. On opaque black it gives outA 1 and red
            // 0.5.
            float outA = a + d.a * (1 - a);
            // A fully transparent colour over an empty pixel would otherwise divide by zero.
            if (outA <= 0) continue;
            d.r = (sr * a + d.r * d.a * (1 - a)) / outA;
            d.g = (sg * a + d.g * d.a * (1 - a)) / outA;
            d.b = (sb * a + d.b * d.a * (1 - a)) / outA;
            d.a = outA;
        }
    }
}
// The buffers of a render, kept for the next one on the same thread: the score text is drawn
// again on every hit. Past KEPT_SCRATCH_BYTES they go with the render (a rare huge text).
struct RenderScratch {
    std::vector<Rgba> canvas;
    std::vector<uint8_t> mask;
    std::vector<uint8_t> rgba;
};
thread_local RenderScratch scratch;
constexpr size_t KEPT_SCRATCH_BYTES = size_t{4} << 20;

template <typename T>
void keepAtMost(std::vector<T>& buffer, size_t bytes) {
    // Capacity is compared because clear() and resize() do not give memory back. For the canvas,
    // at 16 bytes a pixel, 4 MiB is a 512 x 512 text.
    if (buffer.capacity() * sizeof(T) > bytes) {
        buffer.clear();
        buffer.shrink_to_fit();
    }
}

void releaseLargeScratch() {
    keepAtMost(scratch.canvas, KEPT_SCRATCH_BYTES);
    keepAtMost(scratch.mask, KEPT_SCRATCH_BYTES);
    keepAtMost(scratch.rgba, KEPT_SCRATCH_BYTES);
}
}  // namespace

FlxText::FlxText(double x_, double y_, double fieldWidth, const std::string& text, int size)
    : FlxSprite(x_, y_),
      text_(text),
      size_(std::clamp(size, 1, MAX_FONT_SIZE)),
      fieldWidth_(std::clamp(fieldWidth, 0.0, double(MAX_TEXT_SIDE))) {
    // Gives the text its size at once; no graphic exists until the first regenGraphic().
    layout();
}

FlxText::~FlxText() = default;

FlxText& FlxText::setText(const std::string& text) {
    // An unchanged text costs only this comparison, so callers may set it on each frame.
    if (text != text_) {
        text_ = text;
        layout();
    }
    return *this;
}

FlxText& FlxText::setSize(int size) {
    // Clamped before the comparison, so asking for 5000 twice stores 1024 once and lays out once.
    size = std::clamp(size, 1, MAX_FONT_SIZE);
    if (size != size_) {
        size_ = size;
        layout();
    }
    return *this;
}

FlxText& FlxText::setFont(const std::string& font) {
    if (font != font_) {
        font_ = font;
        layout();
    }
    return *this;
}

// Alignment shifts lines inside a graphic whose size stays the same, so a repaint is enough.
FlxText& FlxText::setAlignment(FlxTextAlign alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        dirty_ = true;
    }
    return *this;
}

FlxText& FlxText::setFieldWidth(double fieldWidth) {
    fieldWidth = std::clamp(fieldWidth, 0.0, double(MAX_TEXT_SIDE));
    if (fieldWidth != fieldWidth_) {
        fieldWidth_ = fieldWidth;
        layout();
    }
    return *this;
}

FlxText& FlxText::setWordWrap(bool wrap) {
    if (wrap != wordWrap_) {
        wordWrap_ = wrap;
        layout();
    }
    return *this;
}

FlxText& FlxText::setBorderStyle(FlxTextBorderStyle style, FlxColor borderColor, double size,
                                 double quality) {
    borderStyle_ = style;
    borderColor_ = borderColor;
    borderSize_ = boundedBorder(size);
    borderQuality_ = !(quality > 0) ? 0.0 : quality;
    // Style and size both feed margin(), so the graphic's size may change with them.
    layout();
    return *this;
}

FlxText& FlxText::setBorderColor(FlxColor borderColor) {
    if (borderColor != borderColor_) {
        borderColor_ = borderColor;
        dirty_ = true;
    }
    return *this;
}

FlxText& FlxText::setBorderSize(double size) {
    size = boundedBorder(size);
    if (size != borderSize_) {
        borderSize_ = size;
        layout();
    }
    return *this;
}

FlxText& FlxText::setBorderQuality(double quality) {
    quality = !(quality > 0) ? 0.0 : quality;
    if (quality != borderQuality_) {
        borderQuality_ = quality;
        dirty_ = true;
    }
    return *this;
}

// Sets the fields directly so that one layout() covers them all. Border size and quality keep
// their values.
FlxText& FlxText::setFormat(const std::string& font, int size, FlxColor c, FlxTextAlign alignment,
                            FlxTextBorderStyle style, FlxColor borderColor) {
    font_ = font;
    size_ = std::clamp(size, 1, MAX_FONT_SIZE);
    color = c;
    alignment_ = alignment;
    borderStyle_ = style;
    borderColor_ = borderColor;
    layout();
    return *this;
}

// Space on each side of the text: a border of 3.5 needs 4 pixels, while one of 1 or none still
// gets the gutter of 2.
int FlxText::margin() const {
    int border = borderStyle_ == FlxTextBorderStyle::NONE ? 0 : Std::toInt(std::ceil(borderSize_));
    return std::max(GUTTER, border);
}

double FlxText::measureText(const std::string& s) const {
    TTF_Font* ttf =
        FontRegistry::open(FontRegistry::resolve(font_.empty() ? FontRegistry::DEFAULT_FONT : font_), size_);
    return measure(ttf, s);
}

// Recomputes lines, widths and sizes without painting. lineWidths_ has to stay parallel to lines_,
// since regenGraphic() reads both with one index.
void FlxText::layout() {
    dirty_ = true;
    TTF_Font* ttf =
        FontRegistry::open(FontRegistry::resolve(font_.empty() ? FontRegistry::DEFAULT_FONT : font_), size_);
    lineHeight_ = std::max(1, ttf ? TTF_FontLineSkip(ttf) : size_);
    // A rendered line is as tall as the font, which may exceed the distance between lines.
    int lastLineHeight = std::max(lineHeight_, ttf ? TTF_FontHeight(ttf) : size_);

    lines_.clear();
    bool wrap = wordWrap_ && fieldWidth_ > 0;
    int limit = std::max(1, Std::toInt(fieldWidth_) - 2 * GUTTER);
    size_t pos = 0;
    // Runs at least once, even for an empty text, so lines_ has an entry and lines_.size() - 1
    // below cannot wrap around. A final line break adds an empty line.
    while (pos <= text_.size()) {
        size_t nl = text_.find_first_of("\r\n", pos);
        if (nl == std::string::npos) nl = text_.size();
        std::string paragraph = text_.substr(pos, nl - pos);
        // The fonts have no glyph for a tab: it shows as a blank.
        std::replace(paragraph.begin(), paragraph.end(), '\t', ' ');
        if (wrap) {
            for (auto& line : wrapParagraph(ttf, paragraph, limit)) lines_.push_back(std::move(line));
        } else {
            lines_.push_back(std::move(paragraph));
        }
        // "\r\n" is one break.
        pos = (nl + 1 < text_.size() && text_[nl] == '\r' && text_[nl + 1] == '\n') ? nl + 2 : nl + 1;
    }

    lineWidths_.clear();
    int widest = 0;
    for (auto& line : lines_) {
        lineWidths_.push_back(measure(ttf, line));
        widest = std::max(widest, lineWidths_.back());
    }
    textWidth_ = widest;
    // Three lines with a skip of 20 and a font height of 24 give 20 * 2 + 24 = 64.
    textHeight_ = static_cast<double>(lineHeight_) * static_cast<double>(lines_.size() - 1) + lastLineHeight;

    int m = margin();
    // The field width counts the gutters but not a thicker border: a field of 200 with a border of
    // 6 has 196 for the text and a graphic 196 + 12 = 208 wide.
    int contentWidth = fieldWidth_ > 0 ? std::max(0, Std::toInt(fieldWidth_) - 2 * GUTTER) : widest;
    int newWidth = std::min(contentWidth + 2 * m, MAX_TEXT_SIDE);
    int newHeight =
        std::min(Std::toInt(std::ceil(std::min(textHeight_, double(MAX_TEXT_SIDE)))) + 2 * m, MAX_TEXT_SIDE);
    if (newWidth != graphicWidth_ || newHeight != graphicHeight_) {
        // A new size resets the hitbox and origin, as a new graphic does for any sprite.
        graphicWidth_ = newWidth;
        graphicHeight_ = newHeight;
        frameWidth = newWidth;
        frameHeight = newHeight;
        width = newWidth;
        height = newHeight;
        centerOrigin();
    }
}

void FlxText::regenGraphic() {
    // color is a plain field with no setter to mark the text dirty, so it is compared with the
    // colour last painted. A destroyed graphic also forces a repaint.
    if (!dirty_ && static_cast<uint32_t>(color) == renderedColor_ && graphic_ && !graphic_->isDestroyed())
        return;
    dirty_ = false;
    renderedColor_ = color;

    int gw = graphicWidth_, gh = graphicHeight_;
    std::vector<Rgba>& canvas = scratch.canvas;
    // The scratch canvas still holds the previous render, so each pixel is reset to transparent.
    canvas.assign(static_cast<size_t>(gw) * gh, Rgba{0, 0, 0, 0});
    TTF_Font* ttf =
        FontRegistry::open(FontRegistry::resolve(font_.empty() ? FontRegistry::DEFAULT_FONT : font_), size_);

    // Offsets at which the border is painted under the letters, rounded to whole pixels.
    std::set<std::pair<int, int>> borderOffsets;
    if (borderStyle_ != FlxTextBorderStyle::NONE && borderSize_ > 0) {
        // More passes than the border has pixels paint the same offsets again.
        const int pixels = Std::toInt(std::ceil(borderSize_));
        int iterations = std::clamp(Std::toInt(borderSize_ * borderQuality_), 1, std::max(1, pixels));
        double delta = borderSize_ / iterations;
        // A size of 4 with quality 0.5 makes 2 passes at distances 2 and 4. The set merges equal
        // offsets, so a translucent border is not painted twice in one place and made denser.
        for (int i = 1; i <= iterations; ++i) {
            int d = Std::roundToInt(delta * i);
            switch (borderStyle_) {
                case FlxTextBorderStyle::OUTLINE:
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (dx || dy) borderOffsets.insert({dx * d, dy * d});
                    break;
                case FlxTextBorderStyle::OUTLINE_FAST:
                    for (int dy : {-1, 1})
                        for (int dx : {-1, 1}) borderOffsets.insert({dx * d, dy * d});
                    break;
                case FlxTextBorderStyle::SHADOW:
                    borderOffsets.insert({d, d});
                    break;
                case FlxTextBorderStyle::NONE:
                    break;
            }
        }
    }

    int m = margin();
    int contentWidth = gw - 2 * m;
    // The letters are painted opaque whatever the alpha in color; the sprite's own alpha applies
    // at draw time.
    FlxColor fill = FlxColor(static_cast<uint32_t>(color) | 0xFF000000u);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!ttf || lines_[i].empty()) continue;
        SDL_Color white{255, 255, 255, 255};
        // Only the alpha of this rendering is used, as coverage, so one white rendering serves the
        // border and the letters in their own colours.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, lines_[i].c_str(), white);
        if (!rendered) continue;
        // Converted to a known layout, so that the top byte of each 32-bit pixel is its alpha.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) continue;
        int mw = argb->w, mh = argb->h;
        std::vector<uint8_t>& mask = scratch.mask;
        mask.resize(static_cast<size_t>(mw) * mh);
        SDL_LockSurface(argb);
        for (int py = 0; py < mh; ++py) {
            // Rows are found through the pitch, which may be larger than the width times four
            // bytes.
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                          py * argb->pitch);
            for (int px = 0; px < mw; ++px) mask[py * mw + px] = static_cast<uint8_t>(row[px] >> 24);
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);

        int lineX = m;
        // With 196 pixels of room and a line of 96, slack is 100: centred text moves by 50,
        // right-aligned by 100. An unwrapped line wider than the field makes it negative, and
        // paintMask() clips what falls outside.
        int slack = contentWidth - lineWidths_[i];
        if (alignment_ == FlxTextAlign::CENTER)
            lineX += slack / 2;
        else if (alignment_ == FlxTextAlign::RIGHT)
            lineX += slack;
        int lineY = m + static_cast<int>(i) * lineHeight_;
        // The border goes first so that this line's letters lie on top of it.
        for (auto [dx, dy] : borderOffsets)
            paintMask(canvas, gw, gh, mask, mw, mh, lineX + dx, lineY + dy, borderColor_);
        paintMask(canvas, gw, gh, mask, mw, mh, lineX, lineY, fill);
    }

    std::vector<uint8_t>& rgba = scratch.rgba;
    rgba.resize(canvas.size() * 4);
    for (size_t i = 0; i < canvas.size(); ++i) {
        auto to8 = [](float v) {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        rgba[i * 4 + 0] = to8(canvas[i].r);
        rgba[i * 4 + 1] = to8(canvas[i].g);
        rgba[i * 4 + 2] = to8(canvas[i].b);
        rgba[i * 4 + 3] = to8(canvas[i].a);
    }

    // At an unchanged size the new pixels go into the existing graphic, so the frames stay valid
    // and no new key is needed.
    if (graphic_ && !graphic_->isDestroyed() && graphic_->width == gw && graphic_->height == gh &&
        graphic_->setPixels(0, 0, gw, gh, rgba)) {
        releaseLargeScratch();
        return;
    }
    auto graphic =
        FlxGraphic::fromPixels(gw, gh, std::move(rgba), "FlxText#" + std::to_string(++textGraphicCounter));
    rgba.clear();  // moved from
    releaseLargeScratch();
    if (!graphic) return;
    // setFrames() would size the hitbox to the frame again and undo changes made since layout().
    replaceFrames(FlxFramesCollection::fromGrid(graphic, 0, 0));
}

uint32_t FlxText::getPixel32(int px, int py) {
    // Pending changes are painted first, so the pixel read belongs to the current text.
    regenGraphic();
    return FlxSprite::getPixel32(px, py);
}

void FlxText::draw() {
    regenGraphic();
    FlxSprite::draw();
}

ColorTransform FlxText::colorTransform() const {
    // The colour is in the pixels already; only the opacity applies.
    ColorTransform t;
    // Applying the tint again would multiply it twice: a channel of 0.5 would show as 0.25.
    t.alphaMultiplier = alpha;
    return t;
}

void FlxText::destroy() {
    FlxSprite::destroy();
    // regenGraphic() loops over lines_, so the widths left in lineWidths_ are no longer read.
    lines_.clear();
}
