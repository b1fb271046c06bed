/*
 * Places the rect from m_timer first and advances the timer afterwards, so a sweep's opening frame
 * is drawn at timer 0.
 */
#include "qv/UILightEffect.h"

#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "qv/QVMath.h"

void UILightEffect::Awake() {
    if (!m_rectTM) m_rectTM = dynamic_cast<Engine::RectTransform*>(transform());
    if (m_rectTM) m_orgAnchor = m_rectTM->anchoredPosition();
}

void UILightEffect::Update() {
    if (Engine::RectTransform* rt = m_rectTM.Get())
        rt->SetAnchoredPosition(
            {m_orgAnchor.x + m_range.x + (m_range.y - m_range.x) * QV::Math::SmoothStep(m_timer),
             m_orgAnchor.y});
    m_timer += Engine::Time::deltaTime() * m_speed;
    // With m_speed 1 a cycle lasts about 1.1 seconds.
    if (m_timer >= 1.1f) m_timer = 0.0f;
}
