#include "platform/render/Screen.h"

namespace Engine {
namespace {
int s_width = Screen::kDefaultWidth;
int s_height = Screen::kDefaultHeight;
float s_dpi = 96.0f;
} // namespace

int Screen::width() { return s_width; }
int Screen::height() { return s_height; }

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    s_width = width;
    s_height = height;
}

float Screen::dpi() { return s_dpi; }
void Screen::SetDpi(float dpi) {
    if (dpi > 0.0f) s_dpi = dpi;
}

} // namespace Engine
