#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// A small client for the Discord desktop client's local IPC (the discord-ipc-N socket), offering
// the four operations the game needs: initialise, run callbacks, update presence, shut down.
// Not thread-safe: one thread makes every call (DiscordClient's presence thread).
class DiscordRpc {
public:
    struct Handlers {
        std::function<void()> ready;
        std::function<void(int, const std::string&)> errored;
        std::function<void(int, const std::string&)> disconnected;
    };

    // Absent texts are left out of the activity; a timestamp of 0 is left out too.
    struct Presence {
        std::optional<std::string> details;
        std::optional<std::string> state;
        std::optional<std::string> largeImageKey;
        std::optional<std::string> largeImageText;
        std::optional<std::string> smallImageKey;
        int64_t startTimestamp = 0;  // s since the Unix epoch
        int64_t endTimestamp = 0;    // s since the Unix epoch
    };

    DiscordRpc() = default;
    ~DiscordRpc();
    DiscordRpc(const DiscordRpc&) = delete;
    DiscordRpc& operator=(const DiscordRpc&) = delete;

    void initialize(std::string applicationId, Handlers handlers);
    // Connects when not connected (at most once per reconnect delay), reads what the client sent,
    // sends the latest presence once ready, and delivers handler calls on this thread.
    void runCallbacks();
    // Replaces the presence; sent on the next runCallbacks once the connection is ready.
    void updatePresence(const Presence& presence);
    void shutdown();

    bool connected() const { return fd_ >= 0 && ready_; }

    // Where the discord-ipc-N sockets are looked for; empty means the usual runtime folders.
    static void setSocketFolder(std::filesystem::path folder);

private:
    bool connect();
    void disconnect(int code, const std::string& message, bool notify);
    bool sendFrame(uint32_t opcode, const std::string& json);
    void readFrames();
    void handleFrame(uint32_t opcode, const std::string& payload);
    void sendPresence();

    std::string applicationId_;
    Handlers handlers_;
    int fd_ = -1;
    bool ready_ = false;
    bool initialized_ = false;
    int64_t nextConnectAttemptMs_ = 0;
    std::string inbox_;
    std::optional<Presence> pending_;
    int nonce_ = 0;
};
