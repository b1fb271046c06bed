#pragma once
// The frame loop without a window: a fixed frame step and no real clock, so the same
// seed and inputs give the same run on every machine.
#include <cstdint>
#include <functional>

namespace Engine {
class Runtime;
}

namespace Headless {

struct LoopOptions {
    // 0 runs until the game quits.
    uint64_t maxFrames = 0;
    // Frame step in seconds; <= 0 takes 1 / target frame rate (60 when unset).
    float frameStep = 0.0f;
    // Called after every frame; returning false stops the loop.
    std::function<bool(uint64_t frame)> afterFrame;
};

// Answers the number of frames run.
uint64_t RunLoop(Engine::Runtime& runtime, const LoopOptions& options);

float FrameStepFor(int targetFrameRate);

} // namespace Headless
