#pragma once
// The result pages of a normal race laid out in code: the win page (finishers list, tournament
// progress, earned coins with the triple-coins offer, coin counter), the lose page (progress,
// retry with a video, no thanks) and the tutorial's win page.
//
// Button names: UIWin "ClaimWithAdButton", "NoThanksButton"; UILose "ReplayWithAdButton",
// "NoThanksButton" (and the hidden "ReplayButton"); UITUTWin "ContinueButton".
namespace Engine {
class GameObject;
}

namespace UIRoot {

void BuildWin(Engine::GameObject& root);
void BuildLose(Engine::GameObject& root);
void BuildTUTWin(Engine::GameObject& root);

} // namespace UIRoot
