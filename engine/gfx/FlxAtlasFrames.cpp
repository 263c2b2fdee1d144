/*
 * Turns a text description of an image's regions, either Sparrow XML or lines of "name = x y width
 * height", into an atlas of named frames. The text comes from a file or is passed inline, is
 * parsed into a list of cuts that knows nothing of the image, and cutFrom applies that list to a
 * graphic. Parsed lists are remembered under format and source name and reused while the text is
 * identical, within a byte limit. The shared tables are guarded by mutexes. An unreadable or
 * malformed description gives an empty atlas instead of a null pointer, and invalid entries are
 * logged and skipped.
 */
#include "gfx/FlxAtlasFrames.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"

namespace {

bool looksLikeInlineData(std::string_view description, char firstChar) {
    // A byte order mark is not a blank, so left in place it would be taken for the first character
    // and inline XML would be mistaken for a path.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (description.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        description.remove_prefix(BYTE_ORDER_MARK.size());
    auto pos = description.find_first_not_of(" \t\r\n");
    return pos != std::string_view::npos && description[pos] == firstChar;
}

// Either the text itself or the contents of the file it names. `sourceName` receives the path
// when it was a file, for log lines.
std::optional<std::string> loadDescription(const std::string& description, bool inlineData,
                                           std::string& sourceName) {
    if (inlineData) {
        sourceName = "<inline atlas>";
        return description;
    }
    // Set before opening, so the log line about a failed read can name the path.
    sourceName = description;
    // Binary mode passes the bytes on unaltered; a carriage return at a line's end is later
    // removed by trim.
    std::ifstream in(description, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file gives an empty string, not nullopt, and so reaches the parser like any other
    // text.
    return buffer.str();
}

// Coordinates beyond this are no real atlas (GL textures stop far below 16M pixels), and would
// overflow the integer frame sizes.
constexpr double MAX_ATLAS_COORD = 1 << 24;

// A whole attribute read as a finite number; nullopt when absent, empty, not a number or beyond
// MAX_ATLAS_COORD.
std::optional<double> number(const pugi::xml_node& node, const char* name) {
    auto attr = node.attribute(name);
    if (!attr) return std::nullopt;
    const char* text = attr.value();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Only blanks may follow the number: "12.5 " is read as 12.5, while "12px" is refused. The
    // finite test is needed because strtod also accepts "nan" and "inf".
    if (*end != '\0' || !std::isfinite(v) || std::abs(v) > MAX_ATLAS_COORD) return std::nullopt;
    return v;
}

std::optional<long> integerToken(std::string_view token) {
    if (token.empty()) return std::nullopt;
    std::string s(token);
    char* end = nullptr;
    // On overflow strtol returns the largest or smallest long. Both lie outside the coordinate
    // limit, so the range test refuses them without looking at errno.
    long v = std::strtol(s.c_str(), &end, 10);
    const double coord = static_cast<double>(v);
    // The whole token must be used up, so "12.5" is refused rather than cut to 12.
    if (end == s.c_str() || *end != '\0' || coord > MAX_ATLAS_COORD || coord < -MAX_ATLAS_COORD)
        return std::nullopt;
    return v;
}

std::string_view trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    // The result is a view into the caller's text and must not outlive it.
    return s.substr(b, e - b + 1);
}

void warnOutsideGraphic(const FlxGraphic* graphic, const FlxRect& rect, const std::string& name,
                        const std::string& sourceName) {
    // Only logs; the caller adds the frame all the same. An edge that lies exactly on the image's
    // width or height is still inside.
    if (!graphic) return;
    if (rect.x < 0 || rect.y < 0 || rect.right() > graphic->width || rect.bottom() > graphic->height)
        Log::trace(sourceName + ": frame \"" + name + "\" reaches outside the " +
                   std::to_string(graphic->width) + "x" + std::to_string(graphic->height) + " image");
}

// Guards the counts of parses for each source. Reusing a remembered description does not raise its
// count.
std::mutex parsesMutex;
std::map<std::string, int, std::less<>> parses;

void countParse(const std::string& sourceName) {
    std::lock_guard lock(parsesMutex);
    ++parses[sourceName];
}

// What a description gave, kept with its text for the whole run: a screen that comes back (the
// letters of every menu, a week's characters) cuts its new image by it without parsing again.
struct Cut {
    // The area as it lies in the image, so a rotated frame has its width and height swapped here.
    FlxRect rect;
    // The upright size of the whole frame before its empty border was trimmed.
    FlxPoint sourceSize;
    // Where the trimmed piece sits within sourceSize.
    FlxPoint offset;
    std::string name;
    bool rotated = false;
};
struct Parsed {
    // Kept in full to tell whether a later description under the same name is still the same.
    std::string text;
    std::vector<Cut> cuts;
};

// Beyond this the oldest descriptions are forgotten (a long session visits every week).
constexpr std::size_t MAX_REMEMBERED_BYTES = 32u << 20;

// Guards the three variables below, which change together: each key of the map stands exactly once
// in the order list, and the byte count is the sum of bytesOf over the map.
std::mutex rememberedMutex;
std::map<std::string, std::shared_ptr<const Parsed>, std::less<>> rememberedByKey;
// Oldest first, by when the entry was stored. Reusing an entry does not move it.
std::vector<std::string> rememberedOrder;
std::size_t rememberedBytes = 0;

// The same amount is added on storing and subtracted on removal, so a Parsed must not change once
// it has been handed to remember.
std::size_t bytesOf(const Parsed& parsed) {
    std::size_t bytes = parsed.text.size();
    for (const auto& cut : parsed.cuts) bytes += sizeof(Cut) + cut.name.size();
    return bytes;
}

// The cuts of this very text under this key, if it was parsed before.
std::shared_ptr<const Parsed> remembered(const std::string& key, std::string_view text) {
    std::lock_guard lock(rememberedMutex);
    auto it = rememberedByKey.find(key);
    // A file edited under the same name has another text, so it misses here, is parsed again and
    // replaces the old entry.
    if (it == rememberedByKey.end() || it->second->text != text) return nullptr;
    // The caller shares ownership, so the cuts stay valid even if another thread pushes the entry
    // out meanwhile.
    return it->second;
}

void remember(const std::string& key, std::shared_ptr<const Parsed> parsed) {
    const std::size_t bytes = bytesOf(*parsed);
    // A description that can never fit is not stored; without this test the loop below would throw
    // out every other entry for nothing.
    if (bytes > MAX_REMEMBERED_BYTES) return;
    std::lock_guard lock(rememberedMutex);
    // The old entry's bytes are taken off before room is made, and its key is queued again at the
    // end, so a replaced description counts as the newest.
    if (auto old = rememberedByKey.find(key); old != rememberedByKey.end()) {
        rememberedBytes -= bytesOf(*old->second);
        rememberedByKey.erase(old);
        rememberedOrder.erase(std::find(rememberedOrder.begin(), rememberedOrder.end(), key));
    }
    // Drops entries from the front until the new one fits: with 30 MiB held and 5 MiB to add,
    // dropping a first entry of 4 MiB leaves 31 MiB, which is within the limit of 32.
    while (rememberedBytes + bytes > MAX_REMEMBERED_BYTES && !rememberedOrder.empty()) {
        auto oldest = rememberedByKey.find(rememberedOrder.front());
        rememberedBytes -= bytesOf(*oldest->second);
        rememberedByKey.erase(oldest);
        rememberedOrder.erase(rememberedOrder.begin());
    }
    rememberedBytes += bytes;
    rememberedByKey.emplace(key, std::move(parsed));
    rememberedOrder.push_back(key);
}

std::shared_ptr<FlxAtlasFrames> cutFrom(std::shared_ptr<FlxGraphic> graphic, const Parsed& parsed,
                                        const std::string& sourceName) {
    // Each call builds a new atlas for its own graphic; only the list of cuts is reused.
    auto atlas = std::make_shared<FlxAtlasFrames>(graphic);
    for (const auto& cut : parsed.cuts) {
        warnOutsideGraphic(graphic.get(), cut.rect, cut.name, sourceName);
        atlas->addAtlasFrame(cut.rect, cut.sourceSize, cut.offset, cut.name, cut.rotated);
    }
    return atlas;
}

}  // namespace

