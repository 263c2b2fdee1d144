/*
 * Converts a menu character record between JSON and typed fields for editing. fromJson keeps the
 * whole record in `source` beside the fields it reads, and toJson starts from a copy of `source`
 * and writes the fields over it, so a field changed in memory wins over the kept record.
 */
#include "menus/MenuCharacterFile.hpp"

#include <algorithm>
#include <cctype>

namespace {
std::string trimmed(const std::string& s) {
    // An all-blank string has no first character to cut from, and substr would throw on npos.
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// An absent value becomes null only where the key already exists, so saving adds no key that the
// record lacked.
void putString(Json::Value& record, const char* key, const std::optional<std::string>& value) {
    if (value)
        record[key] = *value;
    else if (record.contains(key))
        record[key] = nullptr;
}
}  // namespace

MenuCharacterFile MenuCharacterFile::createDefault() {
    MenuCharacterFile file;
    file.idle_anim = "M Dad Idle";
    file.image = "Menu_Dad";
    file.position = {0, 0};
    file.scale = 1;
    file.confirm_anim = "M Dad Idle";
    // The written order of a new file.
    file.source = Json::Value::object();
    // The nulls only hold each key's place; toJson overwrites them with the fields set above.
    for (const char* key : {"idle_anim", "image", "position", "scale", "confirm_anim"})
        file.source[key] = nullptr;
    return file;
}

MenuCharacterFile MenuCharacterFile::fromJson(const Json::Value& record) {
    MenuCharacterFile file;
    file.source = record.is_object() ? record : Json::Value::object();
    file.image = Json::getString(file.source, "image");
    file.scale = Json::asNumber(Json::find(file.source, "scale"));
    // An element that is not a number is kept as 0, so the ones after it keep their index: ["a",
    // 5] reads as 0, 5.
    if (const Json::Value* list = Json::getArray(file.source, "position"))
        for (const auto& v : *list) file.position.push_back(Json::asNumber(&v).value_or(0));
    file.idle_anim = Json::getString(file.source, "idle_anim");
    file.confirm_anim = Json::getString(file.source, "confirm_anim");
    return file;
}

Json::Value MenuCharacterFile::toJson() const {
    Json::Value out = source;
    putString(out, "idle_anim", idle_anim);
    putString(out, "image", image);
    if (!position.empty() || out.contains("position")) {
        Json::Value list = Json::Value::array();
        for (double v : position) list.push_back(v);
        out["position"] = std::move(list);
    }
    if (scale)
        out["scale"] = *scale;
    else if (out.contains("scale"))
        out["scale"] = nullptr;
    putString(out, "confirm_anim", confirm_anim);
    return out;
}

std::string MenuCharacterFile::toText() const {
    return Json::stringify(toJson(), "\t");
}

std::string MenuCharacterFile::saveName(const std::string& imageName) {
    const std::string name = trimmed(imageName);
    // With no underscore the whole name is used. " Menu_Big Guy " is trimmed, cut to "Big Guy" and
    // becomes "bigguy.json"; an empty name gives just ".json".
    const auto cut = name.rfind('_');
    std::string piece = cut == std::string::npos ? name : name.substr(cut + 1);
    std::string out;
    for (char c : piece)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + ".json";
}
