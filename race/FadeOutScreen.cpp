/*
 * Drives one alpha value that both darkens the screen and gates scene changes. Update decides the
 * direction and when a loaded scene may activate, and LateUpdate then moves m_fAlpha and paints
 * the overlay with it. Both load paths end in the same check on m_async, which waits for a black
 * screen.
 */
#include "race/FadeOutScreen.h"

#include "platform/runtime/Mathf.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void FadeOutScreen::Awake() {
    LoadTexture();
    m_fAlpha = 0.0f;
    m_nFadeDir = -1;
}

void FadeOutScreen::LoadTexture() {
    if (m_fadeOutTexture) return;
    // The overlay is a screen canvas of its own, drawn over everything; it never takes input.
    Engine::GameObject* go = Engine::GameObject::Create("FadeOverlay", transform());
    go->AddComponent<Engine::RectTransform>();
    auto* canvas = go->AddComponent<Engine::Canvas>();
    // The overlay stays disabled until LateUpdate finds a visible alpha.
    canvas->SetSortingOrder(OVERLAY_SORTING_ORDER);
    Engine::GameObject* img = Engine::GameObject::Create("BlackBG", go->transform());
    img->AddComponent<Engine::RectTransform>()->Stretch();
    Engine::Image* image = img->AddComponent<Engine::Image>();
    image->sprite = Engine::Sprite("ui_white"); // tinted black: the black_bg texture of the phone build
    image->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
    image->raycastTarget = false;
    image->SetEnabled(false);
    m_fadeOutTexture = image;
}

float FadeOutScreen::LoadScene(const std::string& sScene, float speed) {
    if (sScene.empty()) {
        m_async.reset();
        return 0.0f;
    }
    m_async = Engine::SceneManager::LoadSceneAsync(sScene, Engine::LoadSceneMode::Single);
    if (m_async) m_async->allowSceneActivation = false;
    m_fSpeedFactor = speed;
    m_nFadeDir = -1;
    // The speed argument is left out because Update sets the factor back to 1 for the fade to
    // black: 1 / 2.0 gives 0.5 seconds.
    return 1.0f / m_fFadeSpeed;
}

void FadeOutScreen::LoadSceneAsync(const std::string& sScene, float speed) {
    m_async.reset();
    if (sScene.empty()) return;
    m_nFadeDir = 1;
    // Only the name is kept here; Update starts the load once the screen is black.
    m_sceneToLoad = sScene;
    m_fSpeedFactor = speed;
}

float FadeOutScreen::BeginFade(int direction, float fSpeedFactor) {
    m_nFadeDir = direction;
    m_fSpeedFactor = fSpeedFactor;
    const float rate = m_fFadeSpeed * fSpeedFactor;
    // A factor of 4 gives a rate of 8 and 0.125 seconds; a rate of zero answers 0 instead of
    // dividing by it.
    return rate > 0.0f ? 1.0f / rate : 0.0f;
}

bool FadeOutScreen::IsFinished(int nDir) const {
    return nDir == -1 ? m_fAlpha <= 0.001f : m_fAlpha >= 0.999f;
}

void FadeOutScreen::Update() {
    if (m_async && !m_async->isDone() && m_async->progress() >= 0.9f && !m_async->allowSceneActivation) {
        if (m_nFadeDir != 1) {
            m_fSpeedFactor = 1.0f;
            m_nFadeDir = 1;
        }
        if (m_fAlpha >= 0.999f) m_async->allowSceneActivation = true;
    }
    if (!m_sceneToLoad.empty() && m_nFadeDir == 1 && m_fAlpha >= 0.999f) {
        m_async = Engine::SceneManager::LoadSceneAsync(m_sceneToLoad, Engine::LoadSceneMode::Single);
        if (m_async) m_async->allowSceneActivation = false;
        // Clearing the name makes the load start once; the block above activates it on a later
        // frame.
        m_sceneToLoad.clear();
    }
}

void FadeOutScreen::LateUpdate() {
    LoadTexture();
    // A 0.02 second frame at factor 1 moves alpha by 0.04.
    m_fAlpha = Engine::Mathf::Clamp01(m_fAlpha + m_fFadeSpeed * static_cast<float>(m_nFadeDir) *
                                                     Engine::Time::deltaTime() * m_fSpeedFactor);
    if (Engine::Image* image = m_fadeOutTexture.Get()) {
        image->SetEnabled(m_fAlpha > 0.00001f);
        image->color = glm::vec4(0.0f, 0.0f, 0.0f, m_fAlpha);
    }
}
