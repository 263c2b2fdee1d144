/*
 * Runs the presence connection on its own thread and hands it records through one shared slot.
 * changePresence and onReady fill the slot and wake the thread; presenceLoop moves the record into
 * its DiscordRpc, whose runCallbacks does the socket work and calls the handlers. A single mutex
 * guards the slot and the flags, and it is released around runCallbacks because handlers take it
 * again. initialize and shutdown bracket the thread's life, and initialize may follow a shutdown
 * to start a new one.
 */
#include "app/DiscordClient.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/DiscordRpc.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "menus/MainMenuState.hpp"

#ifndef VSQ_DISCORD_APP_ID
#define VSQ_DISCORD_APP_ID "1000000000000000000"
#endif

namespace {
// State shared between callers and the presence thread. The mutex covers the flags, the slot and
// the interval, but not the thread object, which initialize, shutdown and the destructor handle.
struct PresenceThread {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool running = false;
    bool stopRequested = false;
    // A single slot, not a queue: a newer record replaces one that has not been picked up yet.
    std::optional<DiscordRpc::Presence> pending;
    std::chrono::milliseconds interval{2000};
    // Only the presence thread touches the connection.
    DiscordRpc* rpc = nullptr;

    // A process that ends without DiscordClient::shutdown still stops the thread cleanly.
    ~PresenceThread() {
        {
            // The lock must end before the join, since the loop needs the mutex to see the flag.
            // Destroying a std::thread that is still joinable would terminate the process.
            std::lock_guard lock(mutex);
            stopRequested = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
};

PresenceThread& presence() {
    static PresenceThread p;
    return p;
}

// Called on the presence thread (from handlers) or anywhere else: hands the record to the thread.
void queuePresence(DiscordRpc::Presence record) {
    auto& p = presence();
    {
        std::lock_guard lock(p.mutex);
        p.pending = std::move(record);
    }
    p.wake.notify_all();
}

void presenceLoop() {
    auto& p = presence();
    DiscordRpc rpc;
    Log::trace("Discord Client starting...");
    rpc.initialize(VSQ_DISCORD_APP_ID,
                   {DiscordClient::onReady, DiscordClient::onError, DiscordClient::onDisconnected});
    Log::trace("Discord Client started.");
    std::unique_lock lock(p.mutex);
    p.rpc = &rpc;
    while (!p.stopRequested) {
        // updatePresence only stores the record; the runCallbacks that follows sends it once the
        // connection is ready.
        if (p.pending) {
            rpc.updatePresence(*p.pending);
            p.pending.reset();
        }
        lock.unlock();
        rpc.runCallbacks();  // handlers may queue a presence: the lock is not held here
        lock.lock();
        // A handler such as onReady, or another thread, may have filled the slot while the mutex
        // was free. That record gets its own pass before the thread sleeps.
        if (p.pending) {
            rpc.updatePresence(*p.pending);
            p.pending.reset();
            lock.unlock();
            rpc.runCallbacks();
            lock.lock();
        }
        // The predicate is tested before sleeping, so a record or stop request that arrived during
        // the last callbacks ends the wait at once.
        p.wake.wait_for(lock, p.interval, [&] { return p.stopRequested || p.pending.has_value(); });
    }
    p.rpc = nullptr;
    lock.unlock();
    rpc.shutdown();
}

// Wall-clock time, because the timestamps sent are counted from the Unix epoch; a steady clock has
// no such fixed origin.
int64_t epochMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

const char* DiscordClient::applicationId() {
    return VSQ_DISCORD_APP_ID;
}

void DiscordClient::initialize() {
    auto& p = presence();
    {
        std::lock_guard lock(p.mutex);
        if (p.running) return;
        p.running = true;
        // Cleared for a start after shutdown; a leftover true would end the new loop before its
        // first pass.
        p.stopRequested = false;
    }
    p.thread = std::thread(presenceLoop);
    Log::trace("Discord Client initialized");
}

void DiscordClient::shutdown() {
    auto& p = presence();
    {
        std::lock_guard lock(p.mutex);
        if (!p.running) return;
        p.stopRequested = true;
        // A record still in the slot is dropped rather than sent during shutdown.
        p.pending.reset();
    }
    p.wake.notify_all();
    if (p.thread.joinable()) p.thread.join();
    std::lock_guard lock(p.mutex);
    // Reset only after the join, so initialize cannot assign a new thread over one that is still
    // joinable.
    p.running = false;
}

bool DiscordClient::running() {
    auto& p = presence();
    std::lock_guard lock(p.mutex);
    return p.running;
}

void DiscordClient::setLoopInterval(std::chrono::milliseconds interval) {
    auto& p = presence();
    std::lock_guard lock(p.mutex);
    // The thread is not woken, so a wait already under way keeps its old length.
    p.interval = interval;
}

void DiscordClient::onReady() {
    DiscordRpc::Presence record;
    record.details = "In the Menus";
    record.largeImageKey = "icon";
    record.largeImageText = "Nimbus Engine";
    queuePresence(std::move(record));
}

void DiscordClient::onError(int errorCode, const std::string& message) {
    Log::trace("Error! " + std::to_string(errorCode) + " : " + message);
}

void DiscordClient::onDisconnected(int errorCode, const std::string& message) {
    Log::trace("Disconnected! " + std::to_string(errorCode) + " : " + message);
}

void DiscordClient::changePresence(const std::optional<std::string>& details,
                                   const std::optional<std::string>& state,
                                   const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                   std::optional<double> endTimestamp) {
    double start = hasStartTimestamp ? static_cast<double>(epochMs()) : 0.0;
    double end = endTimestamp.value_or(0.0);
    // With a start of 1700000000000 ms, an end of 90000 becomes 1700000090000 and is stored as
    // 1700000090 seconds. An end of zero or below is not shifted.
    if (end > 0) end += start;

    DiscordRpc::Presence record;
    record.details = details;
    record.state = state;
    record.smallImageKey = smallImageKey;
    record.largeImageKey = "icon";
    record.largeImageText = std::string("Engine Version: ") + MainMenuState::nimbusEngineVersion;
    // Truncation towards zero; an end the chart made huge (a note at 1e300 ms) saturates.
    record.startTimestamp = Std::toInt64(start / 1000.0);
    record.endTimestamp = Std::toInt64(end / 1000.0);
    queuePresence(std::move(record));
}
