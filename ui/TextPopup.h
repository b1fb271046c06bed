#pragma once
// Floating texts over the race (praise, combos, pickups, coin gains): a popup pops in,
// holds, and fades out by 1.15 s; the handler keeps a pool and reuses the first one when
// all are busy. QVTextPopup is the library twin that rises while it fades (gone by 1 s).
//
// Sections: TextPopup | TextPopupHandler | QVTextPopup | QVTextPopupHandler
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class RichText;
} // namespace Engine

// ---- TextPopup ----

class TextPopup : public Engine::Behaviour {
public:
    Engine::Ref<Engine::CanvasGroup> m_canvasGroup;
    Engine::Ref<Engine::RichText> m_text;
    Engine::Ref<Engine::RichText> m_shadow; // a drop shadow under m_text showing the same words, when set
    float m_stateTimer = 0.0f;
    float m_delayTimer = -1.0f;

    void Awake() override;
    void Update() override;
    void ShowText(const std::string& text, float speed);
    void ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4& c, float speed,
                  float delay);

private:
    void SetWords(const std::string& text);
};

// ---- TextPopupHandler ----

class TextPopupHandler : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<TextPopup>> m_texts;

    // Uses the popups below it when none were given; all start hidden.
    void Awake() override;
    TextPopup* ShowText(const std::string& text, float speed);
    // Colour and speed are not used by this kind.
    TextPopup* ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4& c, float speed);

private:
    TextPopup* Take();
};

// ---- QVTextPopup ----

class QVTextPopup : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RichText> m_text;
    glm::vec4 m_color{1.0f};
    float m_stateTimer = 0.0f;
    float m_speed = 1.0f;
    float m_delayTimer = -1.0f;

    void Awake() override;
    void Update() override;
    void ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4& c, float speed,
                  float delay);
    // Where it is, at its current scale.
    void ShowText(const std::string& text, const glm::vec4& c, float speed, float delay);
};

// ---- QVTextPopupHandler ----

class QVTextPopupHandler : public Engine::Behaviour {
public:
    static inline Engine::Ref<QVTextPopupHandler> I;

    std::vector<Engine::Ref<QVTextPopup>> m_texts;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    QVTextPopup* ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4& c, float speed);
};
