/*
 * Speaks the Discord desktop client's local IPC protocol over a Unix socket: frames with an 8-byte
 * header and a JSON body. The owner calls initialize, then runCallbacks repeatedly; each run
 * connects if needed, reads and handles what has arrived, then sends the waiting presence. Nothing
 * is sent as presence until the client has answered the handshake with READY. Losing the
 * connection clears the connection state but keeps an unsent presence, and a later run connects
 * again after a delay. The object has no lock for its own fields; only the socket folder override
 * is guarded.
 */
#include "app/DiscordRpc.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/Json.hpp"
#include "core/Log.hpp"

namespace {
// Frame opcodes of the local IPC protocol.
constexpr uint32_t OP_HANDSHAKE = 0;
// Carries the JSON commands and events in both directions.
constexpr uint32_t OP_FRAME = 1;
constexpr uint32_t OP_CLOSE = 2;
constexpr uint32_t OP_PING = 3;
constexpr uint32_t OP_PONG = 4;

// The client needs a moment to come up; retrying every few seconds costs nothing.
constexpr int64_t RECONNECT_DELAY_MS = 5000;
// A frame larger than this is not something the desktop client sends; drop the connection.
constexpr uint32_t MAX_FRAME_BYTES = 64 * 1024;

std::mutex folderMutex;
std::filesystem::path socketFolderOverride;

// A steady clock, so changing the system time neither shortens nor stretches the reconnect delay.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::vector<std::filesystem::path> socketFolders() {
    {
        std::lock_guard lock(folderMutex);
        // An override is the sole folder searched; setting an empty path brings the normal search
        // back.
        if (!socketFolderOverride.empty()) return {socketFolderOverride};
    }
    std::vector<std::filesystem::path> folders;
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"}) {
        if (const char* v = std::getenv(name); v && *v) folders.emplace_back(v);
    }
    folders.emplace_back("/tmp");
    return folders;
}

// Shifting fixes the byte order whatever the host uses: 258 becomes 02 01 00 00.
void putLE32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t getLE32(const char* p) {
    uint32_t v = 0;
    // Going through unsigned char prevents sign extension; a byte of 0x80 would otherwise set all
    // the higher bits too.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}
}  // namespace

void DiscordRpc::setSocketFolder(std::filesystem::path folder) {
    std::lock_guard lock(folderMutex);
    socketFolderOverride = std::move(folder);
}

DiscordRpc::~DiscordRpc() {
    if (fd_ >= 0) ::close(fd_);
}

void DiscordRpc::initialize(std::string applicationId, Handlers handlers) {
    applicationId_ = std::move(applicationId);
    handlers_ = std::move(handlers);
    initialized_ = true;
    // Zero makes the first runCallbacks try to connect at once; no socket is opened here.
    nextConnectAttemptMs_ = 0;
}

bool DiscordRpc::connect() {
    for (const auto& folder : socketFolders()) {
        // Tries the names discord-ipc-0 to discord-ipc-9 in each folder and keeps the first socket
        // that accepts.
        for (int i = 0; i < 10; ++i) {
            auto path = (folder / ("discord-ipc-" + std::to_string(i))).string();
            sockaddr_un addr{};
            // The >= leaves room for the terminating NUL that the memcpy below copies along.
            if (path.size() >= sizeof(addr.sun_path)) continue;
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
            // The connect itself blocks; the socket turns non-blocking afterwards, so that
            // readFrames can drain it without stalling the thread.
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                fd_ = fd;
                inbox_.clear();
                nlohmann::json hello = {{"v", 1}, {"client_id", applicationId_}};
                // Success means only that the handshake went out. ready_ stays false until the
                // READY event comes back.
                if (sendFrame(OP_HANDSHAKE, hello.dump())) return true;
                disconnect(0, "handshake failed", false);
                return false;
            }
            ::close(fd);
        }
    }
    return false;
}

void DiscordRpc::disconnect(int code, const std::string& message, bool notify) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Remembered before the reset, so the handler hears only of connections that had become ready.
    // It runs last and therefore sees the state already closed. pending_ is left alone, so an
    // unsent presence survives for the next connection.
    bool wasReady = ready_;
    ready_ = false;
    inbox_.clear();
    nextConnectAttemptMs_ = nowMs() + RECONNECT_DELAY_MS;
    if (notify && wasReady && handlers_.disconnected) handlers_.disconnected(code, message);
}

