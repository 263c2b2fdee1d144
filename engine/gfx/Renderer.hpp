#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/BlendMode.hpp"
#include "gfx/CameraTarget.hpp"

class FlxGraphic;
class FlxShader;
class GLShaderProgram;

// The GL 3.3 core sprite renderer: textured quads batched into one draw call until the texture,
// shader, blend mode or smoothing changes. Each target keeps a batch of its own, so a sprite drawn
// to several cameras in turn does not break the batches up; a target's batch lands before the
// target is cleared, read, composited or freed. Colours are premultiplied alpha everywhere
// inside (textures are premultiplied on upload, targets hold premultiplied pixels).
//
// One instance per GL context, made by the game after the window opens; main thread only,
// except releaseTexture, which any thread may call.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs the GL context current. Makes this the current renderer. false (and a trace) on failure.
    bool init();
    // No GL at all: quads are built and batched as usual, then dropped where they would be
    // drawn. For measuring our own side of a frame without a window.
    bool initWithoutGL();
    bool hasGL() const { return gl_; }
    static Renderer* current() { return current_; }
    // Distinguishes renderer instances, so GL names of a context that is gone are never reused.
    unsigned int generation() const { return generation_; }

    // Starts a frame for a drawable of the given size; `scale` is target pixels per game pixel.
    void beginFrame(int drawableWidth, int drawableHeight, double scale);
    double presentationScale() const { return scale_; }

    // Selects the target all following quads go to.
    void bindTarget(CameraTarget* target);
    // A rectangle in pixels of the screen target, rows from the top.
    struct Clip {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // With a clip, the target's quads are drawn straight onto the screen instead of into the
    // target's own picture: they wait, in the order drawn, until drawOnScreen places them there,
    // cut to the clip, and the target's picture is never cleared or read. Null: its own picture.
    void setTargetClip(const CameraTarget* target, const Clip* clip);
    // Draws a clipped target's waiting quads onto the screen now (the screen's own quads so far
    // land first), so targets drawn one after the other stack in that order.
    void drawOnScreen(const CameraTarget* target);
    // Whether compositing the target would change the screen this frame: something was drawn
    // into it, or it is cleared to a colour that is not fully transparent.
    bool targetShowsAnything(const CameraTarget* target) const;
    // Someone bound another framebuffer behind our back: bind ours again before the next draw.
    void forgetBoundTarget() {
        boundTarget_ = nullptr;
        batch_ = nullptr;
        glTarget_ = nullptr;
    }
    // A target is being freed: drop anything still aimed at it.
    void targetReleased(const CameraTarget* target);
    // Clears the bound target to a straight-alpha colour (0xAARRGGBB).
    void clear(uint32_t argb);

    // One quad in pixels of the bound target: corners top-left, top-right, bottom-right,
    // bottom-left; uv in 0..1 of the texture; multiplier and offset of the colour transform
    // (offset in 0..1 units). A null or failed shader draws with the default one.
    void drawQuad(FlxGraphic& graphic, const float xy[8], const float uv[8], const float multiplier[4],
                  const float offset[4], BlendMode blend, bool smoothing, FlxShader* shader);
    // A solid colour quad (straight alpha 0xAARRGGBB) in pixels of the bound target.
    void drawSolid(const float xy[8], uint32_t argb, BlendMode blend = BlendMode::NORMAL);
    // Draws a target's picture onto the bound target at (x, y, w, h) target pixels.
    void drawTarget(const CameraTarget& source, double x, double y, double w, double h, double alpha,
                    bool smoothing);

    // A quad of a whole texture the caller owns and keeps filled (premultiplied pixels, rows top
    // to bottom), at `alpha`; xy as for drawQuad.
    void drawTexture(unsigned int texture, int texWidth, int texHeight, const float xy[8], double alpha,
                     bool smoothing);

    // Draws every pending batch (offscreen targets first, then the screen).
    void flush();
    // Draws the pending batch of one target.
    void flushTarget(const CameraTarget* target);

    // The window-sized target the cameras are composited into.
    CameraTarget& screen() { return screen_; }
    // Copies the screen target into the window's back buffer.
    void present();
    // The screen target as RGBA8 rows top to bottom.
    bool readScreen(std::vector<uint8_t>& rgba, int& width, int& height);

    // The graphic's texture, made or updated now; 0 for a destroyed or empty graphic.
    unsigned int textureFor(FlxGraphic& graphic);
    // Frees a texture on the main thread at the next frame (any thread may call it).
    static void releaseTexture(unsigned int texture, unsigned int generation);
    // Frees the released textures now rather than at the next frame (between frames only).
    void deleteReleasedTextures();
    // The same, for a screen that lets go of many large pictures at once: the driver's own
    // memory for them is given back before anything new is loaded. Software GL may keep a
    // deleted texture alive while it is still bound in its drawing state, so nothing is left
    // bound and the driver is waited for. Between frames only.
    void deleteReleasedTexturesAndWait();

    // The default program's GLSL (the vertex stage is shared by every sprite shader).
    static const std::string& vertexSource();

    // Waits until the driver has carried out everything submitted (benchmarks).
    void finish();

    // Draw calls issued since beginFrame (for tests and benchmarks).
    int drawCalls() const { return drawCalls_; }

    // Pixels written since beginFrame, by what wrote them (for tests and benchmarks). Sprites are
    // the quads' areas cut to their target; a clip's background counts as its clear; a
    // composite counts for the target composited, the present for the screen.
    struct PixelCounts {
        double clears = 0, sprites = 0, composites = 0, present = 0;
    };
    PixelCounts pixelsWritten(const CameraTarget* target) const;
    PixelCounts pixelsWrittenInAll() const;
    // Clears, composites and presents since beginFrame that covered most of the screen: the
    // passes over the whole picture that draw no sprite.
    int fullScreenPasses() const { return fullScreenPasses_; }

private:
    // 32 bytes: the colour transform travels as half floats (ample for 8-bit output, and any
    // multiplier or offset a script may set), since vertex bytes dominate the upload.
    struct Vertex {
        float x, y, u, v;
        uint16_t multiplier[4];
        uint16_t offset[4];
    };
    void pushQuad(unsigned int texture, int texWidth, int texHeight, const float xy[8], const float uv[8],
                  const float multiplier[4], const float offset[4], BlendMode blend, bool smoothing,
                  FlxShader* shader);
    // What a run of quads is drawn with.
    struct DrawState {
        unsigned int texture = 0;
        int texWidth = 1, texHeight = 1;
        FlxShader* shader = nullptr;
        BlendMode blend = BlendMode::NORMAL;
        bool smoothing = false;
        // Normal blending of texels that come out opaque: it changes nothing, so it is left out.
        bool opaque = false;
    };
    // Quads of a clipped target that share one draw state: vertices [first, first + count).
    struct Run {
        DrawState state;
        size_t first = 0, count = 0;
    };
    // A batch's quads; `count` vertices of `vertices` are in use (the storage is kept for the
    // next frame, so a steady frame allocates nothing).
    struct Batch {
        std::vector<Vertex> vertices;
        size_t count = 0;
        // A clear waits for the target's next draw, so binding targets in turn to clear them
        // costs the driver no extra round of work; one that nothing draws over and nothing
        // reads never lands.
        bool clearPending = false;
        uint32_t clearArgb = 0;
        bool drawnSinceClear = false;
        DrawState state;
        // Set for a target drawn straight onto the screen: its quads wait in `runs` (the last,
        // open one from `runStart` in `state`) until drawOnScreen.
        bool onScreen = false;
        Clip clip;
        std::vector<Run> runs;
        size_t runStart = 0;
        PixelCounts written;
    };
    void drawBatch(const CameraTarget* target, Batch& batch);
    // Lands a pending clear of the batch (drawBatch leaves a clear alone that no quad follows).
    void landClear(const CameraTarget* target, Batch& batch);
    void drawVertices(const CameraTarget* target, const DrawState& state, const Vertex* vertices,
                      size_t count);
    void closeRun(Batch& batch);
    // Counts a clear, composite or present of `pixels` among the full-screen passes when it
    // covers most of the screen.
    void countPass(double pixels);
    void bindFramebuffer(const CameraTarget* target);
    void applyBlend(BlendMode blend, bool opaque);
    GLShaderProgram* programFor(FlxShader* shader);
    // Where the next `vertexCount` vertices go in the stream buffer (waits, rarely, for the
    // driver to be done with that part).
    size_t reserveStream(size_t vertexCount);

    static inline Renderer* current_ = nullptr;
    static inline unsigned int nextGeneration_ = 1;
    struct ReleaseQueue {
        std::mutex mutex;
        std::vector<std::pair<unsigned int, unsigned int>> textures;  // (texture, generation)
    };
    // Never destroyed: graphics in static caches may release textures during exit.
    static ReleaseQueue& releaseQueue();

    unsigned int generation_ = 0;
    bool gl_ = true;
    unsigned int fakeNames_ = 0;  // texture names handed out without GL
    unsigned int vao_ = 0, vbo_ = 0, ebo_ = 0;
    // The vertex buffer is a ring of STREAM_SEGMENTS parts written without synchronising; a fence
    // after each part tells when the driver no longer reads it, so the buffer is never orphaned
    // (no allocation, no page faults in the driver per draw).
    static constexpr size_t STREAM_SEGMENTS = 3;
    static constexpr size_t STREAM_SEGMENT_VERTICES = 8192 * 4;
    size_t streamSegment_ = 0;  // the part being filled
    size_t streamUsed_ = 0;     // vertices written into it
    void* streamFences_[STREAM_SEGMENTS] = {};
    // The last colour transform converted to half floats (consecutive quads mostly share one).
    float lastMultiplier_[4] = {1, 1, 1, 1}, lastOffset_[4] = {0, 0, 0, 0};
    uint16_t lastHalfMultiplier_[4] = {0x3C00, 0x3C00, 0x3C00, 0x3C00}, lastHalfOffset_[4] = {0, 0, 0, 0};
    unsigned int samplerNearest_ = 0, samplerLinear_ = 0;
    // By texture name: 1 for a graphic's texture whose every texel is opaque.
    std::vector<uint8_t> opaqueTextures_;
    // Scratch for premultiplying an upload band by band (kept between uploads).
    static constexpr size_t UPLOAD_BAND_BYTES = 256 * 1024;
    std::vector<uint8_t> uploadBand_;
    std::unique_ptr<FlxShader> defaultShader_;
    std::shared_ptr<FlxGraphic> white_;
    CameraTarget screen_;
    CameraTarget* boundTarget_ = nullptr;
    Batch* batch_ = nullptr;                  // the bound target's batch
    const CameraTarget* glTarget_ = nullptr;  // framebuffer bound in GL
    double scale_ = 1.0;
    int drawCalls_ = 0;
    int fullScreenPasses_ = 0;
    // Pixels the last pushQuad covered in its target (or clip).
    double lastQuadPixels_ = 0;

    // Pending quads per target, in the order they were drawn.
    std::unordered_map<const CameraTarget*, Batch> batches_;
    // The targets bound last and their batches (a sprite goes to each camera in turn).
    static constexpr int RECENT_TARGETS = 4;
    std::pair<const CameraTarget*, Batch*> recent_[RECENT_TARGETS] = {};
    int nextRecent_ = 0;
};
