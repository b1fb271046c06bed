#pragma once
// One interchangeable body model of a runner, with the markers the runner hangs things on.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Animator;
class SkinnedMeshRenderer;
class Transform;
} // namespace Engine
class SkinDesc;

class CharacterSkin : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> m_animator;
    Engine::Ref<Engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
    Engine::Ref<SkinDesc> m_desc;
    Engine::Ref<Engine::Transform> m_crownMarker, m_nameMarker, m_leftHandMarker, m_rightHandMarker;
    bool m_built = true; // false while a catalogue entry is only its place (see SkinHandler)

    void Awake() override;
};
