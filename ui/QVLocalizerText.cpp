#include "ui/QVLocalizerText.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/theLocalizer.h"

void QVLocalizerText::Awake() {
    if (!m_text && !m_tmpText) {
        m_text = GetComponent<Engine::Text>();
        m_tmpText = GetComponent<Engine::RichText>();
    }
    // The label's authored text is its key; a key given in code stands when the label is empty.
    if (std::string authored = GetLabel(); !authored.empty()) m_tag = std::move(authored);
    if (theLocalizer* l = theLocalizer::I()) l->Register(this);
}

void QVLocalizerText::SetLabel(const std::string& s) {
    if (Engine::Text* t = m_text.Get())
        t->SetText(s);
    else if (Engine::RichText* r = m_tmpText.Get())
        r->SetText(s);
}

std::string QVLocalizerText::GetLabel() const {
    if (const Engine::Text* t = m_text.Get()) return t->text();
    if (const Engine::RichText* t = m_tmpText.Get()) return t->text();
    return {};
}
