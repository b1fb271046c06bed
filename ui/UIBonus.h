#pragma once
// The result of a special ("bonus") level: the coins it paid, tripling for a video, and
// the cash offer shortly after it opens when the cash feature is on.
#include "ui/UIEarnedCoinsPage.h"

class UIBonus : public UIEarnedCoinsPage {
public:
    static constexpr float PP_DELAY = 0.75f;

    bool m_showPP = false; // the cash offer is still due

    void OnEnable() override;
    void Update() override;

protected:
    bool IsBusyAfterClaim() const override;
};
