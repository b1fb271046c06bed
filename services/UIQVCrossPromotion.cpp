/*
 * Counts down requests and, when the count runs out, opens the page for the next app in the
 * handler's list with its clip looping. Closing goes through Enable(false), which also stops the
 * clip.
 */
#include "services/UIQVCrossPromotion.h"

#include "platform/services/Url.h"
#include "platform/ui/Text.h"
#include "services/QVStreamVideo.h"

void UIQVCrossPromotion::Awake() {
    instance = this;
    UIPage::Awake();
}

void UIQVCrossPromotion::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

bool UIQVCrossPromotion::ShowCrossPromotion() {
    QVCrossPromotionHandler* handler = QVCrossPromotionHandler::Instance();
    if (!handler || !handler->IsAvailable()) return false;
    // From 10, nine requests are turned down and the tenth reaches 0. Requests made while the
    // handler is unavailable are not counted.
    if (--m_nRemainning > 0) return false;
    AppInfo* app = handler->GetApp(m_nAppCounter++);
    // An installed app uses up its turn but the countdown is not reset, so the next request tries
    // the following app at once.
    if (!app || app->IsAppInstalled()) return false;
    m_showingApp = *app;
    m_nRemainning = handler->m_remainingCounter;
    if (Engine::RichText* name = m_appName.Get()) name->SetText(app->m_name);
    Enable(true); // enabling draws the page on top of the others
    Show(true);
    if (QVStreamVideo* video = m_videoPlayer.Get()) video->PlayVideo(app->m_videoPath, true);
    return true;
}

void UIQVCrossPromotion::Enable(bool bEnable) {
    UIPage::Enable(bEnable);
    if (!bEnable)
        if (QVStreamVideo* video = m_videoPlayer.Get()) video->Stop();
}

void UIQVCrossPromotion::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (IsName(button, "CancelButton") || IsName(button, "DarkPanel") || IsName(button, "ExitButton")) {
        Enable(false);
    } else if (IsName(button, "CrossPromotion") || IsName(button, "DownloadButton")) {
        if (m_showingApp) Engine::Url::Open(QVCrossPromotionHandler::GetStoreLink(m_showingApp->m_bundleID));
        Show(false);
        Enable(false);
    }
}
