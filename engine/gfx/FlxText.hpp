#pragma once

#include <string>
#include <vector>

#include "gfx/FlxSprite.hpp"

enum class FlxTextAlign { LEFT, CENTER, RIGHT };
enum class FlxTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

// A sprite showing text, rendered with SDL_ttf into a graphic of its own.
//
// The layout (lines, width, height) is redone at once by every setter, so width and height
// always match the text; the pixels are rendered again only when something changed, at the next
// draw (or pixel read). `color` is the colour of the letters, not a tint. The graphic has a 2 px
// gutter around the text (more when the border needs it); with fieldWidth > 0 the graphic is
// that wide and the text wraps at words within it, with 0 it is as wide as the longest line.
class FlxText : public FlxSprite {
public:
    // size: in pixels. font: the default font.
    FlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8);
    ~FlxText() override;

    const std::string& text() const { return text_; }
    FlxText& setText(const std::string& text);
    int size() const { return size_; }
    FlxText& setSize(int size);
    // A registered family name or a font file path; empty means the default font.
    const std::string& font() const { return font_; }
    FlxText& setFont(const std::string& font);
    FlxTextAlign alignment() const { return alignment_; }
    FlxText& setAlignment(FlxTextAlign alignment);
    double fieldWidth() const { return fieldWidth_; }
    FlxText& setFieldWidth(double fieldWidth);
    bool wordWrap() const { return wordWrap_; }
    FlxText& setWordWrap(bool wrap);

    FlxTextBorderStyle borderStyle() const { return borderStyle_; }
    FlxColor borderColor() const { return borderColor_; }
    // Pixels the border reaches out from the letters.
    double borderSize() const { return borderSize_; }
    // Passes per pixel of border (1 = one ring per pixel); more gives a smoother outline.
    double borderQuality() const { return borderQuality_; }
    FlxText& setBorderStyle(FlxTextBorderStyle style, FlxColor color = FlxColor::TRANSPARENT, double size = 1,
                            double quality = 1);
    FlxText& setBorderColor(FlxColor color);
    FlxText& setBorderSize(double size);
    FlxText& setBorderQuality(double quality);

    FlxText& setFormat(const std::string& font = "", int size = 8, FlxColor color = FlxColor::WHITE,
                       FlxTextAlign alignment = FlxTextAlign::LEFT,
                       FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE,
                       FlxColor borderColor = FlxColor::TRANSPARENT);

    // The laid-out lines (after wrapping).
    const std::vector<std::string>& lines() const { return lines_; }
    // Size of the text itself, without gutters and border.
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    // Width in pixels of `s` set in this text's font and size (a text field's caret uses it).
    double measureText(const std::string& s) const;
    // Pixels between the graphic's left edge and the first letter.
    int textMargin() const { return margin(); }

    // Renders the pixels now if anything changed since the last render.
    void regenGraphic();

    // Renders first when something changed.
    uint32_t getPixel32(int x, int y) override;
    void draw() override;
    void destroy() override;

protected:
    ColorTransform colorTransform() const override;

private:
    void layout();
    int margin() const;

    std::string text_;
    int size_ = 8;
    std::string font_;
    FlxTextAlign alignment_ = FlxTextAlign::LEFT;
    double fieldWidth_ = 0;
    bool wordWrap_ = true;
    FlxTextBorderStyle borderStyle_ = FlxTextBorderStyle::NONE;
    FlxColor borderColor_ = FlxColor::TRANSPARENT;
    double borderSize_ = 1;
    double borderQuality_ = 1;

    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int lineHeight_ = 0;
    double textWidth_ = 0;
    double textHeight_ = 0;
    int graphicWidth_ = 0;
    int graphicHeight_ = 0;

    bool dirty_ = true;
    uint32_t renderedColor_ = 0;
};
