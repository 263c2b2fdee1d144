#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/FlxColor.hpp"
#include "core/FlxObject.hpp"
#include "core/HeapOptional.hpp"
#include "gfx/BlendMode.hpp"
#include "gfx/ColorTransform.hpp"
#include "gfx/FlxAnimationController.hpp"
#include "gfx/FlxFrame.hpp"
#include "gfx/FlxFramesCollection.hpp"
#include "gfx/FlxMatrix.hpp"
#include "gfx/SpriteAlpha.hpp"

class FlxCamera;
class FlxGraphic;
class FlxShader;

// A drawable object showing one frame of a graphic (or of an atlas), with animation.
//
// Units: pixels and degrees (clockwise). `origin` is the pivot of scale and rotation, in frame
// pixels from the frame's top-left; `offset` is subtracted from the position when drawing, so the
// hitbox (x, y, width, height) and the picture can differ. Sizes of the picture are those of the
// untrimmed frame (frameWidth x frameHeight).
//
// Plain fields are read when the sprite draws. Changes with side effects go through methods:
// setFrames() (resets the animations and the hitbox), loadGraphic(), makeGraphic().
class FlxSprite : public FlxObject {
public:
    explicit FlxSprite(double x = 0, double y = 0);
    FlxSprite(double x, double y, std::shared_ptr<FlxGraphic> graphic);
    FlxSprite(double x, double y, const std::string& imagePath);
    ~FlxSprite() override;

    // What update() reads comes first, in two cache lines (the frame size, the animation
    // controller, then the frames): with thousands of sprites, each line an update touches is a
    // wait for memory.
    bool flipX = false;
    bool flipY = false;
    bool antialiasing = false;
    BlendMode blend = BlendMode::NORMAL;
    // Tint: the RGB channels multiply the texels (white leaves them as they are); its alpha is ignored.
    FlxColor color = FlxColor::WHITE;
    // Size of the current frame, untrimmed (set from the frame; read only).
    int frameWidth = 0;
    int frameHeight = 0;

    FlxAnimationController animation{this};

protected:
    std::shared_ptr<FlxFrame> frame_;
    std::shared_ptr<FlxFramesCollection> frames_;

public:
    FlxPoint scale{1.0, 1.0};
    FlxPoint origin;
    FlxPoint offset;
    SpriteAlpha alpha = 1.0;
    std::shared_ptr<FlxShader> shader;
    // Part of the frame that is drawn, in frame pixels (the untrimmed frame's coordinates).
    // Few sprites have one: empty, it costs a pointer.
    HeapOptional<FlxRect> clipRect;

    // The whole graphic as one frame, or cut into a grid of frameWidth x frameHeight cells when
    // animated (0 = square cells as tall as the graphic / the graphic's height).
    FlxSprite& loadGraphic(std::shared_ptr<FlxGraphic> graphic, bool animated = false, int frameWidth = 0,
                           int frameHeight = 0);
    // By image path, through the bitmap cache (under `key`, or the path). A missing image leaves
    // the sprite as it was.
    FlxSprite& loadGraphic(const std::string& imagePath, bool animated = false, int frameWidth = 0,
                           int frameHeight = 0, const std::string& key = "");
    // A solid width x height rectangle of `color` (ARGB), shared with other sprites that ask for
    // the same one unless unique.
    FlxSprite& makeGraphic(int width, int height, FlxColor color = FlxColor::WHITE, bool unique = false,
                           const std::string& key = "");

    const std::shared_ptr<FlxFramesCollection>& frames() const { return frames_; }
    // Shows the collection's first frame, drops every animation and sizes the hitbox to the frame.
    virtual void setFrames(std::shared_ptr<FlxFramesCollection> frames);
    const std::shared_ptr<FlxFrame>& frame() const { return frame_; }
    const std::shared_ptr<FlxGraphic>& graphic() const { return graphic_; }
    int numFrames() const { return frames_ ? frames_->numFrames() : 0; }

    // Scales the picture to width x height pixels; 0 for one side keeps the aspect ratio. Values
    // are truncated to whole pixels and below 1 count as 0; nothing happens when both are 0.
    void setGraphicSize(double width = 0, double height = 0);
    // Hitbox = scaled frame size; offset and origin follow so the picture stays where it was drawn.
    virtual void updateHitbox();
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin();

    FlxPoint getGraphicMidpoint() const;
    // Position on `camera` (the default camera when null): x, y minus its scroll times scrollFactor.
    FlxPoint getScreenPosition(const FlxCamera* camera = nullptr) const;
    // Bounding box of the drawn picture in the camera's view (scale, rotation, offset applied).
    FlxRect getScreenBounds(const FlxCamera& camera) const;
    bool isOnScreen(const FlxCamera& camera) const;

    // ARGB of the current frame at (x, y) in frame pixels, before flips; transparent outside the
    // frame or its trimmed area. Reads the graphic's CPU copy.
    virtual uint32_t getPixel32(int x, int y);

    void update(double elapsed) override;
    void prefetch() const override;
    void draw() override;
    void destroy() override;

protected:
    friend class FlxAnimationController;
    // Shows frame `index` of the collection (the animation controller calls it).
    void showFrame(int index);
    // Replaces the graphic held, keeping the graphics' use counts right; a cached graphic that
    // nobody uses any more (and that is neither persist nor kept) leaves the cache.
    void setGraphic(std::shared_ptr<FlxGraphic> graphic);
    // Sets the frames without the side effects of setFrames (for sprites that redraw their own
    // graphic and keep their hitbox, as text does).
    void replaceFrames(std::shared_ptr<FlxFramesCollection> frames);
    virtual void resetHelpers();

    // Draws `frame` on one camera.
    virtual void drawComplex(FlxCamera& camera, const FlxFrame& frame);
    // The tint and opacity applied to the texels.
    virtual ColorTransform colorTransform() const;
    // Frame pixels (as stored) -> camera view, for the given frame.
    FlxMatrix drawMatrix(const FlxCamera& camera, const FlxFrame& frame) const;
    // The current frame cut to clipRect; nullopt when nothing of it is left.
    std::optional<FlxFrame> clippedFrame() const;
    // drawMatrix and getScreenBounds without the camera's scroll, the part every camera shares:
    // the frame's stored pixels (or, without a frame, the untrimmed frame box) through origin,
    // scale and angle.
    FlxMatrix placement(const FlxFrame* frame, double cs, double sn) const;
    FlxMatrix scrolled(FlxMatrix m, const FlxCamera& camera) const;
    // The untrimmed box's corners through a placement, without its translation.
    struct BoxSpan {
        double minX, minY, maxX, maxY, tx, ty;
    };
    BoxSpan boxSpan(const FlxMatrix& box) const;
    bool spanOnScreen(const BoxSpan& span, const FlxCamera& camera) const;

    std::shared_ptr<FlxGraphic> graphic_;

private:
    // While draw() runs: the frame it draws, that frame's placement and the colour transform,
    // worked out once for all cameras. They live on draw()'s stack: a chart keeps tens of
    // thousands of sprites that are not drawing.
    struct Placed {
        const FlxFrame* frame = nullptr;
        FlxMatrix matrix;
        ColorTransform transform;
    };
    const Placed* placed_ = nullptr;
};
