#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An event of the display list. The types the engine raises are the constants below.
struct Event {
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";

    std::string type;
};

// Listeners by event type, called in the order they were added. A listener is removed by the id
// addEventListener gave; one removed while an event is being dispatched is not called any more.
// Main thread only.
class EventDispatcher {
public:
    using Listener = std::function<void(const Event&)>;
    using ListenerId = uint64_t;

    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, Listener listener);
    // Unknown ids are ignored.
    void removeEventListener(const std::string& type, ListenerId id);
    bool hasEventListener(const std::string& type) const;
    void dispatchEvent(const Event& event);

private:
    struct Entry {
        std::string type;
        ListenerId id;
        std::shared_ptr<Listener> listener;  // shared, so a listener removing itself lives to return
    };
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};
