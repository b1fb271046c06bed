#pragma once
// The pages around a race laid out in code: the home page, the revive offer after a failed
// special, boss or basketball level, and the results of those levels.
//
// Button names: UIHome "PlayButton", "ShopButton" (opens UIShop),
// "PaypalButton" (cash feature only), "TapticButton", the name field "NameInputField";
// UIBonusRevive "ContinueButton" (revive with a video), "NoThanksButton"; UIBonus and UIBoss
// "ClaimWithAdButton", "NoThanksButton".
namespace Engine {
class GameObject;
}

namespace UIRoot {

void BuildHome(Engine::GameObject& root);
void BuildBonusRevive(Engine::GameObject& root);
void BuildBonus(Engine::GameObject& root);
void BuildBoss(Engine::GameObject& root);

} // namespace UIRoot
