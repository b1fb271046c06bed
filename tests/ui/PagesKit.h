#pragma once
// Fixtures for the game's UI tests: a page manager with test pages built the way the UI
// root builds its pages, and helpers that step frames and tap screen points.
#include "content/ui/UIBuild.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "qv/RadiusRaycaster.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace PagesKit {

constexpr float kFrame = 1.0f / 60.0f;

inline void Frames(Engine::Runtime& rt, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i)
        rt.Tick(dt);
}

// Centre of an element in screen pixels (overlay canvases draw in screen space).
inline glm::vec2 ScreenCentre(const Engine::Component* c) {
    const auto* rt = dynamic_cast<const Engine::RectTransform*>(c->transform());
    const auto w = rt->GetWorldCorners();
    return glm::vec2((w[0] + w[2]) * 0.5f);
}

inline void Tap(Engine::Runtime& rt, glm::vec2 at) {
    Engine::InputScript::PointerDown(at);
    rt.Tick(kFrame);
    Engine::InputScript::PointerUp(at);
    rt.Tick(kFrame);
}

// A page that records what happens to it.
class TestPage : public UIPage {
public:
    int enables = 0;
    int backs = 0;
    std::vector<std::string> clicks;
    void OnEnable() override { ++enables; }
    void OnBackButtonDown() override {
        UIPage::OnBackButtonDown();
        ++backs;
    }
    void OnButtonClicked(Engine::Button* b) override {
        UIPage::OnButtonClicked(b);
        clicks.push_back(b->gameObject()->name());
    }
};
class PageA : public TestPage {};
class PageB : public TestPage {};
class ModalPage : public TestPage {};
class NoRaycastPage : public TestPage {};
class NotInRoot : public TestPage {};

// The manager with four pages: A (a button in the middle), B, a modal page (dark backdrop)
// and a page that never takes input.
struct PageRoot {
    Engine::Runtime rt;
    Engine::GameObject* root = nullptr;
    PageA* a = nullptr;
    PageB* b = nullptr;
    ModalPage* modal = nullptr;
    NoRaycastPage* plain = nullptr;
    Engine::Button* playButton = nullptr;

    PageRoot() {
        root = Engine::Instantiate(Engine::Template("UIRoot", [this](Engine::GameObject& r) {
            r.AddComponent<Engine::EventSystem>();
            r.AddComponent<RadiusRaycastHandler>();
            r.AddComponent<Engine::AudioSource>();
            r.AddComponent<UIHandler>();
            a = UIBuild::MakePage<PageA>(r, "A");
            playButton = UIBuild::MakeButton(*a->gameObject(), "PlayButton", "PLAY", {0, 0}, {400, 160});
            b = UIBuild::MakePage<PageB>(r, "B");
            UIBuild::MakeButton(*b->gameObject(), "ContinueButton", "GO", {0, -600}, {400, 160});
            modal = UIBuild::MakePage<ModalPage>(r, "Modal");
            UIBuild::MakeDarkPanel(*modal->gameObject());
            plain = UIBuild::MakePage<NoRaycastPage>(r, "Plain");
            plain->m_dontUseRaycaster = true;
        }));
        Frames(rt, 1);
    }
    UIHandler& ui() { return *UIHandler::I.Get(); }
};

} // namespace PagesKit
