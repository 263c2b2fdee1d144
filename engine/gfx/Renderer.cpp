/*
 * Collects textured quads into a batch per target and turns the batches into GL draw calls. A quad
 * enters through drawQuad, drawSolid, drawTarget or drawTexture, which meet in pushQuad, and
 * leaves through drawBatch or, for a clipped target, through closeRun and drawOnScreen; both ways
 * end in drawVertices. init or initWithoutGL must come first, and a frame then runs beginFrame,
 * bindTarget with its clears and draws, and present. Clears and framebuffer binds are put off
 * until a batch lands, so the bound target and the framebuffer GL has bound are tracked apart and
 * may differ.
 */
#include "gfx/Renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxShader.hpp"
#include "gfx/GLShaderProgram.hpp"

namespace {

// Quads per draw call before a batch is flushed anyway (keeps the stream buffer small, and
// every vertex index within 16 bits).
constexpr size_t MAX_QUADS = 4096;
// 4096 quads use vertices 0 to 16383. Beyond 16384 quads the uint16_t casts in init would wrap.
static_assert(MAX_QUADS * 4 <= 65536, "vertex indices are 16-bit");

// A pass over at least this share of the screen counts as a pass over the whole picture.
constexpr double FULL_SCREEN_SHARE = 0.9;

// Pixels a quad covers inside (x0, y0)-(x1, y1): its area, times the share of its bounding box
// inside the rectangle (exact for the upright quads nearly every sprite is).
double quadPixels(const float xy[8], double x0, double y0, double x1, double y1) {
    // Shoelace sum: twice the signed area. The sign follows the winding, so a mirrored quad gives
    // a negative sum and the result takes its absolute value.
    double twice = 0;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        twice +=
            static_cast<double>(xy[i * 2]) * xy[j * 2 + 1] - static_cast<double>(xy[j * 2]) * xy[i * 2 + 1];
        minX = std::min(minX, xy[i * 2]);
        maxX = std::max(maxX, xy[i * 2]);
        minY = std::min(minY, xy[i * 2 + 1]);
        maxY = std::max(maxY, xy[i * 2 + 1]);
    }
    const double boxW = maxX - minX, boxH = maxY - minY;
    // A quad squashed to a line or point leaves here, before its box area is used as a divisor.
    if (boxW <= 0 || boxH <= 0) return 0;
    const double inW = std::min<double>(maxX, x1) - std::max<double>(minX, x0);
    const double inH = std::min<double>(maxY, y1) - std::max<double>(minY, y0);
    if (inW <= 0 || inH <= 0) return 0;
    // For an upright 100x50 quad with its left half outside: twice is 10000, the part inside is
    // 50x50 and the box 5000, so 5000 * 2500 / 5000 = 2500 pixels.
    return std::abs(twice) * 0.5 * (inW * inH) / (boxW * boxH);
}

// IEEE half float of `f`, rounded to nearest even; out of range gives infinity.
uint16_t toHalf(float f) {
    uint32_t x;
    // Copies the bits; reading the float through a uint32_t pointer would break the aliasing
    // rules.
    std::memcpy(&x, &f, sizeof x);
    const uint32_t sign = (x >> 16) & 0x8000u;
    uint32_t mantissa = x & 0x7FFFFFu;
    const int biased = static_cast<int>((x >> 23) & 0xFFu);
    // Infinity has a zero mantissa and stays infinity; a NaN gets a mantissa bit set so that it
    // does not turn into infinity.
    if (biased == 0xFF) return static_cast<uint16_t>(sign | 0x7C00u | (mantissa ? 0x200u : 0u));
    // Moves the exponent from the float's bias of 127 to the half's 15. 1.0f has 127 stored, which
    // gives 15, and 15 << 10 is 0x3C00.
    const int exponent = biased - 127 + 15;
    if (exponent >= 31) return static_cast<uint16_t>(sign | 0x7C00u);
    if (exponent <= 0) {
        // Below 2^-25, half the smallest half float, everything rounds to zero. Float zeros and
        // subnormals end here too and keep their sign.
        if (exponent < -10) return static_cast<uint16_t>(sign);
        // Subnormal halves have no implied leading one, so it is made explicit and shifted down
        // with the rest. 2^-24 has exponent -9 and shift 23, and 0x800000 >> 23 gives 1, the
        // smallest half.
        mantissa |= 0x800000u;
        const int shift = 14 - exponent;
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1), middle = 1u << (shift - 1);
        if (rest > middle || (rest == middle && (half & 1u))) ++half;
        return static_cast<uint16_t>(sign | half);
    }
    // 65520 shows the upper edge: it gives 0x7BFF with a rest of exactly 0x1000, the tie rounds to
    // the even neighbour, and the carry makes 0x7C00, infinity.
    uint32_t half = (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFFu;
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;  // a carry moves into the exponent
    return static_cast<uint16_t>(sign | half);
}

