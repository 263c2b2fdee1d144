// Walks the assets tree the content step built and checks what the game looks up by name.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>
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
#include <thread>
#include <tuple>
#include <utility>

#include "SongBook.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// The root comes from a compile-time definition, so the tests read the built tree whatever the
// working directory is.
const fs::path ASSETS = fs::path(VSQ_RUNTIME_DIR) / "assets";

// Frames per animation prefix of a Sparrow atlas (frame names are prefix + 4 digits).
std::map<std::string, int> prefixes(const fs::path& xml) {
    std::map<std::string, int> out;
    pugi::xml_document doc;
    // An atlas that cannot be read gives an empty map. Lookups in it then count 0 frames, so the
    // caller's minimum fails instead of the helper.
    if (!doc.load_file(xml.c_str())) return out;
    for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
        const std::string name = st.attribute("name").value();
        // The last four characters are cut off as the frame number: "purple00003" counts towards
        // "purple0". Names of four characters or fewer have no prefix left and are skipped.
        if (name.size() > 4) ++out[name.substr(0, name.size() - 4)];
    }
    return out;
}

// Frames the game's prefix lookup would collect: every frame whose name starts with the prefix.
int framesMatching(const std::map<std::string, int>& atlas, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test. In an atlas with "purple0" and "purple hold piece", the prefix "purple" would collect
    // the frames of both.
    for (const auto& [p, count] : atlas)
        if (p.rfind(prefix, 0) == 0) n += count;
    return n;
}

// The sheet regions an animation's frames use: frames that look alike share one.
int regionsOf(const fs::path& xml, const std::string& prefix) {
    pugi::xml_document doc;
    // -1 keeps an unreadable atlas apart from one without matching frames, which gives 0.
    if (!doc.load_file(xml.c_str())) return -1;
    std::set<std::tuple<int, int, int, int>> regions;
    for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
        const std::string name = st.attribute("name").value();
        // The length test admits just the prefix plus four characters, so unlike framesMatching
        // this leaves out longer names that begin the same way. The set then merges frames that
        // point at the same rectangle.
        if (name.size() == prefix.size() + 4 && name.rfind(prefix, 0) == 0)
            regions.insert({st.attribute("x").as_int(), st.attribute("y").as_int(),
                            st.attribute("width").as_int(), st.attribute("height").as_int()});
    }
    return int(regions.size());
}

// The untrimmed size of an atlas's first frame.
std::pair<int, int> frameSize(const fs::path& xml) {
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) return {0, 0};
    const auto st = doc.child("TextureAtlas").child("SubTexture");
    // pugixml returns 0 for a missing attribute, so an atlas whose first frame has no untrimmed
    // size looks the same as an unreadable one: {0, 0}.
    return {st.attribute("frameWidth").as_int(), st.attribute("frameHeight").as_int()};
}

// With exceptions turned off, bad syntax yields a discarded value instead of a throw. A missing
// file reads as empty input and ends the same way. Callers therefore test is_object or
// is_discarded before they look inside.
nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// What one full decode of a sound file found out. The defaults describe a file that would not
// open, so a caller has to look at ok before it trusts the numbers.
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
    // When opening fails there is no decoder state to clear, so returning early here skips
    // ov_clear.
    if (ov_fopen(p.c_str(), &vf) != 0) return info;
    const vorbis_info* vi = ov_info(&vf, -1);
    info.channels = vi->channels, info.rate = vi->rate;
    // The total counts samples per channel, so dividing by the rate gives seconds without regard
    // to the channel count: 88200 samples at 44100 are 2 s.
    info.seconds = double(ov_pcm_total(&vf, -1)) / vi->rate;
    // Decode it all: a file that stops decoding part way is as broken as one that will not open.
    float** pcm = nullptr;
    int section = 0;
    long got;
    // Each call returns the number of samples per channel it decoded, 0 at the end of the stream
    // and a negative code on an error. The buffer behind pcm belongs to the decoder and is valid
    // until the next call.
    while ((got = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (int c = 0; c < info.channels; ++c)
            for (long i = 0; i < got; ++i) {
                const double v = std::fabs(pcm[c][i]);
                info.peak = std::max(info.peak, v);
                // The comparison adds 1 or 0. Samples of all channels are counted, and 0.999
                // rather than 1 allows for the rounding of a lossy codec.
                info.clipped += v >= 0.999;
            }
    }
    // The loop also ends on a negative code, so only an exact 0 means the whole stream was
    // decoded.
    info.ok = got == 0;
    ov_clear(&vf);
    return info;
}

struct PngSize {
    int w = 0, h = 0;
};
PngSize pngSize(const fs::path& p) {
    // Cairo hands back a surface in an error state, not a null pointer, when the file cannot be
    // read. That makes the status test enough, and destroying the surface is right on both paths.
    // A failed load reports 0 x 0.
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    PngSize out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        out = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return out;
}

// One sheet and the animations it has to hold. minFrames applies to each prefix in the row, so it
// is the smallest count that suits them all.
struct AtlasNeed {
    const char* atlas;  // under images/, no extension
    std::vector<std::string> prefixes;
    int minFrames = 1;
};

