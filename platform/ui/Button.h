#pragma once
// Selectable elements and the button. A selectable takes the selection when pressed and is
// interactable only while it and every canvas group above it allow interaction. A button
// calls its click listeners when a press and release land on it.
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIEvent.h"

namespace Engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }
    bool IsSelected() const { return m_selected; }
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override { m_selected = true; }
    void OnDeselect() override { m_selected = false; }
    void OnDisable() override;

private:
    bool m_pressed = false;
    bool m_selected = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Clicks the button as a press would (nothing when it cannot act).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace Engine
