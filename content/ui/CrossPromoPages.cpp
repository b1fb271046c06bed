/*
 * Lays out a full promotion page, a small promotion banner that can sit in any of four screen
 * corners, and a row of debug buttons on the home page. The page and the banner share two pieces,
 * a clickable video clip and a round close button, and each page component receives its player
 * through m_videoPlayer. The two pages stand alone, but the debug row hangs on an existing home
 * page and is left out when there is none.
 */
#include "content/ui/CrossPromoPages.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/QVDebugControl.h"
#include "services/QVStreamVideo.h"
#include "services/UIQVCrossPromotion.h"
#include "services/UIQVCrossPromotionBanner.h"

// Sections: pieces | promotion page | banner | debug row

namespace UIRoot {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;

// A portrait phone clip, 9:16.
constexpr glm::vec2 kPageClip{540.0f, 960.0f};
// Half the page clip each way, so the shape stays 9:16.
constexpr glm::vec2 kBannerClip{270.0f, 480.0f};

// ---------------------------------------------------------------- pieces

// The clip: a button showing the player's pictures (black until the first one).
QVStreamVideo* Clip(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    // Button, black backing and player share one object, and the picture is a child of the same
    // size. The player gets a pointer to that child as the image for its frames.
    Button* clip = UIBuild::MakeButton(parent, name, "", pos, size, "ui_white");
    if (auto* back = clip->GetComponent<Image>()) back->color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    Image* picture = UIBuild::MakeImage(*clip->gameObject(), "VideoImage", "ui_white", {0.0f, 0.0f}, size);
    auto* player = clip->gameObject()->AddComponent<QVStreamVideo>();
    player->m_frameImage = picture;
    return player;
}

Button* CloseButton(GameObject& parent, glm::vec2 pos, float size) {
    Button* exit = UIBuild::MakeButton(parent, "ExitButton", "X", pos, {size, size}, "ui_circle");
    if (auto* back = exit->GetComponent<Image>()) back->color = glm::vec4(0.15f, 0.15f, 0.2f, 0.9f);
    // The X scales with the button: a size of 100 gives a font size of 50.
    if (auto* label = exit->GetComponentInChildren<Engine::RichText>(true)) label->SetFontSize(size * 0.5f);
    return exit;
}

// ---------------------------------------------------------------- promotion page

void BuildPromotionPage(GameObject& root) {
    Engine::BuildScope scope;
    auto* page = UIBuild::MakePage<UIQVCrossPromotion>(root, "UIQVCrossPromotion");
    GameObject& go = *page->gameObject();
    Image* dark = UIBuild::MakeDarkPanel(go, 0.8f);
    dark->gameObject()->AddComponent<Button>()->targetGraphic = dark; // a tap beside the card closes it

    Image* bar =
        UIBuild::MakeImage(go, "Bar", "ui_panel", {0.0f, 0.0f}, {700.0f, 1400.0f}, glm::vec4(1.0f), true);
    GameObject& card = *bar->gameObject();
    // Scaled to 594 by 1056 and raised by 120, the clip spans y -408 to 648. That leaves the foot
    // of the card free for the name, from -475 down, and the download button, from -565 down.
    page->m_videoPlayer = Clip(card, "CrossPromotion", {0.0f, 120.0f}, kPageClip * 1.1f);
    GameObject* name = UIBuild::MakeRect(card, "AppName", {0.0f, -520.0f}, {640.0f, 90.0f});
    page->m_appName = UIBuild::MakeLabel(*name, "Text", "", 56.0f, {0.12f, 0.12f, 0.2f, 1.0f});
    UIBuild::GoButton(
        UIBuild::MakeButton(card, "DownloadButton", "DOWNLOAD", {0.0f, -630.0f}, {480.0f, 130.0f}));
    // Overhangs the card's corner by 20 units: its edges reach x 370 and y 720, while the card
    // ends at 350 and 700.
    CloseButton(card, {320.0f, 670.0f}, 100.0f);
}

// ---------------------------------------------------------------- banner

void BuildBanner(GameObject& root) {
    Engine::BuildScope scope;
    auto* page = UIBuild::MakePage<UIQVCrossPromotionBanner>(root, "UIQVCrossPromotionBanner");
    GameObject& go = *page->gameObject();
    // Corners of the screen, each holding the clip's centre far enough in to keep it whole.
    const glm::vec2 half = kBannerClip * 0.5f + glm::vec2(30.0f);
    struct Corner {
        glm::vec2 anchor, pos;
    };
    // The order must match MARKER_NAMES, since one index reads both. `half` is (165, 270), that is
    // half the clip plus 30, so the top-left marker sits 165 right of and 270 below its corner.
    const Corner corners[4] = {
        {{0.0f, 1.0f}, {half.x, -half.y}},  // TL
        {{0.0f, 0.0f}, {half.x, half.y}},   // BL
        {{1.0f, 0.0f}, {-half.x, half.y}},  // BR
        {{1.0f, 1.0f}, {-half.x, -half.y}}, // TR
    };
    for (int i = 0; i < 4; ++i) {
        GameObject* marker =
            UIBuild::MakeRect(go, UIQVCrossPromotionBanner::MARKER_NAMES[i], {0.0f, 0.0f}, {10.0f, 10.0f});
        Engine::RectTransform* rt = UIBuild::Rect(marker);
        // Both anchors on one point tie the marker to that corner at any screen size, and the
        // position is then an offset from it.
        rt->SetAnchors(corners[i].anchor, corners[i].anchor);
        rt->SetAnchoredPosition(corners[i].pos);
    }
    // The clip and the close button are children of this holder, so moving it moves the whole
    // banner.
    GameObject* holder = UIBuild::MakeRect(go, "VideoHolder", {0.0f, 0.0f}, kBannerClip);
    page->m_videoHolder = UIBuild::Rect(holder);
    page->m_videoPlayer = Clip(*holder, "CrossPomotionButton", {0.0f, 0.0f}, kBannerClip);
    // Centred at (125, 230), it sticks out 25 past the clip on two sides. With the holder centred
    // on a right-hand or top marker, 5 of the 30 units of margin remain.
    CloseButton(*holder, kBannerClip * 0.5f - glm::vec2(10.0f), 70.0f);
}

// ---------------------------------------------------------------- debug row

void BuildDebugRow(GameObject& root) {
    // The home page must already be under `root`; otherwise the row is skipped without an error.
    Engine::Transform* home = root.transform()->Find("UIHome");
    if (!home) return;
    struct Entry {
        const char* name;
        const char* label;
        QVDebugControl::Action action;
    };
    const Entry entries[] = {
        {"DebugScreenshotButton", "SNAP", QVDebugControl::Action::Screenshot},
        {"DebugShareButton", "SHARE", QVDebugControl::Action::ShareLast},
        {"DebugPromoButton", "PROMO", QVDebugControl::Action::PromoBanner},
    };
    Engine::BuildScope scope;
    // Centres fall at -340, 0 and 340; with buttons 300 wide this leaves gaps of 40.
    float x = -340.0f;
    for (const Entry& e : entries) {
        Button* b = UIBuild::MakeButton(*home->gameObject(), e.name, e.label, {x, -925.0f}, {300.0f, 60.0f});
        auto* control = b->gameObject()->AddComponent<QVDebugControl>();
        control->m_action = e.action;
        // True makes the search include inactive objects, so the label is found even while hidden.
        control->m_label = b->GetComponentInChildren<Engine::RichText>(true);
        if (auto* label = control->m_label.Get()) label->SetFontSize(32.0f);
        x += 340.0f;
    }
}

} // namespace

void BuildCrossPromotion(GameObject& root) {
    BuildPromotionPage(root);
    BuildBanner(root);
    BuildDebugRow(root);
}

} // namespace UIRoot