int FlxAtlasFrames::timesParsed(const std::string& sourceName) {
    // Inline descriptions all count under the one name that loadDescription gives them.
    std::lock_guard lock(parsesMutex);
    auto it = parses.find(sourceName);
    return it == parses.end() ? 0 : it->second;
}

FlxAtlasFrames::FlxAtlasFrames(std::shared_ptr<FlxGraphic> parent_)
    : FlxFramesCollection(std::move(parent_)) {}

std::shared_ptr<FlxAtlasFrames> FlxAtlasFrames::fromSparrow(std::shared_ptr<FlxGraphic> graphic,
                                                            const std::string& description) {
    std::string sourceName;
    auto text = loadDescription(description, looksLikeInlineData(description, '<'), sourceName);
    if (!text) {
        Log::trace(sourceName + ": cannot read the atlas; using an empty atlas");
        return std::make_shared<FlxAtlasFrames>(std::move(graphic));
    }
    return parseSparrow(std::move(graphic), *text, sourceName);
}

std::shared_ptr<FlxAtlasFrames> FlxAtlasFrames::fromSpriteSheetPacker(std::shared_ptr<FlxGraphic> graphic,
                                                                      const std::string& description) {
    std::string sourceName;
    // Packer text holds "=" on its first line; a path never does in this game.
    bool inlineData = description.find('=') != std::string::npos;
    auto text = loadDescription(description, inlineData, sourceName);
    if (!text) {
        Log::trace(sourceName + ": cannot read the atlas; using an empty atlas");
        return std::make_shared<FlxAtlasFrames>(std::move(graphic));
    }
    return parseSpriteSheetPacker(std::move(graphic), *text, sourceName);
}

