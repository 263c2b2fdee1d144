#include "video/FileLocation.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.hpp"
#include "video/FlxVideo.hpp"
#include "video/MP4Handler.hpp"

namespace {

TEST(FileLocation, EveryNameBecomesAPercentEncodedFileUri) {
    TempDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string base = "file://" + std::filesystem::current_path().generic_string();
    struct Case {
        std::string name, location;
    };
    const std::vector<Case> cases = {
        {"assets/videos/Menu.mp4", base + "/assets/videos/Menu.mp4"},  // relative: from the working folder
        {"./mods/../assets/videos/x.mp4", base + "/assets/videos/x.mp4"},
        {"/srv/my videos/a#1 100%.mp4", "file:///srv/my%20videos/a%231%20100%25.mp4"},
        {"/v/caf\xc3\xa9.mp4", "file:///v/caf%C3%A9.mp4"},  // UTF-8 bytes as they are
        {"/v/a?b;c&d.mp4", "file:///v/a%3Fb%3Bc%26d.mp4"},
        {"file:///already/a%20uri.mp4", "file:///already/a%20uri.mp4"},  // a file URI stays
        {"file://host/http.mp4", "file://host/http.mp4"},
        // Any other kind of location is taken as a local path, so nothing is fetched.
        {"http://example.invalid/v.mp4", base + "/http%3A/example.invalid/v.mp4"},
        {"C:/v.mp4", base + "/C%3A/v.mp4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vlc::fileLocation(c.name), c.location) << c.name;
        EXPECT_EQ(MP4Handler::checkFile(c.name), c.location) << c.name;
        EXPECT_EQ(FlxVideo::checkFile(c.name), c.location) << c.name;
    }
    std::filesystem::current_path(cwd);
}

}  // namespace
