#pragma once
// The lucky wheel and gacha machine pages laid out in code.
//
// Button names: UILuckySpin "SpinButton" (the wheel itself: hold to spin, let go to stop),
// and once a prize is paid "SpinWithAdButton" and "NoThanksButton"; UIGachaMachine
// "NoThanksButton".
namespace Engine {
class GameObject;
}

namespace UIRoot {

void BuildLuckySpin(Engine::GameObject& root);
void BuildGachaMachine(Engine::GameObject& root);

} // namespace UIRoot
