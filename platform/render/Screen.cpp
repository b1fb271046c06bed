/*
 * Keeps the screen's size, dpi and pixel reader for each runtime, and turns away unusable values
 * before they are stored.
 */
#include "platform/render/Screen.h"

#include "platform/runtime/RuntimeLocal.h"

namespace Engine {
namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    Screen::PixelReader reader;
};
// Per runtime: a window's size never leaks into the next headless run.
RuntimeLocal<ScreenState> g_screen;
} // namespace

int Screen::width() { return g_screen->width; }
int Screen::height() { return g_screen->height; }

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    ScreenState& s = g_screen;
    s.width = width;
    s.height = height;
}

float Screen::dpi() { return g_screen->dpi; }
void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN values all fail this test, and the last value stays.
    if (dpi > 0.0f) g_screen->dpi = dpi;
}

void Screen::SetPixelReader(PixelReader reader) { g_screen->reader = std::move(reader); }

std::optional<glm::vec4> Screen::ReadPixel(int x, int y) {
    const ScreenState& s = g_screen;
    // Calling an empty std::function would throw, and the reader gets only pixels inside the
    // frame: at width 1080, x ends at 1079.
    if (!s.reader || x < 0 || y < 0 || x >= s.width || y >= s.height) return std::nullopt;
    return s.reader(x, y);
}

} // namespace Engine