// The letters and digits follow a pattern and are generated: "a lowercase", "A capital", "A bold",
// "0", "bold0". The signs have irregular names and are spelled out, such as "hashtag" in the plain
// face but "bold #" in the bold one.
std::vector<std::string> alphabetPrefixes() {
    std::vector<std::string> out;
    for (char c = 'a'; c <= 'z'; ++c) out.push_back(std::string(1, c) + " lowercase");
    for (char c = 'A'; c <= 'Z'; ++c)
        out.push_back(std::string(1, c) + " capital"), out.push_back(std::string(1, c) + " bold");
    // Bold digits have no space after "bold", while the bold signs below do. The lookup compares
    // characters, so the difference matters.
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

// Names are matched letter by letter, so odd spellings such as "pruple end hold" have to be the
// same in the atlas. Correcting one here alone would make the check fail.
std::vector<std::string> noteSkinPrefixes() {
    return {"purple0",           "blue0",           "green0",           "red0",
            "pruple end hold",   "blue hold end",   "green hold end",   "red hold end",
            "purple hold piece", "blue hold piece", "green hold piece", "red hold piece",
            "arrowLEFT",         "arrowDOWN",       "arrowUP",          "arrowRIGHT",
            "left press",        "down press",      "up press",         "right press",
            "left confirm",      "down confirm",    "up confirm",       "right confirm"};
}

// Four colours with two variants each give eight names, from "note splash purple 1" to "note
// splash red 2".
std::vector<std::string> splashPrefixes() {
    std::vector<std::string> out;
    for (const char* c : {"purple", "blue", "green", "red"})
        for (int i = 1; i <= 2; ++i) out.push_back(std::string("note splash ") + c + " " + std::to_string(i));
    return out;
}

}  // namespace

TEST(AssetTree, AtlasesHoldEveryPrefixTheGameLooksUp) {
    // Paths are relative to images/, so entries that start with "../shared" climb out to the
    // shared folder. Rows without a number need one frame per prefix. A row with 2 insists on a
    // real animation, and larger numbers come from the highest frame index played: holding frame
    // 11 takes 12 frames.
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
        // Stage props.
        {"halloween_bg", {"halloweem bg0", "halloweem bg lightning strike"}},
        {"convoy/bgConvoy", {"background convoy pink"}},
        {"gore/noooooo",
         {"Henchmen on rail", "henchmen death", "hench leg spin PINK", "hench arm spin PINK",
          "hench head spin PINK", "hench leg spin 2 PINK", "hench arm spin 2 PINK", "hench head spin 2 PINK"},
         2},
        {"gore/stupidBlood", {"blood"}, 2},
        {"convoy/convoyDrive", {"Convoy stage"}},
        // The dancers and the crowd play frames 0-14 / 0-13 and 15-29 of their prefixes.
        {"convoy/convoyDancer", {"bg dancer sketch PINK"}, 30},
        {"dojo/bgFreaks", {"BG girls group", "BG fangirls dissuaded"}, 30},
        {"christmas/upperBop", {"Upper Crowd Bob"}, 2},
        {"christmas/bottomBop", {"Bottom Level Boppers Idle", "Bottom Level Boppers HEY"}, 2},
        {"christmas/santa", {"santa idle in fear"}, 2},
        {"dojo/petals", {"PETALS ALL"}, 2},
        {"dojo/animatedEvilSchool", {"background 2"}, 2},
        {"dojo/bgGhouls", {"BG freaks glitch instance"}, 2},
        // The legacy dialogue box holds frame 4 (11 for the spirit) of the box's opening.
        {"dojo/pixelUI/dialogueBox-pixel", {"Text Box Appear", "Text Box Appear instance 1"}, 5},
        {"dojo/pixelUI/dialogueBox-prefectMad",
         {"PREFECT ANGRY IMPACT SPEECH", "PREFECT ANGRY IMPACT SPEECH instance 1"},
         5},
        {"dojo/pixelUI/dialogueBox-evil", {"Spirit Textbox spawn", "Spirit Textbox spawn instance 1"}, 12},
        {"dojo/prefectPortrait", {"Prefect Portrait Enter"}, 2},
        {"dojo/bfPortrait", {"Boyfriend portrait enter"}, 2},
        {"dojo/prefectCrazy", {"Prefect Pre Explosion"}, 2},
    };
    for (const auto& need : needs) {
        const fs::path base = ASSETS / "images" / need.atlas;
        // Adds the sheet's name to any failure below, because the message itself shows just the
        // prefix.
        SCOPED_TRACE(need.atlas);
        // A missing picture ends the test at once, while missing prefixes are collected, so one
        // run lists all that a sheet lacks.
        ASSERT_TRUE(fs::exists(base.string() + ".png"));
        const auto atlas = prefixes(base.string() + ".xml");
        for (const auto& p : need.prefixes) EXPECT_GE(framesMatching(atlas, p), need.minFrames) << p;
    }
}

