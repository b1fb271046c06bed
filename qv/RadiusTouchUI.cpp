/*
 * Finds the canvas an element sits under by climbing its parents, and answers null when there is
 * none.
 */
#include "qv/RadiusTouchUI.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"

Engine::Canvas* RadiusTouchUI::FindCanvas(const Engine::Transform* transform) {
    if (!transform) return nullptr;
    for (Engine::Transform* t = transform->parent(); t; t = t->parent())
        if (Engine::Canvas* c = t->GetComponent<Engine::Canvas>()) return c;
    return nullptr;
}
