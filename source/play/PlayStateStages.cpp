// The play screen's built-in stage objects (play/stages/), one per stage id at most.
#include "play/PlayState.hpp"

BuiltInStage& PlayState::builtInStage(const std::string& id) {
    if (auto it = builtInStages_.find(id); it != builtInStages_.end()) return *it->second;
    // Ids without a built-in stage share the empty one, so a script cannot grow the map.
    std::unique_ptr<BuiltInStage> made = stageMaker ? stageMaker(id, *this) : nullptr;
    if (!made) return noBuiltInStage_;
    BuiltInStage& stage = *made;
    builtInStages_.emplace(id, std::move(made));
    return stage;
}

void PlayState::forEachBuiltInStage(const std::function<void(BuiltInStage&)>& visit) {
    for (auto& [id, stage] : builtInStages_) visit(*stage);
}
