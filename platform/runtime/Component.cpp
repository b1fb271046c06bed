/*
 * Answers tag queries through the owning object; while unattached, a component reports "Untagged"
 * yet CompareTag matches nothing, not even that.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/GameObject.h"

namespace Engine {

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return m_gameObject ? m_gameObject->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const {
    return m_gameObject && m_gameObject->CompareTag(tag);
}

} // namespace Engine
