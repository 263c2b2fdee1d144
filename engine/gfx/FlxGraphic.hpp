#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A bitmap with a CPU copy (RGBA8, straight alpha, rows top to bottom) and, once drawn, a GL
// texture. Decoding may happen on any thread; the texture is made and updated on the main thread
// by the renderer at first draw. A file's pixels are let go once they are in the texture, and
// read from the file again when someone asks for them (a pixel read, a change, a new context).
class FlxGraphic : public std::enable_shared_from_this<FlxGraphic> {
public:
    FlxGraphic(int width, int height, std::vector<uint8_t> rgba, std::string key);
    ~FlxGraphic();
    FlxGraphic(const FlxGraphic&) = delete;
    FlxGraphic& operator=(const FlxGraphic&) = delete;

    // Cache key (the path for graphics loaded from files).
    std::string key;
    int width = 0;
    int height = 0;
    // Kept by FlxBitmapFrontEnd::clearCache.
    bool persist = false;
    // Released to the cache when the last sprite using it lets go (useCount back to 0; see
    // FlxBitmapFrontEnd::release).
    bool destroyOnNoUse = true;
    // Sprites currently showing this graphic (maintained by the sprites).
    int useCount = 0;

    // Decodes an image file (PNG, ...). nullptr (and a trace) when it cannot be read.
    static std::shared_ptr<FlxGraphic> fromFile(const std::string& path, const std::string& key = "");
    // Image files the calling thread has read and decoded so far (fromFile, and a file's pixels
    // read again after they left for the texture), whether they could be read or not. What a
    // screen does after its start shows here: a frame that reads no picture leaves it as it was.
    static std::uint64_t decodesOnThisThread();
    // `rgba` must hold w*h*4 bytes; nullptr (and a trace) otherwise.
    static std::shared_ptr<FlxGraphic> fromPixels(int w, int h, std::vector<uint8_t> rgba,
                                                  const std::string& key = "");
    static std::shared_ptr<FlxGraphic> fromColor(int w, int h, uint32_t argb, const std::string& key = "");

    // 0xAARRGGBB of a pixel of the CPU copy; 0 outside the bitmap or after destroy().
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    // Fills a rectangle (clipped to the bitmap) with one colour, replacing what was there.
    void fillRect(int x, int y, int w, int h, uint32_t argb);
    // Replaces the pixels of a rectangle with `rgba` (w*h*4 bytes); false when it does not fit.
    bool setPixels(int x, int y, int w, int h, const std::vector<uint8_t>& rgba);

    const std::vector<uint8_t>& pixels() const;
    // Whether the CPU copy is held right now (a file's pixels leave once they are in the texture).
    bool pixelsInMemory() const { return !pixels_.empty(); }

    // Lets go of the texture of a file's picture whose pixels are back in the file; its next
    // draw reads the file and uploads again. False (nothing done) for any other graphic. Main
    // thread.
    bool dropTexture();

    // Keeps the CPU copy run-length packed until something needs the pixels (the upload, a read,
    // a change): an image cached long before it is drawn costs a fraction of its size meanwhile.
    // Unpacking gives back exactly the same pixels. Call it before the graphic is shared with
    // another thread.
    void pack();
    // Bytes of CPU pixels held now, plain or packed.
    std::size_t cpuBytes() const { return pixels_.size() + packed_.size() * sizeof(uint32_t); }
    // The CPU pixels and the texture's (RGBA8, in the driver) together.
    std::size_t heldBytes() const {
        return cpuBytes() + (texture_ ? static_cast<std::size_t>(width) * height * 4 : 0);
    }
    // Made from an image file (whether or not its pixels were changed since).
    bool decodedFromFile() const { return decodedFromFile_; }

    // Frees the pixels and the texture; the graphic then draws nothing. Main thread; safe twice.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

private:
    friend class Renderer;
    // Main thread.
    void ensurePixels() const;
    void pixelsUploaded();
    void willChangePixels();

    mutable std::vector<uint8_t> pixels_;
    // Runs of equal pixels and spans of literal ones, while pixels_ is empty (see pack()).
    mutable std::vector<uint32_t> packed_;
    std::string source_;  // the file the pixels came from, while they are still its own
    bool decodedFromFile_ = false;
    mutable bool pixelsDropped_ = false;
    // Drawn on since it was made: it may change again, so it is not worth packing.
    bool changed_ = false;
    static constexpr std::size_t PACK_AFTER_UPLOAD_BYTES = 1u << 20;
    bool destroyed_ = false;
    // Renderer state (main thread only).
    unsigned int texture_ = 0;
    unsigned int textureGeneration_ = 0;  // the renderer instance whose context owns texture_
    bool textureDirty_ = true;
};
