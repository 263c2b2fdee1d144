// Same music in, same bytes out: the build relies on it to stay reproducible.
#include "OggWriter.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SynthRenderer.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

TEST(OggWriter, RenderingTwiceGivesTheSameBytes) {
    content::Score score;
    score.channels.push_back({0, 0, 100, 64, 40});
    score.channels.push_back({9, 0, 100, 64, 40});
    for (int i = 0; i < 4; ++i) {
        score.notes.push_back({i * 0.25, 0.2, 0, 60 + i * 4, 100});
        score.notes.push_back({i * 0.25, 0.1, 9, 36, 100});
    }
    score.length = 1.5;
    // A folder of this process's own: other checkouts' test runs share the machine's temp folder.
    const fs::path dir = fs::temp_directory_path() / ("vsq_ogg_test_" + std::to_string(::getpid()));
    // The serial number comes from the last two path parts, so both copies share them.
    fs::create_directories(dir / "a/song"), fs::create_directories(dir / "b/song");
    for (const char* sub : {"a", "b"}) {
        content::StereoBuffer audio;
        ASSERT_TRUE(content::renderScore(score, audio));
        EXPECT_EQ(audio.frames(), size_t(1.5 * content::SAMPLE_RATE));
        ASSERT_TRUE(content::writeOgg((dir / sub / "song/Inst.ogg").string(), audio));
    }
    const auto a = readFile(dir / "a/song/Inst.ogg"), b = readFile(dir / "b/song/Inst.ogg");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "two renders of one score differ";
    fs::remove_all(dir);
}
