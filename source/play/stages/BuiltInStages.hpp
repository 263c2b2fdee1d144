#pragma once

#include <memory>
#include <string>

class BuiltInStage;
class PlayState;

// The built-in stages by stage id. Static only.
class BuiltInStages {
public:
    // The stage object of `id` for `game`, or null for an id the game does not build.
    static std::unique_ptr<BuiltInStage> make(const std::string& id, PlayState& game);
    // Plugs make into the play screen (PlayState::stageMaker) and adds the stages' names to its
    // script table; after PlayState::registerMembers. Idempotent.
    static void install();
};
