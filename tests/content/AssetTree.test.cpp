// Walks the assets tree the content step built and checks what the game looks up by name.
#include <cairo.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>

#include "SongBook.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path ASSETS = fs::path(VSQ_RUNTIME_DIR) / "assets";

// Frames per animation prefix of a Sparrow atlas (frame names are prefix + 4 digits).
std::map<std::string, int> prefixes(const fs::path& xml) {
    std::map<std::string, int> out;
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) return out;
    for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
        const std::string name = st.attribute("name").value();
        if (name.size() > 4) ++out[name.substr(0, name.size() - 4)];
    }
    return out;
}

// Frames the game's prefix lookup would collect: every frame whose name starts with the prefix.
int framesMatching(const std::map<std::string, int>& atlas, const std::string& prefix) {
    int n = 0;
    for (const auto& [p, count] : atlas)
        if (p.rfind(prefix, 0) == 0) n += count;
    return n;
}

nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

struct OggInfo {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    double seconds = 0;
    double peak = 0;   // largest sample, full scale = 1
    long clipped = 0;  // samples at full scale
};

OggInfo probeOgg(const fs::path& p) {
    OggInfo info;
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) return info;
    const vorbis_info* vi = ov_info(&vf, -1);
    info.channels = vi->channels, info.rate = vi->rate;
    info.seconds = double(ov_pcm_total(&vf, -1)) / vi->rate;
    // Decode it all: a file that stops decoding part way is as broken as one that will not open.
    float** pcm = nullptr;
    int section = 0;
    long got;
    while ((got = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (int c = 0; c < info.channels; ++c)
            for (long i = 0; i < got; ++i) {
                const double v = std::fabs(pcm[c][i]);
                info.peak = std::max(info.peak, v);
                info.clipped += v >= 0.999;
            }
    }
    info.ok = got == 0;
    ov_clear(&vf);
    return info;
}

struct PngSize {
    int w = 0, h = 0;
};
PngSize pngSize(const fs::path& p) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    PngSize out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        out = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return out;
}

struct AtlasNeed {
    const char* atlas;  // under images/, no extension
    std::vector<std::string> prefixes;
    int minFrames = 1;
};

std::vector<std::string> alphabetPrefixes() {
    std::vector<std::string> out;
    for (char c = 'a'; c <= 'z'; ++c) out.push_back(std::string(1, c) + " lowercase");
    for (char c = 'A'; c <= 'Z'; ++c)
        out.push_back(std::string(1, c) + " capital"), out.push_back(std::string(1, c) + " bold");
    for (char c = '0'; c <= '9'; ++c)
        out.push_back(std::string(1, c)), out.push_back("bold" + std::string(1, c));
    for (const char* s : {"|",
                          "~",
                          "hashtag",
                          "$",
                          "%",
                          "(",
                          ")",
                          "*",
                          "+",
                          "-",
                          ":",
                          ";",
                          "<",
                          "=",
                          ">",
                          "@",
                          "[",
                          "]",
                          "^",
                          "_",
                          "period",
                          "comma",
                          "apostraphie",
                          "exclamation point",
                          "question mark",
                          "bold |",
                          "bold ~",
                          "bold #",
                          "bold $",
                          "bold %",
                          "bold (",
                          "bold )",
                          "bold *",
                          "bold +",
                          "bold -",
                          "bold :",
                          "bold ;",
                          "bold <",
                          "bold =",
                          "bold >",
                          "bold @",
                          "bold [",
                          "bold ]",
                          "bold ^",
                          "bold ,",
                          "PERIOD bold",
                          "APOSTRAPHIE bold",
                          "EXCLAMATION POINT bold",
                          "QUESTION MARK bold"})
        out.push_back(s);
    return out;
}

std::vector<std::string> noteSkinPrefixes() {
    return {"purple0",           "blue0",           "green0",           "red0",
            "pruple end hold",   "blue hold end",   "green hold end",   "red hold end",
            "purple hold piece", "blue hold piece", "green hold piece", "red hold piece",
            "arrowLEFT",         "arrowDOWN",       "arrowUP",          "arrowRIGHT",
            "left press",        "down press",      "up press",         "right press",
            "left confirm",      "down confirm",    "up confirm",       "right confirm"};
}

std::vector<std::string> splashPrefixes() {
    std::vector<std::string> out;
    for (const char* c : {"purple", "blue", "green", "red"})
        for (int i = 1; i <= 2; ++i) out.push_back(std::string("note splash ") + c + " " + std::to_string(i));
    return out;
}

}  // namespace

