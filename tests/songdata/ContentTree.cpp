/*
 * Writes small real PNG and Ogg files into the test's temp folder, creating the parent folders
 * first because stb does not make them.
 */
#include "ContentTree.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "audio/OggTone.hpp"

void ContentTree::writePng(const std::string& relative, int width) const {
    std::filesystem::create_directories((dir_.path() / relative).parent_path());
    // Four RGBA bytes of 0xFF per pixel make an opaque white row.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * 4, 0xFF);
    stbi_write_png((dir_.path() / relative).string().c_str(), width, 1, 4, rgba.data(), width * 4);
}

void ContentTree::writeOgg(const std::string& relative) const {
    std::filesystem::create_directories((dir_.path() / relative).parent_path());
    writeOggTone(dir_.path() / relative, ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = 0.1});
}
