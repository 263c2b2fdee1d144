// How a script sprite or a sprite of the play screen looks: solid graphics, atlas animations,
// scroll factor, size, scale, hitbox, camera and blend mode; and the colour-text rule.

#include <algorithm>
#include <cctype>

#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "lua/ModchartSprite.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "reflect/Reflect.hpp"

namespace {
// A solid graphic from a script keeps to this many pixels a side: larger ones would only eat
// memory (a full-screen rectangle at the smallest zoom is far below it).
constexpr int MAX_GRAPHIC_SIDE = 4096;

// The -1 for a character outside the hexadecimal digits doubles as the stop signal of the loop in
// colorFromText: 'b' and 'B' both give 11, 'x' gives -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The decimal integer at the start of `piece`: leading blanks and a sign allowed; 0 without digits.
int leadingInt(std::string_view piece) {
    size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    // The sign is consumed even when no digit follows it, so a piece holding just "-" ends with
    // value 0.
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    int64_t value = 0;
    // Capping at 2^31 on each digit keeps the product far inside 64 bits however long the text is.
    // The cap is 2^31 and not INT32_MAX so that "-2147483648" still reaches INT32_MIN; without the
    // minus sign the clamp below turns it into 2147483647.
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
        value = std::min<int64_t>(value * 10 + (piece[i] - '0'), int64_t{1} << 31);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Clamps while the value is still 64 bits wide, so a huge script number cannot wrap when narrowed
// to int: 5000 gives 4096 and -3 gives 0. The caller raises that 0 to 1.
int side(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, MAX_GRAPHIC_SIDE));
}
}  // namespace

