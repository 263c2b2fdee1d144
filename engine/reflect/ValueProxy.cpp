/*
 * Builds the three kinds of proxy and hands out the locator with its root; nothing here calls the
 * locator.
 */
#include "reflect/ValueProxy.hpp"

std::shared_ptr<ValueProxy> ValueProxy::inside(const std::shared_ptr<Reflectable>& owner, Locate locate,
                                               const ClassInfo* cls) {
    return std::shared_ptr<ValueProxy>(new ValueProxy(owner, true, std::move(locate), cls, false));
}

std::shared_ptr<ValueProxy> ValueProxy::atStatic(Locate locate, const ClassInfo* cls) {
    return std::shared_ptr<ValueProxy>(new ValueProxy({}, false, std::move(locate), cls, false));
}

std::shared_ptr<ValueProxy> ValueProxy::forClass(const ClassInfo* cls) {
    return std::shared_ptr<ValueProxy>(new ValueProxy({}, false, {}, cls, true));
}

std::optional<Place> ValueProxy::place() const {
    Place p{nullptr, locate_};
    // Needed because an empty weak_ptr locks to null like an expired one; without the flag, static
    // values would read as gone.
    if (hasOwner_) {
        p.root = owner_.lock();
        if (!p.root) return std::nullopt;
    }
    return p;
}
