// The generated videos: H.264 and AAC in MP4, small, of the lengths the menus expect, and
// byte-identical when made again.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.hpp"

// POSIX leaves this declaration to the program; it hands the test's own environment to the
// generator.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path VIDEOS = fs::path(VSQ_RUNTIME_DIR) / "assets" / "videos";
const fs::path GENERATOR = fs::path(VSQ_BUILD_DIR) / "tools" / "GenVideos";
constexpr uintmax_t MAX_BYTES = 5u * 1024 * 1024;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads a big-endian number, as MP4 stores them: 00 00 03 E8 gives 1000. The uint8_t casts stop
// bytes from 0x80 up being sign-extended. The caller makes sure that four bytes exist at `at`.
uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// The defaults fail the checks, so an unreadable header cannot pass as a dateless movie.
struct Movie {
    bool mp4 = false, h264 = false, aac = false;
    double seconds = 0;
    uint32_t created = 1;  // mvhd creation time (0: no date in the file)
};

// Searches for box names instead of walking the box tree. A box starts with a 4-byte size, which
// puts "ftyp" at offset 4.
Movie probe(const std::string& b) {
    Movie m;
    m.mp4 = b.size() > 12 && b.compare(4, 4, "ftyp") == 0;
    m.h264 = b.find("avc1") != std::string::npos && b.find("avcC") != std::string::npos;
    m.aac = b.find("mp4a") != std::string::npos && b.find("esds") != std::string::npos;
    const size_t mvhd = b.find("mvhd");
    // Only version 0 of the header is read, since version 1 has wider fields at other offsets. The
    // bound covers the last byte used, mvhd + 23.
    if (mvhd != std::string::npos && mvhd + 24 < b.size() && b[mvhd + 4] == 0) {
        m.created = be32(b, mvhd + 8);
        const uint32_t timescale = be32(b, mvhd + 16), duration = be32(b, mvhd + 20);
        // Duration counts timescale units: 8000 at 1000 per second is 8.0 s. A zero timescale
        // leaves the length at 0.
        if (timescale) m.seconds = double(duration) / timescale;
    }
    return m;
}

bool generate(const fs::path& assets, const std::string& name) {
    std::vector<std::string> args = {GENERATOR.string(), assets.string(), name};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // A generator killed by a signal counts as failed, as does a non-zero exit code.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Videos, MenuAndCreditsAreSmallH264AndAacMoviesOfTheirLengths) {
    struct Case {
        const char* name;
        double seconds;
    };
    for (const Case& c : {Case{"Menu", 8.0}, Case{"Credits", 42.0}}) {
        const fs::path file = VIDEOS / (std::string(c.name) + ".mp4");
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_LT(fs::file_size(file), MAX_BYTES) << c.name;
        const Movie m = probe(bytesOf(file));
        EXPECT_TRUE(m.mp4 && m.h264 && m.aac) << c.name;
        EXPECT_NEAR(m.seconds, c.seconds, 0.1) << c.name;
        EXPECT_EQ(m.created, 0u) << c.name << ": a date in the file";
    }
}

TEST(Videos, MadeAgainTheyAreTheSameBytes) {
    TempDir dir;
    ASSERT_TRUE(generate(dir.path(), "Menu"));
    EXPECT_TRUE(bytesOf(dir.path() / "videos/Menu.mp4") == bytesOf(VIDEOS / "Menu.mp4"));
    EXPECT_FALSE(fs::exists(dir.path() / "videos/Menu.mp4.audio.wav"));  // the scratch audio is gone
    // The test clip has sound, so the audio encoder is covered too.
    TempDir again;
    ASSERT_TRUE(generate(dir.path(), "Test"));
    ASSERT_TRUE(generate(again.path(), "Test"));
    const std::string clip = bytesOf(dir.path() / "videos/Test.mp4");
    // Two empty reads would also compare equal, so the clip must have content first.
    EXPECT_GT(clip.size(), 1000u);
    EXPECT_TRUE(clip == bytesOf(again.path() / "videos/Test.mp4"));
}

}  // namespace
