#pragma once

#include <string_view>

// Which classes scripts reach by name (getPropertyFromClass / setPropertyFromClass), and how.
// Scripts come from downloaded mods: a class that is not listed reads as no class at all, and
// the statics that are saved to disk (preferences, key bindings, scores, achievements, save
// data) and those that steer file paths can be read but not written.
namespace ScriptAccess {
enum class Level { Hidden, ReadOnly, ReadWrite };

// By the name a script uses (aliases resolved).
Level ofClass(std::string_view className);
}  // namespace ScriptAccess
