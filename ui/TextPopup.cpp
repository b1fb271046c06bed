/*
 * Two kinds of popup, each with a pool. A handler picks a free popup, ShowText resets its timers
 * and activates it, and Update then works out size and fade from the elapsed time until the popup
 * deactivates its own object. That inactive state is what marks it free for the next call, so no
 * list of busy popups is kept.
 */
#include "ui/TextPopup.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "qv/QVMath.h"

using Engine::Mathf;
using Engine::Time;

namespace {
// A popup counts as free while its own object is inactive. Dead references are skipped, so null
// comes back only when the pool has no live entry.
template <class T> T* FirstFree(const std::vector<Engine::Ref<T>>& pool) {
    T* first = nullptr;
    for (const auto& r : pool) {
        T* p = r.Get();
        if (!p) continue;
        if (!first) first = p;
        if (!p->gameObject()->activeSelf()) return p;
    }
    return first; // all busy: the first one starts over
}
} // namespace

// ---- TextPopup ----

void TextPopup::SetWords(const std::string& text) {
    if (Engine::RichText* t = m_text.Get()) t->SetText(text);
    if (Engine::RichText* s = m_shadow.Get()) s->SetText(text);
}

void TextPopup::Awake() {
    if (!m_canvasGroup) m_canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!m_text) m_text = gameObject()->GetComponentInChildren<Engine::RichText>(true);
}

void TextPopup::ShowText(const std::string& text, float) {
    // A delay of 0 is used up by the first Update, so the text starts at once.
    m_delayTimer = 0.0f;
    gameObject()->SetActive(true);
    SetWords(text);
    m_stateTimer = 0.0f;
    transform()->SetLocalPosition(glm::vec3(0.0f));
    transform()->SetLocalScale(glm::vec3(0.0f));
    if (Engine::CanvasGroup* g = m_canvasGroup.Get()) g->alpha = 0.0f;
}

void TextPopup::ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4&, float,
                         float delay) {
    gameObject()->SetActive(true);
    m_delayTimer = delay;
    transform()->SetPosition(pos);
    SetWords(text);
    m_stateTimer = 0.0f;
    // Zero scale keeps the popup unseen while the delay runs; Update grows it from there.
    transform()->SetLocalScale(glm::vec3(0.0f));
}

void TextPopup::Update() {
    const float dt = Time::deltaTime();
    m_delayTimer -= dt;
    if (m_delayTimer > 0.0f) return;
    m_stateTimer += dt;
    const float t = m_stateTimer;
    // The clamped value stays at 1 until t = 0.65 and falls to 0 at 1.15; at t = 0.9 it is 0.5
    // before smoothing. Taking dt off lets the fade reach zero slightly early.
    const float a = QV::Math::SmoothStep(Mathf::Clamp01((1.15f - t) * 2.0f)) - dt;
    // The factor 2 - a goes from about 1 to 2 as a falls, so the text swells while it fades.
    transform()->SetLocalScale(glm::vec3(QV::Math::ScaleHandler2(true, t, 0.4f) * (2.0f - a)));
    if (Engine::CanvasGroup* g = m_canvasGroup.Get()) g->alpha = Mathf::Clamp01(a);
    if (a <= 0.0f) gameObject()->SetActive(false);
}

// ---- TextPopupHandler ----

void TextPopupHandler::Awake() {
    if (m_texts.empty())
        for (TextPopup* p : gameObject()->GetComponentsInChildren<TextPopup>(true))
            m_texts.emplace_back(p);
    // FirstFree looks for inactive objects, so the pool has to start hidden.
    for (const auto& r : m_texts)
        if (TextPopup* p = r.Get()) p->gameObject()->SetActive(false);
}

TextPopup* TextPopupHandler::Take() { return FirstFree(m_texts); }

TextPopup* TextPopupHandler::ShowText(const std::string& text, float speed) {
    TextPopup* p = Take();
    if (p) p->ShowText(text, speed);
    return p;
}

TextPopup* TextPopupHandler::ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4& c,
                                      float speed) {
    TextPopup* p = Take();
    // A negative delay has already run out, so the popup starts with its next Update.
    if (p) p->ShowText(pos, text, c, speed, -1.0f);
    return p;
}

// ---- QVTextPopup ----

void QVTextPopup::Awake() {
    if (!m_text) m_text = gameObject()->GetComponentInChildren<Engine::RichText>(true);
}

void QVTextPopup::ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4& c, float speed,
                           float delay) {
    gameObject()->SetActive(true);
    m_delayTimer = delay;
    transform()->SetPosition(pos);
    // Kept because Update rebuilds the label's colour from it. Only red, green and blue last; the
    // alpha given here is replaced by the fade once the delay is over.
    m_color = c;
    if (Engine::RichText* t = m_text.Get()) {
        t->SetText(text);
        t->color = c;
    }
    m_speed = speed;
    m_stateTimer = 0.0f;
    transform()->SetLocalScale(glm::vec3(0.0f));
}

void QVTextPopup::ShowText(const std::string& text, const glm::vec4& c, float speed, float delay) {
    gameObject()->SetActive(true);
    m_delayTimer = delay;
    m_color = c;
    if (Engine::RichText* t = m_text.Get()) {
        t->SetText(text);
        t->color = c;
    }
    m_speed = speed;
    m_stateTimer = 0.0f;
}

void QVTextPopup::Update() {
    const float dt = Time::deltaTime();
    m_delayTimer -= dt;
    if (m_delayTimer > 0.0f) return;
    Engine::RichText* label = m_text.Get();
    // The label may sit on a child object that is switched off, which activating the popup alone
    // would not show.
    if (label && !label->gameObject()->activeSelf()) label->gameObject()->SetActive(true);
    m_stateTimer += dt;
    // Full until 0.5 s, then down to zero at 1 s; at 0.75 s it is 0.5, less dt.
    const float alpha = Mathf::Clamp01((1.0f - m_stateTimer) * 2.0f) - dt;
    if (label) label->color = glm::vec4(m_color.x, m_color.y, m_color.z, Mathf::Clamp01(alpha));
    glm::vec3 p = transform()->position();
    // With speed 1 the text climbs about 2.5 units a second at first and slows as it fades, under
    // 1.9 units in all.
    p.y += m_speed * dt * alpha * 2.5f;
    transform()->SetPosition(p);
    // Grows to full size within the first 0.1 s.
    transform()->SetLocalScale(glm::vec3(Mathf::Clamp01(m_stateTimer * 10.0f)));
    if (alpha <= 0.0f) gameObject()->SetActive(false);
}

// ---- QVTextPopupHandler ----

void QVTextPopupHandler::Awake() {
    // The latest handler to wake takes over I.
    I = this;
    if (m_texts.empty())
        for (QVTextPopup* p : gameObject()->GetComponentsInChildren<QVTextPopup>(true))
            m_texts.emplace_back(p);
}

void QVTextPopupHandler::Start() {
    for (const auto& r : m_texts)
        if (QVTextPopup* p = r.Get()) p->gameObject()->SetActive(false);
}

void QVTextPopupHandler::OnDestroy() {
    if (I.Get() == this) I = nullptr;
}

QVTextPopup* QVTextPopupHandler::ShowText(const glm::vec3& pos, const std::string& text, const glm::vec4& c,
                                          float speed) {
    QVTextPopup* p = FirstFree(m_texts);
    if (p) p->ShowText(pos, text, c, speed, -1.0f);
    return p;
}
