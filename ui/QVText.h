#pragma once
// The label wrapper pages set their texts through: it holds a plain label or a rich one (the
// plain one is used when both are set) and forwards text and colour to it.
#include "qv/QVOnValidate.h"

#include <glm/vec4.hpp>
#include <string>

namespace Engine {
class Text;
class RichText;
} // namespace Engine

class QVText : public QVOnValidate {
public:
    Engine::Ref<Engine::Text> m_text;
    Engine::Ref<Engine::RichText> m_tmpText;

    // Labels on the same object fill references the scene left empty.
    void Awake() override;

    // "" when neither label exists.
    std::string GetText() const;
    void SetText(const std::string& s);
    std::string text() const { return GetText(); }
    glm::vec4 GetColor() const;
    void SetColor(const glm::vec4& c);
};
