/*
 * Shows house ads inside the game: a full-screen card with a countdown, and a banner strip along
 * the top or bottom edge. On waking, the overlay registers with the current HouseSdk as its
 * presenter. Present starts the countdown, Update runs it down and reports completion, and Close
 * hides the card and reports the closing. The presenting and completed flags guard these steps,
 * and Refresh derives the countdown text and the visible button from the same state.
 * BuildAdOverlay creates the objects and links them to the component.
 */
#include "content/ui/AdOverlay.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>

using namespace Engine;

namespace Content {
namespace {
constexpr glm::vec4 kCardColour{0.16f, 0.20f, 0.42f, 1.0f};
constexpr glm::vec4 kAccent{0.98f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 kBannerColour{0.10f, 0.12f, 0.22f, 0.92f};
// Used as the height in ShowBanner, while the width comes from the anchors.
constexpr float kBannerHeight = 130.0f;
} // namespace

void AdOverlay::Awake() {
    I = this;
    if (SabloNS::HouseSdk* sdk = SabloNS::HouseSdk::Current()) sdk->SetPresenter(this);
    // Skip and close both lead to Close. The listeners hold a Ref instead of a bare pointer, so a
    // click that arrives after the overlay is destroyed does nothing.
    if (Button* skip = m_skipButton.Get())
        skip->onClick.AddListener([self = Ref<AdOverlay>(this)] {
            if (AdOverlay* o = self.Get()) o->Close();
        });
    if (Button* close = m_closeButton.Get())
        close->onClick.AddListener([self = Ref<AdOverlay>(this)] {
            if (AdOverlay* o = self.Get()) o->Close();
        });
    if (GameObject* card = m_card.Get()) card->SetActive(false);
    if (GameObject* banner = m_banner.Get()) banner->SetActive(false);
}

void AdOverlay::OnDestroy() {
    // Unregisters only if this overlay is still the presenter, so a newer one that has taken its
    // place stays registered.
    if (SabloNS::HouseSdk* sdk = SabloNS::HouseSdk::Current(); sdk && sdk->Presenter() == this)
        sdk->SetPresenter(nullptr);
    if (I.Get() == this) I = nullptr;
}

bool AdOverlay::Present(SabloNS::HouseAdKind kind, const std::string& gameEntry, float seconds) {
    // Refuses a second ad while one is up, leaving the running countdown, kind and entry
    // untouched. False tells the caller that nothing was shown.
    if (m_presenting || !m_card) return false;
    m_kind = kind;
    m_entry = gameEntry;
    m_remaining = seconds;
    m_completed = false;
    m_presenting = true;
    if (RichText* title = m_title.Get())
        title->SetText(kind == SabloNS::HouseAdKind::RewardedVideo ? "Watch to the end for your reward"
                                                                   : "A word from our sponsor");
    m_card->SetActive(true);
    // Sets the text and buttons at once, so the card doesn't show the previous ad's final state
    // until the next Update.
    Refresh();
    return true;
}

void AdOverlay::Update() {
    // After completion the card stays up but the countdown stops, so OnAdCompleted is sent at most
    // once for each presentation.
    if (!m_presenting || m_completed) return;
    // Unscaled time keeps the countdown running even when the game's time scale is zero.
    m_remaining -= Time::unscaledDeltaTime();
    if (m_remaining <= 0.0f) {
        m_remaining = 0.0f;
        m_completed = true;
        if (SabloNS::HouseSdk* sdk = SabloNS::HouseSdk::Current()) sdk->OnAdCompleted(m_kind, m_entry);
    }
    Refresh();
}

void AdOverlay::Refresh() {
    // Rounds up so that a started second still counts: 4.2 left shows 5, and 0.3 shows 1.
    const int secs = static_cast<int>(std::ceil(m_remaining));
    const bool video = m_kind == SabloNS::HouseAdKind::RewardedVideo;
    if (RichText* countdown = m_countdown.Get()) {
        if (m_completed)
            countdown->SetText(video ? "<color=#F8D030>Reward earned!</color>" : "Thanks for watching");
        else
            countdown->SetText((video ? "Reward in " : "Closes in ") + std::to_string(secs));
    }
    // Skipping is always possible while the countdown runs; closing once it is over.
    if (Button* skip = m_skipButton.Get()) skip->gameObject()->SetActive(!m_completed);
    if (Button* close = m_closeButton.Get()) close->gameObject()->SetActive(m_completed);
}

void AdOverlay::Close() {
    if (!m_presenting) return;
    // Cleared, and the card hidden, before the SDK is told. A callback that presents another ad is
    // then accepted, and its card isn't hidden again by this call. Closing before the countdown
    // ends sends OnAdClosed without OnAdCompleted.
    m_presenting = false;
    if (GameObject* card = m_card.Get()) card->SetActive(false);
    if (SabloNS::HouseSdk* sdk = SabloNS::HouseSdk::Current()) sdk->OnAdClosed(m_kind, m_entry);
}

void AdOverlay::ShowBanner(SabloNS::BannerADPosition position) {
    GameObject* banner = m_banner.Get();
    if (!banner) return;
    if (RectTransform* rt = UIBuild::Rect(banner)) {
        const bool top = position == SabloNS::BannerADPosition::topCenter;
        // Anchors spanning 0 to 1 with a size delta of 0 give the full parent width. Anchors and
        // pivot share the same y, so the strip hangs down from the top edge at 1 or rises from the
        // bottom edge at 0, fully inside the screen either way.
        rt->SetAnchorMin({0.0f, top ? 1.0f : 0.0f});
        rt->SetAnchorMax({1.0f, top ? 1.0f : 0.0f});
        rt->SetPivot({0.5f, top ? 1.0f : 0.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeDelta({0.0f, kBannerHeight});
    }
    banner->SetActive(true);
}

void AdOverlay::HideBanner() {
    if (GameObject* banner = m_banner.Get()) banner->SetActive(false);
}

void BuildAdOverlay(GameObject& root) {
    BuildScope scope; // the overlay wakes after its card and banner exist
    GameObject* go = UIBuild::MakePageShell(root, AdOverlay::kName);
    go->GetComponent<Canvas>()->SetSortingOrder(AdOverlay::kSortingOrder);

    // The banner draws over the pages but takes no touches, so it never hides a button.
    GameObject* banner = UIBuild::MakeRect(*go, AdOverlay::BANNER);
    Image* strip = banner->AddComponent<Image>();
    strip->sprite = Sprite("ui_white");
    strip->color = kBannerColour;
    strip->raycastTarget = false;
    UIBuild::MakeImage(*banner, "BannerIcon", "ui_star", {-420.0f, 0.0f}, {90.0f, 90.0f}, kAccent);
    UIBuild::MakeLabel(*banner, "BannerText", "Sponsored: play more trivia every day!", 44.0f);

    // Created after the banner under the same parent, so the card's dark shade lies over the
    // banner during an ad.
    GameObject* card = UIBuild::MakeStretched(*go, "AdCard");
    Image* shade = card->AddComponent<Image>();
    shade->sprite = Sprite("ui_white");
    shade->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.92f);
    shade->raycastTarget = true; // nothing under the card can be pressed
    Image* panel =
        UIBuild::MakeImage(*card, "SponsorCard", "ui_panel", {0.0f, 80.0f}, {900.0f, 1200.0f}, kCardColour);
    GameObject& p = *panel->gameObject();
    GameObject* head = UIBuild::MakeRect(p, "Sponsor", {0.0f, 470.0f}, {820.0f, 120.0f});
    UIBuild::MakeLabel(*head, "SponsorLabel", "<b>SPONSORED</b>", 64.0f, kAccent);
    UIBuild::MakeImage(p, "SponsorLogo", "ui_crown", {0.0f, 170.0f}, {360.0f, 300.0f}, kAccent);
    GameObject* name = UIBuild::MakeRect(p, "SponsorName", {0.0f, -60.0f}, {820.0f, 110.0f});
    UIBuild::MakeLabel(*name, "SponsorNameText", "Quizzaroo Trivia Club", 60.0f);
    GameObject* titleBox = UIBuild::MakeRect(p, "AdTitle", {0.0f, -180.0f}, {820.0f, 100.0f});
    RichText* title =
        UIBuild::MakeLabel(*titleBox, "AdTitleText", "", 44.0f, glm::vec4(0.85f, 0.88f, 1.0f, 1.0f));
    GameObject* countBox = UIBuild::MakeRect(p, "AdCountdown", {0.0f, -300.0f}, {820.0f, 110.0f});
    RichText* countdown = UIBuild::MakeLabel(*countBox, "AdCountdownText", "", 64.0f);

    // Skip and close occupy the same spot and size. Refresh shows exactly one of them, depending
    // on whether the countdown has finished.
    Button* skip = UIBuild::MakeButton(p, AdOverlay::SKIP_BUTTON, "SKIP", {0.0f, -470.0f}, {420.0f, 140.0f});
    Button* close = UIBuild::MakeButton(p, AdOverlay::CLOSE_BUTTON, "CLOSE", {0.0f, -470.0f},
                                        {420.0f, 140.0f}, "ui_button_green");

    AdOverlay* overlay = go->AddComponent<AdOverlay>();
    // These references must be in place before the overlay wakes, because Awake attaches the
    // button listeners and hides the card and banner through them. A missing button would be
    // passed over silently.
    overlay->m_card = card;
    overlay->m_banner = banner;
    overlay->m_title = title;
    overlay->m_countdown = countdown;
    overlay->m_skipButton = skip;
    overlay->m_closeButton = close;
}

} // namespace Content
