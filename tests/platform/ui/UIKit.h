#pragma once
// Small fixtures for the UI tests: an overlay canvas at the reference size and helpers
// that place elements on it in screen pixels.
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace UIKit {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
inline void ExpectNear(const glm::vec2& a, const glm::vec2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

inline Engine::Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    Engine::Canvas* c = go->AddComponent<Engine::Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
}

// An element centred at a screen point on an overlay canvas of screen size (scale 1).
inline Engine::Image* MakeImageAt(Engine::GameObject& parent, const char* name, glm::vec2 center,
                                  glm::vec2 size) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent.transform());
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f)); // from the canvas's bottom-left corner
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return go->AddComponent<Engine::Image>();
}

} // namespace UIKit
