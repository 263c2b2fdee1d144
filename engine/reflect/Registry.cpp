/*
 * Keeps the process-wide tables that map class names to ClassInfo entries and works out which
 * entry describes a live object. Lookup by name tries registered names, then aliases; lookup by
 * object scans the classes in registration order and remembers the answer per dynamic C++ type.
 * Registering a class drops those remembered answers, since a new entry can change them.
 */
#include "reflect/Registry.hpp"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "reflect/ClassInfo.hpp"
#include "reflect/Reflectable.hpp"

namespace {
struct Tables {
    // unique_ptr: ClassInfo addresses stay valid while the map grows.
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes;
    // Gets each class on its first registration, object class or not; classOf() filters while
    // scanning.
    std::vector<ClassInfo*> objectClassesInOrder;  // registration order, for stable tie-breaks
    std::map<std::string, std::string, std::less<>> aliases;
    std::unordered_map<std::type_index, const ClassInfo*> byType;
};

Tables& tables() {
    static Tables t;
    return t;
}
}  // namespace

ClassInfo& Registry::registerClass(std::string_view name, std::string_view parentName) {
    Tables& t = tables();
    auto it = t.classes.find(name);
    if (it == t.classes.end()) {
        auto info = std::make_unique<ClassInfo>(std::string(name));
        it = t.classes.emplace(std::string(name), std::move(info)).first;
        t.objectClassesInOrder.push_back(it->second.get());
    }
    // An empty parent keeps the one set earlier, so a later layer can reopen a class by name
    // alone.
    if (!parentName.empty()) it->second->setParent(parentName);
    invalidateTypeCache();
    return *it->second;
}

void Registry::alias(std::string_view aliasName, std::string_view className) {
    tables().aliases.insert_or_assign(std::string(aliasName), std::string(className));
}

const ClassInfo* Registry::find(std::string_view name) {
    Tables& t = tables();
    auto it = t.classes.find(name);
    if (it != t.classes.end()) return it->second.get();
    auto a = t.aliases.find(name);
    if (a == t.aliases.end()) return nullptr;
    // Resolves one hop: an alias that points to another alias gives nullptr.
    it = t.classes.find(a->second);
    return it == t.classes.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::classOf(const Reflectable& object) {
    if (const ClassInfo* own = object.classInfo()) return own;
    Tables& t = tables();
    std::type_index type(typeid(object));
    if (auto it = t.byType.find(type); it != t.byType.end()) return it->second;

    auto* target = const_cast<Reflectable*>(&object);
    const ClassInfo* best = nullptr;
    int bestDepth = -1;
    for (const ClassInfo* cls : t.objectClassesInOrder) {
        if (!cls->isObjectClass() || !cls->cast(target)) continue;
        int d = cls->depth();
        // Strictly greater, so among matches of equal depth the first registered wins.
        if (d > bestDepth) {
            best = cls;
            bestDepth = d;
        }
    }
    // A failed search is stored as nullptr too, and stands until the next invalidation.
    t.byType.emplace(type, best);
    return best;
}

bool Registry::isA(const Reflectable& object, std::string_view className) {
    const ClassInfo* cls = find(className);
    if (!cls) return false;
    // The cast tests the object itself; without one, the answer comes from the parent chain of its
    // registered class.
    if (cls->isObjectClass()) return cls->cast(const_cast<Reflectable*>(&object)) != nullptr;
    const ClassInfo* own = classOf(object);
    return own && own->isSubclassOf(*cls);
}

void Registry::invalidateTypeCache() {
    tables().byType.clear();
}
