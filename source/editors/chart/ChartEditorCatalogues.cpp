/*
 * Builds the editor's name lists from a text list or built-in table first, then from the content
 * folders. folders() gives the folders in search order and namesIn() turns one folder's files into
 * names. A set of names already seen drops later repeats, so the earliest source wins and the
 * order of the folders matters. The folders are listed again on each call.
 */
#include "editors/chart/ChartEditorCatalogues.hpp"

#include <set>

#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "core/StringTools.hpp"
#include "songdata/ChartingStatics.hpp"

namespace {
// The size test comes first because the subtraction is unsigned: for "a" and ".lua" it would wrap
// round to a huge position.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

// The order is the search order: mods/, the active mod folder, then assets/. Each path ends with a
// slash, which namesIn() relies on when it joins folder and entry.
std::vector<std::string> ChartEditorCatalogues::folders(const std::string& sub, bool withAssets) {
    std::vector<std::string> out{"mods/" + sub + "/"};
    // The active mod folder is a plain name under mods/; anything else names no folder here.
    const std::string& mod = Paths::currentModDirectory;
    if (!mod.empty() && isScriptableType(mod)) out.push_back("mods/" + mod + "/" + sub + "/");
    if (withAssets) out.push_back("assets/" + sub + "/");
    return out;
}

std::vector<std::string> ChartEditorCatalogues::namesIn(const std::string& folder,
                                                        const std::string& extension) {
    std::vector<std::string> names;
    if (!Paths::isSafeKey(folder) || !FileSystem::isDirectory(folder)) return names;
    for (const std::string& entry : FileSystem::readDirectory(folder)) {
        // A subfolder is passed over even when its name ends with the extension.
        if (FileSystem::isDirectory(folder + entry) || !endsWith(entry, extension)) continue;
        // Cuts by length, so "bf.json" with ".json" gives "bf".
        names.push_back(entry.substr(0, entry.size() - extension.size()));
    }
    return names;
}

std::vector<std::string> ChartEditorCatalogues::characters() {
    std::vector<std::string> list = CoolUtil::coolTextFile(Paths::txt("characterList"));
    std::set<std::string> seen(list.begin(), list.end());
    // The "-dead" filter applies only to names found in the folders; a "-dead" line in the text
    // list stays.
    for (const std::string& folder : folders("characters", true))
        for (const std::string& name : namesIn(folder, ".json"))
            if (!endsWith(name, "-dead") && seen.insert(name).second) list.push_back(name);
    return list;
}

std::vector<std::string> ChartEditorCatalogues::stages() {
    std::vector<std::string> list;
    std::set<std::string> seen;
    // insert() reports whether the name was new, so one call both tests and records it.
    for (const std::string& line : CoolUtil::coolTextFile(Paths::txt("stageList")))
        if (seen.insert(line).second) list.push_back(line);
    for (const std::string& folder : folders("stages", true))
        for (const std::string& name : namesIn(folder, ".json"))
            if (seen.insert(name).second) list.push_back(name);
    // Keeps the result from ever being empty, so a caller can take the first entry.
    if (list.empty()) list.push_back("stage");
    return list;
}

std::vector<std::string> ChartEditorCatalogues::noteTypes() {
    // Works on a copy, and script names are only appended, so the built-in names keep their
    // indices.
    std::vector<std::string> list = ChartingStatics::noteTypeList;
    std::set<std::string> seen(list.begin(), list.end());
    for (const std::string& folder : folders("custom_notetypes", false))
        for (const std::string& name : namesIn(folder, ".lua"))
            if (seen.insert(name).second) list.push_back(name);
    return list;
}

// The number is the position in `types`, so the labels must be rebuilt when that list changes. For
// {"", "Foo"} the result is "" and "1. Foo".
std::vector<std::string> ChartEditorCatalogues::noteTypeLabels(const std::vector<std::string>& types) {
    std::vector<std::string> labels;
    for (size_t i = 0; i < types.size(); ++i)
        labels.push_back(i == 0 ? types[i] : std::to_string(i) + ". " + types[i]);
    return labels;
}

std::vector<std::pair<std::string, std::string>> ChartEditorCatalogues::events() {
    // `auto` drops the reference and makes a copy, so the shared built-in table is not added to.
    auto rows = builtInEvents();
    std::set<std::string> seen;
    for (const std::string& folder : folders("custom_events", false)) {
        for (const std::string& name : namesIn(folder, ".txt")) {
            // The same file name in mods/ and in the active mod folder gives one row, with the
            // description from mods/.
            if (name == "readme" || !seen.insert(name).second) continue;
            // A file that can't be read still gets its row, with an empty description.
            rows.emplace_back(name, FileSystem::getContent(folder + name + ".txt").value_or(""));
        }
    }
    return rows;
}

bool ChartEditorCatalogues::isScriptableType(const std::string& type) {
    if (type.empty() || type == "." || type == "..") return false;
    for (char c : type)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    // Refuses ".." anywhere in the name, so "a..b" fails as well.
    return type.find("..") == std::string::npos;
}

const std::vector<std::pair<std::string, std::string>>& ChartEditorCatalogues::builtInEvents() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, std::string>> rows = {
        {"", "Nothing. Yep, that's right."},
        {"Hey!",
         "Plays the \"Hey!\" animation from Hopscotch,\nValue 1: BF = Only Boyfriend, GF = Only Girlfriend,\n"
         "Something else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
        {"Set GF Speed",
         "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\n"
         "Used on Fresh during the beatbox parts.\n\nWarning: Value must be integer!"},
        {"Blackout Lights",
         "Value 1: 0 = Turn off, 1 = Blue, 2 = Green,\n3 = Pink, 4 = Red, 5 = Orange, Anything else = "
         "Random."},
        {"Kill Henchmen", "For Mom's songs, don't use this please, i love them :("},
        {"Add Camera Zoom",
         "Used on MATRON on that one \"hard\" part\nValue 1: Camera zoom add (Default: 0.015)\n"
         "Value 2: UI zoom add (Default: 0.03)\nLeave the values blank if you want to use Default."},
        {"BG Freaks Expression", "Should be used only in \"school\" Stage!"},
        {"Trigger BG Ghouls", "Should be used only in \"schoolEvil\" Stage!"},
        {"Play Animation",
         "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes to "
         "Idle\n\n"
         "Value 1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
        {"Camera Follow Pos",
         "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, for getting "
         "it "
         "back\nto normal, leave both values blank."},
        {"Alt Idle Animation",
         "Sets a speciied suffix after the idle animation name.\nYou can use this to trigger 'idle-alt' if "
         "you "
         "set\nValue 2 to -alt\n\nValue 1: Character to set (Dad, BF or GF)\nValue 2: New suffix (Leave it "
         "blank "
         "to disable)"},
        {"Screen Shake",
         "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, "
         "0.05\".\n"
         "The first number (1) is the duration.\nThe second number (0.05) is the intensity."},
        {"Change Character", "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
    };
    return rows;
}
