#pragma once
// Runs the UI once per frame, before Update: makes sure input is sampled, lays out the root
// canvases for the current screen, renumbers what canvases draw, and lets the current event
// system handle the pointer. One per runtime; UI components add it when they first wake.
#include "platform/runtime/Subsystem.h"

#include <vector>

namespace Engine {

class Canvas;

class UISystem final : public Subsystem {
public:
    void BeginFrame() override;
    // One UI step outside the frame loop (benchmarks, tools).
    void Step() { BeginFrame(); }

private:
    std::vector<Canvas*> m_walk; // the frame's copy of the canvas list, kept for its memory
};

namespace UI {
// The UI system of the current runtime, added with the input system on first use
// (null without a runtime). Not to be called from inside another subsystem's hook.
UISystem* System();
} // namespace UI

} // namespace Engine
