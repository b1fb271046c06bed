#pragma once
// The renderer of the desktop window: builds each frame with FrameBuilder in the frame
// loop's draw step and submits it to the current GL context (ES 3.0 or desktop 3.3 core):
// instanced lit meshes with fog and the curved-world bend, then the quads of particles,
// sprites and canvases, the screen-space UI last. Needs the window's context current for
// its whole life.
#include "backends/desktop/FrameBuilder.h"
#include "platform/runtime/Subsystem.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Desktop {

class GlRenderer final : public Engine::Subsystem {
public:
    GlRenderer();
    ~GlRenderer() override;

    // Compiles the shaders and uploads the atlases; false with a reason when the context
    // cannot run them.
    bool Initialise(std::string* error);
    // Frees the GPU objects while the context is still current; drawing stops until the
    // next Initialise. The window calls it before it closes.
    void Release();
    bool ready() const;
    void Render() override;
    bool DrawsFrames() const override { return true; }

    // Seconds of the last frame spent building it on the CPU and issuing the GL calls.
    double lastBuildSeconds() const;
    double lastSubmitSeconds() const;
    const FrameData& lastFrame() const;
    FrameBuilder& builder();
    // GL_RENDERER and GL_VERSION of the context.
    std::string Description() const;

    // Reads the framebuffer's colours: RGBA rows, top row first. False without a frame.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    // One pixel of the frame (x from the left, y from the bottom), colours in 0..1.
    std::optional<glm::vec4> ReadPixel(int x, int y) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace Desktop
