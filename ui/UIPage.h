#pragma once
// A page: one full-screen menu, result screen or popup, with its own canvas, under the page
// manager (UIHandler). A page is enabled while its group fader takes input; enabling fades it
// in, disabling fades it out and then hides it. A page with a raycast-target "DarkPanel"
// child is modal: while it is enabled, pages beneath it take no input. Buttons are told
// apart by their object names in OnButtonClicked.
#include "platform/runtime/Object.h"
#include "qv/PreSet.h"
#include "ui/MB.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
} // namespace Engine
class RadiusRaycaster;
class UIMovHelper;

class UIPage : public PreSet {
public:
    bool m_validate = false;
    Engine::Ref<Engine::CanvasGroup> m_canvasGroup;
    Engine::Ref<Engine::Image> m_darkBG;
    std::vector<Engine::Ref<UIMovHelper>> m_moveUIs;
    std::vector<Engine::Ref<Engine::Button>> m_buttons;
    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<RadiusRaycaster> m_raycaster;
    bool m_dontUseRaycaster = false;
    bool m_dontChangeOrder = false;
    float m_fTransitionFactor = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fSmoothDampTime = 0.15f;
    int m_index = -1;
    float m_timer = 0.0f;

    float TransitionFactor() const { return m_fTransitionFactor; }
    void SetTransitionFactor(float f) { m_fTransitionFactor = f; }
    void SetIndex(int i) { m_index = i; }
    int GetIndex() const { return m_index; }

    // The creation step: every page starts hidden and disabled.
    void Awake() override;
    void SetUp(bool editor) override;
    // The per-frame step; subclasses that add per-frame work call it first.
    void Update() override;
    virtual void Enable(bool bEnable);
    virtual bool IsModalUI() const;
    // Subclasses call the base first (it logs and plays the click), then compare names.
    virtual void OnButtonClicked(Engine::Button* button);
    virtual void OnMessageReceiver(MB /*mbSent*/, const std::string& /*id*/) {}
    virtual void OnBackButtonDown();

    void Show(bool bShow);
    bool IsEnabled() const;
    void SetSortingOrder(int n);
    int GetSortingOrder() const;
    void UpdateSortingOrder();
    void EnableRaycaster();
    void DisableRaycaster();
    static bool IsName(const Engine::Button* b, std::string_view bname);
    void UpdateButtonOnClickedListenter(bool reset);
    // Descending canvas order, top first; 0 for the same page.
    static int SortingOrderSort(const UIPage* m1, const UIPage* m2);
    // Authoring aid: a set m_validate is cleared and the references refilled.
    void OnValidate();
};
