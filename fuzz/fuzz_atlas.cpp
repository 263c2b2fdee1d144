// Atlas descriptions through both parsers. The first byte picks the parser; the rest is the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxGraphic.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    // Pixels only; nothing here touches the GPU.
    static auto graphic = FlxGraphic::fromColor(64, 64, 0xFFFFFFFF, "fuzz");
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        (void)FlxAtlasFrames::parseSparrow(graphic, text, "fuzz.xml");
    else
        (void)FlxAtlasFrames::parseSpriteSheetPacker(graphic, text, "fuzz.txt");
    return 0;
}
