// Linked into every test program: the process gets a user data folder of its own, so no test reads
// or overwrites the saves of whoever runs the suite, and tests running side by side never share a
// save file. Removed with everything in it when the program ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
struct FreshUserData {
    std::string dir;
    FreshUserData() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "vsq-userdata-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~FreshUserData() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
} freshUserData;
}  // namespace
