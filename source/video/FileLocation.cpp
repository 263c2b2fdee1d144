/*
 * Turns a file name into a URI in three steps: make the path absolute, resolve its dots lexically,
 * then percent-encode it byte by byte.
 */
#include "video/FileLocation.hpp"

#include <filesystem>
#include <system_error>

namespace vlc {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string fileLocation(std::string_view name) {
    if (name.starts_with("file://")) return std::string(name);
    std::filesystem::path path{std::string(name)};
    if (path.is_relative()) {
        std::error_code ec;
        const auto cwd = std::filesystem::current_path(ec);
        if (!ec) path = cwd / path;
    }
    const std::string absolute = path.lexically_normal().generic_string();
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out = "file://";
    if (absolute.empty() || absolute.front() != '/') out += '/';
    // Unsigned, so that bytes from 0x80 up still give table indexes of 0 to 15: 0xC3 becomes %C3.
    for (unsigned char c : absolute) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

}  // namespace vlc
