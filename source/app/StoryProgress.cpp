/*
 * Holds the completed-week map and moves it to and from the main save slot. complete() edits the
 * map and passes it whole to save(), undoing the edit on a refusal, and load() swaps in the stored
 * map only once it has been fully read.
 */
#include "app/StoryProgress.hpp"

#include "app/ClientPrefs.hpp"
#include "core/Log.hpp"
#include "save/FlxSave.hpp"
#include "ui/NoticeBar.hpp"

bool StoryProgress::save() {
    Json::Value map = Json::Value::object();
    for (const auto& [week, done] : weekCompleted) map[week] = done;
    FlxSave& slot = ClientPrefs::mainSave();
    // Only a refusal for size counts as a failure here: after any other failed flush the result is
    // still true, so complete() keeps its mark.
    if (slot.setAndFlush("weekCompleted", std::move(map)) || !slot.lastFlushTooLarge()) return true;
    NoticeBar::post("Week progress not saved: " + slot.lastError());
    return false;
}

void StoryProgress::complete(const std::string& week) {
    auto found = weekCompleted.find(week);
    const std::optional<bool> previous =
        found == weekCompleted.end() ? std::nullopt : std::optional<bool>(found->second);
    weekCompleted[week] = true;
    if (save()) return;
    if (previous)
        weekCompleted[week] = *previous;
    else
        weekCompleted.erase(week);
}

void StoryProgress::load() {
    const Json::Value* stored = ClientPrefs::mainSave().get("weekCompleted");
    if (!stored) return;
    if (!stored->is_object()) {
        // A hand-edited save keeps the weeks already known.
        Log::trace("Save key \"weekCompleted\" is not a map of weeks; kept the one in memory");
        return;
    }
    // Filled aside, skipping entries that are not booleans; a stored empty object therefore
    // empties the map.
    std::map<std::string, bool> weeks;
    for (auto it = stored->begin(); it != stored->end(); ++it)
        if (it->is_boolean()) weeks[it.key()] = it->get<bool>();
    weekCompleted = std::move(weeks);
}
