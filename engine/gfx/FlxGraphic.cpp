#include "gfx/FlxGraphic.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "core/FlxStringUtil.hpp"
#include "core/Log.hpp"
#include "gfx/Renderer.hpp"

// The decoder lives in this file only; nothing else in the engine decodes images. The game's
// pictures are PNG files (BMP is kept for the asset libraries). Left out on purpose: TGA, which has
// no signature, so stray bytes (a broken ".png" in a mod) decoded as one of whatever size its
// header said; and JPEG, whose Huffman tables this stb_image (2.27) writes past when a table
// counts more than 256 codes.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb_image.h>

namespace {

void writeArgb(uint8_t* p, uint32_t argb) {
    p[0] = static_cast<uint8_t>((argb >> 16) & 0xFF);
    p[1] = static_cast<uint8_t>((argb >> 8) & 0xFF);
    p[2] = static_cast<uint8_t>(argb & 0xFF);
    p[3] = static_cast<uint8_t>((argb >> 24) & 0xFF);
}

// Larger than any texture a GL 3.3 driver is required to take; such a file is surely broken.
constexpr int MAX_SIDE = 16384;

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Whether every chunk of a PNG fits in the file. The decoder sizes its buffer from a chunk's
// stated length before it reads the chunk, so a few bytes claiming a 2 GiB chunk would have it
// allocate that much.
bool pngChunksFit(const std::vector<unsigned char>& file) {
    std::size_t at = sizeof PNG_SIGNATURE;
    constexpr std::size_t HEADER = 8;  // length, type; the CRC follows the data
    while (at + HEADER <= file.size()) {
        const std::size_t length = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16) |
                                   (std::size_t{file[at + 2]} << 8) | file[at + 3];
        if (length > file.size() - at - HEADER) return false;
        if (std::memcmp(&file[at + 4], "IEND", 4) == 0) break;
        at += HEADER + length + 4;
    }
    return true;
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// 8-bit RGBA without interlacing, which is what the game's own sheets are: the rows inflate straight
// into the pixel buffer and are unfiltered in place, so a sheet costs its own size once while it
// decodes (the general decoder holds the inflated rows and the pixels at once, and the pixels
// were then copied). Nothing for any other kind of PNG, or a damaged one: the general decoder
// then reads it and says what is wrong. `file` has passed pngChunksFit.
std::optional<Decoded> decodeRgbaPng(const std::vector<unsigned char>& file) {
    constexpr std::size_t IHDR_END = 8 + 8 + 13;
    if (file.size() < IHDR_END + 4 || std::memcmp(file.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0 ||
        std::memcmp(&file[12], "IHDR", 4) != 0 || bigEndian32(&file[8]) != 13)
        return std::nullopt;
    const uint32_t w = bigEndian32(&file[16]), h = bigEndian32(&file[20]);
    const bool rgba8 = file[24] == 8 && file[25] == 6 && file[26] == 0 && file[27] == 0 && file[28] == 0;
    if (!rgba8 || w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) return std::nullopt;

    std::vector<unsigned char> stream;  // the IDAT chunks' data, one zlib stream
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::size_t length = bigEndian32(&file[at]);
        const unsigned char* type = &file[at + 4];
        if (std::memcmp(type, "IDAT", 4) == 0) stream.insert(stream.end(), type + 4, type + 4 + length);
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 8 + length + 4;
    }
    const std::size_t stride = std::size_t{w} * 4;
    const std::size_t filtered = (stride + 1) * h;  // each row starts with its filter byte
    if (stream.empty() || stream.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        filtered > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    Decoded out;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba.resize(filtered);
    uint8_t* px = out.rgba.data();
    const int inflated = stbi_zlib_decode_buffer(reinterpret_cast<char*>(px), static_cast<int>(filtered),
                                                 reinterpret_cast<const char*>(stream.data()),
                                                 static_cast<int>(stream.size()));
    if (inflated != static_cast<int>(filtered)) return std::nullopt;
    stream = {};
    // Row r is read from r * (stride + 1) + 1 and written to r * stride: each byte is written
    // only after the filtered byte at or below it was read, and the row above is already plain.
    for (uint32_t r = 0; r < h; ++r) {
        const uint8_t filter = px[r * (stride + 1)];
        const uint8_t* in = px + r * (stride + 1) + 1;
        uint8_t* row = px + r * stride;
        const uint8_t* up = r > 0 ? row - stride : nullptr;
        switch (filter) {
            case 0:
                std::memmove(row, in, stride);
                break;
            case 1:
                for (std::size_t i = 0; i < stride; ++i)
                    row[i] = static_cast<uint8_t>(in[i] + (i >= 4 ? row[i - 4] : 0));
                break;
            case 2:
                for (std::size_t i = 0; i < stride; ++i)
                    row[i] = static_cast<uint8_t>(in[i] + (up ? up[i] : 0));
                break;
            case 3:
                for (std::size_t i = 0; i < stride; ++i) {
                    const int left = i >= 4 ? row[i - 4] : 0, above = up ? up[i] : 0;
                    row[i] = static_cast<uint8_t>(in[i] + (left + above) / 2);
                }
                break;
            case 4:
                for (std::size_t i = 0; i < stride; ++i) {
                    const int left = i >= 4 ? row[i - 4] : 0, above = up ? up[i] : 0;
                    const int corner = up && i >= 4 ? up[i - 4] : 0;
                    row[i] = static_cast<uint8_t>(in[i] + paeth(left, above, corner));
                }
                break;
            default:
                return std::nullopt;
        }
    }
    out.rgba.resize(stride * h);  // keeps the buffer: shrinking it would copy the picture
    return out;
}

// The pixels of an image file as RGBA rows; nothing (logged) when the file cannot be read, is no
// picture the decoder takes, or is of a size no texture can have. The size from the header is
// checked first, so a picture too large is refused before its pixels are allocated.
thread_local std::uint64_t decodes = 0;

std::optional<Decoded> decodeFile(const std::string& path) {
    ++decodes;
    std::vector<unsigned char> file;
    {
        // Read whole at its size: byte by byte through the stream cost a few ms per large sheet.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size > 0 && size <= std::numeric_limits<int>::max()) {
            file.resize(static_cast<size_t>(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(file.data()), size)) file.clear();
        }
    }
    if (file.empty()) {
        Log::trace(path + ": cannot read the image (no data)");
        return std::nullopt;
    }
    const int size = static_cast<int>(file.size());
    if (file.size() >= sizeof PNG_SIGNATURE &&
        std::memcmp(file.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0 && !pngChunksFit(file)) {
        Log::trace(path + ": cannot read the image (a chunk runs past the end of the file)");
        return std::nullopt;
    }
    if (auto fast = decodeRgbaPng(file)) return fast;
    Decoded out;
    int channels = 0;
    auto unusable = [&] {
        Log::trace(path + ": image size " + std::to_string(out.width) + "x" + std::to_string(out.height) +
                   " is not usable");
        return std::nullopt;
    };
    if (stbi_info_from_memory(file.data(), size, &out.width, &out.height, &channels) &&
        (out.width <= 0 || out.height <= 0 || out.width > MAX_SIDE || out.height > MAX_SIDE))
        return unusable();
    stbi_uc* data = stbi_load_from_memory(file.data(), size, &out.width, &out.height, &channels, 4);
    if (!data) {
        Log::trace(path + ": cannot read the image (" + std::string(stbi_failure_reason()) + ")");
        return std::nullopt;
    }
    if (out.width <= 0 || out.height <= 0 || out.width > MAX_SIDE || out.height > MAX_SIDE) {
        stbi_image_free(data);
        return unusable();
    }
    out.rgba.assign(data, data + static_cast<size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return out;
}

// Packed pixels: a word whose top bit is set stands for that many copies (the low bits) of the
// pixel word after it; any other word counts the literal pixel words after it. Character sheets
// are mostly transparent runs and stage backdrops flat colour, so they pack to a few percent.
constexpr uint32_t RUN_FLAG = 0x80000000u;
constexpr uint32_t MAX_COUNT = RUN_FLAG - 1;
constexpr size_t MIN_RUN = 3;  // shorter runs stay in the literal span

std::vector<uint32_t> packPixels(const uint8_t* rgba, size_t count) {
    std::vector<uint32_t> out;
    out.reserve(count / 16 + 2);
    auto at = [rgba](size_t i) {
        uint32_t word;
        std::memcpy(&word, rgba + i * 4, 4);
        return word;
    };
    size_t literalHeader = SIZE_MAX;  // the open literal span's header, if any
    for (size_t i = 0; i < count;) {
        const uint32_t word = at(i);
        size_t j = i + 1;
        // Two pixels a compare through long runs (transparent margins, flat backdrops).
        const uint64_t pair = (static_cast<uint64_t>(word) << 32) | word;
        const size_t limit = std::min(count, i + MAX_COUNT);
        while (j + 2 <= limit) {
            uint64_t next;
            std::memcpy(&next, rgba + j * 4, 8);
            if (next != pair) break;
            j += 2;
        }
        while (j < limit && at(j) == word) ++j;
        if (j - i >= MIN_RUN) {
            literalHeader = SIZE_MAX;
            out.push_back(RUN_FLAG | static_cast<uint32_t>(j - i));
            out.push_back(word);
        } else {
            for (; i < j; ++i) {
                if (literalHeader == SIZE_MAX || out[literalHeader] == MAX_COUNT) {
                    literalHeader = out.size();
                    out.push_back(0);
                }
                ++out[literalHeader];
                out.push_back(word);
            }
        }
        i = j;
    }
    out.shrink_to_fit();
    return out;
}

void unpackPixels(const std::vector<uint32_t>& packed, uint8_t* rgba, size_t count) {
    auto* out = reinterpret_cast<unsigned char*>(rgba);
    size_t written = 0;
    for (size_t i = 0; i < packed.size() && written < count;) {
        const uint32_t header = packed[i++];
        const size_t n = std::min<size_t>(header & MAX_COUNT, count - written);
        if (header & RUN_FLAG) {
            const uint32_t word = i < packed.size() ? packed[i++] : 0;
            for (size_t k = 0; k < n; ++k) std::memcpy(out + (written + k) * 4, &word, 4);
        } else {
            const size_t available = std::min(n, packed.size() - i);
            std::memcpy(out + written * 4, packed.data() + i, available * 4);
            i += header & MAX_COUNT;
        }
        written += n;
    }
}

}  // namespace

FlxGraphic::FlxGraphic(int w, int h, std::vector<uint8_t> rgba, std::string key_)
    : key(std::move(key_)), width(w), height(h), pixels_(std::move(rgba)) {}

FlxGraphic::~FlxGraphic() {
    Renderer::releaseTexture(texture_, textureGeneration_);
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromFile(const std::string& path, const std::string& key) {
    auto decoded = decodeFile(path);
    if (!decoded) return nullptr;
    auto graphic = std::make_shared<FlxGraphic>(decoded->width, decoded->height, std::move(decoded->rgba),
                                                key.empty() ? path : key);
    graphic->source_ = path;
    graphic->decodedFromFile_ = true;
    return graphic;
}

std::uint64_t FlxGraphic::decodesOnThisThread() {
    return decodes;
}

const std::vector<uint8_t>& FlxGraphic::pixels() const {
    ensurePixels();
    return pixels_;
}

void FlxGraphic::pack() {
    if (destroyed_ || pixels_.empty()) return;
    auto packed = packPixels(pixels_.data(), pixels_.size() / 4);
    if (packed.size() * sizeof(uint32_t) >= pixels_.size()) return;  // noise: packing does not pay
    packed_ = std::move(packed);
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void FlxGraphic::ensurePixels() const {
    if (!packed_.empty()) {
        pixels_.resize(static_cast<size_t>(width) * height * 4);
        unpackPixels(packed_, pixels_.data(), pixels_.size() / 4);
        packed_.clear();
        packed_.shrink_to_fit();
        return;
    }
    if (!pixelsDropped_) return;
    pixelsDropped_ = false;
    auto decoded = decodeFile(source_);
    if (decoded && decoded->width == width && decoded->height == height) {
        pixels_ = std::move(decoded->rgba);
    } else {
        // The file changed or went away since: what is left to read is transparent.
        Log::trace(source_ + ": cannot read the image again; its pixels read as transparent");
        pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    }
}

void FlxGraphic::pixelsUploaded() {
    if (destroyed_) return;
    // Only a file's own pixels can be had again; drawn-on or generated ones are the only copy.
    // A large generated picture nobody has drawn on (a solid screen cover, a gradient) is mostly
    // runs, so that copy waits packed until someone reads or changes it.
    if (source_.empty()) {
        if (!changed_ && pixels_.size() >= PACK_AFTER_UPLOAD_BYTES) pack();
        return;
    }
    pixels_.clear();
    pixels_.shrink_to_fit();
    pixelsDropped_ = true;
}

bool FlxGraphic::dropTexture() {
    if (destroyed_ || source_.empty() || !pixelsDropped_ || !texture_) return false;
    Renderer::releaseTexture(texture_, textureGeneration_);
    texture_ = 0;
    textureDirty_ = true;
    return true;
}

void FlxGraphic::willChangePixels() {
    ensurePixels();
    changed_ = true;
    source_.clear();
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromPixels(int w, int h, std::vector<uint8_t> rgba,
                                                   const std::string& key) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE || rgba.size() != static_cast<size_t>(w) * h * 4) {
        Log::trace("FlxGraphic.fromPixels: " +
                   FlxStringUtil::formatCount(static_cast<long long>(rgba.size()), "byte") +
                   " cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " RGBA image");
        return nullptr;
    }
    return std::make_shared<FlxGraphic>(w, h, std::move(rgba), key);
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromColor(int w, int h, uint32_t argb, const std::string& key) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) {
        Log::trace("FlxGraphic.fromColor: size " + std::to_string(w) + "x" + std::to_string(h) +
                   " is not usable");
        return nullptr;
    }
    uint8_t px[4];
    writeArgb(px, argb);
    const size_t count = static_cast<size_t>(w) * h;
    if (count * 4 < PACK_AFTER_UPLOAD_BYTES) {
        std::vector<uint8_t> rgba(count * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
        return std::make_shared<FlxGraphic>(w, h, std::move(rgba), key);
    }
    // A large fill is born packed, as it would be after its upload: its pixels are written out
    // only when something needs them, so a screen-sized cover costs a few bytes until drawn.
    auto graphic = std::make_shared<FlxGraphic>(w, h, std::vector<uint8_t>{}, key);
    uint32_t word;
    std::memcpy(&word, px, 4);
    for (size_t left = count; left > 0;) {
        const size_t n = std::min<size_t>(left, MAX_COUNT);
        graphic->packed_.push_back(RUN_FLAG | static_cast<uint32_t>(n));
        graphic->packed_.push_back(word);
        left -= n;
    }
    return graphic;
}

uint32_t FlxGraphic::getPixel32(int x, int y) const {
    if (destroyed_ || x < 0 || y < 0 || x >= width || y >= height) return 0;
    ensurePixels();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width + x) * 4];
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void FlxGraphic::setPixel32(int x, int y, uint32_t argb) {
    if (destroyed_ || x < 0 || y < 0 || x >= width || y >= height) return;
    willChangePixels();
    writeArgb(&pixels_[(static_cast<size_t>(y) * width + x) * 4], argb);
    textureDirty_ = true;
}

void FlxGraphic::fillRect(int x, int y, int w, int h, uint32_t argb) {
    if (destroyed_) return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x0 >= x1 || y0 >= y1) return;
    willChangePixels();
    uint8_t px[4];
    writeArgb(px, argb);
    for (int row = y0; row < y1; ++row) {
        uint8_t* p = &pixels_[(static_cast<size_t>(row) * width + x0) * 4];
        for (int col = x0; col < x1; ++col, p += 4) std::memcpy(p, px, 4);
    }
    textureDirty_ = true;
}

bool FlxGraphic::setPixels(int x, int y, int w, int h, const std::vector<uint8_t>& rgba) {
    if (destroyed_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width || y + h > height ||
        rgba.size() != static_cast<size_t>(w) * h * 4)
        return false;
    willChangePixels();
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[(static_cast<size_t>(y + row) * width + x) * 4],
                    &rgba[static_cast<size_t>(row) * w * 4], static_cast<size_t>(w) * 4);
    textureDirty_ = true;
    return true;
}

void FlxGraphic::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    source_.clear();
    pixelsDropped_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    packed_.clear();
    packed_.shrink_to_fit();
    Renderer::releaseTexture(texture_, textureGeneration_);
    texture_ = 0;
}
