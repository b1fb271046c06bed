#pragma once
// The review-time tip: slides in with "REVIEW TIME!" and slides out 1.75 s later.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Coroutine.h"

namespace Engine {
class RichText;
}
class QVUIMovOnEnable;

class UITipHandler : public Engine::Behaviour {
public:
    static constexpr const char* REVIEW_TIME_TEXT = "REVIEW TIME!";
    static constexpr float SHOW_TIME = 1.75f;

    Engine::Ref<Engine::RichText> m_tipText;
    Engine::Ref<QVUIMovOnEnable> m_movHelper;

    void Awake() override;
    void ShowReviewTimeTip();

private:
    Engine::Routine SlideOutLater();
    Engine::Coroutine m_slideOut;
};
