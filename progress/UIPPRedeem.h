#pragma once
// The cash redeem page the home page's cash button opens: the balance needed to cash out,
// the rules and the tips, each on its own panel.
#include "ui/UIPage.h"

class QVText;

class UIPPRedeem : public UIPage {
public:
    static constexpr float REDEEM_LIMIT = 100.0f;
    // The balance stops here, short of the limit.
    static constexpr float REDEEM_MAX = 99.9f;

    Engine::Ref<QVText> m_needText;
    Engine::Ref<QVText> m_rulesText;
    Engine::Ref<QVText> m_tipsText;
    Engine::Ref<Engine::GameObject> m_mainBar;
    Engine::Ref<Engine::GameObject> m_ruleBar;
    Engine::Ref<Engine::GameObject> m_tipsBar;

    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    void ShowBar(Engine::GameObject* bar);
};
