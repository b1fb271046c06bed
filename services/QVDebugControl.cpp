/*
 * Each press runs one of three actions, chosen by m_action, and writes the outcome on the label.
 * Sharing and the banner answer at once, while a screenshot goes through a coroutine and reports
 * after the frame is drawn.
 */
#include "services/QVDebugControl.h"

#include "platform/runtime/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/QVNativeShare.h"
#include "services/QVScreenShotHelper.h"
#include "services/UIQVCrossPromotionBanner.h"

bool QVDebugControl::IsOn() { return Engine::PlayerPrefs::GetInt(SETTING_KEY, 0) == 1; }

void QVDebugControl::Awake() {
    if (!IsOn()) gameObject()->SetActive(false);
}

void QVDebugControl::Start() {
    // After the page has claimed its buttons, so this listener is added beside the page's.
    Engine::Ref<QVDebugControl> self(this);
    if (Engine::Button* b = GetComponent<Engine::Button>())
        b->onClick.AddListener([self] {
            // The reference is checked at each press, as the button's listener may outlive this
            // control.
            if (QVDebugControl* c = self.Get()) c->Run();
        });
}

bool QVDebugControl::Run() {
    switch (m_action) {
    case Action::Screenshot:
        // The press lands before the frame is drawn; the picture is read once it is.
        StartCoroutine(CaptureAtEndOfFrame());
        // True only means that the capture was started; its real outcome appears later on the
        // label.
        return true;
    case Action::ShareLast: {
        QVNativeShare* share = QVNativeShare::I.Get();
        // A missing share service and a missing picture both end in the same label.
        const bool ok = share && share->ShareLastScreenshot("Quizzaroo", "Quizzaroo");
        Say(ok ? "SHARED" : "NO SCREENSHOT");
        return ok;
    }
    case Action::PromoBanner: {
        const bool ok =
            UIQVCrossPromotionBanner::ShowCrossPromotion(UIQVCrossPromotionBanner::POS::BR, glm::vec2(0.0f));
        Say(ok ? "PROMO" : "NO APPS");
        return ok;
    }
    }
    return false;
}

void QVDebugControl::Say(const char* text) {
    // The label is optional; without one the action still runs.
    if (Engine::RichText* label = m_label.Get()) label->SetText(text);
}

Engine::Routine QVDebugControl::CaptureAtEndOfFrame() {
    co_await Engine::WaitForEndOfFrame{};
    const bool ok = !QVScreenShotHelper::TakeScreenshotStatic(nullptr, nullptr, nullptr, nullptr).empty();
    Say(ok ? "SAVED" : "NO PICTURE");
}
