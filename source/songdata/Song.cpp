#include "songdata/Song.hpp"

#include <cassert>
#include <cmath>

#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "core/StringTools.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/StageData.hpp"
#include "ui/NoticeBar.hpp"

namespace {
// Content paths are checked before they reach the disk. A chart is read as a file: an asset id of a level or
// the shared library ("week2:assets/...") names no file, so it reads as missing.
std::optional<std::string> readTextFile(const std::string& path) {
    if (path.find(':') != std::string::npos) return std::nullopt;
    auto safe = SafePath::check(path);
    if (!safe) return std::nullopt;
    return FileSystem::getContent(*safe);
}

std::string textOr(const Json::Value& object, const char* key) {
    return Json::getStringOr(object, key);
}
}  // namespace

Value ScriptRecord::fromJson(const Json::Value& json) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return json.get<int64_t>();
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    if (json.is_array()) {
        Value list = Value::array();
        for (const auto& element : json) list.getArray()->push_back(fromJson(element));
        return list;
    }
    if (json.is_object()) {
        Value record = Value::record();
        for (const auto& [key, element] : json.items()) record.getRecord()->set(key, fromJson(element));
        return record;
    }
    return {};
}

Json::Value ScriptRecord::toJson(const Value& value) {
    switch (value.type()) {
        case Value::Type::Bool:
            return *value.getBool();
        case Value::Type::Int:
            return *value.getInt();
        case Value::Type::Float: {
            double number = *value.getNumber();
            return std::isfinite(number) ? Json::Value(number) : Json::Value();
        }
        case Value::Type::String:
            return *value.getString();
        case Value::Type::Array: {
            Json::Value list = Json::Value::array();
            for (const Value& element : *value.getArray()) list.push_back(toJson(element));
            return list;
        }
        case Value::Type::Record: {
            Json::Value record = Json::Value::object();
            for (const auto& [key, element] : *value.getRecord()) record[key] = toJson(element);
            return record;
        }
        default:
            return {};
    }
}

SongFile::SongFile(Json::Value data) : data_(std::move(data)) {
    if (!data_.is_object()) data_ = Json::Value::object();
}

std::string SongFile::song() const {
    return textOr(data_, "song");
}
double SongFile::bpm() const {
    return Json::getNumber(data_, "bpm");
}
bool SongFile::needsVoices() const {
    return Json::getBool(data_, "needsVoices");
}
double SongFile::speed() const {
    return Json::getNumber(data_, "speed");
}
std::string SongFile::player1() const {
    return textOr(data_, "player1");
}
std::string SongFile::player2() const {
    return textOr(data_, "player2");
}
std::string SongFile::player3() const {
    return textOr(data_, "player3");
}
std::string SongFile::arrowSkin() const {
    return textOr(data_, "arrowSkin");
}
std::string SongFile::splashSkin() const {
    return textOr(data_, "splashSkin");
}
bool SongFile::validScore() const {
    return Json::getBool(data_, "validScore");
}

std::optional<std::string> SongFile::stage() const {
    const Json::Value* value = Json::find(data_, "stage");
    if (!value || value->is_null()) return std::nullopt;
    return Std::string(*value);
}

size_t SongFile::sectionCount() const {
    const Json::Value* notes = Json::getArray(data_, "notes");
    return notes ? notes->size() : 0;
}

ConstSectionFile SongFile::section(size_t index) const {
    static const Json::Value NO_SECTION = Json::Value::object();
    const Json::Value* notes = Json::getArray(data_, "notes");
    const Json::Value* section = notes ? Json::at(*notes, index) : nullptr;
    return ConstSectionFile(section ? *section : NO_SECTION);
}

SectionFile SongFile::section(size_t index) {
    const auto found = data_.find("notes");
    Json::Value* notes = found != data_.end() && found->is_array() ? &*found : nullptr;
    assert(notes && index < notes->size() && "section index past sectionCount()");
    if (!notes || index >= notes->size()) {
        // Writes to a section that is not there go nowhere rather than past the list.
        static Json::Value scratch;
        scratch = Json::Value::object();
        return SectionFile(scratch);
    }
    return SectionFile((*notes)[index]);
}

SectionFile SongFile::addSection(Json::Value section) {
    Json::Value& notes = data_["notes"];
    if (!notes.is_array()) notes = Json::Value::array();
    if (!section.is_object()) section = Json::Value::object();
    notes.push_back(std::move(section));
    return SectionFile(notes.back());
}