TEST(AssetTree, AtlasesHoldEveryPrefixTheGameLooksUp) {
    const std::vector<AtlasNeed> needs = {
        {"alphabet", alphabetPrefixes(), 2},
        {"checkboxThingie", {"Check Box unselected", "Check Box selecting animation"}},
        {"purpleNOTE_assets", noteSkinPrefixes()},
        {"quelmoredNOTE_assets", noteSkinPrefixes()},
        {"NOTE_assets", {"purple0", "blue0", "green0", "red0"}},
        {"noteSplashes", splashPrefixes(), 2},
        {"HURTnoteSplashes", splashPrefixes(), 2},
        {"campaign_menu_UI_assets",
         {"lock", "arrow left", "arrow push left", "arrow right", "arrow push right"}},
        {"mainmenu/menu_story_mode", {"story_mode basic", "story_mode white"}},
        {"mainmenu/menu_options", {"options basic", "options white"}},
        {"mainmenu/menu_credits", {"credits basic", "credits white"}},
        {"mainmenu/menu_donate", {"donate basic", "donate white"}},
        {"menucharacters/Menu_Dad", {"M Dad Idle"}, 2},
        {"pauseAlt/bfLol", {"funnyThing"}, 2},
        {"pauseAlt/pauseUI", {"bluereplay", "yellowreplay", "bluecancel", "cancelyellow"}},
        {"speech_bubble",
         {"speech bubble normal", "Speech Bubble Normal Open", "AHH speech bubble", "speech bubble loud open",
          "speech bubble middle", "Speech Bubble Middle Open", "AHH Speech Bubble middle",
          "speech bubble Middle loud open"},
         2},
        {"../shared/images/quelmor/intro/logoBumpin", {"logo bumpin"}, 2},
        {"../shared/images/quelmor/storymenu/lvl2", {"lvl2 intro", "lvl2 shake"}, 2},
    };
    for (const auto& need : needs) {
        const fs::path base = ASSETS / "images" / need.atlas;
        SCOPED_TRACE(need.atlas);
        ASSERT_TRUE(fs::exists(base.string() + ".png"));
        const auto atlas = prefixes(base.string() + ".xml");
        for (const auto& p : need.prefixes) EXPECT_GE(framesMatching(atlas, p), need.minFrames) << p;
    }
}

TEST(AssetTree, CharacterFilesNameAnimationsTheirAtlasHas) {
    // Animation, minimum frames: the game-over needs 13 frames of dying, and a player's miss
    // returns to the idle at its eleventh frame.
    const std::map<std::string, std::map<std::string, int>> required = {
        {"bf",
         {{"idle", 11},
          {"singLEFT", 2},
          {"singDOWN", 2},
          {"singUP", 2},
          {"singRIGHT", 2},
          {"singLEFTmiss", 2},
          {"singDOWNmiss", 2},
          {"singUPmiss", 2},
          {"singRIGHTmiss", 2},
          {"hey", 2},
          {"scared", 2},
          {"hurt", 2}}},
        {"bfquelmor", {{"firstDeath", 13}, {"deathLoop", 2}, {"deathConfirm", 2}}},
        {"gf",
         {{"danceLeft", 2},
          {"danceRight", 2},
          {"cheer", 2},
          {"sad", 2},
          {"scared", 2},
          {"singLEFT", 2},
          {"singDOWN", 2},
          {"singUP", 2},
          {"singRIGHT", 2}}},
        {"dad", {{"idle", 2}, {"singLEFT", 2}, {"singDOWN", 2}, {"singUP", 2}, {"singRIGHT", 2}}},
    };
    for (const auto& [name, anims] : required) {
        SCOPED_TRACE(name);
        const auto file = readJson(ASSETS / "characters" / (name + ".json"));
        ASSERT_TRUE(file.is_object());
        const std::string image = file["image"];
        const auto atlas = prefixes(ASSETS / "images" / (image + ".xml"));
        ASSERT_FALSE(atlas.empty()) << image;
        std::map<std::string, int> frames;
        for (const auto& a : file["animations"]) {
            const int n = framesMatching(atlas, a["name"].get<std::string>());
            // A prefix that also catches another animation's frames would mix two poses.
            EXPECT_EQ(n, atlas.count(a["name"]) ? atlas.at(a["name"]) : -1) << a["name"];
            frames[a["anim"]] = n;
        }
        for (const auto& [anim, minimum] : anims) EXPECT_GE(frames[anim], minimum) << anim;
        const auto icon =
            pngSize(ASSETS / "images" / "icons" / ("icon-" + file["healthicon"].get<std::string>() + ".png"));
        EXPECT_EQ(icon.w, 300);
        EXPECT_EQ(icon.h, 150);
        EXPECT_EQ(file["healthbar_colors"].size(), 3u);
    }
    EXPECT_EQ(pngSize(ASSETS / "images/icons/icon-face.png").w, 300);
}

