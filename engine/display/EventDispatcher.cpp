/*
 * Keeps listeners of all types in one list and dispatches from a copy of the matching entries, so
 * a listener may add or remove others during the call; one added then waits for the next event.
 */
#include "display/EventDispatcher.hpp"

#include <algorithm>

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    // Ids count up and are not reused, so the check by id during dispatch cannot take a newer
    // listener for a removed one.
    const ListenerId id = nextId_++;
    entries_.push_back({type, id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id && e.type == type; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::dispatchEvent(const Event& event) {
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> snapshot;
    for (const auto& e : entries_)
        if (e.type == event.type) snapshot.emplace_back(e.id, e.listener);
    for (auto& [id, listener] : snapshot) {
        const bool stillThere = std::any_of(entries_.begin(), entries_.end(),
                                            [&, id = id](const Entry& e) { return e.id == id; });
        // Calling an empty std::function would throw, so it is skipped.
        if (stillThere && *listener) (*listener)(event);
    }
}
