#include "racers/NameLabel.h"

#include "platform/ui/Text.h"

void NameLabel::SetText(const std::string& text) {
    m_text = text;
    if (m_label) m_label->SetText(text);
}
