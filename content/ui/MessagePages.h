#pragma once
// The small pages laid out in code: the notice before an interstitial, the three-button
// message box and the two rating prompts.
//
// Button names: UIQVMessageBox "PrimaryButton", "SecondaryButton", "TertiaryButton" and the
// backdrop "DarkPanel"; UIQVRatePopup "YesButton", "ExitButton" (the question) and
// "RateButton", "ExitButton" (the rate request); UIQVRateMenu "RateButton", "BackButton" and
// the backdrop "DarkPanel".
namespace Engine {
class GameObject;
}

namespace UIRoot {

void BuildShowingIAd(Engine::GameObject& root);
void BuildMessageBox(Engine::GameObject& root);
void BuildRatePopup(Engine::GameObject& root);
void BuildRateMenu(Engine::GameObject& root);

} // namespace UIRoot
