#pragma once
// The size of the window (or the headless frame) in pixels. Backends set it; headless runs
// keep the portrait reference size. Each runtime starts from the defaults.
#include <functional>
#include <glm/vec4.hpp>
#include <optional>

namespace Engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 96.0f;

    static int width();
    static int height();
    // Ignores sizes below 1 pixel (a minimised window keeps the last real size).
    static void SetSize(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);

    // One pixel of the frame just drawn (x from the left, y from the bottom), read at the end
    // of a frame; empty where nothing draws (headless) or outside the screen. A backend that
    // draws installs the reader.
    using PixelReader = std::function<std::optional<glm::vec4>(int x, int y)>;
    static void SetPixelReader(PixelReader reader);
    static std::optional<glm::vec4> ReadPixel(int x, int y);
};

} // namespace Engine
