#pragma once

// Private to play/stages: the builder of a stage's names on the play screen's table.
#include <memory>
#include <string>
#include <vector>

#include "play/PlayState.hpp"
#include "reflect/ClassBuilder.hpp"

// Adds the names of the stage class S to the play screen's table ("PlayState"), where scripts
// have always found them. Each reaches the screen's stage object of class S
// (PlayState::builtInStage), which is made empty when another stage is played, so the names read
// their defaults there. PlayStateMembers.cpp keeps each name's place in the table.
template <class S>
class StageMembers {
public:
    StageMembers() : builder_("PlayState") {}

    // A field, written by the loose rules (ClassBuilder::looseField).
    template <class U>
    StageMembers& field(const std::string& name, U S::*ptr, Need need = Need::Optional,
                        const std::string& type = "") {
        builder_.looseFieldVia(name, reach, ptr, need, type);
        return *this;
    }

    // A tween or timer, which scripts cannot hold: it reads null and takes only null.
    template <class U>
    StageMembers& opaque(const std::string& name, std::shared_ptr<U> S::*ptr, const std::string& type) {
        Member m;
        m.name = name;
        m.type = type;
        m.get = [](void*, const Place&) { return Value(); };
        m.set = [ptr, name](void* self, const Value& v) -> std::optional<std::string> {
            if (!v.isNull())
                return "cannot set " + name + ": expected null, got " + std::string(v.describe());
            (reach(*static_cast<PlayState*>(self)).*ptr).reset();
            return std::nullopt;
        };
        builder_.info().addMember(std::move(m));
        return *this;
    }

    // A routine without arguments.
    StageMembers& method(const std::string& name, void (S::*fn)()) {
        builder_.method(name, [fn](PlayState& game, const std::vector<Value>&) { (reach(game).*fn)(); });
        return *this;
    }

private:
    static S& reach(PlayState& game) { return game.builtInStage<S>(); }

    ClassBuilder<PlayState> builder_;
};