std::shared_ptr<FlxAtlasFrames> FlxAtlasFrames::parseSparrow(std::shared_ptr<FlxGraphic> graphic,
                                                             std::string_view xml,
                                                             const std::string& sourceName) {
    auto atlas = std::make_shared<FlxAtlasFrames>(graphic);
    // Tested before any parsing, so a missing image neither counts as a parse nor leaves a
    // remembered entry.
    if (!graphic) {
        Log::trace(sourceName + ": no image for the atlas; using an empty atlas");
        return atlas;
    }
    // The format is part of the key, so one source read in both formats keeps two separate
    // entries.
    const std::string key = "xml:" + sourceName;
    if (auto known = remembered(key, xml)) return cutFrom(std::move(graphic), *known, sourceName);

    // Counted before the outcome is known. A failed document is not remembered, so the same text
    // is parsed, counted and logged again next time.
    countParse(sourceName);
    auto parsed = std::make_shared<Parsed>();
    pugi::xml_document doc;
    // The length is passed because the view need not end in a terminator. pugixml works on its own
    // copy, so the caller's text is left unchanged.
    auto result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        Log::trace(sourceName + ": malformed XML (" + result.description() + " at byte " +
                   std::to_string(result.offset) + "); using an empty atlas");
        return atlas;
    }
    auto root = doc.child("TextureAtlas");
    if (!root) {
        Log::trace(sourceName + ": no <TextureAtlas> element; using an empty atlas");
        return atlas;
    }

    for (auto texture : root.children("SubTexture")) {
        std::string name = texture.attribute("name").value();
        auto x = number(texture, "x"), y = number(texture, "y");
        auto w = number(texture, "width"), h = number(texture, "height");
        // Zero sizes and negative positions pass; only a negative size or a missing or invalid
        // value drops the entry.
        if (!x || !y || !w || !h || *w < 0 || *h < 0) {
            Log::trace(sourceName + ": SubTexture \"" + name +
                       "\" lacks a valid x, y, width or height; skipped");
            continue;
        }
        // Only the exact word "true" counts; an absent attribute reads as an empty string and
        // means not rotated.
        bool rotated = std::string_view(texture.attribute("rotated").value()) == "true";

        // The stored rectangle; a rotated frame is stored turned a quarter clockwise, so its
        // upright trimmed size is the stored one swapped.
        FlxRect rect(*x, *y, *w, *h);
        // A rotated frame stored as 30x50 is 50x30 when upright.
        FlxPoint upright = rotated ? FlxPoint(*h, *w) : FlxPoint(*w, *h);

        FlxPoint offset(0, 0);
        FlxPoint sourceSize = upright;
        auto fw = number(texture, "frameWidth"), fh = number(texture, "frameHeight");
        // Trimming applies only when both sizes are present and positive. Otherwise the frame
        // counts as untrimmed, with its upright size and no offset.
        if (fw && fh && *fw > 0 && *fh > 0) {
            sourceSize = FlxPoint(std::trunc(*fw), std::trunc(*fh));
            // The description gives the position of the full frame relative to the trimmed piece,
            // so the sign is turned: frameX -5 and frameY -8 place the piece at 5, 8. A missing
            // value counts as 0.
            offset = FlxPoint(-std::trunc(number(texture, "frameX").value_or(0)),
                              -std::trunc(number(texture, "frameY").value_or(0)));
        }
        parsed->cuts.push_back({rect, sourceSize, offset, std::move(name), rotated});
    }
    parsed->text = std::string(xml);
    // Handed over only once complete, since other threads may read it from here on. The cut below
    // uses this same object, so it works even when the description was too large to remember.
    remember(key, parsed);
    return cutFrom(std::move(graphic), *parsed, sourceName);
}