int32_t StompinLua::colorFromText(const std::optional<std::string>& text) {
    const std::string given = text.value_or("null");
    // A text with its own "0x" carries its own alpha, while the others become opaque: "FF0000"
    // turns into "0xffFF0000", which comes out as -65536. A nil turns into "0xffnull", where
    // reading stops at 'n' and leaves 0xff, that is 255.
    const std::string full = given.rfind("0x", 0) == 0 ? given : "0xff" + given;
    uint64_t value = 0;
    // Starting at 2 skips the "0x", which both branches above guarantee to be there.
    for (size_t i = 2; i < full.size() && hexDigit(full[i]) >= 0; ++i)
        value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(hexDigit(full[i])), 0xFFFFFFFFull);
    // Goes through uint32_t to keep the low 32 bits as they are; a colour with alpha 0x80 or more
    // comes out negative, and makeGraphic casts it back.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::vector<int> StompinLua::indicesFromText(const std::optional<std::string>& text) {
    // A missing text is treated as an empty one. The loop below still runs once for it, so the
    // result holds at least one entry: nil and "" both give {0}.
    std::string_view all = text ? std::string_view(*text) : std::string_view();
    while (!all.empty() && std::isspace(static_cast<unsigned char>(all.front()))) all.remove_prefix(1);
    while (!all.empty() && std::isspace(static_cast<unsigned char>(all.back()))) all.remove_suffix(1);
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        const size_t comma = all.find(',', start);
        // Pushing before the end test keeps the last piece. Empty or unreadable pieces count as
        // frame 0 instead of being dropped: "1, 2,,x" gives {1, 2, 0, 0} and "3," gives {3, 0}.
        out.push_back(
            leadingInt(all.substr(start, comma == std::string_view::npos ? all.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// A script sprite hides a play-screen member of the same name and is returned without a look at
// `kind`, which is tested for members alone. Callers therefore still cast the result and check it
// for null. An entry holding a null sprite falls through to the member lookup.
std::shared_ptr<Reflectable> StompinLua::objectByName(const std::string& name, std::string_view kind) {
    auto game = playState();
    if (!game) return nullptr;
    if (auto it = game->modchartSprites.find(name); it != game->modchartSprites.end() && it->second)
        return it->second;
    Value member = Reflect::getField(playValue(), name);
    return Reflect::isA(member, kind) ? member.getObject() : nullptr;
}

void StompinLua::addAppearanceFunctions() {
    // The callbacks below copy this lambda instead of referring to it, because they can run after
    // this function has returned.
    auto sprite = [this](const LuaArgs& a) {
        return std::dynamic_pointer_cast<FlxSprite>(objectByName(a.str(0), "FlxSprite"));
    };
    // Looks for the wider class because scrollFactor and cameras, the members its users write,
    // belong to FlxObject.
    auto object = [this](const LuaArgs& a) {
        return std::dynamic_pointer_cast<FlxObject>(objectByName(a.str(0), "FlxObject"));
    };

    helper.add_callback(
        "makeGraphic",
        [this, sprite](const LuaArgs& a) -> Result {
            const uint32_t colour = static_cast<uint32_t>(colorFromText(a.text(3)));
            auto target = sprite(a);
            if (!target) return Result::ok();
            // Both sides end up between 1 and 4096, so a zero or negative size makes a one-pixel
            // side and the largest request is 4096 * 4096 = 16777216 pixels.
            const int width = std::max(side(a.integer(1)), 1), height = std::max(side(a.integer(2)), 1);
            // Room is checked before drawing, so a refused call leaves the sprite's present
            // graphic in place, and the script goes on because the answer is still ok.
            if (!limits.roomForPixels(static_cast<uint64_t>(width) * static_cast<uint64_t>(height))) {
                refuse(ScriptLimits::Kind::PICTURE, "makeGraphic");
                return Result::ok();
            }
            target->makeGraphic(width, height, colour);
            // Comes after makeGraphic because it counts the graphic the sprite now holds.
            takePicture(target->graphic(), "makeGraphic");
            return Result::ok();
        },
        Lua_helper::MAKE_COST);

    helper.add_callback("addAnimationByPrefix", [sprite](const LuaArgs& a) -> Result {
        auto target = sprite(a);
        if (!target) return Result::ok();
        const std::string name = a.str(1);
        const double fps = a.has(3) ? static_cast<double>(a.integer(3)) : 24.0;
        const bool loop = a.has(4) ? a.flag(4) : true;
        target->animation.addByPrefix(name, a.str(2), fps, loop);
        // The first animation added starts at once; later ones leave the current animation alone
        // until the script asks for them.
        if (!target->animation.curAnim()) target->animation.play(name, true);
        return Result::ok();
    });

    helper.add_callback("addAnimationByIndices", [sprite](const LuaArgs& a) -> Result {
        const std::vector<int> indices = indicesFromText(a.text(3));
        auto target = sprite(a);
        if (!target) return Result::ok();
        const std::string name = a.str(1);
        // The frame rate sits one place later than in addAnimationByPrefix because the indices
        // take the fourth argument. There is no loop argument: these animations are added as
        // non-looping.
        const double fps = a.has(4) ? static_cast<double>(a.integer(4)) : 24.0;
        target->animation.addByIndices(name, a.str(2), indices, "", fps, false);
        if (!target->animation.curAnim()) target->animation.play(name, true);
        return Result::ok();
    });

    helper.add_callback("objectPlayAnimation", [sprite](const LuaArgs& a) -> Result {
        if (auto target = sprite(a)) target->animation.play(a.str(1), a.flag(2));
        return Result::ok();
    });

    helper.add_callback("setScrollFactor", [object](const LuaArgs& a) -> Result {
        if (auto target = object(a)) target->scrollFactor.set(a.number(1), a.number(2));
        return Result::ok();
    });

    // The size functions name a missing object on the debug text.
    helper.add_callback("setGraphicSize", [this, sprite](const LuaArgs& a) -> Result {
        auto target = sprite(a);
        if (!target) {
            luaTrace("Couldnt find object: " + a.str(0));
            return Result::ok();
        }
        target->setGraphicSize(static_cast<double>(a.integer(1)), static_cast<double>(a.integer(2)));
        // The hitbox does not follow a change of scale by itself, so it is recomputed after the
        // new size is set.
        target->updateHitbox();
        return Result::ok();
    });

    helper.add_callback("scaleObject", [this, sprite](const LuaArgs& a) -> Result {
        auto target = sprite(a);
        if (!target) {
            luaTrace("Couldnt find object: " + a.str(0));
            return Result::ok();
        }
        // Sets the scale outright and does not multiply it: calling this twice with 2 leaves a
        // scale of 2, not 4.
        target->scale.set(a.number(1), a.number(2));
        target->updateHitbox();
        return Result::ok();
    });

    helper.add_callback("updateHitbox", [this, sprite](const LuaArgs& a) -> Result {
        auto target = sprite(a);
        if (!target) {
            luaTrace("Couldnt find object: " + a.str(0));
            return Result::ok();
        }
        target->updateHitbox();
        return Result::ok();
    });

    helper.add_callback("setObjectCamera", [this, object](const LuaArgs& a) -> Result {
        auto target = object(a);
        if (!target) {
            luaTrace("Object " + a.str(0) + " doesn't exist!");
            return Result::ok(false);
        }
        // Replaces the whole camera list by one camera. The answer tells whether the object was
        // found, so it is true even when no camera came back and the list stayed as it was.
        if (auto camera = cameraFromString(a.str(1))) target->cameras = {camera};
        return Result::ok(true);
    });

    helper.add_callback("setBlendMode", [this, sprite](const LuaArgs& a) -> Result {
        auto target = sprite(a);
        if (!target) {
            luaTrace("Object " + a.str(0) + " doesn't exist!");
            return Result::ok(false);
        }
        // A nil blend name is turned into an empty text before the lookup.
        target->blend = blendModeFromString(a.text(1).value_or(""));
        return Result::ok(true);
    });
}
