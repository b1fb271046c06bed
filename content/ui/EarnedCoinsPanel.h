#pragma once
// The earned-coins panel the win, bonus and boss pages share: the amount earned, the offer to
// triple it for a video ("ClaimWithAdButton") and the way on without one ("NoThanksButton").
namespace Engine {
class GameObject;
}
class QVText;
class YouEarnedText;

namespace UIRoot {

// Centred at height `y` on `page`; `wayOnLabel` is the way on's text, and `wayOnText`, when
// given, receives that label for a page that changes it.
YouEarnedText* BuildEarnedCoinsPanel(Engine::GameObject& page, float y, const char* wayOnLabel,
                                     QVText** wayOnText = nullptr);

} // namespace UIRoot
