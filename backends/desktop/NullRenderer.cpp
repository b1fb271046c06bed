/*
 * Counts each rendered frame and, while building is on, rebuilds the kept frame at the current
 * screen size.
 */
#include "backends/desktop/NullRenderer.h"

#include "platform/render/Screen.h"

namespace Desktop {

void NullRenderer::Render() {
    ++m_frames;
    if (m_buildFrames) m_builder.Build(m_frame, Engine::Screen::width(), Engine::Screen::height());
}

} // namespace Desktop