TEST(AssetTree, MenuCharactersNameTheirAtlasPrefixes) {
    for (const char* name : {"bf", "gf", "dad"}) {
        SCOPED_TRACE(name);
        const auto file = readJson(ASSETS / "images/menucharacters" / (std::string(name) + ".json"));
        ASSERT_TRUE(file.is_object());
        const auto atlas =
            prefixes(ASSETS / "images/menucharacters" / (file["image"].get<std::string>() + ".xml"));
        EXPECT_GT(framesMatching(atlas, file["idle_anim"]), 0);
        EXPECT_GT(framesMatching(atlas, file["confirm_anim"]), 0);
    }
}

TEST(AssetTree, DefaultDialoguePortraitNamesItsAtlasPrefixes) {
    const auto file = readJson(ASSETS / "images/dialogue/bf.json");
    ASSERT_TRUE(file.is_object());
    EXPECT_TRUE(file.contains("dialogue_pos"));
    const auto atlas = prefixes(ASSETS / "images/dialogue" / (file["image"].get<std::string>() + ".xml"));
    bool talks = false;
    for (const auto& a : file["animations"]) {
        talks = talks || a["anim"] == "talk";
        EXPECT_GT(framesMatching(atlas, a["idle_name"]), 0);
        EXPECT_GT(framesMatching(atlas, a["loop_name"]), 0);
    }
    EXPECT_TRUE(talks) << "the dialogue editor starts on the expression \"talk\"";
}

TEST(AssetTree, EveryJsonFileParses) {
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(ASSETS)) {
        if (e.path().extension() != ".json") continue;
        ++count;
        EXPECT_FALSE(readJson(e.path()).is_discarded()) << e.path();
    }
    EXPECT_GT(count, 10);
}

TEST(AssetTree, NamedImagesExist) {
    for (const char* key : {"stageback",
                            "stagefront",
                            "stage_light",
                            "stagecurtains",
                            "sick",
                            "good",
                            "bad",
                            "shit",
                            "combo",
                            "ready",
                            "set",
                            "go",
                            "healthBar",
                            "timeBar",
                            "menuDesat",
                            "menuBGBlue",
                            "titlelogo",
                            "groovy",
                            "eventArrow",
                            "menudifficulties/hard",
                            "menudifficulties/wretched",
                            "storymenu/tutorial",
                            "storymenu/week1",
                            "menubackgrounds/menu_stage",
                            "Menu_Tracks",
                            "achievementgrid",
                            "lockedachievement",
                            "num0",
                            "num9",
                            "pauseAlt/pauseBG",
                            "speech_bubble",
                            "flixel/flixel-ui/img/box"})
        EXPECT_GT(pngSize(ASSETS / "images" / (std::string(key) + ".png")).w, 0) << key;
    for (const char* key : {"quelmor/intro/loadingBG", "quelmor/intro/bg", "quelmor/storymenu/lvl2",
                            "quelmor/storymenu/Level_selection_asset", "quelmor/mmenu/Edited_Menu",
                            "quelmor/mmenu/menu_vignette", "quelmor/optionsmenu/optionsBG", "midmevent",
                            "characters/quelmor", "characters/bf", "cave", "sky"})
        EXPECT_GT(pngSize(ASSETS / "shared/images" / (std::string(key) + ".png")).w, 0) << key;
    // 17 icons of 150 x 150 in one row, one per achievement.
    const auto grid = pngSize(ASSETS / "images/achievementgrid.png");
    EXPECT_EQ(grid.w, 17 * 150);
    EXPECT_EQ(grid.h, 150);
    for (const char* font : {"vcr.ttf", "pixel.otf", "nokiafc22.ttf", "monsterrat.ttf"})
        EXPECT_TRUE(fs::exists(ASSETS / "fonts" / font)) << font;
}

