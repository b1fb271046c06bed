/*
 * Holds a brick still, kinematic and with its collider off, until Activate hands it to the physics
 * free of constraints.
 */
#include "questions/Brick.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Brick::SetUp(bool /*isCorrect*/) {
    if (m_rgBody) m_rgBody->SetKinematic(true);
    if (m_collider) m_collider->SetEnabled(false);
}

void Brick::Activate() {
    if (m_rgBody) {
        m_rgBody->SetKinematic(false);
        m_rgBody->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    if (m_collider) m_collider->SetEnabled(true);
}
