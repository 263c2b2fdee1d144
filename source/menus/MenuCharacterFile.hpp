#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Json.hpp"

// A story-menu character file images/menucharacters/<name>.json. `source` keeps the record as
// read, so keys this game does not know survive a load and save.
struct MenuCharacterFile {
    std::optional<std::string> image;  // atlas images/menucharacters/<image>
    std::optional<double> scale;       // both axes
    std::vector<double> position;      // x, y drawing offset; missing elements count as 0
    std::optional<std::string> idle_anim;
    std::optional<std::string> confirm_anim;
    Json::Value source = Json::Value::object();

    // What the editor starts on, keys in the order a new file is written.
    static MenuCharacterFile createDefault();
    // Any object reads; a missing or mistyped key reads as absent.
    static MenuCharacterFile fromJson(const Json::Value& record);
    Json::Value toJson() const;
    // The file's text as the editor saves it: tab-indented JSON.
    std::string toText() const;

    double positionAt(size_t index) const { return index < position.size() ? position[index] : 0.0; }

    // The proposed file name for an image name: trimmed, the last piece after "_", lower-cased,
    // blanks removed, + ".json" ("Menu_Dad" gives "dad.json").
    static std::string saveName(const std::string& imageName);
};
