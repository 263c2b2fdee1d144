/*
 * Makes FlxText reachable by name through the reflection builder. Writes go through lambdas that
 * call the ordinary FlxText setters, so a change made by name redoes the layout just as a direct
 * call does. Alignment crosses as a lowercase word and the border colour as a 32-bit number, while
 * the measured text width and height are registered with a getter alone.
 */
#include "gfx/FlxTextMembers.hpp"

#include <optional>
#include <string>

#include "gfx/FlxSpriteMembers.hpp"
#include "gfx/FlxText.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
std::string alignName(FlxTextAlign a) {
    switch (a) {
        case FlxTextAlign::CENTER:
            return "center";
        case FlxTextAlign::RIGHT:
            return "right";
        default:
            return "left";
    }
}

// Matching is exact and case-sensitive: "center" gives CENTER, while "Center" or an empty name
// gives nullopt, which the alignment setter turns into an error.
std::optional<FlxTextAlign> alignFromName(const std::string& name) {
    if (name == "left") return FlxTextAlign::LEFT;
    if (name == "center") return FlxTextAlign::CENTER;
    if (name == "right") return FlxTextAlign::RIGHT;
    return std::nullopt;
}
}  // namespace

void registerFlxTextMembers() {
    // The initializer of a function-local static runs once, even with concurrent callers, so later
    // calls skip the whole registration.
    static const bool registered = [] {
        registerFlxSpriteMembers();

        ClassBuilder<FlxText>("FlxText")
            .parent("FlxSprite")
            .property("text", &FlxText::text, [](FlxText& t, const std::string& s) { t.setText(s); })
            .property("size", &FlxText::size, [](FlxText& t, int s) { t.setSize(s); })
            .property("font", &FlxText::font, [](FlxText& t, const std::string& f) { t.setFont(f); })
            .property("fieldWidth", &FlxText::fieldWidth, [](FlxText& t, double w) { t.setFieldWidth(w); })
            .property("wordWrap", &FlxText::wordWrap, [](FlxText& t, bool w) { t.setWordWrap(w); })
            .property("borderSize", &FlxText::borderSize, [](FlxText& t, double s) { t.setBorderSize(s); })
            .property("borderQuality", &FlxText::borderQuality,
                      [](FlxText& t, double q) { t.setBorderQuality(q); })
            .property(
                "borderColor", [](FlxText& t) { return static_cast<uint32_t>(t.borderColor()); },
                [](FlxText& t, uint32_t c) { t.setBorderColor(FlxColor(c)); })
            .property(
                "alignment", [](FlxText& t) { return alignName(t.alignment()); },
                [](FlxText& t, const std::string& name) -> std::optional<std::string> {
                    auto a = alignFromName(name);
                    // A returned string is the error message and nullopt means success. An unknown
                    // name returns before setAlignment, so the text keeps its old alignment.
                    if (!a) return "unknown alignment \"" + name + "\"";
                    t.setAlignment(*a);
                    return std::nullopt;
                })
            .property("textWidth", &FlxText::textWidth)
            .property("textHeight", &FlxText::textHeight);
        return true;
    }();
    (void)registered;
}
