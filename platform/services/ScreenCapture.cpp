/*
 * Cuts a rectangle out of the current frame as tightly packed RGB, and converts such pictures to
 * PNG and back. Read asks the installed reader for the whole RGBA frame, clips the area, turns its
 * y round and drops alpha; EncodePng compresses in memory and WritePng puts those bytes on disk. A
 * reader has to be set before Read can succeed. The STATIC macros keep both stb implementations
 * private to this translation unit, so another copy in the program cannot clash at link time.
 */
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "platform/services/ScreenCapture.h"

#include "platform/render/Screen.h"
#include "platform/runtime/RuntimeLocal.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace Engine {
namespace {
// Per runtime, like the pixel reader: a closed window never answers the next run.
RuntimeLocal<ScreenCapture::FrameReader> g_reader;

// stb may deliver the PNG in several pieces; context is the vector given to
// stbi_write_png_to_func, and each piece goes at its end.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

void ScreenCapture::SetFrameReader(FrameReader reader) { g_reader = std::move(reader); }
bool ScreenCapture::HasFrameReader() {
    const ScreenCapture::FrameReader& reader = g_reader;
    return static_cast<bool>(reader);
}

CaptureArea ScreenCapture::WholeScreen() { return {0, 0, Screen::width(), Screen::height()}; }

std::optional<CapturedImage> ScreenCapture::Read(CaptureArea area, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<CapturedImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    const FrameReader& reader = g_reader;
    if (!reader) return fail("no picture to read: nothing draws the frames of this run");
    const int sw = Screen::width(), sh = Screen::height();
    // Clipping can shrink the picture: x = -10 with width 30 gives x0 = 0 and x1 = 20, so it comes
    // out 20 wide.
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, sw), y1 = std::min(area.y + area.height, sh);
    if (area.width <= 0 || area.height <= 0 || x1 <= x0 || y1 <= y0)
        return fail("the area to capture lies off the screen");
    std::vector<uint8_t> frame;
    // The size test keeps the copy below inside the buffer even when the reader reports success
    // with too few bytes.
    if (!reader(sw, sh, frame) || frame.size() < static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4)
        return fail("the frame could not be read back");

    CapturedImage image;
    image.width = x1 - x0;
    image.height = y1 - y0;
    image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    // The frame's rows run top first; the area's y counts from the bottom.
    for (int row = 0; row < image.height; ++row) {
        // With sh = 100, y = 10 and height = 20, y1 is 30, so frame rows 70 to 89 are copied.
        const int frameRow = sh - y1 + row;
        const uint8_t* src = frame.data() + (static_cast<size_t>(frameRow) * sw + x0) * 4;
        uint8_t* dst = image.rgb.data() + static_cast<size_t>(row) * image.width * 3;
        for (int col = 0; col < image.width; ++col)
            for (int k = 0; k < 3; ++k)
                dst[col * 3 + k] = src[col * 4 + k];
    }
    return image;
}

// Empty also means failure. A buffer shorter than width x height x 3 is turned away, because stb
// would read past its end.
std::vector<uint8_t> ScreenCapture::EncodePng(const CapturedImage& image) {
    std::vector<uint8_t> png;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return png;
    if (!stbi_write_png_to_func(&AppendBytes, &png, image.width, image.height, 3, image.rgb.data(),
                                image.width * 3))
        png.clear();
    return png;
}

bool ScreenCapture::WritePng(const std::filesystem::path& path, const CapturedImage& image,
                             std::string* error) {
    const std::vector<uint8_t> png = EncodePng(image);
    if (png.empty()) {
        if (error) *error = "no picture to write";
        return false;
    }
    std::filesystem::path temp = path;
    // Staying in the target's folder keeps the rename within one directory, and the process id
    // keeps two processes off the same temporary: shot.png becomes shot.png.part42 in process 42.
    temp += ".part" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A failed open or write leaves the stream failed, so this one test covers those steps
        // too.
        if (!out.flush()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            if (error) *error = "cannot write " + path.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::optional<CapturedImage> ScreenCapture::ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 3);
    if (!data) return std::nullopt;
    CapturedImage image;
    image.width = w;
    image.height = h;
    image.rgb.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(data);
    return image;
}

} // namespace Engine