TEST(AssetTree, CharacterFilesNameAnimationsTheirAtlasHas) {
    // Animation, minimum frames: the game-over needs 13 frames of dying, and a player's miss
    // returns to the idle at its eleventh frame.
    std::map<std::string, std::map<std::string, int>> required = {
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
    // The stage outfits play what their originals play; the harbour blows the girlfriend's hair.
    for (const char* bf : {"bf-car", "bf-christmas", "bf-pixel"}) required[bf] = required["bf"];
    required["bf-pixel"].erase("firstDeath");
    // The death animations of the pixel player live in a character of their own, with the same
    // minimum counts as the ordinary one.
    required["bf-pixel-dead"] = required["bfquelmor"];
    // The hair animations go in before the copies below are made. Assignment copies the whole map,
    // so anything added to "gf" afterwards would not reach the stage outfits.
    required["gf"]["hairBlow"] = 2, required["gf"]["hairFall"] = 2;
    for (const char* gf : {"gf-car", "gf-christmas", "gf-pixel"}) required[gf] = required["gf"];
    // The opponents share one set, which also asks for the "-alt" poses and "hey". The entry for
    // "dad" stays as listed above, without them.
    for (const char* opponent : {"mothkin", "dockhand", "vesper", "tinsel", "tinsel-hollow", "prefect",
                                 "prefect-angry", "prefect-spirit", "quelmor"})
        required[opponent] = {{"idle", 2},         {"singLEFT", 2},   {"singDOWN", 2},
                              {"singUP", 2},       {"singRIGHT", 2},  {"singLEFT-alt", 2},
                              {"singDOWN-alt", 2}, {"singUP-alt", 2}, {"singRIGHT-alt", 2},
                              {"hey", 2}};
    // Every character the game lists has a file.
    std::ifstream list(ASSETS / "data/characterList.txt");
    // The check runs one way: a listed name must be in the table, but the table may hold
    // characters that the list leaves out.
    for (std::string name; std::getline(list, name);) {
        if (name.empty()) continue;
        EXPECT_TRUE(required.count(name)) << name << " is listed but not checked";
    }
    for (const auto& [name, anims] : required) {
        SCOPED_TRACE(name);
        const auto file = readJson(ASSETS / "characters" / (name + ".json"));
        ASSERT_TRUE(file.is_object());
        const std::string image = file["image"];
        const auto atlas = prefixes(ASSETS / "images" / (image + ".xml"));
        // An empty map means the atlas is missing or unreadable. Stopping here gives one clear
        // failure naming the image instead of one for every animation.
        ASSERT_FALSE(atlas.empty()) << image;
        std::map<std::string, int> frames;
        for (const auto& a : file["animations"]) {
            const int n = framesMatching(atlas, a["name"].get<std::string>());
            // A prefix that also catches another animation's frames would mix two poses.
            EXPECT_EQ(n, atlas.count(a["name"]) ? atlas.at(a["name"]) : -1) << a["name"];
            frames[a["anim"]] = n;
        }
        // Looking up an animation the file does not define inserts a count of 0, so a missing
        // animation fails the minimum like one that is too short.
        for (const auto& [anim, minimum] : anims) EXPECT_GE(frames[anim], minimum) << anim;
        const auto icon =
            pngSize(ASSETS / "images" / "icons" / ("icon-" + file["healthicon"].get<std::string>() + ".png"));
        EXPECT_EQ(icon.w, 300);
        EXPECT_EQ(icon.h, 150);
        EXPECT_EQ(file["healthbar_colors"].size(), 3u);
    }
    EXPECT_EQ(pngSize(ASSETS / "images/icons/icon-face.png").w, 300);
}

// Slow animations are drawn on twos: each held frame is stored once, so the sheets that are on
// screen together stay small.
TEST(AssetTree, SlowAnimationsStoreTheirHeldFramesOnce) {
    // The third value is an upper limit on distinct sheet rectangles, not an exact count. As an
    // example, 15 frames held in pairs need 8 pictures, since the last one stands alone.
    const struct {
        const char* atlas;
        const char* prefix;
        int regions;  // of 15, 12, 16, 8 or 6 frames
    } cases[] = {
        {"characters/gf", "gf dance left", 8},
        {"characters/gfChristmas", "gf dance right", 8},
        {"characters/gfCar", "gf hair landing", 7},
        {"characters/BOYFRIEND", "bf death start", 9},
        {"characters/bfChristmas", "bf death confirm", 7},
        {"christmas/upperBop", "Upper Crowd Bob", 5},
        {"christmas/bottomBop", "Bottom Level Boppers Idle", 4},
    };
    for (const auto& c : cases) {
        const int stored = regionsOf(ASSETS / "images" / (std::string(c.atlas) + ".xml"), c.prefix);
        // The upper limit alone would accept -1 from an unreadable atlas and 0 from a misspelt
        // prefix, so both are ruled out first.
        EXPECT_GT(stored, 0) << c.atlas << " " << c.prefix;
        EXPECT_LE(stored, c.regions) << c.atlas << " " << c.prefix;
    }
}

TEST(AssetTree, MenuCharactersNameTheirAtlasPrefixes) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(ASSETS / "images/menucharacters")) {
        // The folder holds the sheets and atlases next to the descriptions; just the descriptions
        // are followed, and each leads to its atlas through its "image" field.
        if (e.path().extension() != ".json") continue;
        ++count;
        SCOPED_TRACE(e.path().filename().string());
        const auto file = readJson(e.path());
        ASSERT_TRUE(file.is_object());
        const auto atlas =
            prefixes(ASSETS / "images/menucharacters" / (file["image"].get<std::string>() + ".xml"));
        EXPECT_GT(framesMatching(atlas, file["idle_anim"]), 0);
        EXPECT_GT(framesMatching(atlas, file["confirm_anim"]), 0);
    }
    // The player, the girlfriend and one opponent per week.
    EXPECT_EQ(count, 9);
}

