#pragma once
// The rate page: rate the game in the store (and skip the next interstitial), or go back.
#include "ui/UIPage.h"

class UIQVRateMenu : public UIPage {
public:
    static inline Engine::Ref<UIQVRateMenu> instance;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnButtonClicked(Engine::Button* button) override;
};
