/*
 * Keeps the list of enabled animators and advances them once per frame. Animators join and leave
 * through their own OnEnable and OnDisable, with m_registered on the animator guarding against
 * double entries. Leaving only empties a slot, and AfterUpdate closes the gaps before it walks the
 * list.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

#include <algorithm>

namespace Engine {

AnimationSystem* AnimationSystem::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Debug::LogError("AnimationSystem: no runtime is running");
        return nullptr;
    }
    if (AnimationSystem* s = rt->GetSubsystem<AnimationSystem>()) return s;
    return rt->AddSubsystem<AnimationSystem>();
}

// Unlike Get, neither creates the system nor logs, so an animator being disabled can't bring a new
// one to life.
AnimationSystem* AnimationSystem::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSubsystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Register(Animator* a) {
    if (!a) {
        Debug::LogWarning("AnimationSystem: a null animator can't be registered");
        return;
    }
    if (a->m_registered) return;
    a->m_registered = true;
    m_animators.emplace_back(a);
}

void AnimationSystem::Unregister(Animator* a) {
    if (!a || !a->m_registered) return;
    a->m_registered = false;
    for (auto& ref : m_animators)
        if (ref.Get() == a) {
            // Emptied rather than erased, so the other entries keep their indices even if this
            // happens during the walk in AfterUpdate.
            ref.Reset();
            return;
        }
}

size_t AnimationSystem::AnimatorCount() const {
    size_t n = 0;
    for (const auto& ref : m_animators)
        n += ref ? 1 : 0;
    return n;
}

void AnimationSystem::AfterUpdate() {
    // Also drops animators destroyed without ever being disabled.
    m_animators.erase(
        std::remove_if(m_animators.begin(), m_animators.end(), [](const Ref<Animator>& r) { return !r; }),
        m_animators.end());
    const uint64_t frame = Time::frameCount();
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Goes by index and rereads the size, so an animator registered during the walk can't
    // invalidate it.
    for (size_t i = 0; i < m_animators.size(); ++i) {
        Animator* a = m_animators[i].Get();
        if (!a || a->IsMarkedForDestroy() || !a->isActiveAndEnabled()) continue;
        // Modes other than Normal take the unscaled time, so they don't follow the time scale.
        a->AdvanceFrame(a->updateMode() == AnimatorUpdateMode::Normal ? scaled : unscaled, frame);
    }
}

} // namespace Engine
