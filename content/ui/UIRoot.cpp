/*
 * Assembles the one object that holds the event system, the click sound, the UI handler and the
 * pages. Create readies the localiser, then instantiates a template whose builder is BuildRoot.
 * BuildRoot adds the shared components first and then calls one layout function per page, all on
 * the same root. The text popup is laid out here as well, from the UIBuild pieces.
 */
#include "content/ui/UIRoot.h"

#include "content/ui/AdOverlay.h"
#include "content/ui/CoinPages.h"
#include "content/ui/CrossPromoPages.h"
#include "content/ui/HomePages.h"
#include "content/ui/HudPage.h"
#include "content/ui/MessagePages.h"
#include "content/ui/PausePage.h"
#include "content/ui/ResultPages.h"
#include "content/ui/RewardPages.h"
#include "content/ui/ShopPages.h"
#include "content/ui/WheelPages.h"

#include "content/ui/UIBuild.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "qv/QVEventSysHandler.h"
#include "qv/RadiusRaycaster.h"
#include "ui/QVLocalizerText.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UITextPopupMenu.h"
#include "ui/theLocalizer.h"

#include <cmath>

using namespace Engine;

namespace UIRoot {
namespace {

// A short soft tick, made when first heard, so the click needs no sound file.
AudioClipPtr ClickClip() {
    // A function-local static: the clip is built on the first call and the same pointer is shared
    // afterwards.
    static AudioClipPtr clip = [] {
        auto c = std::make_shared<AudioClip>();
        c->name = "click";
        c->sampleRate = 44100;
        // 44100 / 25 = 1764 samples.
        const int n = c->sampleRate / 25; // 40 ms
        // The rate is captured by value, so the callback holds no pointer back to the clip.
        c->Defer(static_cast<size_t>(n), [rate = c->sampleRate](std::vector<float>& samples) {
            for (size_t i = 0; i < samples.size(); ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(rate);
                // The decay is down to exp(-4.8), about 0.008, by the 40 ms mark, so the clip ends
                // near silence instead of being cut off with a click of its own.
                const float env = std::exp(-t * 120.0f);
                samples[i] = 0.5f * env * std::sin(2.0f * 3.14159265f * 1800.0f * t);
            }
        });
        return AudioClipPtr(c);
    }();
    return clip;
}

void BuildRoot(GameObject& root) {
    // The event system and the handler come first, so they are awake before any page.
    root.AddComponent<EventSystem>();
    root.AddComponent<RadiusRaycastHandler>();
    root.AddComponent<QVEventSysHandler>();
    AudioSource* click = root.AddComponent<AudioSource>();
    click->clip = ClickClip();
    root.AddComponent<UIHandler>();

    BuildTextPopupMenu(root);
    BuildHud(root);
    Content::BuildAdOverlay(root); // its sorting order puts the adverts over every page
    BuildHome(root);
    BuildShop(root);
    BuildBonusRevive(root);
    BuildBonus(root);
    BuildBoss(root);
    BuildShowingIAd(root);
    BuildMessageBox(root);
    BuildRatePopup(root);
    BuildRateMenu(root);
    BuildWin(root);
    BuildLose(root);
    BuildTUTWin(root);
    BuildBetCoins(root);
    BuildMysteryChest(root);
    BuildLuckySpin(root);
    BuildGachaMachine(root);
    BuildBoxUnlock(root);
    BuildProgressReward(root);
    BuildSupplyBox(root);
    BuildPPAdd(root);
    BuildPPRedeem(root);
    BuildPause(root);
    BuildCrossPromotion(root);
}

} // namespace

Engine::Template Template() { return Engine::Template(kName, BuildRoot); }

// The localiser has to be ready before the labels are built. Nothing here guards against a second
// call, which would make a second root.
GameObject* Create() {
    theLocalizer::Initialize();
    return Instantiate(Template());
}

void BuildTextPopupMenu(GameObject& root) {
    // The page wakes after its children exist, so it finds its backdrop and buttons.
    BuildScope scope;
    UITextPopupMenu* page = UIBuild::MakePage<UITextPopupMenu>(root, "UITextPopupMenu");
    GameObject& go = *page->gameObject();
    // Made before the bar, so that the bar, a later sibling, is drawn over it.
    UIBuild::MakeDarkPanel(go);

    Image* bar = UIBuild::MakeImage(go, "Bar", "ui_panel", {0.0f, 40.0f}, {920.0f, 880.0f});
    page->m_bar = bar;
    GameObject* textBox =
        UIBuild::MakeRect(*bar->gameObject(), "PopupTextBox", {0.0f, 120.0f}, {800.0f, 520.0f});
    page->m_popupText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*textBox, "PopupText", "", 54.0f));

    // Shares its place and size with PopupTextBox, so the two would overlap if shown together.
    // Both are left active here. Within the 520-high box the icon spans y 50 to 230 and the rule
    // text -240 to 20, so those two stay apart.
    GameObject* crown = UIBuild::MakeRect(*bar->gameObject(), "CrownRule", {0.0f, 120.0f}, {800.0f, 520.0f});
    UIBuild::MakeImage(*crown, "CrownIcon", "ui_crown", {0.0f, 140.0f}, {220.0f, 180.0f});
    GameObject* ruleBox = UIBuild::MakeRect(*crown, "CrownRuleTextBox", {0.0f, -110.0f}, {800.0f, 260.0f});
    RichText* rule = UIBuild::MakeLabel(*ruleBox, "CrownRuleText", "MENU_CROWN_RULE_TEXT", 50.0f);
    rule->gameObject()->AddComponent<QVLocalizerText>()->m_tmpText = rule;
    page->m_crownRule = crown;

    // The bar is 880 high, so its lower edge is at -440; the button reaches down to -410 and keeps
    // a 30 pixel margin.
    Button* gotIt = UIBuild::MakeButton(*bar->gameObject(), "GotItButton", UITextPopupMenu::GOT_IT_TEXT,
                                        {0.0f, -330.0f}, {520.0f, 160.0f}, "ui_button_green");
    // MakeButton gives the button a single RichText, so the search can only find its "Text" child.
    page->m_buttonText = UIBuild::LabelWrapper(gotIt->GetComponentInChildren<RichText>(true));
}

} // namespace UIRoot
