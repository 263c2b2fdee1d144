#pragma once

#include <string>
#include <utility>
#include <vector>

// The name lists the chart editor's tabs offer, built once when the editor opens from the text
// lists and the content folders as they are then. Folder listings come in name order.
class ChartEditorCatalogues {
public:
    // Characters: the lines of data/characterList.txt as they are (repeats kept), then the
    // character files of mods/, the active mod folder and assets/ not listed yet ("-dead"
    // variants left out).
    static std::vector<std::string> characters();
    // Stages: the lines of data/stageList.txt once each, then the stage files of the same three
    // folders not listed yet; "stage" alone when nothing is found.
    static std::vector<std::string> stages();
    // Note types: the built-in names (index 0 the plain note), then the scripts of
    // mods/custom_notetypes and the active mod folder's, each name once.
    static std::vector<std::string> noteTypes();
    // The drop-down labels of `noteTypes`: "" for the plain note, else "<index>. <name>".
    static std::vector<std::string> noteTypeLabels(const std::vector<std::string>& types);
    // Events: the built-in [name, description] rows (row 0 is no event), then a row per text
    // file of mods/custom_events and the active mod folder's (not readme.txt), each name once.
    static std::vector<std::pair<std::string, std::string>> events();
    static const std::vector<std::pair<std::string, std::string>>& builtInEvents();

    // A note type that may name a script file under mods/: no separators, no ".." and no NUL.
    static bool isScriptableType(const std::string& type);

private:
    // Names of the files in `folder` ending with `extension`, the extension cut off; nothing
    // when the folder is missing or its name is unsafe.
    static std::vector<std::string> namesIn(const std::string& folder, const std::string& extension);
    // The folders of `sub` under mods/ and the active mod folder (and assets/ when asked).
    static std::vector<std::string> folders(const std::string& sub, bool withAssets);
};
