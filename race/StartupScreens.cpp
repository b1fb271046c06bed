/*
 * Three independent components that act on their own once started: a timed scene change, a logo
 * that fades by the unscaled clock, and a coroutine that polls the screen and then calls its
 * listeners.
 */
#include "race/StartupScreens.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "progress/QVMusicSave.h"
#include "race/FadeOutScreen.h"

#include <algorithm>

void QVLogoHandler::Start() {
    if (FadeOutScreen* fade = FadeOutScreen::Instance()) fade->LoadScene(m_nextScene, 2.0f);
}

void QuovixLogo::Start() {
    m_shownAt = Engine::Time::unscaledTime();
    if (!QVMusicSave::SoundIsOn) return;
    if (Engine::AudioSource* source = GetComponent<Engine::AudioSource>()) source->Play();
}

void QuovixLogo::Update() {
    Engine::CanvasGroup* group = GetComponent<Engine::CanvasGroup>();
    if (!group || m_shownAt < 0.0f) return;
    const float t = Engine::Time::unscaledTime() - m_shownAt - m_holdSeconds;
    if (t <= 0.0f) return;
    // With the default times, 1.2 s after the start t is 0.2 and the fade is half done. A fade
    // time of zero skips straight to the end instead of dividing by zero.
    const float fade = m_fadeSeconds > 0.0f ? t / m_fadeSeconds : 1.0f;
    group->alpha = 1.0f - std::min(fade, 1.0f);
    if (fade >= 1.0f) Engine::Object::Destroy(gameObject());
}

void SplashGoneDetector::Start() { StartCoroutine(Watch()); }

Engine::Routine SplashGoneDetector::Watch() {
    for (;;) {
        // The pixel is read after the frame has been drawn, so it shows what is on screen.
        co_await Engine::WaitForEndOfFrame{};
        const std::optional<glm::vec4> px = Engine::Screen::ReadPixel(Engine::Screen::width() / 2, 0);
        if (px && px->x == 1.0f) break;
    }
    // Set before the calls, so a listener that asks Fired() already gets true.
    m_fired = true;
    for (const auto& listener : onSplashScreenHidden)
        if (listener) listener();
}
