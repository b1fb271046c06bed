/*
 * On waking, finds the animator, mesh and description not already linked: the first two among
 * inactive children too, the last on the object itself.
 */
#include "racers/CharacterSkin.h"

#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "progress/SkinDesc.h"

void CharacterSkin::Awake() {
    if (!m_animator) m_animator = gameObject()->GetComponentInChildren<Engine::Animator>(true);
    if (!m_skinnedMeshRenderer)
        m_skinnedMeshRenderer = gameObject()->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    if (!m_desc) m_desc = GetComponent<SkinDesc>();
}
