#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reflect/Result.hpp"
#include "reflect/Value.hpp"

class Reflectable;
class ClassInfo;

// Where an instance lives while a member is read: the object that owns it (kept alive for the
// duration of the access; null for statics) and how to find the instance inside it.
struct Place {
    std::shared_ptr<Reflectable> root;
    // Gives the address of the instance, typed as the class that declares the member, or nullptr
    // when it cannot be reached any more (a sub-object behind a pointer that went null).
    std::function<void*(Reflectable*)> locate;
};

// One named member of a class. `self` is the instance, typed as the declaring class (nullptr for
// statics). A member without a setter is read-only; one with `call` is a method.
struct Member {
    using Getter = std::function<Value(void* self, const Place& here)>;
    // Returns the error text ("cannot set x: ..."), or nothing when the value was stored.
    using Setter = std::function<std::optional<std::string>(void* self, const Value& value)>;
    using Method = std::function<Result(void* self, const std::vector<Value>& args)>;

    std::string name;
    Getter get;
    Setter set;
    Method call;
    bool isStatic = false;
    // Refused to reflective writes even though the game can change it (persistent settings).
    bool readOnly = false;
    // What the member holds, for listings and tests: "Float", "Int", "Bool", "String", a class
    // name, "array", "map", "record", or "function" for methods; empty when not told.
    std::string type;
    const ClassInfo* declaringClass = nullptr;  // filled in by ClassInfo::addMember
};

// The member table of one class. Instance members are inherited from the parent class (looked up
// by name, so the parent may register later); statics belong to the class alone.
//
// An object class (one whose instances are Reflectable) has a cast that tells whether an object is
// an instance and gives its address typed as this class. A value class (FlxPoint, FlxRect...) has
// none: its instances are reached only as sub-objects of an owner.
class ClassInfo {
public:
    using Cast = std::function<void*(Reflectable*)>;

    explicit ClassInfo(std::string name) : name_(std::move(name)) {}
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return name_; }
    const std::string& parentName() const { return parentName_; }
    // nullptr when the class has no parent or the parent is not registered.
    const ClassInfo* parent() const;
    void setParent(std::string_view parentName);

    bool isObjectClass() const { return static_cast<bool>(cast_); }
    const Cast& caster() const { return cast_; }
    // The object as an instance of this class, or nullptr when it is none.
    void* cast(Reflectable* object) const { return cast_ && object ? cast_(object) : nullptr; }
    void setCast(Cast cast);

    // Adds or replaces a member of that name (instance and static members are separate tables).
    void addMember(Member member);

    // An instance member of this class or an ancestor; the nearest declaration wins.
    const Member* findMember(std::string_view name) const;
    const Member* findStatic(std::string_view name) const;
    // This class's own instance members (not its ancestors'), in the order they were first added.
    std::vector<const Member*> ownMembers() const;

    // Whether this class is `other` or derives from it.
    bool isSubclassOf(const ClassInfo& other) const;
    // 0 for a class without a registered parent.
    int depth() const;

private:
    using Table = std::map<std::string, Member, std::less<>>;

    std::string name_;
    std::string parentName_;
    Cast cast_;
    Table members_;
    Table statics_;
    std::vector<std::string> order_;
};
