#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.hpp"
#include "reflect/Value.hpp"
#include "songdata/Section.hpp"

// The chart record: the object under the root key "song" of a chart file, shared by the menus,
// the play screen and the chart editor. A typed view over the JSON the file held, so keys that
// this code does not know survive a load and a save. Missing or mistyped keys read leniently:
// empty texts, 0 for numbers, false for flags.
class SongFile {
public:
    SongFile() = default;
    // `data` must be a JSON object.
    explicit SongFile(Json::Value data);

    Json::Value& json() { return data_; }
    const Json::Value& json() const { return data_; }

    std::string song() const;
    void setSong(const std::string& value) { data_["song"] = value; }
    double bpm() const;
    void setBpm(double value) { data_["bpm"] = value; }
    bool needsVoices() const;
    void setNeedsVoices(bool value) { data_["needsVoices"] = value; }
    double speed() const;
    void setSpeed(double value) { data_["speed"] = value; }
    std::string player1() const;
    void setPlayer1(const std::string& value) { data_["player1"] = value; }
    std::string player2() const;
    void setPlayer2(const std::string& value) { data_["player2"] = value; }
    std::string player3() const;
    void setPlayer3(const std::string& value) { data_["player3"] = value; }
    // None when the key is missing or null, so the stage chooser falls back to its song table;
    // a non-text value is taken as text.
    std::optional<std::string> stage() const;
    void setStage(const std::string& value) { data_["stage"] = value; }
    std::string arrowSkin() const;
    std::string splashSkin() const;
    bool validScore() const;
    void setValidScore(bool value) { data_["validScore"] = value; }

    // The sections ("notes"); none when the key is missing or not a list.
    size_t sectionCount() const;
    ConstSectionFile section(size_t index) const;
    SectionFile section(size_t index);
    // Appends a section object and returns its view (the earlier views stay valid only if the
    // list did not grow its storage).
    SectionFile addSection(Json::Value section);

private:
    Json::Value data_ = Json::Value::object();
};

// Records as scripts hold them: the chart, stage and week records that scripts reach by name are
// copies in the script's value types, and records that scripts pass in are turned back into JSON.
namespace ScriptRecord {
Value fromJson(const Json::Value& json);
// Functions and object references have no JSON form and become null; NaN and infinities too.
Json::Value toJson(const Value& value);
}  // namespace ScriptRecord

// Chart loading, and the declared shape of a chart with its defaults (named for reflection;
// the game passes SongFile records around).
class Song {
public:
    std::string song;
    std::vector<Section> notes;
    double bpm;
    bool needsVoices = true;
    std::optional<std::string> arrowSkin;
    std::optional<std::string> splashSkin;
    double speed = 1;
    std::optional<std::string> stage;
    std::string player1 = "bf";
    std::string player2 = "dad";
    std::string player3 = "gf";

    Song(std::string name, std::vector<Section> sections, double tempo)
        : song(std::move(name)), notes(std::move(sections)), bpm(tempo) {}

    // Names a record gives (song, character, stage and week song names) become file names and
    // save keys: 255 bytes is the longest file name most file systems take. A longer name is
    // refused where it is read, as if the record did not give it (on the notice bar and logged).
    static constexpr std::size_t MAX_NAME_BYTES = 255;
    // Whether `name` is short enough; when not, posts "<source>: <what> is N bytes long, more than
    // 255; <fallback>".
    static bool nameFits(std::string_view name, const std::string& source, const std::string& what,
                         const std::string& fallback);

    // Loads data/<folder>/<jsonInput>.json (both names in path form), the mod folders first,
    // then the game's assets. Anything after the last "}" is dropped. Unless jsonInput is
    // "events", the stage chooser records the chart's stage library. A missing, unsafe or
    // malformed chart is logged with its file name and gives no record.
    static std::shared_ptr<SongFile> loadFromJson(const std::string& jsonInput,
                                                  const std::optional<std::string>& folder = std::nullopt);
    // Parses chart text without touching any file: the record under the root key "song", with
    // validScore set to true. No record when the text is malformed or has no "song" object.
    static std::shared_ptr<SongFile> parseJSONshit(const std::string& rawJson);

    // The chart loadFromJson refused last (its file name, and why in a few words), for the
    // player's message where the game falls back or leaves; a chart that loads clears it.
    struct Refusal {
        std::string chart;
        std::string reason;
        // "Chart <file> refused: <reason>", the start of the player's message.
        std::string text() const { return "Chart " + chart + " refused: " + reason; }
    };
    static inline std::optional<Refusal> lastRefusal;

    // Makes loadFromJson and parseJSONshit ("Song") and Section.COPYCAT ("Section") reachable by
    // name for scripts; the charts come back as record copies, null when none loads. Idempotent.
    static void registerMembers();

private:
    // `reason`, when given, says why no record came out.
    static std::shared_ptr<SongFile> parse(const std::string& rawJson, const std::string& sourceName,
                                           std::string* reason = nullptr);
};