TEST(AssetTree, DialoguePortraitsNameTheirAtlasPrefixes) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(ASSETS / "images/dialogue")) {
        if (e.path().extension() != ".json") continue;
        ++count;
        SCOPED_TRACE(e.path().filename().string());
        const auto file = readJson(e.path());
        ASSERT_TRUE(file.is_object());
        EXPECT_TRUE(file.contains("dialogue_pos"));
        const auto atlas = prefixes(ASSETS / "images/dialogue" / (file["image"].get<std::string>() + ".xml"));
        // Collects the expression names so that the required ones can be looked up after the loop,
        // whatever order the file lists them in.
        std::set<std::string> anims;
        for (const auto& a : file["animations"]) {
            anims.insert(a["anim"].get<std::string>());
            // Each form's prefix names its own frames only: no prefix is the start of another.
            for (const char* form : {"idle_name", "loop_name"}) {
                const std::string prefix = a[form];
                EXPECT_GT(framesMatching(atlas, prefix), 0) << prefix;
                // Same exact-match rule as for the characters: frames found by prefix must equal
                // frames stored under that very name, and -1 stands for a name that is absent.
                EXPECT_EQ(framesMatching(atlas, prefix), atlas.count(prefix) ? atlas.at(prefix) : -1)
                    << prefix;
            }
        }
        // The dialogue editor starts on "talk"; the dialogue files use the angry ones.
        for (const char* anim : {"talk", "angry", "center-angry"}) EXPECT_TRUE(anims.count(anim)) << anim;
        // The box sizes a portrait to floor(width * 0.7 * scale); the art is drawn at the size it
        // is shown, so that lands on the frame's own width: one texel per screen pixel.
        const auto [w, h] =
            frameSize(ASSETS / "images/dialogue" / (file["image"].get<std::string>() + ".xml"));
        // An unreadable atlas gives 0 x 0, and a width of 0 would satisfy the next check. The
        // height test is what exposes it.
        EXPECT_GT(h, 0);
        // The scale has to be just above 1 / 0.7, because floor drops the fraction. At a width of
        // 392, a scale of 1.43 gives 392.39 and so 392, while 1.42 gives 389.6 and so 389, which
        // fails.
        EXPECT_EQ(int(std::floor(w * 0.7 * file["scale"].get<double>())), w);
        // A played form's offsets replace the centring a scaled-down 560 px bust had, which drew
        // it (560 - 392) / 2 px right and down of its box: the offsets keep it there.
        for (const auto& a : file["animations"])
            for (const char* form : {"idle_offsets", "loop_offsets"}) {
                // For a frame 392 wide the offset must be -84. Halves are exact in a double, so
                // plain equality is enough here. Redrawing a portrait at another size means new
                // offsets in its file.
                EXPECT_EQ(a[form][0].get<double>(), -(560 - w) / 2.0) << a["anim"] << " " << form;
                EXPECT_EQ(a[form][1].get<double>(), -(560 - h) / 2.0) << a["anim"] << " " << form;
            }
    }
    EXPECT_GE(count, 3);
    EXPECT_TRUE(fs::exists(ASSETS / "images/dialogue/bf.json")) << "the default portrait";
}

// Follows each line of a conversation to the files it depends on: the portrait must be readable,
// and the expression must be among that portrait's animations. A misspelling in either would
// otherwise show up only when the line is played.
TEST(AssetTree, DialogueFilesNamePortraitsAndExpressionsThatExist) {
    for (const char* song : {"backyard-stomp", "stalactite"}) {
        SCOPED_TRACE(song);
        const auto file = readJson(ASSETS / "data" / song / "dialogue.json");
        ASSERT_TRUE(file.is_object());
        ASSERT_FALSE(file["dialogue"].empty());
        for (const auto& line : file["dialogue"]) {
            const auto portrait =
                readJson(ASSETS / "images/dialogue" / (line["portrait"].get<std::string>() + ".json"));
            ASSERT_TRUE(portrait.is_object()) << line["portrait"];
            bool found = false;
            // Keeps an earlier match, so one animation with the right name is enough wherever it
            // stands in the list.
            for (const auto& a : portrait["animations"]) found = found || a["anim"] == line["expression"];
            EXPECT_TRUE(found) << line["expression"];
            EXPECT_TRUE(line["boxState"] == "normal" || line["boxState"] == "angry");
            EXPECT_FALSE(line["text"].get<std::string>().empty());
        }
    }
    // The pixel week's legacy files: ":speaker:text" lines.
    for (const char* song : {"prefect", "lilies", "brambles"}) {
        // The file name repeats the song's: data/prefect/prefectDialogue.txt.
        std::ifstream in(ASSETS / "data" / song / (std::string(song) + "Dialogue.txt"));
        int lines = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            ++lines;
            EXPECT_EQ(line[0], ':') << line;
            // The search starts at position 1 to pass over the leading colon. In ":bf:Hello" it
            // finds the second one at position 3.
            EXPECT_NE(line.find(':', 1), std::string::npos) << line;
        }
        // A file that does not open yields no lines and would pass the loop untouched, so the
        // count is what detects it.
        EXPECT_GT(lines, 0) << song;
    }
}

TEST(AssetTree, EveryJsonFileParses) {
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(ASSETS)) {
        if (e.path().extension() != ".json") continue;
        ++count;
        // This covers syntax alone, for all JSON files below the root, including ones the other
        // tests never name. Their content is checked elsewhere.
        EXPECT_FALSE(readJson(e.path()).is_discarded()) << e.path();
    }
    // A low floor that shows the walk reached the tree; it need not follow the number of files.
    EXPECT_GT(count, 10);
}

