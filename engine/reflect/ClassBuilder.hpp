#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "reflect/ClassInfo.hpp"
#include "reflect/LooseConvert.hpp"
#include "reflect/Reflectable.hpp"
#include "reflect/Registry.hpp"
#include "reflect/Result.hpp"
#include "reflect/ValueConvert.hpp"
#include "reflect/ValueProxy.hpp"

// Whether reflective writes may change a member.
enum class Access { ReadWrite, ReadOnly };
// Whether a loose member may be emptied (null object, empty list) by a write: the game's own
// code relies on a required one being there.
enum class Need { Optional, Required };

namespace reflect_detail {
template <class U>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <class U>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::true_type {};
template <class U>
struct IsStringMap : std::false_type {};
template <class U>
struct IsStringMap<std::map<std::string, U>> : std::true_type {};

// Converts script arguments to a method's parameters by the loose rules; a missing one is null.
template <class... Args, size_t... I>
std::tuple<std::decay_t<Args>...> looseArgs(const std::vector<Value>& args, std::index_sequence<I...>) {
    static const Value none;
    return {LooseConvert<std::decay_t<Args>>::from(I < args.size() ? args[I] : none)...};
}
}  // namespace reflect_detail

// Fills the member table of the class registered under `name`, for the C++ type T:
//
//     ClassBuilder<FlxObject>("FlxObject")
//         .parent("FlxBasic")
//         .field("x", &FlxObject::x)
//         .sub("scrollFactor", &FlxObject::scrollFactor, "FlxPoint")
//         .method("setPosition", [](FlxObject& o, const std::vector<Value>& a) { ... });
//
// When T derives from Reflectable the class is an object class: instances are recognised by
// dynamic_cast, and members see the object as a T. Otherwise T is a value class (FlxPoint) whose
// instances are reached only through `sub` members of an owner; value classes take no parent.
// Building the same class again replaces members of the same name and keeps the others.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(std::string_view name) : info_(Registry::registerClass(name)) {
        if constexpr (std::is_base_of_v<Reflectable, T>)
            info_.setCast([](Reflectable* r) -> void* { return dynamic_cast<T*>(r); });
    }

    ClassBuilder& parent(std::string_view parentName) {
        info_.setParent(parentName);
        return *this;
    }

    // A data member read and written through ValueConvert<U>.
    template <class C, class U>
    ClassBuilder& field(std::string name, U C::*ptr, Access access = Access::ReadWrite) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to T or one of its bases");
        Member m;
        m.name = name;
        m.get = [ptr](void* self, const Place&) { return ValueConvert<U>::to(static_cast<T*>(self)->*ptr); };
        if (access == Access::ReadWrite) {
            m.set = [ptr, name](void* self, const Value& v) -> std::optional<std::string> {
                U converted{};
                if (auto error = ValueConvert<U>::from(v, converted))
                    return "cannot set " + name + ": " + *error;
                static_cast<T*>(self)->*ptr = std::move(converted);
                return std::nullopt;
            };
        }
        m.readOnly = access == Access::ReadOnly;
        info_.addMember(std::move(m));
        return *this;
    }

    // A member read through getter(T&) and written through setter(T&, value), which may have side
    // effects. The value type is the getter's result; a setter returning std::optional<std::string>
    // can refuse the value with a reason.
    template <class G, class S>
    ClassBuilder& property(std::string name, G getter, S setter) {
        using R = std::decay_t<std::invoke_result_t<G&, T&>>;
        Member m = getterMember<R>(name, std::move(getter));
        m.set = [setter = std::move(setter), name](void* self, const Value& v) -> std::optional<std::string> {
            R converted{};
            if (auto error = ValueConvert<R>::from(v, converted)) return "cannot set " + name + ": " + *error;
            using SetResult = std::invoke_result_t<const S&, T&, R>;
            if constexpr (std::is_same_v<SetResult, std::optional<std::string>>) {
                if (auto error = std::invoke(setter, *static_cast<T*>(self), std::move(converted)))
                    return "cannot set " + name + ": " + *error;
            } else {
                std::invoke(setter, *static_cast<T*>(self), std::move(converted));
            }
            return std::nullopt;
        };
        info_.addMember(std::move(m));
        return *this;
    }

    // A read-only member computed by getter(T&).
    template <class G>
    ClassBuilder& property(std::string name, G getter) {
        using R = std::decay_t<std::invoke_result_t<G&, T&>>;
        Member m = getterMember<R>(name, std::move(getter));
        m.readOnly = true;
        info_.addMember(std::move(m));
        return *this;
    }

    // A value-type field (FlxPoint scale) reached in paths as an object of the registered value
    // class `className`; "scale.x" reads and writes the owner's field. Assigning a proxy of the
    // same class copies the value.
    template <class C, class U>
    ClassBuilder& sub(std::string name, U C::*ptr, std::string className) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to T or one of its bases");
        Member m;
        m.name = name;
        m.get = [ptr, className](void*, const Place& here) -> Value {
            ValueProxy::Locate outer = here.locate;
            return makeProxy(here, className, [outer, ptr](Reflectable* root) -> void* {
                void* owner = outer ? outer(root) : nullptr;
                return owner ? static_cast<void*>(&(static_cast<T*>(owner)->*ptr)) : nullptr;
            });
        };
        if constexpr (std::is_copy_assignable_v<U>) {
            m.set = [ptr, name, className](void* self, const Value& v) -> std::optional<std::string> {
                U* source = static_cast<U*>(proxyAddress(v, className));
                if (!source)
                    return "cannot set " + name + ": expected a " + className + ", got " +
                           std::string(v.describe());
                static_cast<T*>(self)->*ptr = *source;
                return std::nullopt;
            };
        }
        info_.addMember(std::move(m));
        return *this;
    }

    // A sub-object reached through a function of the instance (a pointer it holds, as
    // "animation.curAnim"); null while the function gives nullptr. Read-only.
    template <class F>
    ClassBuilder& subVia(std::string name, F reach, std::string className) {
        Member m;
        m.name = name;
        m.type = className;
        m.get = [reach, className](void* self, const Place& here) -> Value {
            if (!std::invoke(reach, *static_cast<T*>(self))) return {};
            ValueProxy::Locate outer = here.locate;
            return makeProxy(here, className, [outer, reach](Reflectable* root) -> void* {
                void* owner = outer ? outer(root) : nullptr;
                return owner ? static_cast<void*>(std::invoke(reach, *static_cast<T*>(owner))) : nullptr;
            });
        };
        m.readOnly = true;
        info_.addMember(std::move(m));
        return *this;
    }

    // A data member written by the loose rules (LooseConvert.hpp): a value of the wrong kind
    // stores the type's empty value, except that a required object or list refuses to be emptied
    // and a string map takes only a record. `type` names the member's type for listings
    // (defaults to the loose rule's name).
    template <class C, class U>
    ClassBuilder& looseField(std::string name, U C::*ptr, Need need = Need::Optional, std::string type = "") {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to T or one of its bases");
        return looseFieldVia(
            std::move(name), [](T& self) -> C& { return self; }, ptr, need, std::move(type));
    }

    // As looseField, for a field of an object that the instance holds: reach(T&) gives that
    // object (a C&), which must outlive the access.
    template <class F, class C, class U>
    ClassBuilder& looseFieldVia(std::string name, F reach, U C::*ptr, Need need = Need::Optional,
                                std::string type = "") {
        static_assert(std::is_same_v<std::invoke_result_t<F&, T&>, C&>, "reach(T&) must give a C&");
        Member m;
        m.name = name;
        if constexpr (reflect_detail::IsStringMap<U>::value)
            m.type = type.empty() ? "map" : type;
        else
            m.type = type.empty() ? LooseConvert<U>::typeName() : type;
        m.get = [reach, ptr](void* self, const Place&) {
            return ValueConvert<U>::to(std::invoke(reach, *static_cast<T*>(self)).*ptr);
        };
        m.set = [reach, ptr, name, need](void* self, const Value& v) -> std::optional<std::string> {
            (void)need;  // only some field types read it
            U& slot = std::invoke(reach, *static_cast<T*>(self)).*ptr;
            if constexpr (reflect_detail::IsStringMap<U>::value) {
                U converted;
                if (auto error = ValueConvert<U>::from(v, converted))
                    return "cannot set " + name + ": " + *error;
                slot = std::move(converted);
            } else if constexpr (reflect_detail::IsSharedPtr<U>::value) {
                U typed = LooseConvert<U>::from(v);
                if (!typed && need == Need::Required)
                    return "cannot set " + name + ": " +
                           (v.isNull() ? std::string("it cannot be null")
                                       : reflect_detail::expected("an object of the member's class", v));
                slot = std::move(typed);
            } else if constexpr (reflect_detail::IsVector<U>::value) {
                if (!v.isArray() && need == Need::Required)
                    return "cannot set " + name + ": " + reflect_detail::expected("an array", v);
                slot = LooseConvert<U>::from(v);
            } else {
                slot = LooseConvert<U>::from(v);
            }
            return std::nullopt;
        };
        info_.addMember(std::move(m));
        return *this;
    }

    // A member function called by name with its arguments converted by the loose rules (missing
    // ones arrive as null, so as 0, false, "" or nullptr); reading the name gives a function
    // value bound to the instance. The result converts through ValueConvert (none gives null).
    template <class C, class R, class... Args>
    ClassBuilder& method(std::string name, R (C::*fn)(Args...)) {
        return typedMethod<C, R, Args...>(std::move(name), fn);
    }
    template <class C, class R, class... Args>
    ClassBuilder& method(std::string name, R (C::*fn)(Args...) const) {
        return typedMethod<C, R, Args...>(std::move(name), fn);
    }

    // fn(T&, const std::vector<Value>& args) returning Value, Result or nothing.
    template <class F>
    requires(!std::is_member_function_pointer_v<F>) ClassBuilder& method(std::string name, F fn) {
        Member m;
        m.name = name;
        m.type = "function";
        m.call = [fn = std::move(fn)](void* self, const std::vector<Value>& args) -> Result {
            return toResult([&] { return std::invoke(fn, *static_cast<T*>(self), args); });
        };
        m.readOnly = true;
        info_.addMember(std::move(m));
        return *this;
    }

    // Static members: reached through the class ("ClientPrefs.downScroll"). Persistent settings
    // are registered with Access::ReadOnly.
    template <class U>
    ClassBuilder& staticField(std::string name, U* ptr, Access access = Access::ReadWrite) {
        Member m;
        m.name = name;
        m.isStatic = true;
        m.get = [ptr](void*, const Place&) { return ValueConvert<U>::to(*ptr); };
        if (access == Access::ReadWrite) {
            m.set = [ptr, name](void*, const Value& v) -> std::optional<std::string> {
                U converted{};
                if (auto error = ValueConvert<U>::from(v, converted))
                    return "cannot set " + name + ": " + *error;
                *ptr = std::move(converted);
                return std::nullopt;
            };
        }
        m.readOnly = access == Access::ReadOnly;
        info_.addMember(std::move(m));
        return *this;
    }

    template <class G, class S>
    ClassBuilder& staticProperty(std::string name, G getter, S setter) {
        using R = std::decay_t<std::invoke_result_t<G&>>;
        Member m;
        m.name = name;
        m.isStatic = true;
        m.get = [getter](void*, const Place&) { return ValueConvert<R>::to(std::invoke(getter)); };
        m.set = [setter = std::move(setter), name](void*, const Value& v) -> std::optional<std::string> {
            R converted{};
            if (auto error = ValueConvert<R>::from(v, converted)) return "cannot set " + name + ": " + *error;
            std::invoke(setter, std::move(converted));
            return std::nullopt;
        };
        info_.addMember(std::move(m));
        return *this;
    }

    template <class G>
    ClassBuilder& staticProperty(std::string name, G getter) {
        using R = std::decay_t<std::invoke_result_t<G&>>;
        Member m;
        m.name = name;
        m.isStatic = true;
        m.readOnly = true;
        m.get = [getter](void*, const Place&) { return ValueConvert<R>::to(std::invoke(getter)); };
        info_.addMember(std::move(m));
        return *this;
    }

    // A static value object ("flixel.FlxG.sound") reached as an object of `className`.
    template <class U>
    ClassBuilder& staticSub(std::string name, U* ptr, std::string className) {
        Member m;
        m.name = name;
        m.isStatic = true;
        m.readOnly = true;
        m.get = [ptr, className](void*, const Place&) -> Value {
            return makeProxy(Place{}, className, [ptr](Reflectable*) -> void* { return ptr; });
        };
        info_.addMember(std::move(m));
        return *this;
    }

    // fn(const std::vector<Value>& args) returning Value, Result or nothing.
    template <class F>
    ClassBuilder& staticMethod(std::string name, F fn) {
        Member m;
        m.name = name;
        m.isStatic = true;
        m.readOnly = true;
        m.call = [fn = std::move(fn)](void*, const std::vector<Value>& args) -> Result {
            return toResult([&] { return std::invoke(fn, args); });
        };
        info_.addMember(std::move(m));
        return *this;
    }

    ClassInfo& info() { return info_; }