// Alpha travels in openfl_Alphav and is set to 1 in the multiplier, so a fragment stage using both
// applies it once. In a 1280x720 target, pixel (0, 0) becomes (-1, 1), the top left corner of clip
// space, and (1280, 720) becomes (1, -1).
const char* VERTEX_SOURCE = R"(#version 330 core
in vec2 a_position;
in vec2 a_texCoord;
in vec4 a_colorMultiplier;
in vec4 a_colorOffset;
uniform vec2 vsq_targetSize;
out vec2 openfl_TextureCoordv;
// The colour transform is the same on every corner of a quad: flat, nothing to interpolate.
flat out float openfl_Alphav;
flat out vec4 openfl_ColorMultiplierv;
flat out vec4 openfl_ColorOffsetv;
void main() {
    openfl_TextureCoordv = a_texCoord;
    openfl_Alphav = a_colorMultiplier.a;
    openfl_ColorMultiplierv = vec4(a_colorMultiplier.rgb, 1.0);
    openfl_ColorOffsetv = a_colorOffset;
    vec2 ndc = a_position / vsq_targetSize * 2.0 - 1.0;
    // Target pixels grow downwards; row 0 is the top of the picture.
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

}  // namespace

Renderer::Renderer() = default;

// GL names are deleted in whatever context is current, so a renderer that is no longer current_
// must not delete here: its numbers could belong to another's objects.
Renderer::~Renderer() {
    if (current_ != this) return;
    if (!gl_) {
        white_.reset();
        screen_.release();
        // Runs after the two releases above, so that textures they hand to releaseTexture are
        // taken off the queue as well.
        deleteReleasedTextures();
        current_ = nullptr;
        return;
    }
    // Release what belongs to this context while it is still current, then stop being current.
    white_.reset();
    defaultShader_.reset();
    screen_.release();
    deleteReleasedTextures();
    for (void*& fence : streamFences_)
        if (fence) glDeleteSync(static_cast<GLsync>(fence));
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (samplerNearest_) glDeleteSamplers(1, &samplerNearest_);
    if (samplerLinear_) glDeleteSamplers(1, &samplerLinear_);
    current_ = nullptr;
}

const std::string& Renderer::vertexSource() {
    static const std::string source = VERTEX_SOURCE;
    return source;
}

