/*
 * Awake can look for labels on its own object; after that each getter and setter tries the plain
 * label first and the rich one second, so reads and writes meet the same label.
 */
#include "ui/QVText.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"

void QVText::Awake() {
    // One reference already set is enough to skip the search for both.
    if (!m_text && !m_tmpText) {
        m_text = GetComponent<Engine::Text>();
        m_tmpText = GetComponent<Engine::RichText>();
    }
}

std::string QVText::GetText() const {
    if (const Engine::Text* t = m_text.Get()) return t->text();
    if (const Engine::RichText* t = m_tmpText.Get()) return t->text();
    return {};
}

void QVText::SetText(const std::string& s) {
    if (Engine::Text* t = m_text.Get())
        t->SetText(s);
    else if (Engine::RichText* r = m_tmpText.Get())
        r->SetText(s);
}

glm::vec4 QVText::GetColor() const {
    if (const Engine::Text* t = m_text.Get()) return t->color;
    if (const Engine::RichText* t = m_tmpText.Get()) return t->color;
    // White stands in when there is no label; SetColor then does nothing.
    return glm::vec4(1.0f);
}

void QVText::SetColor(const glm::vec4& c) {
    if (Engine::Text* t = m_text.Get())
        t->color = c;
    else if (Engine::RichText* r = m_tmpText.Get())
        r->color = c;
}
