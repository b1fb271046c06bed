#pragma once
// The gacha machine page: the machine on show, and the way on to the next race.
#include "ui/UIPage.h"

class UIGachaMachine : public UIPage {
public:
    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;
};
