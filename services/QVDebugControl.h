#pragma once
// A debug button for trying the screenshot, the share and the promotion banner by hand. It
// stays hidden unless the setting "debug_controls" is 1, and says on its label what came of
// the last press.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Button;
class RichText;
} // namespace Engine

class QVDebugControl : public Engine::Behaviour {
public:
    static constexpr const char* SETTING_KEY = "debug_controls";
    enum class Action { Screenshot, ShareLast, PromoBanner };

    Action m_action = Action::ShareLast;
    Engine::Ref<Engine::RichText> m_label;

    static bool IsOn();

    void Awake() override;
    void Start() override;
    // What a press does; answers whether it worked.
    bool Run();

private:
    void Say(const char* text);
    Engine::Routine CaptureAtEndOfFrame();
};
