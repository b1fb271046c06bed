#include "ui/UIQVRateMenu.h"

#include "platform/input/Input.h"
#include "qv/QVAudioManager.h"
#include "qv/QVHelper.h"
#include "services/QVAdsHandler.h"

void UIQVRateMenu::Awake() {
    instance = this;
    UIPage::Awake();
}

void UIQVRateMenu::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void UIQVRateMenu::Update() {
    UIPage::Update();
    if (IsEnabled() && Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        QVSoundManager::Click();
        Enable(false);
    }
}

void UIQVRateMenu::OnButtonClicked(Engine::Button* button) {
    // This page plays its own click rather than the base one.
    if (IsName(button, "MainMenuButton") || IsName(button, "BackButton") || IsName(button, "DarkPanel")) {
        QVSoundManager::Click();
        Enable(false);
    } else if (IsName(button, "RateButton")) {
        QVSoundManager::Click();
        QVHelper::RateUs(true);
        Enable(false);
        // Back from the store, the player is not greeted by an advert.
        if (QVAdsHandler* ads = QVAdsHandler::Instance()) ads->IgnoreInterstitial = true;
    }
}
