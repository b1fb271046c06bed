/*
 * Gives a marker's position, read from the override transform when one is set.
 */
#include "racers/PosMarker.h"

#include "platform/runtime/Transform.h"

glm::vec3 PosMarker::GetPos() const {
    return m_overrideTM ? m_overrideTM->position() : transform()->position();
}
