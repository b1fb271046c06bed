#pragma once
// The tutorial's win page: one button on to the next race.
#include "ui/UIPage.h"

class UITUTWin : public UIPage {
public:
    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    bool m_isLeaving = false;
};
