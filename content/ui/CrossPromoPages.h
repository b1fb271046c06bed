#pragma once
// The cross-promotion pages laid out in code, and the home page's debug row.
//
// Button names: UIQVCrossPromotion "DarkPanel", "ExitButton", "CrossPromotion" (the clip),
// "DownloadButton"; UIQVCrossPromotionBanner "CrossPomotionButton" (the clip), "ExitButton",
// with the corner markers "TLMarker", "BLMarker", "BRMarker", "TRMarker" and the clip's
// holder "VideoHolder". The home page's debug row, shown only with the setting
// debug_controls = 1: "DebugScreenshotButton", "DebugShareButton", "DebugPromoButton".
namespace Engine {
class GameObject;
}

namespace UIRoot {

// The two pages under `root`, and the debug row on its home page when there is one.
void BuildCrossPromotion(Engine::GameObject& root);

} // namespace UIRoot
