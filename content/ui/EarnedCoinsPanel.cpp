/*
 * Builds one panel under the given page and links its amount text and two buttons to a
 * YouEarnedText component, which it returns so that the page can drive the panel.
 */
#include "content/ui/EarnedCoinsPanel.h"

#include "content/ui/UIBuild.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/YouEarnedText.h"

namespace UIRoot {

YouEarnedText* BuildEarnedCoinsPanel(Engine::GameObject& page, float y, const char* wayOnLabel,
                                     QVText** wayOnText) {
    Engine::Image* bar = UIBuild::MakeImage(page, "YouEarnedText", "ui_panel", {0.0f, y}, {900.0f, 460.0f},
                                            {0.1f, 0.12f, 0.22f, 0.92f});
    Engine::GameObject& panel = *bar->gameObject();
    auto* earned = panel.AddComponent<YouEarnedText>();
    Engine::GameObject* head = UIBuild::MakeRect(panel, "Caption", {0.0f, 170.0f}, {800.0f, 70.0f});
    UIBuild::MakeLabel(*head, "Text", "YOU EARNED", 48.0f);
    Engine::GameObject* coinsBox = UIBuild::MakeRect(panel, "EarnedCoins", {0.0f, 85.0f}, {800.0f, 110.0f});
    // Starts with the component's own format for zero, so the first text looks like later amounts.
    earned->m_earnedCoinsText =
        UIBuild::LabelWrapper(UIBuild::MakeLabel(*coinsBox, "Text", YouEarnedText::CoinText(0), 90.0f));
    coinsBox->AddComponent<QVScaleOnEnable>();
    Engine::Button* claim = UIBuild::GoButton(
        UIBuild::MakeButton(panel, "ClaimWithAdButton", "CLAIM x3", {0.0f, -50.0f}, {560.0f, 150.0f}));
    // The page component gets the button's object and the behaviour on it separately: one to show
    // or hide, one for the video offer.
    earned->m_claimX3Button = claim->gameObject();
    earned->m_videoButtonBehavior = claim->gameObject()->AddComponent<BuyButtonBehavior>();
    Engine::Button* wayOn = UIBuild::QuietButton(
        UIBuild::MakeButton(panel, "NoThanksButton", wayOnLabel, {0.0f, -175.0f}, {760.0f, 100.0f}));
    earned->m_noThanksButton = wayOn->gameObject();
    // Written only when the caller asked for it; pages with a fixed label leave it null.
    if (wayOnText) *wayOnText = UIBuild::LabelWrapper(wayOn->GetComponentInChildren<Engine::RichText>(true));
    return earned;
}

} // namespace UIRoot
