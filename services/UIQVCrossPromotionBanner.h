#pragma once
// The video banner: a small clip of a listed app in one corner of the screen (or where a
// marker in the scene stands), with a close button. Tapping the clip opens the app's store
// page; closing it moves on to the next app not installed.
//
// Sections: UIQVCrossPromotionBanner | QVCPVideoMarker
#include "platform/runtime/Behaviour.h"
#include "services/QVCrossPromotionHandler.h"
#include "ui/UIPage.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace Engine {
class Canvas;
class RectTransform;
class Transform;
} // namespace Engine
class QVStreamVideo;

// ---- UIQVCrossPromotionBanner ----

class UIQVCrossPromotionBanner : public UIPage {
public:
    enum class POS { TL = 0, BL = 1, BR = 2, TR = 3, COUNT = 4 };
    static constexpr const char* MARKER_NAMES[4] = {"TLMarker", "BLMarker", "BRMarker", "TRMarker"};

    static inline Engine::Ref<UIQVCrossPromotionBanner> instance;

    std::optional<AppInfo> m_showingApp;
    int m_nAppCounter = 0;
    POS m_plusBTPos = POS::TL;
    std::array<Engine::Ref<Engine::RectTransform>, 4> m_plusMarkers;
    Engine::Ref<Engine::RectTransform> m_videoHolder;
    Engine::Ref<QVStreamVideo> m_videoPlayer;

    // False without the banner; else shows it in the corner of `pos` and answers whether an
    // app's clip is showing.
    static bool ShowCrossPromotion(POS pos, glm::vec2 offset);
    // In the top-left corner's shape, with the clip at a world position.
    static bool ShowCrossPromotion(glm::vec3 ppos);
    static void HideCrossPromotion();
    static Engine::RectTransform* GetVideoTransform();
    bool IsShowing() const { return IsEnabled(); }

    void SetUp(bool editor) override;
    void Awake() override;
    void OnDestroy() override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    // The first app not installed from m_nAppCounter on, at most once round the list.
    AppInfo* PickApp();
    void NextApp();
    void ShowApp(AppInfo* app);
};

// ---- QVCPVideoMarker ----

// Keeps the banner's clip on this marker: its position (through the canvas's camera when
// the canvas has one), rotation and scale, every frame.
class QVCPVideoMarker : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Canvas> m_canvas;
    void LateUpdate() override;
};
