/*
 * Switches its object off on waking if it is marked iOS.
 */
#include "qv/QVPlatform.h"

#include "platform/runtime/GameObject.h"

void QVPlatform::Awake() {
    if (m_osType != OS::Invalid && m_osType != OS::Android) gameObject()->SetActive(false);
}
