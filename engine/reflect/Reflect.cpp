/*
 * Reads, writes and calls members by name on dynamic values, including through dotted paths. A
 * path is walked one part at a time with getField, and a write hands its last part to setField;
 * both choose what to do by the value's type. For objects they rely on bindMember, which pairs a
 * member with the instance address its accessors expect. Names that cannot be found read as null,
 * while failed writes and calls carry an error text in their Result. Writing to null succeeds and
 * stores nothing.
 */
#include "reflect/Reflect.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "reflect/ClassInfo.hpp"
#include "reflect/Reflectable.hpp"
#include "reflect/Registry.hpp"
#include "reflect/ValueProxy.hpp"

namespace {
// Scripts may not grow an array past this many elements through one write (a stray index
// like 1e9 would otherwise allocate gigabytes).
constexpr int64_t MAX_ARRAY_GROWTH = 1 << 16;

// Accepts plain decimal digits alone, so "-1", "1.5" and "length" give nothing. "12" builds up as
// 1, then 1 * 10 + 2 = 12.
std::optional<int64_t> parseIndex(std::string_view name) {
    // 18 digits: below the int64 limit, far above any array.
    if (name.empty() || name.size() > 18) return std::nullopt;
    int64_t index = 0;
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        index = index * 10 + (c - '0');
    }
    return index;
}

std::string invalidField(std::string_view name) {
    return "Invalid field:" + std::string(name);
}

// A member of an object value resolved to its instance address.
struct Bound {
    // Points into the class's member table; not owned here.
    const Member* member = nullptr;
    // Typed as the class that declares the member; null for statics.
    void* self = nullptr;
    // Holds a share of the owner, so it cannot be destroyed while the member is being used.
    Place place;
};

// Finds `name` on an object value: instance members for objects and value proxies, statics for
// class views. Nothing when the object is dead or does not declare the name.
std::optional<Bound> bindMember(const std::shared_ptr<Reflectable>& object, std::string_view name) {
    // Proxies are handled first because the members wanted are those of the class they describe,
    // not of the proxy object itself.
    if (auto* proxy = dynamic_cast<ValueProxy*>(object.get())) {
        const ClassInfo* cls = proxy->classInfo();
        if (!cls) return std::nullopt;
        if (proxy->isStaticView()) {
            const Member* m = cls->findStatic(name);
            if (!m) return std::nullopt;
            return Bound{m, nullptr, Place{}};
        }
        auto place = proxy->place();
        if (!place || !place->locate) return std::nullopt;
        // The address is found afresh for each access, and null here means the sub-object cannot
        // be reached now.
        void* self = place->locate(place->root.get());
        if (!self) return std::nullopt;
        const Member* m = cls->findMember(name);
        if (!m) return std::nullopt;
        return Bound{m, self, std::move(*place)};
    }
    const ClassInfo* cls = Registry::classOf(*object);
    if (!cls) return std::nullopt;
    const Member* m = cls->findMember(name);
    if (!m) return std::nullopt;
    // An inherited member's accessors expect the address typed as the declaring class, which can
    // differ from the object's own address under multiple inheritance. The declaring class's cast
    // therefore supplies it.
    const ClassInfo* owner = m->declaringClass ? m->declaringClass : cls;
    void* self = owner->cast(object.get());
    if (owner->isObjectClass() && !self) return std::nullopt;
    return Bound{m, self, Place{object, owner->caster()}};
}

// A method read as a value: a new function each read, calling the method on the object while it
// lives (null afterwards). A script's error in the call reaches the caller as null.
Value boundMethod(const Bound& bound) {
    const Member* member = bound.member;
    // Weak, so a script that stores the function does not keep the object alive.
    std::weak_ptr<Reflectable> root = bound.place.root;
    auto locate = bound.place.locate;
    void* staticSelf = bound.place.root ? nullptr : bound.self;
    return Value::function([member, root, locate, staticSelf](std::vector<Value> args) -> Value {
        void* self = staticSelf;
        std::shared_ptr<Reflectable> alive;
        if (!member->isStatic) {
            alive = root.lock();
            if (!alive) return {};
            // Located again at each call, since the sub-object may have moved or gone since the
            // method was read.
            self = locate ? locate(alive.get()) : alive.get();
            if (!self) return {};
        }
        Result result = member->call(self, args);
        return result.isOk() ? result.value() : Value();
    });
}