TEST(AssetTree, NamedImagesExist) {
    // Loading the picture and asking for a width above 0 covers both a missing file and one that
    // is not a readable PNG.
    for (const char* key :
         {"stageback", "stagefront", "stage_light", "stagecurtains", "sick", "good", "bad", "shit", "combo",
          "ready", "set", "go", "healthBar", "timeBar", "menuDesat", "menuBGBlue", "titlelogo", "groovy",
          "eventArrow", "menudifficulties/hard", "menudifficulties/wretched", "storymenu/tutorial",
          "storymenu/week1", "menubackgrounds/menu_stage", "Menu_Tracks", "achievementgrid",
          "lockedachievement", "num0", "num9", "pauseAlt/pauseBG", "speech_bubble",
          "flixel/flixel-ui/img/box",
          // Stills of the later weeks' stages, screens and pixel UI.
          "halloween_bg_low", "harbor/sky", "harbor/city", "harbor/win0", "harbor/win1", "harbor/win2",
          "harbor/win3", "harbor/win4", "harbor/behindTrain", "harbor/street", "convoy/convoySunset",
          "gore/metalPole", "gore/coldHeartKiller", "convoy/fastCarLol", "christmas/bgWalls",
          "christmas/bgEscalator", "christmas/christmasTree", "christmas/fgSnow", "christmas/evilBG",
          "christmas/evilTree", "christmas/evilSnow", "dojo/dojoSky", "dojo/dojoSchool", "dojo/dojoStreet",
          "dojo/dojoTreesBack", "dojo/animatedEvilSchool_low", "dojo/spiritFaceForward",
          "dojo/pixelUI/hand_textbox", "pixelUI/sick-pixel", "pixelUI/good-pixel", "pixelUI/bad-pixel",
          "pixelUI/shit-pixel", "pixelUI/combo-pixel", "pixelUI/ready-pixel", "pixelUI/set-pixel",
          "pixelUI/date-pixel", "storymenu/week2", "storymenu/week7"})
        EXPECT_GT(pngSize(ASSETS / "images" / (std::string(key) + ".png")).w, 0) << key;
    // All ten digits are tested here, while the ordinary set above is sampled by its first and
    // last.
    for (int d = 0; d < 10; ++d)
        EXPECT_GT(pngSize(ASSETS / "images/pixelUI" / ("num" + std::to_string(d) + "-pixel.png")).w, 0);
    // The train crosses the whole view on every pass.
    EXPECT_GE(pngSize(ASSETS / "images/harbor/train.png").w, 3800);
    // The lit windows lie exactly over the city.
    const auto city = pngSize(ASSETS / "images/harbor/city.png");
    for (int i = 0; i < 5; ++i) {
        const auto win = pngSize(ASSETS / "images/harbor" / ("win" + std::to_string(i) + ".png"));
        EXPECT_EQ(win.w, city.w);
        EXPECT_EQ(win.h, city.h);
    }
    // The school's sky, building and street are blown up to one width: they share it.
    const auto sky = pngSize(ASSETS / "images/dojo/dojoSky.png");
    EXPECT_EQ(pngSize(ASSETS / "images/dojo/dojoSchool.png").w, sky.w);
    EXPECT_EQ(pngSize(ASSETS / "images/dojo/dojoStreet.png").w, sky.w);
    for (const char* key : {"quelmor/intro/loadingBG", "quelmor/intro/bg", "quelmor/storymenu/lvl2",
                            "quelmor/storymenu/Level_selection_asset", "quelmor/mmenu/Edited_Menu",
                            "quelmor/mmenu/menu_vignette", "quelmor/optionsmenu/optionsBG", "midmevent",
                            "characters/quelmor", "characters/bf", "cave", "sky"})
        EXPECT_GT(pngSize(ASSETS / "shared/images" / (std::string(key) + ".png")).w, 0) << key;
    // The preload screen keeps the player's picture all run and no screen draws it: it is no
    // bigger than one of his frames, not a copy of his sheet.
    const auto preloaded = pngSize(ASSETS / "shared/images/characters/bf.png");
    const auto [playerW, playerH] = frameSize(ASSETS / "images/characters/BOYFRIEND.xml");
    // Areas are compared, so the shape may differ from a frame's. A missing picture would pass
    // with area 0, but the list just above already requires this one to load.
    EXPECT_LE(preloaded.w * preloaded.h, playerW * playerH);
    // 17 icons of 150 x 150 in one row, one per achievement.
    const auto grid = pngSize(ASSETS / "images/achievementgrid.png");
    EXPECT_EQ(grid.w, 17 * 150);
    EXPECT_EQ(grid.h, 150);
    // Each cell shows an icon of its own.
    cairo_surface_t* cells =
        cairo_image_surface_create_from_png((ASSETS / "images/achievementgrid.png").c_str());
    // If the picture cannot be loaded the cells are skipped; the size checks above have already
    // failed in that case.
    if (cairo_surface_status(cells) == CAIRO_STATUS_SUCCESS) {
        // Rows may be padded, so the step from one row to the next has to come from cairo and not
        // from the width.
        const int stride = cairo_image_surface_get_stride(cells);
        const unsigned char* data = cairo_image_surface_get_data(cells);
        std::set<std::string> seen;
        for (int cell = 0; cell < 17; ++cell) {
            // Gathers one cell's pixels into a string, 150 rows of 600 bytes at 4 bytes per pixel.
            // Cell 2 starts 1200 bytes into each row. A set of these strings refuses a second
            // identical icon, and the test reads that from the insert's result.
            std::string pixels;
            for (int y = 0; y < 150; ++y)
                pixels.append(reinterpret_cast<const char*>(data + y * stride + cell * 150 * 4), 150 * 4);
            EXPECT_TRUE(seen.insert(pixels).second) << "cell " << cell << " repeats another";
        }
    }
    cairo_surface_destroy(cells);
    for (const char* font : {"vcr.ttf", "pixel.otf", "nokiafc22.ttf", "monsterrat.ttf"})
        EXPECT_TRUE(fs::exists(ASSETS / "fonts" / font)) << font;
}

