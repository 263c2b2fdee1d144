/*
 * Tests the Discord presence against a local Unix socket that speaks the desktop client's framing.
 * The fixture points the socket folder at a temporary directory and shortens the presence loop;
 * the fake client then accepts the game's connection, reads its frames and answers the handshake.
 * Presence runs on its own thread, so the tests wait for data on the socket instead of sleeping.
 */
#include "app/DiscordClient.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/DiscordRpc.hpp"
#include "support/TempDir.hpp"

namespace {
using nlohmann::json;

// A stand-in for the Discord desktop client: one listening discord-ipc-0 socket in a temp folder.
class FakeDiscord {
public:
    // The socket listens as soon as this returns, so building it before DiscordClient::initialize
    // lets the first attempt find it.
    explicit FakeDiscord(const std::filesystem::path& folder) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        auto path = (folder / "discord-ipc-0").string();
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
    }
    ~FakeDiscord() {
        if (client_ >= 0) ::close(client_);
        ::close(listener_);
    }

    // Polls first, because accept alone would block for good if the game did not connect.
    bool accept() {
        pollfd pfd{listener_, POLLIN, 0};
        if (::poll(&pfd, 1, TIMEOUT_MS) <= 0) return false;
        client_ = ::accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }

    // Next frame from the game, or nullopt when none arrives in time.
    std::optional<std::pair<uint32_t, json>> read() {
        // A frame starts with two little-endian 32-bit numbers, the opcode and the body length,
        // followed by that many bytes of JSON.
        char header[8];
        if (!readExactly(header, 8)) return std::nullopt;
        uint32_t op = le32(header), len = le32(header + 4);
        std::string body(len, '\0');
        if (!readExactly(body.data(), len)) return std::nullopt;
        return std::make_pair(op, json::parse(body));
    }

    void send(uint32_t op, const json& body) {
        std::string text = body.dump(), frame;
        // Writes the header byte by byte, lowest first: a body of 7 bytes such as {"a":1} has the
        // length 07 00 00 00.
        for (uint32_t v : {op, static_cast<uint32_t>(text.size())})
            for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        frame += text;
        ASSERT_EQ(::write(client_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    }

private:
    // Generous: the presence thread is real; this bounds a hang, it is not a timing check.
    static constexpr int TIMEOUT_MS = 5000;

    static uint32_t le32(const char* p) {
        uint32_t v = 0;
        // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set
        // the higher bits.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        return v;
    }
    bool readExactly(char* out, size_t n) {
        size_t got = 0;
        // A stream socket may deliver a frame in pieces, so this goes on until n bytes are in. A
        // timeout, an error or a closed connection gives false.
        while (got < n) {
            pollfd pfd{client_, POLLIN, 0};
            if (::poll(&pfd, 1, TIMEOUT_MS) <= 0) return false;
            ssize_t r = ::read(client_, out + got, n - got);
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }

    int listener_ = -1;
    int client_ = -1;
};

json activityOf(const json& frame) {
    return frame["args"]["activity"];
}

class DiscordClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        DiscordClient::shutdown();  // a screen test may have started presence in this process
        DiscordRpc::setSocketFolder(dir.path());
        DiscordClient::setLoopInterval(std::chrono::milliseconds(10));
    }
    void TearDown() override {
        // Stops presence before its settings are put back and the folder is deleted.
        DiscordClient::shutdown();
        DiscordRpc::setSocketFolder({});
        DiscordClient::setLoopInterval(std::chrono::milliseconds(2000));
    }
    TempDir dir;
};
}  // namespace

TEST_F(DiscordClientTest, HandshakeThenMenuPresenceThenChangedPresenceWithTimestamps) {
    FakeDiscord discord(dir.path());
    DiscordClient::initialize();
    DiscordClient::initialize();  // a second visit to the title screen starts nothing new
    ASSERT_TRUE(discord.accept());

    auto hello = discord.read();
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->first, 0u);
    EXPECT_EQ(hello->second["client_id"], DiscordClient::applicationId());
    // The answer to the handshake; the menu presence is read after it.
    discord.send(1, {{"cmd", "DISPATCH"}, {"evt", "READY"}, {"data", json::object()}});

    auto menu = discord.read();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->second["cmd"], "SET_ACTIVITY");
    EXPECT_EQ(activityOf(menu->second),
              json({{"details", "In the Menus"},
                    {"assets", {{"large_image", "icon"}, {"large_text", "Nimbus Engine"}}}}));

    auto before =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    DiscordClient::changePresence("Song", "Playing", std::nullopt, true, 90000.0);
    auto song = discord.read();
    ASSERT_TRUE(song);
    auto activity = activityOf(song->second);
    EXPECT_EQ(activity["details"], "Song");
    EXPECT_EQ(activity["state"], "Playing");
    EXPECT_EQ(activity["assets"]["large_text"], "Engine Version: 0.4.2");
    // An image given as nullopt is left out of the frame, not sent empty.
    EXPECT_FALSE(activity["assets"].contains("small_image"));
    int64_t start = activity["timestamps"]["start"];
    EXPECT_GE(start, before);
    // Allows one second for a second boundary passing between the two clock readings.
    EXPECT_LE(start, before + 1);
    // The 90000 passed above is in milliseconds, so the end lies 90 seconds after the start.
    EXPECT_EQ(activity["timestamps"]["end"].get<int64_t>(), start + 90);

    // Only details and state: no timestamps at all.
    DiscordClient::changePresence("Options", std::nullopt);
    auto plain = discord.read();
    ASSERT_TRUE(plain);
    EXPECT_FALSE(activityOf(plain->second).contains("timestamps"));
    EXPECT_FALSE(activityOf(plain->second).contains("state"));

    DiscordClient::shutdown();
    EXPECT_FALSE(DiscordClient::running());
    // The closing frame was written before the game let go of the socket, so it can still be read
    // here after shutdown.
    auto bye = discord.read();
    ASSERT_TRUE(bye);
    EXPECT_EQ(bye->first, 2u) << "shutdown closes the connection";
}

TEST_F(DiscordClientTest, NoDiscordRunningIsAQuietNoOp) {
    DiscordClient::initialize();
    EXPECT_TRUE(DiscordClient::running());
    // With nobody listening the call just has to return, here also with a small image and a
    // negative time.
    DiscordClient::changePresence("Menu", "Idle", "small", false, -500.0);
    DiscordClient::shutdown();
    EXPECT_FALSE(DiscordClient::running());
    DiscordClient::initialize();  // can start again after a shutdown
    EXPECT_TRUE(DiscordClient::running());
}