// Takes a fresh generation first, so textures made under an earlier renderer no longer match in
// textureFor and deleteReleasedTextures. current_ is already set while the shader and the white
// graphic are made, and goes back to null on failure.
bool Renderer::init() {
    generation_ = nextGeneration_++;
    current_ = this;
    // epoxy reports the version as ten times the major number plus the minor one, so 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        Log::trace("renderer: OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version()));
        current_ = nullptr;
        return false;
    }
    glGenVertexArrays(1, &vao_);
    // Bound before the buffers and attributes are set up, because the vertex array records the
    // index buffer and the attribute layout. drawVertices then needs just this one bind to get
    // both back.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocates the whole ring without contents: 3 parts of 32768 vertices at 32 bytes make 3 MiB.
    // The size must match the offsets reserveStream hands out.
    glBufferData(GL_ARRAY_BUFFER, STREAM_SEGMENTS * STREAM_SEGMENT_VERTICES * sizeof(Vertex), nullptr,
                 GL_STREAM_DRAW);

    std::vector<uint16_t> indices(MAX_QUADS * 6);
    for (uint32_t q = 0; q < MAX_QUADS; ++q) {
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex 4
        // and gets 4, 5, 6 and 4, 6, 7. The pattern is the same for any batch, so it is uploaded
        // once.
        const auto v = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = v;
        i[1] = static_cast<uint16_t>(v + 1);
        i[2] = static_cast<uint16_t>(v + 2);
        i[3] = v;
        i[4] = static_cast<uint16_t>(v + 2);
        i[5] = static_cast<uint16_t>(v + 3);
    }
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);

    auto attrib = [](GLuint slot, GLint size, GLenum type, size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, type, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    // Slots, component counts and types must agree with Vertex and with the inputs of
    // VERTEX_SOURCE. The half floats reach the shader as ordinary floats.
    attrib(GLShaderProgram::POSITION, 2, GL_FLOAT, offsetof(Vertex, x));
    attrib(GLShaderProgram::TEX_COORD, 2, GL_FLOAT, offsetof(Vertex, u));
    attrib(GLShaderProgram::COLOR_MULTIPLIER, 4, GL_HALF_FLOAT, offsetof(Vertex, multiplier));
    attrib(GLShaderProgram::COLOR_OFFSET, 4, GL_HALF_FLOAT, offsetof(Vertex, offset));

    glGenSamplers(1, &samplerNearest_);
    glGenSamplers(1, &samplerLinear_);
    // A sampler bound to a unit overrides the texture's own parameters, so one texture can be
    // drawn smooth in one batch and sharp in the next. It also matters because textureFor sets no
    // filter: GL's default expects mipmaps, which these textures lack.
    for (GLuint s : {samplerNearest_, samplerLinear_}) {
        GLint filter = s == samplerLinear_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    // programFor falls back to this shader for quads without one of their own, so init fails if it
    // has no program.
    defaultShader_ = std::make_unique<FlxShader>(
        "void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv); }");
    if (!defaultShader_->program()) {
        Log::trace("renderer: the default shader does not compile");
        current_ = nullptr;
        return false;
    }
    // drawSolid stretches this single white texel and colours it through the multiplier.
    white_ = FlxGraphic::fromColor(1, 1, 0xFFFFFFFF, "");
    return true;
}

// Makes no default shader, so programFor must not be reached in this mode; drawVertices returns
// before calling it. The white graphic is still needed for drawSolid and clear.
bool Renderer::initWithoutGL() {
    generation_ = nextGeneration_++;
    current_ = this;
    gl_ = false;
    white_ = FlxGraphic::fromColor(1, 1, 0xFFFFFFFF, "");
    return true;
}

Renderer::ReleaseQueue& Renderer::releaseQueue() {
    // A function-local static is set up once even if two threads arrive together, and exists from
    // the first call on, however early in startup that is.
    static ReleaseQueue* queue = new ReleaseQueue;
    return *queue;
}

void Renderer::deleteReleasedTextures() {
    std::vector<std::pair<unsigned int, unsigned int>> pending;
    {
        std::lock_guard<std::mutex> lock(releaseQueue().mutex);
        // Swapping the list out keeps the lock short: other threads can go on queueing while the
        // GL calls run.
        pending.swap(releaseQueue().textures);
    }
    // Without GL the names are mere counters, so emptying the queue is enough.
    if (!gl_) return;
    for (auto& [texture, generation] : pending) {
        // A name from another generation may by now denote a live texture of this context, so it
        // is dropped from the queue without a delete.
        if (generation != generation_) continue;
        glDeleteTextures(1, &texture);
        if (texture < opaqueTextures_.size()) opaqueTextures_[texture] = 0;  // GL may hand the name out again
    }
}

// Afterwards no target is bound, and clear and the draw calls do nothing until bindTarget is
// called again.
void Renderer::deleteReleasedTexturesAndWait() {
    deleteReleasedTextures();
    if (!gl_) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindSampler(0, 0);
    glUseProgram(0);
    glBindVertexArray(0);
    glFlush();
    glFinish();
    forgetBoundTarget();
}

void Renderer::releaseTexture(unsigned int texture, unsigned int generation) {
    if (!texture) return;
    // Makes no GL call, which is what lets threads without a context come here; the delete happens
    // in deleteReleasedTextures.
    std::lock_guard<std::mutex> lock(releaseQueue().mutex);
    releaseQueue().textures.emplace_back(texture, generation);
}

void Renderer::beginFrame(int drawableWidth, int drawableHeight, double scale) {
    deleteReleasedTextures();
    drawCalls_ = 0;
    fullScreenPasses_ = 0;
    // Resets just the counters. Quads and clears still pending from before stay in their batches.
    for (auto& entry : batches_) entry.second.written = {};
    // Zero, a negative scale and NaN all fail the comparison and become 1.
    scale_ = scale > 0 ? scale : 1.0;
    screen_.ensureSize(drawableWidth, drawableHeight);
    screen_.scale = 1.0;
}

// Makes no GL call: it selects the batch that pushQuad and clear work on, and bindFramebuffer
// follows when that batch lands. After binding null, quads and clears are ignored.
void Renderer::bindTarget(CameraTarget* target) {
    if (target == boundTarget_ && (batch_ || !target)) return;
    boundTarget_ = target;
    batch_ = nullptr;
    if (!target) return;
    for (auto& [recentTarget, batch] : recent_)
        if (recentTarget == target) {
            batch_ = batch;
            return;
        }
    batch_ = &batches_[target];  // map nodes stay put, so the pointer lasts until the target goes
    // The slots are overwritten in turn, so with four of them a fifth new target replaces the
    // first. A hit above does not move its entry.
    recent_[nextRecent_] = {target, batch_};
    nextRecent_ = (nextRecent_ + 1) % RECENT_TARGETS;
}

// Skips the GL calls when the target is already bound, so glTarget_ must be dropped whenever
// something else binds a framebuffer. The viewport changes along with it because targets differ in
// size.
void Renderer::bindFramebuffer(const CameraTarget* target) {
    if (target == glTarget_) return;
    glTarget_ = target;
    if (!gl_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    glViewport(0, 0, target->width(), target->height());
}

// Pending quads of the target are dropped undrawn. The pointers go too, since a later target at
// the same address would otherwise pick up an erased batch or count as bound already.
void Renderer::targetReleased(const CameraTarget* target) {
    for (auto& recent : recent_)
        if (recent.first == target) recent = {nullptr, nullptr};
    batches_.erase(target);
    if (boundTarget_ == target) {
        boundTarget_ = nullptr;
        batch_ = nullptr;
    }
    if (glTarget_ == target) glTarget_ = nullptr;
}

// A target that was clipped loses its waiting quads here, even if it just gets a new rectangle, so
// set the clip before drawing and call drawOnScreen before changing it.
void Renderer::setTargetClip(const CameraTarget* target, const Clip* clip) {
    Batch& batch = batches_[target];  // map nodes stay put: pointers in recent_ stay valid
    if (batch.onScreen) {
        batch.runs.clear();
        batch.count = batch.runStart = 0;
    }
    batch.onScreen = clip != nullptr;
    if (clip) {
        batch.clip = *clip;
        // The target's own picture is not used while it is clipped, so a clear meant for it no
        // longer has a purpose.
        batch.clearPending = false;
    }
}

void Renderer::clear(uint32_t argb) {
    if (!boundTarget_ || !batch_) return;
    Batch& b = *batch_;
    // What is still batched for the target would be covered by the clear anyway.
    b.count = 0;
    b.drawnSinceClear = false;
    b.clearArgb = argb;
    if (!b.onScreen) {
        // Just noted here. landClear carries it out ahead of the target's next quads, or when
        // flushTarget needs the picture.
        b.clearPending = true;
        return;
    }
    // Drawn straight onto the screen: the background is a quad over what is below it, which is
    // what compositing a picture cleared to it would give.
    b.runs.clear();
    b.runStart = 0;
    // A fully transparent background would change nothing, so no quad is made for it.
    if ((argb >> 24) == 0) return;
    const float left = static_cast<float>(b.clip.x), top = static_cast<float>(b.clip.y);
    const float right = left + static_cast<float>(b.clip.width),
                bottom = top + static_cast<float>(b.clip.height);
    const float xy[8] = {left, top, right, top, right, bottom, left, bottom};
    drawSolid(xy, argb);
    // pushQuad has booked the quad as a sprite; this moves its pixels over to the clears.
    b.written.sprites -= lastQuadPixels_;
    b.written.clears += lastQuadPixels_;
    countPass(lastQuadPixels_);
}

bool Renderer::targetShowsAnything(const CameraTarget* target) const {
    auto it = batches_.find(target);
    // A target never bound or clipped has no batch and shows nothing. clearArgb starts at 0, so
    // one that was never cleared counts as transparent until something is drawn.
    return it != batches_.end() && (it->second.drawnSinceClear || (it->second.clearArgb >> 24) != 0);
}

void Renderer::countPass(double pixels) {
    // On a 1280x720 screen the limit is 829440 of 921600 pixels.
    if (pixels >= FULL_SCREEN_SHARE * screen_.width() * screen_.height()) ++fullScreenPasses_;
}

Renderer::PixelCounts Renderer::pixelsWritten(const CameraTarget* target) const {
    auto it = batches_.find(target);
    return it != batches_.end() ? it->second.written : PixelCounts{};
}

// The counts live in the batches, so those of a target released during the frame are missing from
// the sum.
Renderer::PixelCounts Renderer::pixelsWrittenInAll() const {
    PixelCounts all;
    for (const auto& [target, batch] : batches_) {
        all.clears += batch.written.clears;
        all.sprites += batch.written.sprites;
        all.composites += batch.written.composites;
        all.present += batch.written.present;
    }
    return all;
}

unsigned int Renderer::textureFor(FlxGraphic& graphic) {
    if (graphic.isDestroyed() || graphic.width <= 0 || graphic.height <= 0) return 0;
    // Must come before the tests for a missing texture below, so that a stale name is replaced and
    // the pixels are uploaded again.
    if (graphic.texture_ && graphic.textureGeneration_ != generation_) {
        graphic.texture_ = 0;  // made by a context that is gone
        graphic.textureDirty_ = true;
    }
    if (!gl_) {
        // Counting from 1 keeps 0 free for "no texture", and distinct names make batches break
        // where they would with GL.
        if (!graphic.texture_) graphic.texture_ = ++fakeNames_;
        graphic.textureGeneration_ = generation_;
        graphic.textureDirty_ = false;
        return graphic.texture_;
    }
    if (!graphic.texture_) {
        glGenTextures(1, &graphic.texture_);
        graphic.textureGeneration_ = generation_;
        graphic.textureDirty_ = true;
    }
    if (graphic.textureDirty_) {
        const auto& src = graphic.pixels();
        glBindTexture(GL_TEXTURE_2D, graphic.texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Null data allocates the storage alone; the bands below fill it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, graphic.width, graphic.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Premultiplied a band of rows at a time, so a large image never has a second full copy
        // of its pixels beside the driver's.
        const size_t rowBytes = static_cast<size_t>(graphic.width) * 4;
        // At 1024 pixels wide a row has 4096 bytes, so a band holds 64 rows. Rows longer than a
        // whole band still go up one at a time.
        const int bandRows = static_cast<int>(std::max<size_t>(1, UPLOAD_BAND_BYTES / rowBytes));
        uploadBand_.resize(static_cast<size_t>(std::min(bandRows, graphic.height)) * rowBytes);
        unsigned allAlpha = 0xFF;
        for (int row = 0; row < graphic.height; row += bandRows) {
            const int rows = std::min(bandRows, graphic.height - row);
            const uint8_t* in = src.data() + static_cast<size_t>(row) * rowBytes;
            uint8_t* out = uploadBand_.data();
            for (size_t i = 0; i < static_cast<size_t>(rows) * rowBytes; i += 4) {
                const unsigned a = in[i + 3];
                // The AND stays at 0xFF only if each alpha is 255; one lower value clears a bit
                // for good.
                allAlpha &= a;
                // Adding 127 rounds to the nearest value: 100 at alpha 129 is 50.59 and gives
                // 13027 / 255 = 51, where plain division would give 50. At alpha 255 the colour
                // comes out unchanged.
                out[i] = static_cast<uint8_t>((in[i] * a + 127) / 255);
                out[i + 1] = static_cast<uint8_t>((in[i + 1] * a + 127) / 255);
                out[i + 2] = static_cast<uint8_t>((in[i + 2] * a + 127) / 255);
                out[i + 3] = static_cast<uint8_t>(a);
            }
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, graphic.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, out);
        }
        if (graphic.texture_ >= opaqueTextures_.size()) opaqueTextures_.resize(graphic.texture_ + 1, 0);
        // pushQuad reads this flag to decide whether blending can be left out, so it has to be
        // renewed with each upload.
        opaqueTextures_[graphic.texture_] = allAlpha == 0xFF;
        graphic.textureDirty_ = false;
        graphic.pixelsUploaded();
    }
    return graphic.texture_;
}

// A shader without a program gets the default one. drawVertices compares the result with the
// shader's own program to see which case it was.
GLShaderProgram* Renderer::programFor(FlxShader* shader) {
    if (shader) {
        if (GLShaderProgram* program = shader->program()) return program;
    }
    return defaultShader_->program();
}

void Renderer::pushQuad(unsigned int texture, int texWidth, int texHeight, const float xy[8],
                        const float uv[8], const float multiplier[4], const float offset[4], BlendMode blend,
                        bool smoothing, FlxShader* shader) {
    // Zeroed before the early return because clear and drawTarget read it afterwards: a dropped
    // quad must count no pixels.
    lastQuadPixels_ = 0;
    if (!boundTarget_ || !batch_ || !texture) return;
    // A shader that failed draws exactly like the default one, so it may join its batches.
    if (shader && shader->failed()) shader = nullptr;
    Batch& b = *batch_;
    DrawState& s = b.state;
    // The default shader gives an opaque texel out opaque unless the alpha is lowered.
    const bool opaque = blend == BlendMode::NORMAL && !shader && multiplier[3] >= 1.0f && offset[3] >= 0.0f &&
                        texture < opaqueTextures_.size() && opaqueTextures_[texture];
    // The opaque flag is part of the state, so fading a sprite below full alpha ends a run of
    // opaque ones. The limit applies to the open run, not the whole batch: a clipped target may
    // hold more than 4096 quads, but one run must fit the index buffer.
    const bool newState = texture != s.texture || !FlxShader::drawsAlike(shader, s.shader) ||
                          blend != s.blend || smoothing != s.smoothing || opaque != s.opaque ||
                          b.count - b.runStart >= MAX_QUADS * 4;
    if (b.count > b.runStart && newState) {
        if (b.onScreen)
            closeRun(b);
        else
            drawBatch(boundTarget_, b);
    }
    // Grown as far as a frame needs and kept (memory is touched only as far as it is used).
    if (b.vertices.capacity() == 0) b.vertices.reserve(MAX_QUADS * 4);
    // The vector's size is a high-water mark; count tells how much of it is in use.
    if (b.vertices.size() < b.count + 4) b.vertices.resize(b.count + 4);
    // The state may change only now, since drawBatch and closeRun above still need the old one for
    // the quads already waiting.
    s.texture = texture;
    s.texWidth = texWidth;
    s.texHeight = texHeight;
    // A run keeps the shader it started with: the ones that joined it draw alike.
    if (b.count == b.runStart) s.shader = shader;
    s.blend = blend;
    s.smoothing = smoothing;
    s.opaque = opaque;
    // A clipped target's quads are in screen pixels, so they are measured against the clip rather
    // than the target's size.
    if (b.onScreen)
        lastQuadPixels_ =
            quadPixels(xy, b.clip.x, b.clip.y, b.clip.x + b.clip.width, b.clip.y + b.clip.height);
    else
        lastQuadPixels_ = quadPixels(xy, 0, 0, boundTarget_->width(), boundTarget_->height());
    b.written.sprites += lastQuadPixels_;
    b.drawnSinceClear = true;
    // Compares bits, so 0 and -0 differ and are merely converted again. The initial values of the
    // cache already match: 1 is 0x3C00 and 0 is 0.
    if (std::memcmp(multiplier, lastMultiplier_, sizeof lastMultiplier_) != 0 ||
        std::memcmp(offset, lastOffset_, sizeof lastOffset_) != 0) {
        for (int c = 0; c < 4; ++c) {
            lastHalfMultiplier_[c] = toHalf(multiplier[c]);
            lastHalfOffset_[c] = toHalf(offset[c]);
        }
        std::memcpy(lastMultiplier_, multiplier, sizeof lastMultiplier_);
        std::memcpy(lastOffset_, offset, sizeof lastOffset_);
    }
    // Taken after the resize, which may have moved the storage.
    Vertex* v = &b.vertices[b.count];
    b.count += 4;
    for (int i = 0; i < 4; ++i) {
        v[i].x = xy[i * 2];
        v[i].y = xy[i * 2 + 1];
        v[i].u = uv[i * 2];
        v[i].v = uv[i * 2 + 1];
        // The shader reads flat values from one corner per triangle, by GL's default the last:
        // corner 2 for the first and corner 3 for the second. Hence the copy on each corner.
        std::memcpy(v[i].multiplier, lastHalfMultiplier_, sizeof v[i].multiplier);
        std::memcpy(v[i].offset, lastHalfOffset_, sizeof v[i].offset);
    }
}

void Renderer::drawQuad(FlxGraphic& graphic, const float xy[8], const float uv[8], const float multiplier[4],
                        const float offset[4], BlendMode blend, bool smoothing, FlxShader* shader) {
    if (!boundTarget_) return;
    // May upload pixels and bind a texture in GL. That does not disturb a batch, because
    // drawVertices binds its own texture before drawing.
    unsigned int texture = textureFor(graphic);
    pushQuad(texture, graphic.width, graphic.height, xy, uv, multiplier, offset, blend, smoothing, shader);
}

void Renderer::drawSolid(const float xy[8], uint32_t argb, BlendMode blend) {
    static const float UV[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};  // the white texel's centre
    // 0x80FF0000 becomes the multiplier 1, 0, 0, 0.502. With the same texel under each corner, the
    // quad's size and filter do not affect the colour.
    const float multiplier[4] = {
        static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
        static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
    const float offset[4] = {0, 0, 0, 0};
    drawQuad(*white_, xy, UV, multiplier, offset, blend, false, nullptr);
}

void Renderer::drawTarget(const CameraTarget& source, double x, double y, double w, double h, double alpha,
                          bool smoothing) {
    if (!source.texture()) return;
    // Has no effect on a clipped source, whose quads are not meant for its picture.
    flushTarget(&source);  // its own pending quads must be in its picture first
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fr = static_cast<float>(x + w), fb = static_cast<float>(y + h);
    const float xy[8] = {fx, fy, fr, fy, fr, fb, fx, fb};
    // The source's row 0 (its top) is at t = 1 in GL terms.
    const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    const float multiplier[4] = {1, 1, 1, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
    const float offset[4] = {0, 0, 0, 0};
    pushQuad(source.texture(), source.width(), source.height(), xy, uv, multiplier, offset, BlendMode::NORMAL,
             smoothing, nullptr);
    // pushQuad has booked the pixels as sprites of the bound target; they are moved to the
    // source's composites. Without a bound target the quad was dropped and the amount is 0.
    if (batch_) batch_->written.sprites -= lastQuadPixels_;
    auto it = batches_.find(&source);
    if (it != batches_.end()) it->second.written.composites += lastQuadPixels_;
    countPass(lastQuadPixels_);
}

void Renderer::drawTexture(unsigned int texture, int texWidth, int texHeight, const float xy[8], double alpha,
                           bool smoothing) {
    // The first row uploaded is at t = 0, so v runs downwards here, the reverse of drawTarget.
    static const float UV[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const float multiplier[4] = {1, 1, 1, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
    const float offset[4] = {0, 0, 0, 0};
    pushQuad(texture, texWidth, texHeight, xy, UV, multiplier, offset, BlendMode::NORMAL, smoothing, nullptr);
}

void Renderer::applyBlend(BlendMode blend, bool opaque) {
    static std::set<BlendMode> warned;
    if (opaque) {
        // The software rasteriser then writes the texels without reading what is below.
        glDisable(GL_BLEND);
        return;
    }
    // An opaque draw before this one may have left blending off, and SUBTRACT and LIGHTEN leave
    // another equation behind, so both are set each time.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (blend) {
        case BlendMode::ADD:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case BlendMode::MULTIPLY:
            // Gives s * d + d * (1 - a), which leaves the target alone where the source is
            // transparent. A premultiplied 0.25 at alpha 0.5 over 0.8 gives 0.2 + 0.4 = 0.6.
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::SCREEN:
            // Gives s + d * (1 - s): 0.5 over 0.5 becomes 0.75, and the result cannot pass 1.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::SUBTRACT:
            // Reverse subtract takes the source from the target, while the alpha factors ZERO and
            // ONE keep the target's own alpha.
            glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::LIGHTEN:
            // Premultiplied transparent texels are 0, so the maximum leaves what is below them alone.
            glBlendEquation(GL_MAX);
            // GL ignores the factors for GL_MAX; the equation alone decides.
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case BlendMode::NORMAL:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        default:
            // The set outlives the call, so an unsupported mode is logged once and not with each
            // draw.
            if (warned.insert(blend).second)
                Log::trace("renderer: blend mode not supported; drawing it as normal");
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

// The screen comes last because its quads may sample the other targets' pictures. Clipped targets
// are passed over until drawOnScreen, and a clear without quads stays pending, which is why
// present, finish and readScreen call flushTarget as well.
void Renderer::flush() {
    for (auto& [target, batch] : batches_)
        if (target != &screen_) drawBatch(target, batch);
    auto screen = batches_.find(&screen_);
    if (screen != batches_.end()) drawBatch(&screen_, screen->second);
}

void Renderer::flushTarget(const CameraTarget* target) {
    auto it = batches_.find(target);
    if (it == batches_.end() || it->second.onScreen) return;
    // Called directly because drawBatch returns early when there are no quads, and the picture
    // must be cleared even then before it is read.
    landClear(target, it->second);
    drawBatch(target, it->second);
}

void Renderer::landClear(const CameraTarget* target, Batch& batch) {
    if (!batch.clearPending || !target->framebuffer()) return;
    batch.clearPending = false;
    bindFramebuffer(target);
    if (gl_) {
        const uint32_t argb = batch.clearArgb;
        float a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
        // The colour is premultiplied like the pixels a target holds: 0x80FF0000 clears to 0.502,
        // 0, 0, 0.502.
        glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f * a,
                     static_cast<float>((argb >> 8) & 0xFF) / 255.0f * a,
                     static_cast<float>(argb & 0xFF) / 255.0f * a, a);
        glClear(GL_COLOR_BUFFER_BIT);  // targets have no depth or stencil: nothing else to clear
    }
    const double pixels = static_cast<double>(target->width()) * target->height();
    batch.written.clears += pixels;
    countPass(pixels);
}

void Renderer::closeRun(Batch& batch) {
    if (batch.count == batch.runStart) return;
    // The state is copied, so pushQuad can go on changing the batch's own. After 8 vertices and
    // then 4, the runs are [0, 8) and [8, 12).
    batch.runs.push_back({batch.state, batch.runStart, batch.count - batch.runStart});
    batch.runStart = batch.count;
}

void Renderer::drawOnScreen(const CameraTarget* target) {
    auto it = batches_.find(target);
    if (it == batches_.end() || !it->second.onScreen) return;
    Batch& b = it->second;
    // The last run is still open, as pushQuad closes one only when the next quad differs.
    closeRun(b);
    if (!b.runs.empty() && screen_.framebuffer()) {
        // Has to precede the scissor test, which would otherwise cut the screen's own clear and
        // quads to this clip.
        flushTarget(&screen_);  // what is below goes down first
        bindFramebuffer(&screen_);
        const Clip& c = b.clip;
        if (gl_) {
            glEnable(GL_SCISSOR_TEST);
            // On a 720 pixel high screen, a clip at y = 0 with height 100 starts at GL row 620.
            glScissor(c.x, screen_.height() - c.y - c.height, c.width, c.height);  // GL rows run bottom-up
        }
        for (const Run& run : b.runs)
            drawVertices(&screen_, run.state, b.vertices.data() + run.first, run.count);
        if (gl_) glDisable(GL_SCISSOR_TEST);
    }
    b.runs.clear();
    // Also reached when the screen has no framebuffer: the quads are then dropped, not kept for
    // the next frame.
    b.count = b.runStart = 0;
}

size_t Renderer::reserveStream(size_t vertexCount) {
    constexpr size_t SEGMENT = STREAM_SEGMENT_VERTICES;
    static_assert(SEGMENT >= MAX_QUADS * 4, "a whole batch fits in one part");
    // A draw must lie within one part, as the fences cover whole parts. With 30000 of 32768
    // vertices used, a request for 4000 moves on and leaves the last 2768 unused.
    if (streamUsed_ + vertexCount > SEGMENT) {
        // This part is done: fence it, and take the next once the driver has finished with it.
        streamFences_[streamSegment_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        streamSegment_ = (streamSegment_ + 1) % STREAM_SEGMENTS;
        streamUsed_ = 0;
        // Null on the first round through the ring. The flush bit makes sure the fence has been
        // sent to the driver; waiting without a time limit on an unsent one might not end.
        if (void* fence = streamFences_[streamSegment_]) {
            glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(static_cast<GLsync>(fence));
            streamFences_[streamSegment_] = nullptr;
        }
    }
    // Counted in vertices, not bytes: with 100 used in part 1 the result is 32868.
    const size_t first = streamSegment_ * SEGMENT + streamUsed_;
    streamUsed_ += vertexCount;
    return first;
}

void Renderer::drawBatch(const CameraTarget* target, Batch& batch) {
    // A clipped target's quads land in drawOnScreen; a clear with nothing over it waits.
    if (batch.onScreen || batch.count == 0) return;
    // With nowhere to draw, the quads and the clear are dropped so they do not pile up.
    if (!target->framebuffer()) {
        batch.count = 0;
        batch.clearPending = false;
        return;
    }
    // The clear has to land before the quads or it would wipe them out.
    landClear(target, batch);
    drawVertices(target, batch.state, batch.vertices.data(), batch.count);
    batch.count = 0;
}

// count must be above zero and at most MAX_QUADS * 4: GL refuses to map an empty range, and the
// index buffer ends there. drawBatch skips empty batches and closeRun stores no empty run.
void Renderer::drawVertices(const CameraTarget* target, const DrawState& state, const Vertex* vertices,
                            size_t count) {
    bindFramebuffer(target);
    if (!gl_) {
        ++drawCalls_;
        return;
    }
    GLShaderProgram* program = programFor(state.shader);
    glUseProgram(program->id());
    // Follows glUseProgram, since glUniform calls act on the program in use. After a fallback to
    // the default program the shader's own values have no place to go.
    if (state.shader && state.shader->program() == program) state.shader->uploadUniforms();
    glUniform2f(program->uniformLocation("vsq_targetSize"), static_cast<float>(target->width()),
                static_cast<float>(target->height()));
    int sizeLocation = program->uniformLocation("openfl_TextureSize");
    // The location is -1 when the linked program does not use the uniform, which custom shaders
    // are free to do.
    if (sizeLocation >= 0)
        glUniform2f(sizeLocation, static_cast<float>(state.texWidth), static_cast<float>(state.texHeight));
    int bitmapLocation = program->uniformLocation("bitmap");
    if (bitmapLocation >= 0) glUniform1i(bitmapLocation, 0);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.texture);
    glBindSampler(0, state.smoothing ? samplerLinear_ : samplerNearest_);
    applyBlend(state.blend, state.opaque);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t first = reserveStream(count);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(Vertex));
    // Unsynchronized mapping makes the driver skip its own check for ranges still being read. The
    // fences in reserveStream stand in for it, so write only within the range reserved just above.
    void* dst = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)), bytes,
                                 GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    // If the mapping fails, this draw is skipped and not counted.
    if (dst) {
        std::memcpy(dst, vertices, static_cast<size_t>(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
        // The indices count quads from the start of the buffer; the base vertex moves them here.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT,
                                 nullptr, static_cast<GLint>(first));
        ++drawCalls_;
    }
}

void Renderer::present() {
    flush();
    // flush leaves alone a screen that was cleared but got no quads; this lands that clear before
    // the copy.
    flushTarget(&screen_);
    if (!screen_.framebuffer()) return;
    const double pixels = static_cast<double>(screen_.width()) * screen_.height();
    batches_[&screen_].written.present += pixels;
    countPass(pixels);
    if (!gl_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both sides have the same size and start at the bottom row, so pixels are copied one to one
    // without a flip.
    glBlitFramebuffer(0, 0, screen_.width(), screen_.height(), 0, 0, screen_.width(), screen_.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The framebuffer was bound past bindFramebuffer, so its record is void. The next frame has to
    // call bindTarget before drawing.
    forgetBoundTarget();
}

void Renderer::finish() {
    flush();
    flushTarget(&screen_);
    if (gl_) glFinish();
}

bool Renderer::readScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    flush();
    flushTarget(&screen_);
    // The output arguments are left untouched on failure.
    if (!gl_ || !screen_.framebuffer()) return false;
    width = screen_.width();
    height = screen_.height();
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    forgetBoundTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run bottom-up.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // Row 0 of raw is the bottom of the picture and goes to row height - 1 of the result.
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + static_cast<long>(y * row), raw.begin() + static_cast<long>((y + 1) * row),
                  rgba.begin() + static_cast<long>((height - 1 - y) * row));
    return true;
}