TEST(AssetTree, SoundsAndMusicDecode) {
    for (const char* name : {"scrollMenu", "confirmMenu", "cancelMenu", "missnote1", "missnote2", "missnote3",
                             "intro3", "intro2", "intro1", "introGo", "dialogue", "dialogueClose"}) {
        // The folder and extension are added here, so the tables hold the bare names.
        const auto info = probeOgg(ASSETS / "sounds" / (std::string(name) + ".ogg"));
        EXPECT_TRUE(info.ok) << name;
        EXPECT_EQ(info.channels, 2) << name;
        EXPECT_EQ(info.rate, 44100) << name;
        // The lower limit catches a file that decodes but holds next to nothing.
        EXPECT_GT(info.seconds, 0.02) << name;
        EXPECT_LT(info.seconds, 1.0) << name;  // short menu sounds
    }
    // The names come from the same song book that composes the music, so a new piece is tested
    // without touching this list.
    for (const auto& name : content::musicNames()) {
        const auto info = probeOgg(ASSETS / "music" / (name + ".ogg"));
        EXPECT_TRUE(info.ok) << name;
        // The decoded length must agree with the composed one to a millisecond, about 44 samples
        // at 44100 per second.
        EXPECT_NEAR(info.seconds, content::composeMusic(name)->length, 0.001) << name;
        EXPECT_GT(info.peak, 0.1) << name << " is nearly silent";
        EXPECT_EQ(info.clipped, 0) << name;
    }
    // The stages' and pixel week's sounds, with the shortest each may be: the train's cars start
    // passing 4.7 s into its sound.
    const std::map<std::string, double> longer = {
        {"thunder_1", 1.0},     {"thunder_2", 1.0},      {"Lights_Turn_On", 0.3},    {"Lights_Shut_off", 0.3},
        {"ANGRY", 0.2},         {"train_passes", 4.8},   {"dancerdeath", 0.2},       {"carPass0", 0.5},
        {"carPass1", 0.5},      {"intro3-pixel", 0.1},   {"intro2-pixel", 0.1},      {"intro1-pixel", 0.1},
        {"introGo-pixel", 0.1}, {"ANGRY_TEXT_BOX", 0.2}, {"pixelText", 0.02},        {"clickText", 0.05},
        {"Prefect_Dies", 3.2},  {"bsx_loss_sfx", 0.5},   {"bsx_loss_sfx-pixel", 0.5}};
    for (const auto& [name, minimum] : longer) {
        const auto info = probeOgg(ASSETS / "sounds" / (name + ".ogg"));
        EXPECT_TRUE(info.ok) << name;
        EXPECT_EQ(info.channels, 2) << name;
        EXPECT_GE(info.seconds, minimum) << name;
        EXPECT_LT(info.seconds, 10.0) << name;
        // Half the level asked of the music, which leaves room for quieter effects.
        EXPECT_GT(info.peak, 0.05) << name << " is nearly silent";
        EXPECT_EQ(info.clipped, 0) << name;
    }
    // The title counts 102 BPM steps up to step 130 before its intro ends.
    EXPECT_GE(probeOgg(ASSETS / "music/quelmorMenu.ogg").seconds, 20.0);
}

// Compares three accounts of the same song: the composed plan, the two encoded tracks and the
// charts of both difficulties. Lengths must agree and no note may outlast the music.
TEST(AssetTree, SongsHaveTracksOfTheirLengthAndChartsInsideThem) {
    for (const auto& id : content::songIds()) {
        SCOPED_TRACE(id);
        const auto plan = content::composeSong(id);
        ASSERT_TRUE(plan);
        const auto inst = probeOgg(ASSETS / "songs" / id / "Inst.ogg");
        const auto voices = probeOgg(ASSETS / "songs" / id / "Voices.ogg");
        // The comparisons below mean nothing for a track that stopped decoding, so both must be
        // complete first.
        ASSERT_TRUE(inst.ok && voices.ok);
        EXPECT_NEAR(inst.seconds, plan->inst.length, 0.001);
        // The instrumental and the voices are played together, so they are held to each other as
        // well as to the plan.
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
                // Sections are counted in steps, and 16 steps are four beats.
                EXPECT_EQ(section["lengthInSteps"], 16);
                for (const auto& n : section["sectionNotes"]) {
                    // Times in a chart are milliseconds, hence the division by 1000 wherever they
                    // meet a track's length in seconds.
                    const double t = n[0];
                    const int lane = n[1];
                    if (lane < 0) {
                        // An event: [time, -1, name, value 1, value 2].
                        EXPECT_EQ(n.size(), 5u);
                        EXPECT_FALSE(n[2].get<std::string>().empty());
                        EXPECT_LE(t / 1000.0, inst.seconds);
                        // Leaving here is required: the third element of an event is its name, and
                        // reading it as a sustain length below would throw.
                        continue;
                    }
                    const double sustain = n[2];
                    EXPECT_GE(t, 0);
                    // The end of a held note counts, not just its start: a note at 59000 with a
                    // sustain of 2000 needs a track of at least 61 s.
                    EXPECT_LE((t + sustain) / 1000.0, inst.seconds);
                    EXPECT_TRUE(lane >= 0 && lane < 8);
                    // Stores whether the note is the player's. Lanes 0 to 3 belong to the side the
                    // section names and 4 to 7 to the other one, so lane 5 in a section that is
                    // not the player's gives false == false, which is true.
                    sides.insert(section["mustHitSection"].get<bool>() == (lane < 4));
                    ++notes;
                }
            }
            // Events left the loop early, so this counts playable notes, for each difficulty on
            // its own.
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
            // Turns a display name into a folder name: "Frost Hollow" becomes "frost-hollow". The
            // cast is needed because tolower is undefined for negative values, which a plain char
            // can hold.
            for (auto& c : path) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(fs::exists(ASSETS / "songs" / path / "Inst.ogg")) << path;
            EXPECT_TRUE(fs::exists(ASSETS / "data" / path / (path + "-hard.json"))) << path;
            EXPECT_TRUE(fs::exists(ASSETS / "data" / path / (path + "-wretched.json"))) << path;
        }
    }
    // Pins the number of weeks in the list, and fails when the list itself cannot be opened.
    // Adding a week means changing it.
    EXPECT_EQ(weeks, 8);
    // The tutorial also needs a chart without a difficulty suffix, which the loop above does not
    // look for.
    EXPECT_TRUE(fs::exists(ASSETS / "data/tutorial/tutorial.json"));
    // The free-play test song sits in a week of its own that story mode does not show.
    const auto test = readJson(ASSETS / "weeks/test.json");
    // This file is read by name, since the loop follows the week list and need not come across it.
    ASSERT_TRUE(test.is_object());
    EXPECT_TRUE(test["hideStoryMode"].get<bool>());
    EXPECT_FALSE(test["hideFreeplay"].get<bool>());
    EXPECT_EQ(test["songs"][0][0], "Test");
}

