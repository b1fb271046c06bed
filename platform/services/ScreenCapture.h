#pragma once
// Reading the frame just drawn as a picture, and PNG files of it. A backend that draws
// installs the frame reader (the window reads its back buffer at the end of the frame);
// where nothing draws (headless, tests) every capture fails with a reason and no file is
// written.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct CapturedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel, top row first
};

// An area of the screen in pixels, x from the left and y from the bottom.
struct CaptureArea {
    int x = 0, y = 0, width = 0, height = 0;
};

class ScreenCapture {
public:
    // Reads the whole frame: width x height RGBA, top row first. False when it cannot.
    using FrameReader = std::function<bool(int width, int height, std::vector<uint8_t>& rgba)>;
    static void SetFrameReader(FrameReader reader);
    static bool HasFrameReader();

    // The area of the current frame (clipped to the screen); empty with the reason when
    // there is no frame to read or nothing of the area lies on the screen.
    static std::optional<CapturedImage> Read(CaptureArea area, std::string* error = nullptr);
    static CaptureArea WholeScreen();

    // PNG bytes of an image (empty when it has no pixels).
    static std::vector<uint8_t> EncodePng(const CapturedImage& image);
    // Writes the PNG next to `path` and renames it over, so a reader never sees half a file.
    static bool WritePng(const std::filesystem::path& path, const CapturedImage& image,
                         std::string* error = nullptr);
    // The picture of a PNG file, for checks and tests.
    static std::optional<CapturedImage> ReadPng(const std::filesystem::path& path);
};

} // namespace Engine
