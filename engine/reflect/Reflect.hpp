#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reflect/Result.hpp"
#include "reflect/Value.hpp"

class ClassInfo;
class Reflectable;

// Reading and writing members by name at run time, the way scripts reach game objects.
//
// Rules (the same for every entry point):
// - Reading a name an object does not have, or reading anything from null, gives null.
// - Writing into null does nothing and succeeds (a missing object swallows the write).
// - Writing a name that a class instance does not declare fails with "Invalid field:<name>";
//   a record gains the field.
// - Writes are converted to the member's type or refused ("cannot set x: expected a number, got
//   a string"); read-only members refuse with "cannot set x: read-only".
// - Paths are split at every "." with no trimming; a part made only of digits indexes an array.
class Reflect {
public:
    // One name on an object, record, array ("length", or an index) or string ("length").
    static Value getField(const Value& target, std::string_view name);
    static Result setField(const Value& target, std::string_view name, const Value& value);

    // Dotted paths: every part but the last is read in turn, then the last is read or written.
    static Value getProperty(const Value& root, std::string_view path);
    static Result setProperty(const Value& root, std::string_view path, const Value& value);
    static Value getProperty(const std::shared_ptr<Reflectable>& root, std::string_view path);
    static Result setProperty(const std::shared_ptr<Reflectable>& root, std::string_view path,
                              const Value& value);

    // Element `index` of an array; null when out of range or not an array.
    static Value getIndex(const Value& target, int64_t index);
    // Stores into an array, growing it with nulls up to the index (as the runtime's arrays do).
    static Result setIndex(const Value& target, int64_t index, const Value& value);

    // The statics of a registered class as an object ("flixel.FlxG", "ClientPrefs"), so that
    // paths can start there; null for an unknown class.
    static Value classValue(std::string_view className);
    // A dotted path from a class's statics. An unknown class reads null and ignores the write.
    static Value getStatic(std::string_view className, std::string_view path);
    static Result setStatic(std::string_view className, std::string_view path, const Value& value);

    // Calls a registered method, or a function stored in a field or record.
    static Result callMethod(const Value& target, std::string_view name, const std::vector<Value>& args = {});

    // The registered class of an object value (nullptr for anything else).
    static const ClassInfo* classOf(const Value& value);
    // Whether the value is an object of the named class or a class derived from it.
    static bool isA(const Value& value, std::string_view className);

    // "a.b.c" -> {"a", "b", "c"}; "" -> {""}.
    static std::vector<std::string> splitPath(std::string_view path);
};
