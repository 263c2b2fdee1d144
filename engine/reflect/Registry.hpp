#pragma once

#include <string_view>

class ClassInfo;
class Reflectable;

// The process-wide table of reflected classes, by name. Main thread only.
//
// Registration is explicit and idempotent: each layer offers a register...Members() function that
// whoever needs the members calls (static initialisers in static libraries would be dropped by the
// linker). Registering a name again returns the class already there, so members can be added to a
// class from a higher layer (the camera layer adds FlxBasic's `cameras`).
class Registry {
public:
    static ClassInfo& registerClass(std::string_view name, std::string_view parentName = "");
    // Another name for a registered class ("flixel.FlxG" and "FlxG").
    static void alias(std::string_view aliasName, std::string_view className);

    // By registered name or alias; nullptr when unknown.
    static const ClassInfo* find(std::string_view name);

    // The most derived registered class the object is an instance of (its own classInfo() when it
    // provides one); nullptr when none matches. Cached per dynamic type.
    static const ClassInfo* classOf(const Reflectable& object);
    // Whether the object is an instance of the named class (or of a class derived from it).
    static bool isA(const Reflectable& object, std::string_view className);

    // Called when a class's cast or parent changes.
    static void invalidateTypeCache();
};