bool DiscordRpc::sendFrame(uint32_t opcode, const std::string& json) {
    if (fd_ < 0) return false;
    std::string frame;
    // Header first, opcode then body length: opcode 1 with the body "{}" gives 01 00 00 00 02 00
    // 00 00 and then the two characters.
    putLE32(frame, opcode);
    putLE32(frame, static_cast<uint32_t>(json.size()));
    frame += json;
    size_t sent = 0;
    while (sent < frame.size()) {
        // send may take only part of the frame, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE.
        ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void DiscordRpc::readFrames() {
    char buf[4096];
    while (fd_ >= 0) {
        ssize_t n = ::recv(fd_, buf, sizeof(buf), 0);
        if (n > 0) {
            inbox_.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) {
            disconnect(0, "connection closed", true);
            return;
        }
        break;  // EAGAIN: nothing more for now
    }
    // fd_ is tested again on each pass because handling a close frame disconnects and empties the
    // inbox.
    while (fd_ >= 0 && inbox_.size() >= 8) {
        uint32_t opcode = getLE32(inbox_.data());
        uint32_t length = getLE32(inbox_.data() + 4);
        // Must come before the sum below: in 32 bits, 8 + 0xFFFFFFFF wraps to 7 and would pass for
        // a complete frame.
        if (length > MAX_FRAME_BYTES) {
            disconnect(0, "oversized frame", true);
            return;
        }
        // An incomplete frame waits in the inbox for a later call. A length of 20 needs 28 bytes
        // in all.
        if (inbox_.size() < 8 + length) break;
        std::string payload = inbox_.substr(8, length);
        // Removed before handling, since the handler may clear the inbox; the payload is already a
        // separate copy.
        inbox_.erase(0, 8 + length);
        handleFrame(opcode, payload);
    }
}

void DiscordRpc::handleFrame(uint32_t opcode, const std::string& payload) {
    // Exceptions are off, so malformed JSON yields a discarded value that fails the is_object test
    // below. A ping is answered with its raw text either way.
    const Json::Value message = Json::Value::parse(payload, nullptr, false);
    switch (opcode) {
        case OP_PING:
            sendFrame(OP_PONG, payload);
            return;
        case OP_CLOSE: {
            // The peer's fields are read leniently: a wrong type reads as absent, never throws.
            disconnect(Json::getInt(message, "code"), Json::getStringOr(message, "message"), true);
            return;
        }
        case OP_FRAME:
            break;
        default:
            return;
    }
    if (!message.is_object()) return;
    const std::string cmd = Json::getStringOr(message, "cmd");
    const std::string evt = Json::getStringOr(message, "evt");
    if (cmd == "DISPATCH" && evt == "READY") {
        ready_ = true;
        if (handlers_.ready) handlers_.ready();
    } else if (evt == "ERROR" && handlers_.errored) {
        // An error event leaves the connection open. Without a data object the handler gets code 0
        // and an empty message.
        const Json::Value* data = Json::getObject(message, "data");
        handlers_.errored(data ? Json::getInt(*data, "code") : 0,
                          data ? Json::getStringOr(*data, "message") : "");
    }
}

void DiscordRpc::updatePresence(const Presence& presence) {
    // Keeps only the latest presence; sending is left to runCallbacks.
    pending_ = presence;
}

void DiscordRpc::sendPresence() {
    if (!pending_ || !ready_) return;
    const Presence& p = *pending_;
    nlohmann::json activity = nlohmann::json::object();
    // Absent fields are left out of the JSON, and so are the assets and timestamps objects when
    // nothing went into them.
    if (p.details) activity["details"] = *p.details;
    if (p.state) activity["state"] = *p.state;
    nlohmann::json assets = nlohmann::json::object();
    if (p.largeImageKey) assets["large_image"] = *p.largeImageKey;
    if (p.largeImageText) assets["large_text"] = *p.largeImageText;
    if (p.smallImageKey) assets["small_image"] = *p.smallImageKey;
    if (!assets.empty()) activity["assets"] = assets;
    nlohmann::json timestamps = nlohmann::json::object();
    // Zero stands for no timestamp.
    if (p.startTimestamp != 0) timestamps["start"] = p.startTimestamp;
    if (p.endTimestamp != 0) timestamps["end"] = p.endTimestamp;
    if (!timestamps.empty()) activity["timestamps"] = timestamps;

    // The nonce counts up with each command built, starting at "1" for a new object if nonce_
    // begins at zero.
    nlohmann::json frame = {{"cmd", "SET_ACTIVITY"},
                            {"args", {{"pid", static_cast<int>(::getpid())}, {"activity", activity}}},
                            {"nonce", std::to_string(++nonce_)}};
    // The presence is dropped only once the whole frame is written; after a failure it stays for
    // the next connection.
    if (sendFrame(OP_FRAME, frame.dump()))
        pending_.reset();
    else
        disconnect(0, "write failed", true);
}

void DiscordRpc::runCallbacks() {
    if (!initialized_) return;
    if (fd_ < 0) {
        // After a failed try at 10000 ms, calls before 15000 ms return here without touching a
        // socket.
        if (nowMs() < nextConnectAttemptMs_) return;
        if (!connect()) {
            nextConnectAttemptMs_ = nowMs() + RECONNECT_DELAY_MS;
            return;
        }
    }
    // Reading first lets a READY that arrives in this call release the waiting presence straight
    // away. If reading closed the connection, ready_ is false and nothing is sent.
    readFrames();
    sendPresence();
}

void DiscordRpc::shutdown() {
    if (fd_ >= 0) {
        // The result is ignored because the socket is closed either way, and the disconnected
        // handler is not called for a deliberate shutdown.
        sendFrame(OP_CLOSE, nlohmann::json({{"v", 1}, {"client_id", applicationId_}}).dump());
        ::close(fd_);
    }
    fd_ = -1;
    ready_ = false;
    // Makes later runCallbacks calls return at once until initialize is called again.
    initialized_ = false;
    pending_.reset();
}
