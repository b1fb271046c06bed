#pragma once
// The size of the window (or the headless frame) in pixels. Backends set it; headless runs
// keep the portrait reference size. Each runtime starts from the defaults.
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
};

} // namespace Engine
