#pragma once
// The reward pages laid out in code: the supply box (offer and presentation), the progress
// reward, the key boxes and the mystery chest.
//
// Button names: UISupplyBox "GetItWithAdButton", "UseItButton", "ClaimWithAdButton" and a
// "NoThanksButton" in each of its three groups; UIProgressReward "TapToContinueButton"
// (shown once the meter has filled); UIBoxUnlock "BoxButton1" .. "BoxButton9",
// "MoreKeysWithAdButton" and "NoThanksButton" (both shown once the keys are spent);
// UIMysteryChest "OpenWithAdButton", "NoThanksButton".
namespace Engine {
class GameObject;
}

namespace UIRoot {

void BuildSupplyBox(Engine::GameObject& root);
void BuildProgressReward(Engine::GameObject& root);
void BuildBoxUnlock(Engine::GameObject& root);
void BuildMysteryChest(Engine::GameObject& root);

} // namespace UIRoot
