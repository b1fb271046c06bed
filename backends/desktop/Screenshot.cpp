/*
 * Drops the alpha channel of an RGBA picture and hands the packed RGB to stb_image_write, whose
 * functions are compiled here as statics.
 */
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "backends/desktop/Screenshot.h"

namespace Desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    const size_t pixels =
        static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
    // A zero or negative side counts as no pixels, so this also refuses bad sizes; extra bytes in
    // `rgba` are ignored.
    if (pixels == 0 || rgba.size() < pixels * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i)
        for (size_t k = 0; k < 3; ++k)
            rgb[i * 3 + k] = rgba[i * 4 + k];
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace Desktop
