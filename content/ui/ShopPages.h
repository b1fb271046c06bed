#pragma once
// The shop page laid out in code, and the preview stage the shop (and any reward page)
// shows the runner on.
//
// Button names: UIShop "SkinTabButton", "SkinShapeTabButton", "WinAnimTabButton" (tabs),
// "SkinButton_<id>" on the skin tabs and "DanceSkinButton_<id>" on the dance tab (items),
// "BuyButton", "GetCoinsButton" (small), "BigGetCoinsButton", "ExitButton".
#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine
class UIPlayer;

namespace UIRoot {

// A stage under the UI root, far below the world: a turning runner with every catalogue
// model, on a pedestal, and its own camera that draws into `window` (a rect of an overlay
// page, left without graphics so the model shows through). Hidden until a page shows it.
UIPlayer* BuildPreviewStage(Engine::GameObject& root, const char* name, Engine::RectTransform* window,
                            const glm::vec3& where);

// The shop; the home page's shop button opens it.
void BuildShop(Engine::GameObject& root);

} // namespace UIRoot
