#pragma once
// The full-screen fade: a black overlay above every page. LoadScene keeps the screen clear
// while the next scene loads in the background, fades to black once it is ready and lets it
// activate on black; LoadSceneAsync fades to black first and starts the load then. The
// screenshot helper flashes it with BeginFade.
#include "qv/Singleton.h"

#include <memory>
#include <string>

namespace Engine {
class AsyncOperation;
class Image;
} // namespace Engine

class FadeOutScreen : public QV::Singleton<FadeOutScreen> {
public:
    static constexpr const char* TEXTURE_PATH = "Textures/black_bg";
    static constexpr int OVERLAY_SORTING_ORDER = 29000; // above every page, below an advert

    Engine::Ref<Engine::Image> m_fadeOutTexture;
    float m_fFadeSpeed = 2.0f; // alpha per second
    float m_fSpeedFactor = 1.0f;
    float m_fDrawDept = -1000.0f;
    float m_fAlpha = 0.0f;
    int m_nFadeDir = -1; // -1 fades out of black, 1 fades to black
    std::shared_ptr<Engine::AsyncOperation> m_async;
    std::string m_sceneToLoad;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Answers the fade's duration in seconds (0 for an empty name).
    float LoadScene(const std::string& sScene, float speed);
    void LoadSceneAsync(const std::string& sScene, float speed);
    float BeginFade(int direction, float fSpeedFactor);
    bool IsDir(int nDir) const { return m_nFadeDir == nDir; }
    bool IsFinished(int nDir) const;
    void Reset(float fAlpla) { m_fAlpha = fAlpla; }

private:
    void LoadTexture();
};