TEST(AssetTree, StageFilesFrameTheCharactersOfEveryStage) {
    std::ifstream list(ASSETS / "data/stageList.txt");
    std::set<std::string> listed;
    for (std::string id; std::getline(list, id);)
        if (!id.empty()) listed.insert(id);
    const std::set<std::string> builtIn = {"stage",    "spooky", "harbor",     "convoy", "mall",
                                           "mallEvil", "school", "schoolEvil", "cave"};
    // Comparing sets ignores order and repeated lines, but fails both for a stage missing from the
    // list and for one listed that is not expected.
    EXPECT_EQ(listed, builtIn);
    for (const auto& id : builtIn) {
        SCOPED_TRACE(id);
        const auto stage = readJson(ASSETS / "stages" / (id + ".json"));
        ASSERT_TRUE(stage.is_object());
        // Each position is an x and y pair; the comparisons further down read the first element as
        // x.
        for (const char* key : {"boyfriend", "girlfriend", "opponent"})
            EXPECT_EQ(stage[key].size(), 2u) << key;
        // Works in both directions: the two school stages must have the flag set and the others
        // must have it cleared.
        EXPECT_EQ(stage["isPixelStage"].get<bool>(), id == "school" || id == "schoolEvil");
        EXPECT_GE(stage["defaultZoom"].get<double>(), 0.7);
        EXPECT_LE(stage["defaultZoom"].get<double>(), 1.2);
        // Left to right: opponent, girlfriend, player.
        EXPECT_LT(stage["opponent"][0].get<double>(), stage["girlfriend"][0].get<double>());
        EXPECT_LT(stage["girlfriend"][0].get<double>(), stage["boyfriend"][0].get<double>());
    }
}

TEST(AssetTree, ChartsNameStagesAndCharactersThatExist) {
    // Collected over the charts of all songs, because an event counts as used if any one song has
    // it.
    std::set<std::string> events;
    int tempoChanges = 0;
    for (const auto& id : content::songIds()) {
        SCOPED_TRACE(id);
        const auto chart = readJson(ASSETS / "data" / id / (id + "-hard.json"));
        ASSERT_TRUE(chart.is_object());
        const auto& song = chart["song"];
        // Reads the hard chart only; the stage and the three characters are references by name,
        // and each must lead to a file.
        EXPECT_TRUE(fs::exists(ASSETS / "stages" / (song["stage"].get<std::string>() + ".json")))
            << song["stage"];
        for (const char* who : {"player1", "player2", "player3"})
            EXPECT_TRUE(fs::exists(ASSETS / "characters" / (song[who].get<std::string>() + ".json")))
                << song[who];
        bool changes = false;
        for (const auto& section : song["notes"]) {
            changes = changes || section["changeBPM"].get<bool>();
            for (const auto& n : section["sectionNotes"])
                if (n[1].get<int>() < 0) events.insert(n[2].get<std::string>());
        }
        // Adds at most 1 per song, however many sections change the tempo, so the limit below
        // means two different songs.
        tempoChanges += changes;
    }
    EXPECT_GE(tempoChanges, 2);
    for (const char* e : {"Hey!", "Add Camera Zoom", "Change Character", "Kill Henchmen", "Trigger BG Ghouls",
                          "BG Freaks Expression", "Blackout Lights"})
        EXPECT_TRUE(events.count(e)) << e << " is never charted";
    // Characters a chart changes to are characters too.
    const auto frost = readJson(ASSETS / "data/frost-hollow/frost-hollow-hard.json");
    int changes = 0;
    for (const auto& section : frost["song"]["notes"]) {
        for (const auto& n : section["sectionNotes"]) {
            // The order of the tests matters: a note is dismissed by its lane before its third
            // element, a number there, is compared with an event name.
            if (n[1].get<int>() >= 0 || n[2] != "Change Character") continue;
            ++changes;
            // An event is laid out as time, -1, name, value 1, value 2, so index 4 is the second
            // value, which holds the new character.
            EXPECT_TRUE(fs::exists(ASSETS / "characters" / (n[4].get<std::string>() + ".json")));
        }
    }
    // Without this the test would pass on a chart that no longer changes any character.
    EXPECT_GT(changes, 0);
}