std::shared_ptr<FlxAtlasFrames> FlxAtlasFrames::parseSpriteSheetPacker(std::shared_ptr<FlxGraphic> graphic,
                                                                       std::string_view text,
                                                                       const std::string& sourceName) {
    auto atlas = std::make_shared<FlxAtlasFrames>(graphic);
    if (!graphic) {
        Log::trace(sourceName + ": no image for the atlas; using an empty atlas");
        return atlas;
    }
    const std::string key = "txt:" + sourceName;
    if (auto known = remembered(key, text)) return cutFrom(std::move(graphic), *known, sourceName);

    countParse(sourceName);
    auto parsed = std::make_shared<Parsed>();
    int lineNumber = 0;
    size_t start = 0;
    // At the end of the text, start becomes one more than its size, which ends the loop. The
    // equality lets a last line without a newline, or an empty text, pass through without special
    // handling.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Blank lines are counted too, so the number in the log matches the line in the file.
        ++lineNumber;
        if (line.empty()) continue;

        auto eq = line.find('=');
        std::optional<long> values[4];
        std::string name;
        bool ok = eq != std::string_view::npos;
        if (ok) {
            name = std::string(trim(line.substr(0, eq)));
            std::string_view rest = trim(line.substr(eq + 1));
            // When fewer than four values are given, the rest runs empty and integerToken returns
            // nullopt for the others. Trimming after each token makes a run of blanks act as one
            // separator. Text after the fourth value is ignored.
            for (auto& v : values) {
                auto tokenEnd = rest.find_first_of(" \t");
                v = integerToken(rest.substr(0, tokenEnd));
                rest = tokenEnd == std::string_view::npos ? std::string_view{} : trim(rest.substr(tokenEnd));
            }
            for (auto& v : values) ok = ok && v.has_value();
            // The sizes are read only if all four values exist, which the short-circuit ensures. A
            // line such as "a = 0 0 -1 5" is refused here.
            ok = ok && *values[2] >= 0 && *values[3] >= 0;
        }
        if (!ok) {
            Log::trace(sourceName + ": line " + std::to_string(lineNumber) +
                       " is not \"name = x y width height\"; skipped");
            continue;
        }
        // Bounded to +-2^24 by integerToken, so exact as doubles.
        FlxRect rect(static_cast<double>(*values[0]), static_cast<double>(*values[1]),
                     static_cast<double>(*values[2]), static_cast<double>(*values[3]));
        // This format has no trimming or rotation, so the full size equals the rectangle and the
        // offset is zero.
        parsed->cuts.push_back(
            {rect, FlxPoint(rect.width, rect.height), FlxPoint(0, 0), std::move(name), false});
    }
    parsed->text = std::string(text);
    remember(key, parsed);
    return cutFrom(std::move(graphic), *parsed, sourceName);
}
