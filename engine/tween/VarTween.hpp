#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reflect/Value.hpp"
#include "tween/FlxTween.hpp"

// Tweens numeric members of an object, found by name through the reflection registry.
class VarTween : public FlxTween {
public:
    VarTween(const std::shared_ptr<Reflectable>& target,
             std::vector<std::pair<std::string, double>> properties, TweenOptions options);

    std::shared_ptr<Reflectable> target() const override { return target_.lock(); }
    // Whether one of the tweened paths is `field` or lies under it ("scale" covers "scale.x").
    bool drives(const std::string& field) const override;

protected:
    void begin() override;
    bool apply() override;

private:
    struct Property {
        std::string path;
        double end = 0.0;
        Value holder;      // the object that has the last name of the path
        std::string name;  // the last name of the path
        double start = 0.0;
        bool valid = false;
    };

    std::weak_ptr<Reflectable> target_;
    std::vector<Property> properties_;
};
