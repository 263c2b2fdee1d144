/*
 * Resolves each property path once in begin(), keeping the holder, last name and start number.
 * Each apply() then writes an interpolated number through that stored holder, without walking the
 * path again. The target is held weakly, so both steps lock it first, and apply() returns false
 * once it is gone.
 */
#include "tween/VarTween.hpp"

#include "core/FlxBasic.hpp"
#include "core/Log.hpp"
#include "reflect/Reflect.hpp"
#include "reflect/Reflectable.hpp"

namespace {
// Objects that are no FlxBasic have no destroyed state and count as gone only when null.
bool isGone(const std::shared_ptr<Reflectable>& object) {
    if (!object) return true;
    auto* basic = dynamic_cast<FlxBasic*>(object.get());
    return basic && basic->isDestroyed();
}
}  // namespace

VarTween::VarTween(const std::shared_ptr<Reflectable>& target,
                   std::vector<std::pair<std::string, double>> properties, TweenOptions options)
    : FlxTween(std::move(options)), target_(target) {
    if (!target) Log::trace("tween: no object to tween");
    for (auto& [path, end] : properties) {
        Property p;
        p.path = std::move(path);
        p.end = end;
        properties_.push_back(std::move(p));
    }
}

bool VarTween::drives(const std::string& field) const {
    // Requiring a dot after the prefix keeps "scale" from matching "scaleX".
    for (const Property& p : properties_)
        if (p.path == field || (p.path.size() > field.size() && p.path.compare(0, field.size(), field) == 0 &&
                                p.path[field.size()] == '.'))
            return true;
    return false;
}

void VarTween::begin() {
    auto target = target_.lock();
    if (isGone(target)) return;
    Value root = Value::object(target);
    for (Property& p : properties_) {
        // "scale.x" splits into holder "scale" and name "x"; "alpha" has no dot, so the target
        // itself is the holder.
        size_t dot = p.path.rfind('.');
        p.holder = dot == std::string::npos ? root : Reflect::getProperty(root, p.path.substr(0, dot));
        p.name = dot == std::string::npos ? p.path : p.path.substr(dot + 1);
        auto start = Reflect::getField(p.holder, p.name).getNumber();
        p.valid = start.has_value();
        if (!p.valid) {
            Log::trace("tween: the object has no numeric property \"" + p.path + "\"");
            continue;
        }
        p.start = *start;
    }
}

bool VarTween::apply() {
    auto target = target_.lock();
    if (isGone(target)) return false;
    for (Property& p : properties_) {
        if (!p.valid) continue;
        Result r = Reflect::setField(p.holder, p.name, Value(p.start + (p.end - p.start) * scale));
        // A failed write switches off this property alone, so its error is logged once.
        if (!r) {
            Log::trace("tween: " + r.error());
            p.valid = false;
        }
    }
    return true;
}
