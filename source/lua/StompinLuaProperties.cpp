// getProperty, setProperty, their group and class forms: members reached by name through the
// reflection registry (only registered classes and members exist for scripts).

#include <string>

#include "gfx/FlxSprite.hpp"
#include "lua/ScriptAccess.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "reflect/Reflect.hpp"

namespace {
// Failed writes whose message opens with this text are told apart from all other failures in
// reportWrite, so it must match the wording the reflection layer puts at the very start of such a
// message.
constexpr std::string_view INVALID_FIELD = "Invalid field:";

// Walks every part of `parts` but the last from `start`.
Value walkToParent(Value current, const std::vector<std::string>& parts) {
    // Starts at 1 because the caller has already turned parts[0] into `current`. For "a.b.c" the
    // loop reads b from a and stops, leaving c for the caller to read or write. With two parts it
    // doesn't run at all. Writing the test as i + 1 < size avoids the unsigned wrap that size - 1
    // would give on an empty list.
    for (size_t i = 1; i + 1 < parts.size() && !current.isNull(); ++i)
        current = Reflect::getField(current, parts[i]);
    // Null when a step on the way yielded null; the callers pass that straight on to getField or
    // setField.
    return current;
}
}  // namespace

// Turns a reflection write into the callback's own result: success stays success, an invalid field
// is handed back as a failure, and every other error is only traced, so the callback still reports
// ok. removeFromGroup's callback reports its list write through here too.
Result StompinLua::reportWrite(const Result& write) {
    if (write.isOk()) return Result::ok();
    // rfind with position 0 tests the prefix only; the same words further inside a message don't
    // count.
    if (write.error().rfind(INVALID_FIELD, 0) == 0) return Result::fail(write.error());
    luaTrace(write.error());
    return Result::ok();
}

void StompinLua::addPropertyFunctions() {
    helper.add_callback("getProperty", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        std::vector<std::string> parts = Reflect::splitPath(a.str(0));
        // A name without a dot is looked up on the play screen alone. A script sprite's tag is
        // only considered when a property follows it, as in "tag.x".
        if (parts.size() == 1) return Result::ok(Reflect::getField(playValue(), parts[0]));
        Value start;
        // A script sprite hides a play-screen member of the same name.
        if (auto it = game->modchartSprites.find(parts[0]); it != game->modchartSprites.end())
            start = Value::object(it->second);
        else
            start = Reflect::getField(playValue(), parts[0]);
        return Result::ok(Reflect::getField(walkToParent(start, parts), parts.back()));
    });

    helper.add_callback("setProperty", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        std::vector<std::string> parts = Reflect::splitPath(a.str(0));
        // With a single part the play screen's own member is written, so a sprite's map entry is
        // never replaced this way.
        if (parts.size() == 1) return reportWrite(Reflect::setField(playValue(), parts[0], a.raw(1)));
        Value start;
        if (auto it = game->modchartSprites.find(parts[0]); it != game->modchartSprites.end())
            start = Value::object(it->second);
        else
            start = Reflect::getField(playValue(), parts[0]);
        // Only the last part is written; the parts before it are read to find its owner, with
        // sprite tags taking precedence as in getProperty.
        return reportWrite(Reflect::setField(walkToParent(start, parts), parts.back(), a.raw(1)));
    });

    helper.add_callback("getPropertyFromGroup", [this](const LuaArgs& a) -> Result {
        if (!playState()) return Result::ok();
        const std::string obj = a.str(0);
        const int64_t index = a.integer(1);
        const Value& variable = a.raw(2);
        Value member = Reflect::getField(playValue(), obj);
        // Groups keep their elements behind "members", so the index applies to that list. The
        // third argument goes to getField whole here, without being split into a path, and a null
        // element is not traced.
        if (Reflect::isA(member, "FlxTypedGroup")) {
            Value element = Reflect::getIndex(Reflect::getField(member, "members"), index);
            return Result::ok(Reflect::getField(element, a.str(2)));
        }
        Value element = Reflect::getIndex(member, index);
        if (element.isNull()) {
            luaTrace("Object #" + std::to_string(index) + " from group: " + obj + " doesn't exist!");
            return Result::ok();
        }
        // An integer third argument picks an entry inside the element, which suits a list of
        // lists: index 2 with variable 0 reads entry 0 of element 2.
        if (variable.isInt()) return Result::ok(Reflect::getIndex(element, *variable.getInt()));
        std::vector<std::string> parts = Reflect::splitPath(a.str(2));
        Value current = element;
        // Unlike walkToParent this starts at 0, since `current` is the element itself and no part
        // has been used yet: for "scale.x" it reads scale, then x is read from that below.
        for (size_t i = 0; i + 1 < parts.size() && !current.isNull(); ++i)
            current = Reflect::getField(current, parts[i]);
        return Result::ok(Reflect::getField(current, parts.back()));
    });

    helper.add_callback("setPropertyFromGroup", [this](const LuaArgs& a) -> Result {
        if (!playState()) return Result::ok();
        const int64_t index = a.integer(1);
        const Value& variable = a.raw(2);
        const Value& value = a.raw(3);
        Value member = Reflect::getField(playValue(), a.str(0));
        if (Reflect::isA(member, "FlxTypedGroup")) {
            Value element = Reflect::getIndex(Reflect::getField(member, "members"), index);
            return reportWrite(Reflect::setField(element, a.str(2), value));
        }
        Value element = Reflect::getIndex(member, index);
        // A missing element is skipped silently, whereas getPropertyFromGroup traces it.
        if (element.isNull()) return Result::ok();
        // The integer test comes before the path is split, so a number is used as an index and not
        // as a field name.
        if (variable.isInt()) return reportWrite(Reflect::setIndex(element, *variable.getInt(), value));
        std::vector<std::string> parts = Reflect::splitPath(a.str(2));
        Value current = element;
        for (size_t i = 0; i + 1 < parts.size() && !current.isNull(); ++i)
            current = Reflect::getField(current, parts[i]);
        return reportWrite(Reflect::setField(current, parts.back(), value));
    });

    helper.add_callback("getPropertyFromClass", [](const LuaArgs& a) -> Result {
        const std::string className = a.str(0);
        // A hidden class gives an ok result without a value, so the script gets no error telling
        // it that the class was held back.
        if (ScriptAccess::ofClass(className) == ScriptAccess::Level::Hidden) return Result::ok();
        return Result::ok(Reflect::getStatic(className, a.str(1)));
    });

    helper.add_callback("setPropertyFromClass", [this](const LuaArgs& a) -> Result {
        const std::string className = a.str(0);
        // Access is settled before any write: hidden classes ignore it, read-only ones fail with a
        // message, and ReadWrite breaks out to the setStatic call below.
        switch (ScriptAccess::ofClass(className)) {
            case ScriptAccess::Level::Hidden:
                return Result::ok();
            case ScriptAccess::Level::ReadOnly:
                // Saved settings and scores belong to the player, not to a mod.
                return Result::fail(className + " is read-only for scripts: cannot set " + a.str(1));
            case ScriptAccess::Level::ReadWrite:
                break;
        }
        return reportWrite(Reflect::setStatic(className, a.str(1), a.raw(2)));
    });
}