// A proxy whose owner died, or whose value can no longer be reached, stands for null.
bool isGoneProxy(const std::shared_ptr<Reflectable>& object) {
    auto* proxy = dynamic_cast<ValueProxy*>(object.get());
    // A class view has no instance to lose, so it never counts as gone.
    if (!proxy || proxy->isStaticView()) return false;
    auto place = proxy->place();
    return !place || !place->locate || !place->locate(place->root.get());
}
}  // namespace

Value Reflect::getField(const Value& target, std::string_view name) {
    switch (target.type()) {
        case Value::Type::Record:
            return target.getRecord()->get(name);
        case Value::Type::Array: {
            auto array = target.getArray();
            // Tested before the index parse, which would reject the word anyway.
            if (name == "length") return Value(static_cast<int64_t>(array->size()));
            if (auto index = parseIndex(name)) return getIndex(target, *index);
            return {};
        }
        case Value::Type::String:
            if (name == "length") return Value(static_cast<int64_t>(target.getString()->size()));
            return {};
        case Value::Type::Object: {
            auto object = target.getObject();
            auto bound = bindMember(object, name);
            if (!bound) return {};
            // A getter takes precedence; a member with only a call is handed out as a function
            // value.
            if (!bound->member->get && bound->member->call) return boundMethod(*bound);
            if (!bound->member->get) return {};
            return bound->member->get(bound->self, bound->place);
        }
        default:
            return {};
    }
}

Result Reflect::setField(const Value& target, std::string_view name, const Value& value) {
    switch (target.type()) {
        case Value::Type::Null:
            // Writing through null is accepted and ignored, so a path whose parent reads as null
            // does not raise an error.
            return Result::ok();
        case Value::Type::Record:
            target.getRecord()->set(name, value);
            return Result::ok();
        case Value::Type::Array:
            if (auto index = parseIndex(name)) return setIndex(target, *index, value);
            return Result::fail(invalidField(name));
        case Value::Type::Object: {
            auto object = target.getObject();
            auto bound = bindMember(object, name);
            if (!bound) {
                // Gives a vanished sub-object the same treatment as null. Without this check the
                // write would report an unknown field.
                if (isGoneProxy(object)) return Result::ok();
                return Result::fail(invalidField(name));
            }
            const Member& m = *bound->member;
            // A method is no field to write.
            if (m.call && !m.set) return Result::fail(invalidField(name));
            if (m.readOnly || !m.set) return Result::fail("cannot set " + std::string(name) + ": read-only");
            // The setter returns a text only when it refused the value.
            if (auto error = m.set(bound->self, value)) return Result::fail(*error);
            return Result::ok();
        }
        default:
            return Result::fail(invalidField(name));
    }
}

// For "a.b.c" this reads "a" from the root, "b" from that result and "c" from the next. A path
// without dots is a single getField.
Value Reflect::getProperty(const Value& root, std::string_view path) {
    Value current = root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string_view part =
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        current = getField(current, part);
        // Stops at the first null, leaving the remaining parts unread.
        if (dot == std::string_view::npos || current.isNull()) return current;
        start = dot + 1;
    }
}

// Splits at the last dot: "a.b.c" reads "a.b" as the parent, then writes "c" on it.
Result Reflect::setProperty(const Value& root, std::string_view path, const Value& value) {
    size_t lastDot = path.rfind('.');
    if (lastDot == std::string_view::npos) return setField(root, path, value);
    Value parent = getProperty(root, path.substr(0, lastDot));
    return setField(parent, path.substr(lastDot + 1), value);
}

Value Reflect::getProperty(const std::shared_ptr<Reflectable>& root, std::string_view path) {
    return getProperty(Value::object(root), path);
}

