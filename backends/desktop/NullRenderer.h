#pragma once
// The renderer's twin without a GPU: it sits in the frame loop where the real one does and,
// when asked, builds every frame exactly as the window would draw it, then drops it. Tests
// read the last frame; headless runs leave building off and pay nothing.
#include "backends/desktop/FrameBuilder.h"
#include "platform/runtime/Subsystem.h"

#include <cstdint>

namespace Desktop {

class NullRenderer final : public Engine::Subsystem {
public:
    explicit NullRenderer(bool buildFrames = false) : m_buildFrames(buildFrames) {}

    void Render() override;
    bool DrawsFrames() const override { return m_buildFrames; }

    bool buildFrames() const { return m_buildFrames; }
    void SetBuildFrames(bool build) { m_buildFrames = build; }
    uint64_t framesRendered() const { return m_frames; }
    const FrameData& lastFrame() const { return m_frame; }
    FrameBuilder& builder() { return m_builder; }

private:
    bool m_buildFrames;
    uint64_t m_frames = 0;
    FrameBuilder m_builder;
    FrameData m_frame;
};

} // namespace Desktop
