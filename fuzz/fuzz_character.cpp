// A character file through the game's lookup (assets/characters/fuzz.json of a temp game folder,
// with a default character's file beside it for the fallback) into a Character built on the main
// thread of a headless game, so the file's values reach the sprite and its animations, then drawn
// with each animation and in two frames of the game's screen (headless, the draw runs down to the
// cameras, which have no renderer to take the pictures); or through the character editor's save
// and load. The temp folder holds a small atlas for each image the built-in characters name, with
// their frame prefixes, so mutated seeds still build animations.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzGame.hpp"
#include "characters/Character.hpp"

namespace {
void writeBuiltInAtlases() {
    const std::filesystem::path dir = std::filesystem::path(VSQ_SOURCE_DIR) / "assets/characters";
    std::map<std::string, std::vector<std::string>> prefixesByImage;  // characters share images
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto root = Json::parse(text.str(), "built-in");
        if (!root) continue;
        CharacterFile file = CharacterFile::fromJson(*root);
        if (file.image.empty()) continue;
        for (const auto& a : file.animations) prefixesByImage[file.image].push_back(a.name);
    }
    for (const auto& [image, prefixes] : prefixesByImage) FuzzTree::writeAtlas(image, prefixes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& game = FuzzGame::harness();
    // One screen for every run: each character is added to it and taken off again.
    static const std::shared_ptr<FlxState> screen = [&game] {
        FuzzTree::write("assets/characters/bf.json",
                        R"({"image": "fallback", "scale": 1, "sing_duration": 4,
                            "animations": [{"anim": "idle", "name": "idle", "fps": 24}]})");
        FuzzTree::writeAtlas("fallback", {"idle"});
        writeBuiltInAtlases();
        auto state = std::make_shared<FlxState>();
        game.pushState(state);
        return state;
    }();
    FuzzTree::write("assets/characters/fuzz.json", FuzzTree::text(data, size));

    // The last byte picks the path, so that a run costs about one parse.
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    if (pick & 1) {
        std::string path;
        CharacterFile file = Character::loadCharacterFile("fuzz", &path);
        if (file.position.size() < 2 || file.camera_position.size() < 2) std::abort();
        auto reread = Json::parse(Json::stringify(file.toJson(), "\t"), "fuzz-saved");
        if (!reread) std::abort();
        (void)CharacterFile::fromJson(*reread).toJson();
        return 0;
    }
    auto character = std::make_shared<Character>(0, 0, "fuzz", (pick & 2) != 0);
    screen->add(character);
    for (const auto& a : character->animationsArray) {
        character->playAnim(a.anim, true);
        character->draw();
    }
    character->dance();
    // A frame of the game: the character updates and is drawn with the rest of the screen.
    game.step(2, 1.0 / 60.0);
    screen->remove(character, true);
    character->destroy();
    return 0;
}
