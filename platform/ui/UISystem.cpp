#include "platform/ui/UISystem.h"

#include "platform/input/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace Engine {

UISystem* UI::System() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (UISystem* s = rt->GetSubsystem<UISystem>()) return s;
    // Input first, so it is sampled before the UI reads it.
    InputSystem::Current();
    return rt->AddSubsystem<UISystem>();
}

void UISystem::BeginFrame() {
    if (InputSystem* input = InputSystem::Find()) input->Sample();
    // Canvases may come and go in the handlers called below; walk a copy.
    m_walk = Canvas::AllCanvases();
    for (Canvas* c : m_walk) {
        c->UpdateRootLayout();
        // Children may have been reordered since the last frame.
        c->MarkDirty();
    }
    if (EventSystem* es = EventSystem::current()) es->Process();
}

} // namespace Engine