TEST(AssetTree, SoundsAndMusicDecode) {
    for (const char* name : {"scrollMenu", "confirmMenu", "cancelMenu", "missnote1", "missnote2", "missnote3",
                             "intro3", "intro2", "intro1", "introGo", "dialogue", "dialogueClose"}) {
        const auto info = probeOgg(ASSETS / "sounds" / (std::string(name) + ".ogg"));
        EXPECT_TRUE(info.ok) << name;
        EXPECT_EQ(info.channels, 2) << name;
        EXPECT_EQ(info.rate, 44100) << name;
        EXPECT_GT(info.seconds, 0.02) << name;
        EXPECT_LT(info.seconds, 1.0) << name;  // short menu sounds
    }
    for (const auto& name : content::musicNames()) {
        const auto info = probeOgg(ASSETS / "music" / (name + ".ogg"));
        EXPECT_TRUE(info.ok) << name;
        EXPECT_NEAR(info.seconds, content::composeMusic(name)->length, 0.001) << name;
        EXPECT_GT(info.peak, 0.1) << name << " is nearly silent";
        EXPECT_EQ(info.clipped, 0) << name;
    }
    // The title counts 102 BPM steps up to step 130 before its intro ends.
    EXPECT_GE(probeOgg(ASSETS / "music/quelmorMenu.ogg").seconds, 20.0);
}

TEST(AssetTree, SongsHaveTracksOfTheirLengthAndChartsInsideThem) {
    for (const auto& id : content::songIds()) {
        SCOPED_TRACE(id);
        const auto plan = content::composeSong(id);
        ASSERT_TRUE(plan);
        const auto inst = probeOgg(ASSETS / "songs" / id / "Inst.ogg");
        const auto voices = probeOgg(ASSETS / "songs" / id / "Voices.ogg");
        ASSERT_TRUE(inst.ok && voices.ok);
        EXPECT_NEAR(inst.seconds, plan->inst.length, 0.001);
        EXPECT_NEAR(voices.seconds, inst.seconds, 0.001);
        for (const auto* track : {&inst, &voices}) {
            EXPECT_GT(track->peak, 0.1) << "a track is nearly silent";
            EXPECT_EQ(track->clipped, 0);
        }
        EXPECT_GE(inst.seconds, 60.0);
        EXPECT_LE(inst.seconds, 120.0);
        for (const char* suffix : {"-hard", "-wretched"}) {
            const auto chart = readJson(ASSETS / "data" / id / (id + suffix + ".json"));
            ASSERT_TRUE(chart.is_object()) << suffix;
            int notes = 0;
            std::set<bool> sides;
            for (const auto& section : chart["song"]["notes"]) {
                EXPECT_EQ(section["lengthInSteps"], 16);
                for (const auto& n : section["sectionNotes"]) {
                    const double t = n[0], sustain = n[2];
                    const int lane = n[1];
                    EXPECT_GE(t, 0);
                    EXPECT_LE((t + sustain) / 1000.0, inst.seconds);
                    EXPECT_TRUE(lane >= 0 && lane < 8);
                    sides.insert(section["mustHitSection"].get<bool>() == (lane < 4));
                    ++notes;
                }
            }
            EXPECT_GT(notes, 50) << suffix;
            EXPECT_TRUE(sides.count(true)) << "the player never sings";
        }
    }
}

TEST(AssetTree, WeeksListSongsThatExist) {
    std::ifstream list(ASSETS / "weeks/weekList.txt");
    std::string week;
    int weeks = 0;
    while (std::getline(list, week)) {
        if (week.empty()) continue;
        ++weeks;
        SCOPED_TRACE(week);
        const auto file = readJson(ASSETS / "weeks" / (week + ".json"));
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file["weekCharacters"].size(), 3u);
        EXPECT_TRUE(fs::exists(ASSETS / "images/storymenu" / (week + ".png")));
        for (const auto& song : file["songs"]) {
            std::string path = song[0];
            for (auto& c : path) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(fs::exists(ASSETS / "songs" / path / "Inst.ogg")) << path;
            EXPECT_TRUE(fs::exists(ASSETS / "data" / path / (path + "-hard.json"))) << path;
            EXPECT_TRUE(fs::exists(ASSETS / "data" / path / (path + "-wretched.json"))) << path;
        }
    }
    EXPECT_EQ(weeks, 2);
    const auto stage = readJson(ASSETS / "stages/stage.json");
    for (const char* key : {"boyfriend", "girlfriend", "opponent"}) EXPECT_EQ(stage[key].size(), 2u) << key;
    EXPECT_TRUE(fs::exists(ASSETS / "data/tutorial/tutorial.json"));
}
