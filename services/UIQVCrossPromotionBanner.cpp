/*
 * Shows a looping app clip at one of four corner markers and moves on to another app when it is
 * closed or tapped. The static functions work on `instance`, which Awake sets, and do nothing
 * without it. ShowCrossPromotion places the video holder, picks an app and passes it to ShowApp,
 * which starts the clip or hides the picture. QVCPVideoMarker moves that same holder in
 * LateUpdate, so an active marker overrides the corner placement.
 */
#include "services/UIQVCrossPromotionBanner.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/QVStreamVideo.h"

using Engine::RectTransform;

// ---------------------------------------------------------------- UIQVCrossPromotionBanner

void UIQVCrossPromotionBanner::SetUp(bool editor) {
    UIPage::SetUp(editor);
    for (int i = 0; i < 4; ++i) {
        // At run time a marker already assigned is kept; in the editor all four are looked up
        // again by name. One that is not found stays null, and its corner then leaves the holder
        // where it was.
        if (m_plusMarkers[static_cast<size_t>(i)] && !editor) continue;
        Engine::Transform* t = transform()->Find(MARKER_NAMES[i]);
        m_plusMarkers[static_cast<size_t>(i)] = t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
    }
}

void UIQVCrossPromotionBanner::Awake() {
    instance = this;
    SetUp(false);
    UIPage::Awake();
}

void UIQVCrossPromotionBanner::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

bool UIQVCrossPromotionBanner::ShowCrossPromotion(POS pos, glm::vec2 offset) {
    UIQVCrossPromotionBanner* b = instance.Get();
    if (!b) return false;
    const int corner = static_cast<int>(pos);
    // `corner` indexes the four markers below, so COUNT itself and values cast from outside the
    // enum are refused.
    if (corner < 0 || corner >= static_cast<int>(POS::COUNT)) return false;
    b->m_plusBTPos = pos;
    RectTransform* holder = b->m_videoHolder.Get();
    if (RectTransform* marker = b->m_plusMarkers[static_cast<size_t>(corner)].Get(); holder && marker) {
        holder->SetParent(marker, false);
        // Undoes a position or scale left by QVCPVideoMarker or by the world-position overload
        // before the offset is applied.
        holder->SetLocalPosition(glm::vec3(0.0f));
        holder->SetLocalScale(glm::vec3(1.0f));
        holder->SetLocalPosition(glm::vec3(offset, 0.0f));
    }
    AppInfo* app = b->PickApp();
    b->Show(false);
    b->Enable(true);
    b->Show(true);
    // Started last, because a player that is disabled while the page is switched would drop its
    // clip.
    b->ShowApp(app);
    return app != nullptr;
}

bool UIQVCrossPromotionBanner::ShowCrossPromotion(glm::vec3 ppos) {
    const bool shown = ShowCrossPromotion(POS::TL, glm::vec2(0.0f));
    // Must follow the call above, which puts the holder under the corner marker and resets its
    // position.
    if (RectTransform* holder = GetVideoTransform()) holder->SetPosition(ppos);
    return shown;
}

void UIQVCrossPromotionBanner::HideCrossPromotion() {
    UIQVCrossPromotionBanner* b = instance.Get();
    if (!b) return;
    b->Enable(false);
    b->Show(false);
    // Needed here because this page, unlike UIQVCrossPromotion, has no Enable of its own that
    // stops the clip.
    if (QVStreamVideo* video = b->m_videoPlayer.Get()) video->Stop();
}

RectTransform* UIQVCrossPromotionBanner::GetVideoTransform() {
    UIQVCrossPromotionBanner* b = instance.Get();
    return b ? b->m_videoHolder.Get() : nullptr;
}

AppInfo* UIQVCrossPromotionBanner::PickApp() {
    QVCrossPromotionHandler* handler = QVCrossPromotionHandler::Instance();
    if (!handler || !handler->IsAvailable() || handler->IsAllAppInstalled()) return nullptr;
    // With three listed apps there are at most three tries, so a list with nothing to offer ends
    // the loop. The counter has already moved past the chosen app, so the next call starts with
    // the one after it.
    for (int tries = 0; tries < handler->GetAppCount(); ++tries) {
        AppInfo* app = handler->GetApp(m_nAppCounter++);
        if (app && !app->IsAppInstalled()) return app;
    }
    return nullptr;
}

void UIQVCrossPromotionBanner::ShowApp(AppInfo* app) {
    QVStreamVideo* video = m_videoPlayer.Get();
    Engine::Image* picture = video ? video->m_frameImage.Get() : nullptr;
    if (app)
        m_showingApp = *app;
    else
        m_showingApp.reset();
    const bool playing = app && video && video->PlayVideo(app->m_videoPath, true);
    // PlayVideo stops the old clip itself; this covers the case where there is no app to play.
    if (!playing && video) video->Stop();
    // Hidden when nothing plays, or the last picture of the previous clip would stay on screen.
    if (picture) picture->gameObject()->SetActive(playing);
}

void UIQVCrossPromotionBanner::NextApp() { ShowApp(PickApp()); }

void UIQVCrossPromotionBanner::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (IsName(button, "CancelButton") || IsName(button, "DarkPanel") || IsName(button, "ExitButton")) {
        // Closing does not hide the banner; when no app is left, ShowApp gets null and hides only
        // the picture.
        NextApp();
    } else if (button && button->gameObject()->name().find("CrossPomotionButton") != std::string::npos) {
        if (m_showingApp) {
            Engine::Url::Open(QVCrossPromotionHandler::GetStoreLink(m_showingApp->m_bundleID));
            Engine::GameAnalytics::NewDesignEvent("Game_CR_" + m_showingApp->m_name);
        } else {
            Engine::Url::Open(Engine::StoreLinks::DeveloperLink());
        }
        // Must come after the link and the event, since it replaces m_showingApp.
        NextApp();
    }
}

// ---------------------------------------------------------------- QVCPVideoMarker

void QVCPVideoMarker::LateUpdate() {
    RectTransform* holder = UIQVCrossPromotionBanner::GetVideoTransform();
    if (!holder) return;
    glm::vec3 pos = transform()->position();
    if (const Engine::Canvas* canvas = m_canvas.Get())
        if (const Engine::Camera* cam = canvas->worldCamera.Get()) pos = cam->WorldToScreenPoint(pos);
    holder->SetPosition(pos);
    holder->SetRotation(transform()->rotation());
    holder->SetLocalScale(transform()->localScale());
}
