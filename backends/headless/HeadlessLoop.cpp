/*
 * Ticks the runtime with a step that never comes from a clock, until the frame limit, the callback
 * or the game ends the loop.
 */
#include "backends/headless/HeadlessLoop.h"

#include "platform/runtime/Runtime.h"

namespace Headless {

float FrameStepFor(int targetFrameRate) {
    return 1.0f / static_cast<float>(targetFrameRate > 0 ? targetFrameRate : 60);
}

uint64_t RunLoop(Engine::Runtime& runtime, const LoopOptions& options) {
    runtime.Flush();
    uint64_t frames = 0;
    while (options.maxFrames == 0 || frames < options.maxFrames) {
        // Worked out anew each frame, so a changed target rate counts from the next tick.
        const float step =
            options.frameStep > 0.0f ? options.frameStep : FrameStepFor(runtime.targetFrameRate);
        runtime.Tick(step);
        ++frames;
        if (options.afterFrame && !options.afterFrame(frames)) break;
        if (runtime.quitRequested) break;
    }
    return frames;
}

} // namespace Headless
