#pragma once
// Fades and gates a whole UI subtree: alpha multiplies into every graphic below it,
// interactable gates the buttons and fields below it, blocksRaycasts lets pointer casts hit
// the graphics below it. Groups further up count too, unless ignoreParentGroups is set.
#include "platform/runtime/Behaviour.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Over the enabled groups on `go` and its parents.
    static float GroupAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
};

} // namespace Engine
