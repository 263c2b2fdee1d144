#pragma once

// Variants of a record for tests of the readers: every field, and every element of every list, at
// any depth, replaced in turn by each kind of JSON value.

#include <string>
#include <utility>
#include <vector>

#include "core/Json.hpp"

namespace JsonKinds {

struct Variant {
    // Where the value was replaced ("/notes/0/sectionNotes/1") and by what kind.
    std::string path;
    std::string kind;
    Json::Value record;
};

// null, a flag, a number, a huge number, a negative number, a text, a list and a record.
inline const std::vector<std::pair<std::string, Json::Value>>& kinds() {
    static const std::vector<std::pair<std::string, Json::Value>> all = {
        {"null", Json::Value()},
        {"true", true},
        {"number", 7},
        {"huge", 1e300},
        {"negative", -1e30},
        {"string", "x"},
        {"array", Json::Value::array()},
        {"object", Json::Value::object()},
    };
    return all;
}

namespace detail {
inline void collect(const Json::Value& node, const std::string& at, std::vector<std::string>& paths) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            paths.push_back(at + "/" + key);
            collect(value, at + "/" + key, paths);
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            paths.push_back(at + "/" + std::to_string(i));
            collect(node[i], at + "/" + std::to_string(i), paths);
        }
    }
}
}  // namespace detail

// Every place of `record` (the root itself too) with every kind, the root first.
inline std::vector<Variant> everywhere(const Json::Value& record) {
    std::vector<std::string> paths{""};
    detail::collect(record, "", paths);
    std::vector<Variant> out;
    for (const auto& path : paths) {
        for (const auto& [kind, value] : kinds()) {
            Json::Value copy = record;
            copy[Json::Value::json_pointer(path)] = value;
            out.push_back({path.empty() ? "/" : path, kind, std::move(copy)});
        }
    }
    return out;
}

}  // namespace JsonKinds
