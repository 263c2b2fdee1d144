// A PNG from a mod through the game's image lookup (mods/images/<key>.png of a temp game folder):
// the decode, the size checks and the pixels read back. The bitmap cache is emptied after every
// run. Pictures whose header asks for more than MAX_PIXELS are skipped: decoding them is only
// slow (the loader's side cap holds them), and the parsers' faults lie in small files as well.
#include <stb/stb_image.h>

#include <cstdint>

#include "FuzzTree.hpp"
#include "gfx/FlxGraphic.hpp"

namespace {
constexpr long MAX_PIXELS = 512 * 512;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    int w = 0, h = 0, channels = 0;
    if (size <= static_cast<size_t>(INT32_MAX) &&
        stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) &&
        static_cast<long>(w) * h > MAX_PIXELS)
        return 0;
    FuzzTree::write("mods/images/fuzz.png", FuzzTree::text(data, size));
    if (auto graphic = Paths::image("fuzz")) {
        (void)graphic->getPixel32(0, 0);
        (void)graphic->getPixel32(graphic->width - 1, graphic->height - 1);
        (void)graphic->pixels().size();
    }
    Paths::destroyLoadedImages(true);
    return 0;
}
