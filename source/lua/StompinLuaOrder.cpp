// getObjectOrder, setObjectOrder and removeFromGroup: the play screen's display list and groups.

#include <algorithm>

#include "lua/ModchartSprite.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "reflect/Reflect.hpp"

namespace {
// An added script sprite of that tag, else the play-screen member of that name when it is an
// engine object.
std::shared_ptr<FlxBasic> orderTarget(StompinLua& host, PlayState& game, const std::string& name) {
    if (auto it = game.modchartSprites.find(name); it != game.modchartSprites.end()) {
        auto* made = dynamic_cast<ModchartSprite*>(it->second.get());
        if (made && made->wasAdded) return it->second;
    }
    return std::dynamic_pointer_cast<FlxBasic>(Reflect::getField(host.playValue(), name).getObject());
}

int indexIn(const PlayState& game, const std::shared_ptr<FlxBasic>& object) {
    auto it = std::find(game.members.begin(), game.members.end(), object);
    return it == game.members.end() ? -1 : static_cast<int>(it - game.members.begin());
}
}  // namespace

Result StompinLua::removeFromGroup(const Value& owner, const std::string& name, int64_t index, bool keepAlive,
                                   const std::function<Result(const Result&)>& report) {
    Value member = Reflect::getField(owner, name);
    if (auto group = std::dynamic_pointer_cast<FlxGroupBase>(member.getObject())) {
        auto elements = group->basicMembers();
        // An index past the end names nothing: nothing to take out.
        if (index < 0 || index >= static_cast<int64_t>(elements.size()) || !elements[index])
            return Result::ok();
        std::shared_ptr<FlxBasic> element = elements[static_cast<size_t>(index)];
        if (!keepAlive) element->kill();
        group->removeBasic(element, true);
        if (!keepAlive) element->destroy();
        return Result::ok();
    }
    auto array = member.getArray();
    if (!array) return Result::ok();
    Value element = Reflect::getIndex(member, index);
    auto it = std::find(array->begin(), array->end(), element);
    if (it == array->end()) return Result::ok();
    array->erase(it);
    // A C++ list is seen as a copy: store the shortened list back through the member.
    return report(Reflect::setField(owner, name, member));
}

void StompinLua::addOrderFunctions() {
    helper.add_callback("getObjectOrder", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok(-1);
        const std::string name = a.str(0);
        auto object = orderTarget(*this, *game, name);
        if (!object) {
            luaTrace("Object " + name + " doesn't exist!");
            return Result::ok(-1);
        }
        return Result::ok(indexIn(*game, object));
    });

    helper.add_callback("setObjectOrder", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        const std::string name = a.str(0);
        auto object = orderTarget(*this, *game, name);
        if (!object) {
            luaTrace("Object " + name + " doesn't exist!");
            return Result::ok();
        }
        // The position counts in the list after the removal; past the end appends.
        const int64_t position = a.integer(1);
        game->remove(object, true);
        game->insert(
            static_cast<int>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(game->members.size()))),
            object);
        return Result::ok();
    });

    helper.add_callback("removeFromGroup", [this](const LuaArgs& a) -> Result {
        if (!playState()) return Result::ok();
        return removeFromGroup(playValue(), a.str(0), a.integer(1), a.raw(2).toBool(),
                               [this](const Result& write) { return reportWrite(write); });
    });
}