Result Reflect::setProperty(const std::shared_ptr<Reflectable>& root, std::string_view path,
                            const Value& value) {
    return setProperty(Value::object(root), path, value);
}

Value Reflect::getIndex(const Value& target, int64_t index) {
    auto array = target.getArray();
    // Negative and past-the-end indexes read as null; the size check comes before the cast to
    // size_t, so a negative number never turns into a huge one.
    if (!array || index < 0 || index >= static_cast<int64_t>(array->size())) return {};
    return (*array)[static_cast<size_t>(index)];
}

Result Reflect::setIndex(const Value& target, int64_t index, const Value& value) {
    auto array = target.getArray();
    if (!array) {
        if (target.isNull()) return Result::ok();
        return Result::fail("cannot index " + std::string(target.describe()));
    }
    if (index < 0) return Result::fail("index " + std::to_string(index) + " is negative");
    if (index >= static_cast<int64_t>(array->size())) {
        // Measured from the current size: with 3 elements, index 65538 is the last one accepted
        // (65538 - 3 = 65535) and 65539 is refused.
        if (index - static_cast<int64_t>(array->size()) >= MAX_ARRAY_GROWTH)
            return Result::fail("index " + std::to_string(index) + " is too far past the end");
        // Grows just enough to hold the index. Writing index 5 to a 3-element array makes the size
        // 6 and leaves default values at 3 and 4.
        array->resize(static_cast<size_t>(index) + 1);
    }
    (*array)[static_cast<size_t>(index)] = value;
    return Result::ok();
}

Value Reflect::classValue(std::string_view className) {
    const ClassInfo* cls = Registry::find(className);
    // An unknown class becomes null, so getStatic on it gives null and setStatic reports success
    // without storing.
    if (!cls) return {};
    return Value::ownedObject(ValueProxy::forClass(cls));
}

Value Reflect::getStatic(std::string_view className, std::string_view path) {
    return getProperty(classValue(className), path);
}

Result Reflect::setStatic(std::string_view className, std::string_view path, const Value& value) {
    return setProperty(classValue(className), path, value);
}

Result Reflect::callMethod(const Value& target, std::string_view name, const std::vector<Value>& args) {
    if (target.isObject()) {
        auto object = target.getObject();
        auto bound = bindMember(object, name);
        // Checked before the unknown-field error so that a call on a vanished value is reported as
        // a call on null.
        if (!bound && isGoneProxy(object))
            return Result::fail("cannot call " + std::string(name) + " on null");
        if (!bound) return Result::fail(invalidField(name));
        // Called directly instead of through boundMethod, which would turn an error Result into
        // null and lose its text.
        if (bound->member->call) return bound->member->call(bound->self, args);
    }
    // Covers functions stored as data, such as a record entry or a member whose getter returns a
    // function.
    Value field = getField(target, name);
    if (field.isFunction()) return Result::ok(field.call(args));
    if (target.isNull()) return Result::fail("cannot call " + std::string(name) + " on null");
    return Result::fail(std::string(name) + " is not a function");
}

const ClassInfo* Reflect::classOf(const Value& value) {
    auto object = value.getObject();
    return object ? Registry::classOf(*object) : nullptr;
}

bool Reflect::isA(const Value& value, std::string_view className) {
    auto object = value.getObject();
    if (!object) return false;
    if (auto* proxy = dynamic_cast<ValueProxy*>(object.get())) {
        const ClassInfo* cls = Registry::find(className);
        // A proxy is judged by the class it describes. A class view is an instance of nothing, so
        // it fails for any name.
        return cls && !proxy->isStaticView() && proxy->classInfo() && proxy->classInfo()->isSubclassOf(*cls);
    }
    return Registry::isA(*object, className);
}

// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty path gives one empty part.
std::vector<std::string> Reflect::splitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            parts.emplace_back(path.substr(start));
            return parts;
        }
        parts.emplace_back(path.substr(start, dot - start));
        start = dot + 1;
    }
}
