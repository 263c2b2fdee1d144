#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Untyped JSON records as the game reads them: objects keep the order their keys were read or
// inserted in, so a file that is loaded and written back keeps its layout.
//
// The readers are lenient the way the game expects records to behave: a key that is missing, or
// whose value has an unexpected type, reads as absent (null for texts, lists and records, 0 for
// numbers, false for flags). None of them throws.
namespace Json {
using Value = nlohmann::ordered_json;

// Deeper nesting than this is refused: the printers recurse once per level.
inline constexpr std::size_t MAX_DEPTH = 64;
// Larger texts from content files are refused; no record of the game comes near this (16 MiB).
// The game's own save is read with its own, larger cap.
inline constexpr std::size_t MAX_TEXT_BYTES = 16u * 1024u * 1024u;

// Parses a whole text of at most `maxBytes`. On malformed input logs
// "<sourceName>: <what> at line L, column C; using default" and returns nothing.
std::optional<Value> parse(std::string_view text, std::string_view sourceName = "json",
                           std::size_t maxBytes = MAX_TEXT_BYTES);
// What the last parse on this thread that failed found wrong ("<what> at line L, column C"), for
// messages that name the reason; kept until the next failure.
const std::string& lastError();

// Prints a value. An empty indent gives the compact form (no blanks or line breaks); any other
// indent (the editors use "\t") gives one member or element per line, a blank after each colon
// and no line break after the last bracket. Integral numbers carry no ".0"; NaN and infinities
// print as null.
std::string stringify(const Value& value, std::string_view indent = "");

// The member `key` of an object, or nullptr when `object` is no object or lacks the key.
const Value* find(const Value& object, std::string_view key);
// Element `index` of an array, or nullptr when `array` is no array or too short.
const Value* at(const Value& array, std::size_t index);

// Reading one value; a null pointer or a value of another type reads as absent.
std::optional<std::string> asString(const Value* value);
std::optional<double> asNumber(const Value* value);
// Numbers are truncated towards zero (and clamped to the int range), as the runtime converts.
std::optional<int> asInt(const Value* value);
std::optional<bool> asBool(const Value* value);
const Value* asArray(const Value* value);
const Value* asObject(const Value* value);

// Members of a record with the game's defaults for missing or mistyped values.
std::optional<std::string> getString(const Value& object, std::string_view key);
std::string getStringOr(const Value& object, std::string_view key, std::string_view fallback = "");
double getNumber(const Value& object, std::string_view key, double fallback = 0.0);
int getInt(const Value& object, std::string_view key, int fallback = 0);
bool getBool(const Value& object, std::string_view key, bool fallback = false);
// nullptr when missing or not a list / record.
const Value* getArray(const Value& object, std::string_view key);
const Value* getObject(const Value& object, std::string_view key);
}  // namespace Json
