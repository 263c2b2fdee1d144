#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "reflect/ClassInfo.hpp"
#include "reflect/Reflectable.hpp"

// Stands for something that is not itself a shared object but must be reachable in a path: a
// value field of an owner ("boyfriend.scale", a FlxPoint inside the sprite), a struct reached
// through the owner ("animation.curAnim"), or a class seen through its statics ("ClientPrefs").
//
// The proxy holds its owner weakly and finds the value again on every access, so writes go to the
// owner's real field and a proxy outliving its owner reads as null.
class ValueProxy final : public Reflectable {
public:
    using Locate = std::function<void*(Reflectable*)>;

    // A value inside `owner`; `locate` gives its address (typed as `cls`) from the owner.
    static std::shared_ptr<ValueProxy> inside(const std::shared_ptr<Reflectable>& owner, Locate locate,
                                              const ClassInfo* cls);
    // A value that lives in static storage; `locate` is called with nullptr.
    static std::shared_ptr<ValueProxy> atStatic(Locate locate, const ClassInfo* cls);
    // The statics of a class.
    static std::shared_ptr<ValueProxy> forClass(const ClassInfo* cls);

    const ClassInfo* classInfo() const override { return cls_; }
    bool isStaticView() const { return staticView_; }

    // The place of the value with its owner locked, or nothing when the owner is gone.
    std::optional<Place> place() const;

private:
    ValueProxy(std::weak_ptr<Reflectable> owner, bool hasOwner, Locate locate, const ClassInfo* cls,
               bool staticView)
        : owner_(std::move(owner)),
          hasOwner_(hasOwner),
          locate_(std::move(locate)),
          cls_(cls),
          staticView_(staticView) {}

    std::weak_ptr<Reflectable> owner_;
    bool hasOwner_;
    Locate locate_;
    const ClassInfo* cls_;
    bool staticView_;
};
