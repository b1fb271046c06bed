#pragma once
// Advances every enabled animator once a frame, after Update and the routines resumed after
// it, in the order the animators were enabled. One per runtime, added on first use.
#include "platform/runtime/Object.h"
#include "platform/runtime/Subsystem.h"

#include <vector>

namespace Engine {

class Animator;

class AnimationSystem final : public Subsystem {
public:
    // The system on the current runtime, added to it on first use; null without a runtime.
    static AnimationSystem* Get();
    static AnimationSystem* Find();

    void AfterUpdate() override;
    void Register(Animator* a);
    void Unregister(Animator* a);
    size_t AnimatorCount() const;

private:
    std::vector<Ref<Animator>> m_animators; // null entries are holes until the next update
};

} // namespace Engine