private:
    template <class C, class R, class... Args, class P>
    ClassBuilder& typedMethod(std::string name, P fn) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to T or one of its bases");
        Member m;
        m.name = name;
        m.type = "function";
        m.readOnly = true;
        m.call = [fn](void* self, const std::vector<Value>& args) -> Result {
            auto converted = reflect_detail::looseArgs<Args...>(args, std::index_sequence_for<Args...>{});
            T& object = *static_cast<T*>(self);
            if constexpr (std::is_void_v<R>) {
                std::apply([&](auto&... a) { (object.*fn)(a...); }, converted);
                return Result::ok();
            } else {
                return Result::ok(ValueConvert<std::decay_t<R>>::to(
                    std::apply([&](auto&... a) -> R { return (object.*fn)(a...); }, converted)));
            }
        };
        info_.addMember(std::move(m));
        return *this;
    }

    template <class R, class G>
    static Member getterMember(const std::string& name, G getter) {
        Member m;
        m.name = name;
        m.get = [getter = std::move(getter)](void* self, const Place&) {
            return ValueConvert<R>::to(std::invoke(getter, *static_cast<T*>(self)));
        };
        return m;
    }

    static Value makeProxy(const Place& here, const std::string& className, ValueProxy::Locate locate) {
        const ClassInfo* cls = Registry::find(className);
        if (!cls) return {};
        if (here.root) return Value::ownedObject(ValueProxy::inside(here.root, std::move(locate), cls));
        return Value::ownedObject(ValueProxy::atStatic(std::move(locate), cls));
    }

    // The address of the value a proxy of `className` stands for, or nullptr.
    static void* proxyAddress(const Value& v, const std::string& className) {
        auto proxy = std::dynamic_pointer_cast<ValueProxy>(v.getObject());
        if (!proxy || proxy->isStaticView() || proxy->classInfo() != Registry::find(className))
            return nullptr;
        auto place = proxy->place();
        return place && place->locate ? place->locate(place->root.get()) : nullptr;
    }

    template <class Invoke>
    static Result toResult(Invoke&& invoke) {
        using R = std::invoke_result_t<Invoke&>;
        if constexpr (std::is_void_v<R>) {
            invoke();
            return Result::ok();
        } else if constexpr (std::is_same_v<R, Result>) {
            return invoke();
        } else {
            return Result::ok(Value(invoke()));
        }
    }

    ClassInfo& info_;
};
