#include "lua/ScriptAccess.hpp"

#include <string>

#include "reflect/ClassInfo.hpp"
#include "reflect/Registry.hpp"

namespace {
struct Entry {
    const char* name;
    ScriptAccess::Level level;
};

using enum ScriptAccess::Level;
constexpr Entry CLASSES[] = {
    // The game's state that scripts are meant to steer.
    {"PlayState", ReadWrite},
    {"Conductor", ReadWrite},
    {"flixel.FlxG", ReadWrite},
    {"StompinLua", ReadWrite},
    {"GameOverSubstate", ReadWrite},
    {"CoolUtil", ReadWrite},
    // Saved to disk, or deciding which files are read: a script may look, not change.
    {"ClientPrefs", ReadOnly},
    {"Highscore", ReadOnly},
    {"Achievements", ReadOnly},
    {"StoryMenuState", ReadOnly},
    {"PlayerSettings", ReadOnly},
    {"Paths", ReadOnly},
    {"WeekData", ReadOnly},
    {"StageData", ReadOnly},
    {"flixel.util.FlxSave", ReadOnly},
};
}  // namespace

ScriptAccess::Level ScriptAccess::ofClass(std::string_view className) {
    const ClassInfo* cls = Registry::find(className);
    if (!cls) return Hidden;
    for (const Entry& entry : CLASSES)
        if (cls->name() == entry.name) return entry.level;
    return Hidden;
}
