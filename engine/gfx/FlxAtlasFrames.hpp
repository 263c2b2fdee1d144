#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gfx/FlxFramesCollection.hpp"

// Frames described by an atlas file next to the image: Sparrow XML (TextureAtlas / SubTexture)
// or the sprite-sheet-packer text format ("name = x y w h" per line).
//
// Bad atlas data never throws: the problem is logged as "<source>: <what was wrong>; ..." and
// the result holds whatever frames could be read (possibly none).
class FlxAtlasFrames : public FlxFramesCollection {
public:
    explicit FlxAtlasFrames(std::shared_ptr<FlxGraphic> parent);

    // `description` is the XML text itself, or the path of an XML file to read.
    static std::shared_ptr<FlxAtlasFrames> fromSparrow(std::shared_ptr<FlxGraphic> graphic,
                                                       const std::string& description);
    // `description` is the packer text itself, or the path of a .txt file to read.
    static std::shared_ptr<FlxAtlasFrames> fromSpriteSheetPacker(std::shared_ptr<FlxGraphic> graphic,
                                                                 const std::string& description);

    // The parsers on raw text; `sourceName` only names the data in log lines.
    static std::shared_ptr<FlxAtlasFrames> parseSparrow(std::shared_ptr<FlxGraphic> graphic,
                                                        std::string_view xml, const std::string& sourceName);
    static std::shared_ptr<FlxAtlasFrames> parseSpriteSheetPacker(std::shared_ptr<FlxGraphic> graphic,
                                                                  std::string_view text,
                                                                  const std::string& sourceName);

    // How many times the parsers above ran on data of this source name in this run.
    static int timesParsed(const std::string& sourceName);
};
