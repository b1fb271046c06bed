#pragma once
// Building blocks for page layouts made in code: UI objects with rect transforms, page
// shells (canvas, scaler, fader, radius raycaster), backdrops, images, labels and buttons.
// Positions and sizes are in reference pixels (1080 x 1920, origin at the parent's centre
// unless the anchors say otherwise).
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Engine {
class Button;
class Image;
class RichText;
} // namespace Engine
class QVText;
class UIPage;

namespace UIBuild {

// A child with a rect transform, centred at `pos` with `size`.
Engine::GameObject* MakeRect(Engine::GameObject& parent, std::string name, glm::vec2 pos = glm::vec2(0.0f),
                             glm::vec2 size = glm::vec2(100.0f));
// A child that fills its parent.
Engine::GameObject* MakeStretched(Engine::GameObject& parent, std::string name);
Engine::RectTransform* Rect(Engine::GameObject* go);
// The reference layout's size: positions in the builders are laid out on it.
inline constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};
// Pins `go` to a point of its parent (0..1 each way: {0.5, 1} is the middle of the top edge)
// and keeps the place the reference layout gave it, so on a taller or wider screen it stays
// as far from that edge as on the reference screen instead of drifting towards the middle.
// `go`'s parent must fill the page (as a page's own children do). Answers `go`'s rect.
Engine::RectTransform* Pin(Engine::GameObject* go, glm::vec2 anchor);

// The shell every page shares: a full-screen overlay canvas scaled to the reference size, a
// group fader and a radius raycaster. The page component itself goes on last.
Engine::GameObject* MakePageShell(Engine::GameObject& root, std::string name);
template <class T> T* MakePage(Engine::GameObject& root, std::string name) {
    Engine::GameObject* go = MakePageShell(root, std::move(name));
    return go->AddComponent<T>();
}

// The dark, input-catching backdrop that makes a page modal.
Engine::Image* MakeDarkPanel(Engine::GameObject& page, float alpha = 0.75f);
Engine::Image* MakeImage(Engine::GameObject& parent, std::string name, std::string sprite, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 color = glm::vec4(1.0f), bool raycastTarget = false);
// A rich label filling its parent (or sized), not a raycast target, with a QVText wrapper.
Engine::RichText* MakeLabel(Engine::GameObject& parent, std::string name, std::string text, float fontSize,
                            glm::vec4 color = glm::vec4(1.0f));
QVText* LabelWrapper(Engine::RichText* label);
// A button: an image that takes the pointer, a touch area for fingers, and a label child
// named "Text".
Engine::Button* MakeButton(Engine::GameObject& parent, std::string name, std::string label, glm::vec2 pos,
                           glm::vec2 size, std::string sprite = "ui_button");
// The button that moves the player on: tinted the pages' green. Answers `b`.
Engine::Button* GoButton(Engine::Button* b);
// A way on without an offer: its label alone, at `fontSize`. Answers `b`.
Engine::Button* QuietButton(Engine::Button* b, float fontSize = 46.0f);

} // namespace UIBuild