std::shared_ptr<SongFile> Song::parse(const std::string& rawJson, const std::string& sourceName,
                                      std::string* reason) {
    auto root = Json::parse(rawJson, sourceName);
    if (!root) {
        if (reason) *reason = "no readable JSON (" + Json::lastError() + ")";
        return nullptr;
    }
    if (!Json::getObject(*root, "song")) {
        Log::trace(sourceName + ": no \"song\" object at the root; chart not loaded");
        if (reason) *reason = "no \"song\" record in it";
        return nullptr;
    }
    auto record = std::make_shared<SongFile>(std::move((*root)["song"]));
    for (const char* key : {"song", "player1", "player2", "player3", "stage"}) {
        const auto name = Json::getString(record->json(), key);
        if (name && !nameFits(*name, sourceName, "\"" + std::string(key) + "\"", "read as missing"))
            record->json().erase(key);
    }
    record->setValidScore(true);
    return record;
}

bool Song::nameFits(std::string_view name, const std::string& source, const std::string& what,
                    const std::string& fallback) {
    if (name.size() <= MAX_NAME_BYTES) return true;
    NoticeBar::post(source + ": " + what + " is " + std::to_string(name.size()) + " bytes long, more than " +
                    std::to_string(MAX_NAME_BYTES) + "; " + fallback);
    return false;
}

std::shared_ptr<SongFile> Song::parseJSONshit(const std::string& rawJson) {
    return parse(rawJson, "chart");
}

std::shared_ptr<SongFile> Song::loadFromJson(const std::string& jsonInput,
                                             const std::optional<std::string>& folder) {
    const std::string formattedFolder = Paths::formatToSongPath(folder.value_or(""));
    const std::string formattedSong = Paths::formatToSongPath(jsonInput);
    const std::string name = "data/" + formattedFolder + "/" + formattedSong + ".json";
    // A song without an events file is the usual case, not a refused chart.
    const bool events = jsonInput == "events";
    auto refuse = [&](std::string reason) -> std::shared_ptr<SongFile> {
        if (!events) lastRefusal = Refusal{name, std::move(reason)};
        return nullptr;
    };
    if (!Paths::isSafeKey(name)) return refuse("the name leaves the data folder");

    std::string path = Paths::modFolders(name);
    auto text = readTextFile(path);
    if (!text) {
        path = Paths::getPath(name, Paths::AssetType::TEXT);
        text = readTextFile(path);
    }
    if (!text) {
        Log::trace(name + ": no chart file in the mod folders or the assets; chart not loaded");
        return refuse("no such file");
    }

    // Stray bytes after the last "}" (a NUL, a comment line) are dropped.
    std::string raw = StringTools::trim(*text);
    size_t close = raw.rfind('}');
    if (close == std::string::npos) {
        Log::trace(path + ": no closing \"}\"; chart not loaded");
        return refuse("no closing \"}\"");
    }
    raw.resize(close + 1);

    std::string reason;
    auto record = parse(raw, path, &reason);
    if (!record) return refuse(std::move(reason));
    if (!events) {
        lastRefusal.reset();
        StageData::loadDirectory(*record);
    }
    return record;
}

void Song::registerMembers() {
    static const bool registered = [] {
        auto chart = [](const std::shared_ptr<SongFile>& record) {
            return record ? ScriptRecord::fromJson(record->json()) : Value();
        };
        ClassBuilder<Song>("Song")
            .staticMethod("loadFromJson",
                          [chart](const std::vector<Value>& args) -> Result {
                              if (args.empty() || !args[0].getString())
                                  return Result::fail("Song.loadFromJson: expected a chart name");
                              std::optional<std::string> folder;
                              if (args.size() > 1 && !args[1].isNull()) folder = args[1].toString();
                              return Result::ok(chart(loadFromJson(*args[0].getString(), folder)));
                          })
            .staticMethod("parseJSONshit", [chart](const std::vector<Value>& args) -> Result {
                if (args.empty() || !args[0].getString())
                    return Result::fail("Song.parseJSONshit: expected the chart text");
                return Result::ok(chart(parseJSONshit(*args[0].getString())));
            });
        ClassBuilder<Section>("Section").staticField("COPYCAT", &Section::COPYCAT);
        return true;
    }();
    (void)registered;
}