TEST(AssetTree, NevermoreRunsPastItsLastCameraStepAndHasAnEventsFile) {
    const auto chart = readJson(ASSETS / "data/nevermore/nevermore-hard.json");
    ASSERT_TRUE(chart.is_object());
    // Seconds per step, with four steps to a beat. At 180 BPM a step is 0.0833 s, and 1281 of them
    // take 106.75 s.
    const double stepSeconds = 60.0 / chart["song"]["bpm"].get<double>() / 4;
    // A single step length describes the whole song only while the tempo stays constant, so the
    // next check rests on this one.
    for (const auto& section : chart["song"]["notes"]) EXPECT_FALSE(section["changeBPM"].get<bool>());
    EXPECT_GT(probeOgg(ASSETS / "songs/nevermore/Inst.ogg").seconds, 1281 * stepSeconds);
    const auto events = readJson(ASSETS / "data/nevermore/events.json");
    ASSERT_TRUE(events.is_object());
    int count = 0;
    for (const auto& section : events["song"]["notes"])
        for (const auto& n : section["sectionNotes"]) {
            // A negative lane marks an event. Unlike a chart, this file may not mix in notes.
            EXPECT_LT(n[1].get<int>(), 0) << "the events file holds events only";
            ++count;
        }
    EXPECT_GT(count, 0);
}

TEST(AssetTree, PixelSheetsAndThePackerAtlasSplitEvenly) {
    // Note sheets are cut into a 4 x 5 grid, hold sheets into 4 x 2.
    for (const char* skin : {"purpleNOTE_assets", "HURTpurpleNOTE_assets"}) {
        SCOPED_TRACE(skin);
        const auto notes = pngSize(ASSETS / "images/pixelUI" / (std::string(skin) + ".png"));
        const auto ends = pngSize(ASSETS / "images/pixelUI" / (std::string(skin) + "ENDS.png"));
        // A picture that fails to load has size 0, and 0 divides evenly, so the width has to be
        // tested before the remainders mean anything.
        EXPECT_GT(notes.w, 0);
        EXPECT_EQ(notes.w % 4, 0);
        EXPECT_EQ(notes.h % 5, 0);
        EXPECT_GT(ends.w, 0);
        EXPECT_EQ(ends.w % 4, 0);
        EXPECT_EQ(ends.h % 2, 0);
    }
    // The school's tree loop plays frames 0 to 18 of a packer atlas: "name = x y width height".
    const auto sheet = pngSize(ASSETS / "images/dojo/dojoTrees.png");
    std::ifstream txt(ASSETS / "images/dojo/dojoTrees.txt");
    int frames = 0;
    for (std::string line; std::getline(txt, line);) {
        if (line.empty()) continue;
        // Takes what follows the equals sign, so names with spaces do no harm.
        std::istringstream in(line.substr(line.find('=') + 1));
        int x = -1, y = -1, w = -1, h = -1;
        in >> x >> y >> w >> h;
        // A line with too few numbers leaves h at -1 or 0 and is refused here. The sums keep the
        // rectangle inside the sheet: x = 90 with w = 20 needs a sheet at least 110 wide.
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= sheet.w && y + h <= sheet.h) << line;
        ++frames;
    }
    // Frames 0 to 18 make 19.
    EXPECT_GE(frames, 19);
}

TEST(AssetTree, DrawingGeneratorsReproduceTheTreeByteForByte) {
    // Each generator run again into a scratch folder of its own writes exactly what the build wrote.
    const std::vector<std::string> programs = {"GenScenery", "GenCast", "GenPixel", "GenDialogue"};
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path scratch = fs::temp_directory_path() / ("vsq_content_regen_" + std::to_string(::getpid()));
    // Sized before any thread starts and never resized, so each thread can write its own slot
    // without a lock. The -1 marks a program that has not reported.
    std::vector<int> status(programs.size(), -1);
    std::vector<std::thread> runs;
    for (size_t i = 0; i < programs.size(); ++i) {
        fs::create_directories(scratch / programs[i]);
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The rest is shared by reference and outlives the threads, which are joined below.
        runs.emplace_back([&, i] {
            const fs::path tool = fs::path(VSQ_BUILD_DIR) / "tools" / programs[i];
            // Quotes keep paths with spaces in one piece when the shell splits the command. The
            // output folder is the tool's single argument.
            const std::string command =
                "\"" + tool.string() + "\" \"" + (scratch / programs[i]).string() + "\"";
            status[i] = std::system(command.c_str());
        });
    }
    // All threads must have ended before any status or output file is read.
    for (auto& r : runs) r.join();
    for (size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(programs[i]);
        ASSERT_EQ(status[i], 0);
        const fs::path out = scratch / programs[i];
        int files = 0;
        for (const auto& e : fs::recursive_directory_iterator(out)) {
            if (!e.is_regular_file()) continue;
            ++files;
            // The path below the scratch folder is the path below the asset root, which is how an
            // output finds its counterpart.
            const fs::path relative = fs::relative(e.path(), out);
            // The comparison starts from the generated files, so assets made by other means are
            // left alone. EXPECT_TRUE on the result reports the path without printing both files'
            // bytes.
            EXPECT_TRUE(readFile(e.path()) == readFile(ASSETS / relative)) << relative;
        }
        // A tool that exits with 0 but writes nothing would otherwise pass.
        EXPECT_GT(files, 5);
    }
    fs::remove_all(scratch);
}

// The play screen's camera zooms and flash for its last song compare the chart's name exactly.
TEST(AssetTree, TheLastSongsChartsCarryTheNameItsCameraRuleMatches) {
    for (const char* suffix : {"-hard", "-wretched"}) {
        const auto chart =
            readJson(ASSETS / "data/nevermore" / (std::string("nevermore") + suffix + ".json"));
        ASSERT_TRUE(chart.is_object()) << suffix;
        // The outer "song" is the chart object and the inner one its name. Case counts too:
        // "Nevermore" would not match.
        EXPECT_EQ(chart["song"]["song"], "nevermore") << suffix;
    }
}
