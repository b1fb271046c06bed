#pragma once
// Engine services the frame loop calls at fixed points (physics, input, UI, drawing).
namespace Engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // After every FixedUpdate pass, with the fixed step; contacts are reported here.
    virtual void FixedStep(float /*dt*/) {}
    // Once per frame before Update: sample input.
    virtual void BeginFrame() {}
    // After Update and the routines resumed after it, before LateUpdate (animation).
    virtual void AfterUpdate() {}
    // After LateUpdate: draw.
    virtual void Render() {}
    // Whether Render draws the frame (or builds it for someone to look at). When no subsystem
    // does, presentation-only work (labels turned to the camera, bars that only draw) is skipped.
    virtual bool DrawsFrames() const { return false; }
    // After destroyed objects were swept.
    virtual void EndFrame() {}
};

} // namespace Engine
