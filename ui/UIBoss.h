#pragma once
// The result of a boss or basketball level: won or lost, the coins it paid and tripling
// for a video.
#include "ui/UIEarnedCoinsPage.h"

class UIBoss : public UIEarnedCoinsPage {
public:
    Engine::Ref<Engine::GameObject> m_winHolder;
    Engine::Ref<Engine::GameObject> m_loseHolder;

    void OnEnable() override;
};
