/*
 * Turns pointer events into pressed state, selection and clicks. Selection goes through the
 * current event system, which calls back OnSelect and OnDeselect; a click reaches the listeners
 * only through Press, which checks enabled state and interactability at that moment.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (es && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    Select();
}

// Clears without asking IsInteractable, so an element locked in mid-press does not stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { m_pressed = false; }

// The event system keeps a hidden element selected until the next press elsewhere.
void Selectable::OnDisable() { m_pressed = false; }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    e.Use();
    Press();
}

} // namespace Engine
