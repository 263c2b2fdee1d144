#include "app/StoryProgress.hpp"

#include "app/ClientPrefs.hpp"
#include "core/Log.hpp"
#include "save/FlxSave.hpp"

void StoryProgress::save() {
    Json::Value map = Json::Value::object();
    for (const auto& [week, done] : weekCompleted) map[week] = done;
    FlxSave& slot = ClientPrefs::mainSave();
    slot.set("weekCompleted", std::move(map));
    slot.flush();
}

void StoryProgress::load() {
    const Json::Value* stored = ClientPrefs::mainSave().get("weekCompleted");
    if (!stored) return;
    if (!stored->is_object()) {
        // A hand-edited save keeps the weeks already known.
        Log::trace("Save key \"weekCompleted\" is not a map of weeks; kept the one in memory");
        return;
    }
    std::map<std::string, bool> weeks;
    for (auto it = stored->begin(); it != stored->end(); ++it)
        if (it->is_boolean()) weeks[it.key()] = it->get<bool>();
    weekCompleted = std::move(weeks);
}
