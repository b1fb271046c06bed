#pragma once
// A label that shows a menu text: when created it takes its own text as the key and asks
// the localiser for the wording (an unknown key leaves the label blank).
#include "qv/QVOnValidate.h"

#include <string>

namespace Engine {
class Text;
class RichText;
} // namespace Engine

class QVLocalizerText : public QVOnValidate {
public:
    Engine::Ref<Engine::Text> m_text;
    Engine::Ref<Engine::RichText> m_tmpText;
    std::string m_tag;

    void Awake() override;
    // Sets the label's text (plain label first).
    void SetLabel(const std::string& s);
    std::string GetLabel() const;
};
