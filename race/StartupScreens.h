#pragma once
// The small components of the start-up screens: the logo hand-over, the maker's logo with its
// jingle, and the detector that tells when the platform's splash screen has gone.
#include "platform/runtime/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

// Fades over to the next scene as soon as the logo scene starts.
class QVLogoHandler : public Engine::Behaviour {
public:
    std::string m_nextScene = "IngameScene";
    void Start() override;
};

// Plays the jingle on its object's audio source when sound is on. With a group fader on its
// object the logo stays up for m_holdSeconds of real time, fades out and goes.
class QuovixLogo : public Engine::Behaviour {
public:
    float m_holdSeconds = 1.0f;
    float m_fadeSeconds = 0.4f;
    void Start() override;
    void Update() override;

private:
    float m_shownAt = -1.0f;
};

// Watches the pixel at the middle of the screen's bottom edge at the end of every frame; once
// its red channel reads exactly 1 the splash screen is gone and onSplashScreenHidden fires
// (once). Without a screen to read (headless) it keeps waiting.
class SplashGoneDetector : public Engine::Behaviour {
public:
    std::vector<std::function<void()>> onSplashScreenHidden;
    bool Fired() const { return m_fired; }
    void Start() override;

private:
    Engine::Routine Watch();
    bool m_fired = false;
};
