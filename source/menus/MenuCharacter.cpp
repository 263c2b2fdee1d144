/*
 * Picks a character file for a name and applies it to the sprite. changeCharacter resets the
 * sprite and chooses the path, with the mod folder ahead of the assets folder, then load reads
 * that file and sets frames, animations, scale and offset. The default character's file is the
 * last resort.
 */
#include "menus/MenuCharacter.hpp"

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"

MenuCharacter::MenuCharacter(double x0, const std::string& name) : FlxSprite(x0, 0) {
    changeCharacter(name);
}

void MenuCharacter::changeCharacter(const std::string& name) {
    if (name == character && !name.empty()) return;
    // The visible test matters for a new sprite: its `character` is empty too, yet the empty name
    // must still hide it.
    if (name.empty() && character.empty() && !visible) return;
    character = name;
    antialiasing = ClientPrefs::globalAntialiasing;
    visible = true;
    // load touches the scale only when the file's differs from 1, so a character at 1.5 would
    // otherwise pass its size on.
    scale.set(1, 1);
    updateHitbox();
    if (name.empty()) {
        visible = false;
        return;
    }

    const std::string file = "images/menucharacters/" + name + ".json";
    const std::string fallback = "assets/images/menucharacters/" + DEFAULT_CHARACTER + ".json";
    std::string path = fallback;
    if (Paths::isSafeKey(name)) {
        if (const std::string mod = Paths::modFolders(file); FileSystem::exists(mod))
            path = mod;
        else if (FileSystem::exists("assets/" + file))
            path = "assets/" + file;
    }
    if (!load(path) && path != fallback && !load(fallback)) visible = false;
}

// Returns false before changing anything on the sprite, so the caller can try another file.
bool MenuCharacter::load(const std::string& path) {
    const auto text = FileSystem::getContent(path);
    if (!text) {
        Log::trace(path + ": menu character file missing");
        return false;
    }
    const auto parsed = Json::parse(*text, path);
    if (!parsed || !parsed->is_object()) return false;
    const Json::Value& json = *parsed;

    if (auto frames = Paths::getSparrowAtlas("menucharacters/" + Json::getStringOr(json, "image")))
        setFrames(frames);
    animation.addByPrefix("idle", Json::getStringOr(json, "idle_anim"), FPS);
    animation.addByPrefix("confirm", Json::getStringOr(json, "confirm_anim"), FPS, false);

    const double characterScale = Json::getNumber(json, "scale", 1);
    if (characterScale != 1) {
        scale.set(characterScale, characterScale);
        updateHitbox();
    }
    const Json::Value* position = Json::getArray(json, "position");
    // Set after the hitbox update so that the file's offset is the one that stands.
    offset.set(Json::asNumber(position ? Json::at(*position, 0) : nullptr).value_or(0),
               Json::asNumber(position ? Json::at(*position, 1) : nullptr).value_or(0));
    animation.play("idle");
    return true;
}
