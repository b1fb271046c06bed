#pragma once
// The persistent UI root: the page manager with every page as a direct child, the event
// system and the radius raycast handler the pages' raycasters report to. Built once when
// the game starts and kept across scene loads. Pages are added here as they are written,
// each by its own layout function.
#include "platform/runtime/Template.h"

namespace Engine {
class GameObject;
}

namespace UIRoot {

constexpr const char* kName = "UIRoot";

Engine::Template Template();
// Instantiates the root (and the localiser the labels need); answers the root object.
Engine::GameObject* Create();

// Page layouts, each adding one page under `root` (inside a build scope of its own).
void BuildTextPopupMenu(Engine::GameObject& root);

} // namespace UIRoot
