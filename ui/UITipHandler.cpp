/*
 * Shows a timed tip: the text is set, the mover is activated, and a coroutine sends it out again
 * after the wait.
 */
#include "ui/UITipHandler.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "qv/QVMovOnEnable.h"

void UITipHandler::Awake() {
    if (QVUIMovOnEnable* m = m_movHelper.Get()) m->gameObject()->SetActive(false);
}

void UITipHandler::ShowReviewTimeTip() {
    if (Engine::RichText* t = m_tipText.Get()) t->SetText(REVIEW_TIME_TEXT);
    QVUIMovOnEnable* m = m_movHelper.Get();
    // Without a mover the text is still set, but no slide or timer starts.
    if (!m) return;
    m->Activate(glm::vec2(0.0f));
    // A second tip restarts the clock rather than cutting the new one short.
    StopCoroutine(m_slideOut);
    // The handle is kept so that the next tip can stop this wait.
    m_slideOut = StartCoroutine(SlideOutLater());
}

Engine::Routine UITipHandler::SlideOutLater() {
    co_await Engine::WaitForSeconds{SHOW_TIME};
    if (QVUIMovOnEnable* m = m_movHelper.Get()) m->SetOut();
}
