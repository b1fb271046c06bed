/*
 * Builds the home page, the revive offer and the bonus and boss result pages, each as a page
 * component whose fields are filled with pointers to the parts it has to change. The result pages
 * reuse the coin counter, the earned-coins panel and the coin fly-in from the other builders; the
 * counter comes before the fly-in, which needs it as a target. Buttons are known by their object
 * names, and the home page also finds some of its own children by name to pin them to the screen
 * edges.
 */
#include "content/ui/HomePages.h"

#include "content/ui/CoinPages.h"
#include "content/ui/EarnedCoinsPanel.h"
#include "content/ui/TournamentPages.h"
#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UITournamentProgressNew.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVLocalizerText.h"
#include "ui/QVText.h"
#include "ui/UIBonus.h"
#include "ui/UIBonusRevive.h"
#include "ui/UIBoss.h"
#include "ui/UIHome.h"
#include "ui/YouEarnedText.h"

// Sections: pieces | home | revive | results

namespace UIRoot {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;

const glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
const glm::vec4 kRed{0.92f, 0.25f, 0.25f, 1.0f};
const glm::vec4 kInk{0.12f, 0.12f, 0.2f, 1.0f};

// ---------------------------------------------------------------- pieces

GameObject* Title(GameObject& parent, const char* name, const char* text, float y, glm::vec4 colour,
                  float size = 110.0f) {
    // Returns the box rather than the label, so a page can show or hide the whole title. The scale
    // effect sits on the box as well and therefore moves the text with it.
    GameObject* box = UIBuild::MakeRect(parent, name, {0.0f, y}, {1000.0f, 150.0f});
    UIBuild::MakeLabel(*box, "Text", text, size, colour);
    box->AddComponent<QVScaleOnEnable>();
    return box;
}

// ---------------------------------------------------------------- home

Engine::InputField* NameField(GameObject& page, float y) {
    // The offset of 95 leaves a gap of 5: the frame's top is at y + 60 and the caption's bottom at
    // y + 65.
    GameObject* caption = UIBuild::MakeRect(page, "NameCaption", {0.0f, y + 95.0f}, {600.0f, 60.0f});
    UIBuild::MakeLabel(*caption, "Text", "YOUR NAME", 38.0f, {1.0f, 1.0f, 1.0f, 0.85f});
    Image* frame = UIBuild::MakeImage(page, "NameInputField", "ui_panel", {0.0f, y}, {620.0f, 120.0f},
                                      {1.0f, 1.0f, 1.0f, 0.95f}, true);
    GameObject& go = *frame->gameObject();
    auto* field = go.AddComponent<Engine::InputField>();
    // The frame serves as the field's own graphic, so it is made first and the field is added to
    // the same object.
    field->targetGraphic = frame;
    field->characterLimit = 12;
    // 560 inside a frame of 620 leaves a margin of 30 on either side. The typed text and the
    // placeholder fill the same box, so they line up.
    GameObject* textBox = UIBuild::MakeRect(go, "TextArea", {0.0f, 0.0f}, {560.0f, 100.0f});
    field->textComponent = UIBuild::MakeLabel(*textBox, "Text", "", 56.0f, kInk);
    field->placeholder =
        UIBuild::MakeLabel(*textBox, "Placeholder", "PLAYER", 56.0f, {0.4f, 0.4f, 0.5f, 0.6f});
    return field;
}

} // namespace

void BuildHome(GameObject& root) {
    Engine::BuildScope scope;
    UIHome* page = UIBuild::MakePage<UIHome>(root, "UIHome");
    GameObject& go = *page->gameObject();

    BuildCoinCounter(go, {300.0f, 860.0f});
    Button* cash =
        UIBuild::MakeButton(go, "PaypalButton", "MENU_PP_TEXT", {-330.0f, 860.0f}, {300.0f, 110.0f});
    if (auto* label = cash->GetComponentInChildren<Engine::RichText>(true)) {
        label->SetFontSize(44.0f);
        // The button was made with the menu key as its text; the localizer needs the pointer to
        // this label to work on it.
        label->gameObject()->AddComponent<QVLocalizerText>()->m_tmpText = label;
    }
    page->m_paypalButton = cash->gameObject();

    // Vibration: a round switch that is struck through while off.
    Button* taptic =
        UIBuild::MakeButton(go, "TapticButton", "", {-440.0f, 700.0f}, {130.0f, 130.0f}, "ui_circle");
    UIBuild::MakeImage(*taptic->gameObject(), "Icon", "ui_heart", {0.0f, 0.0f}, {70.0f, 70.0f}, kRed);
    Image* strike = UIBuild::MakeImage(*taptic->gameObject(), "TapticOff", "ui_white", {0.0f, 0.0f},
                                       {130.0f, 14.0f}, {0.15f, 0.15f, 0.2f, 1.0f});
    // The bar is as long as the round button is wide, 130, so once turned by 45 degrees it crosses
    // the full circle.
    strike->transform()->SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
    page->m_tapticOff = strike->gameObject();
    GameObject* caption = UIBuild::MakeRect(go, "TapticCaption", {-440.0f, 610.0f}, {220.0f, 50.0f});
    UIBuild::MakeLabel(*caption, "Text", "VIBRATION", 30.0f, {1.0f, 1.0f, 1.0f, 0.9f});

    page->m_nameInputField = NameField(go, 560.0f);
    // The progress display and the review title below are both centred at y 180, and the page has
    // a pointer to each. Showing both at once would draw one over the other.
    page->m_progressNew = BuildTournamentProgress(go, {0.0f, 180.0f});
    page->m_reviewTimeBar = Title(go, "ReviewTimeBar", "BONUS LEVEL", 180.0f, kGold, 120.0f);

    GameObject* none = UIBuild::MakeRect(go, "NoQuestionsText", {0.0f, -300.0f}, {960.0f, 300.0f});
    page->m_noQuestionsText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*none, "Text", "", 56.0f, kRed));
    // Hidden from the start; the page keeps the text, which is empty until it is given a message.
    none->SetActive(false);

    // GoButton hands back a button, so the styling and the step to its object can be chained.
    page->m_playButton =
        UIBuild::GoButton(UIBuild::MakeButton(go, "PlayButton", "PLAY", {0.0f, -600.0f}, {600.0f, 210.0f}))
            ->gameObject();
    if (auto* label = page->m_playButton->GetComponentInChildren<Engine::RichText>(true))
        label->SetFontSize(96.0f);
    // Shown once the shop is built and linked to the page (UIHome::m_shopPage).
    page->m_shopButton =
        UIBuild::MakeButton(go, "ShopButton", "SHOP", {0.0f, -820.0f}, {340.0f, 120.0f})->gameObject();
    page->m_shopButton->SetActive(false);
    // The bars keep to the screen edges; the rest stays round the runner in the middle.
    for (const char* top : {"PaypalButton", "TapticButton", "TapticCaption"})
        UIBuild::Pin(go.transform()->Find(top)->gameObject(), {0.5f, 1.0f});
    // Find has to succeed here, as its result is used without a check: these names must match the
    // ones given above. The coin counter is absent from both lists because BuildCoinCounter pins
    // it itself.
    for (const char* bottom : {"PlayButton", "ShopButton"})
        UIBuild::Pin(go.transform()->Find(bottom)->gameObject(), {0.5f, 0.0f});
}

// ---------------------------------------------------------------- revive

void BuildBonusRevive(GameObject& root) {
    Engine::BuildScope scope;
    UIBonusRevive* page = UIBuild::MakePage<UIBonusRevive>(root, "UIBonusRevive");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.6f);
    Title(go, "Title", "SECOND CHANCE!", 620.0f, kGold, 92.0f);
    // A faint full ring under the meter, with the same place and size, so the part of the meter
    // that is not filled still shows as a track.
    UIBuild::MakeImage(go, "MeterBack", "ui_ring", {0.0f, 200.0f}, {440.0f, 440.0f},
                       {1.0f, 1.0f, 1.0f, 0.2f});
    Image* meter = UIBuild::MakeImage(go, "CircleMeter", "ui_ring", {0.0f, 200.0f}, {440.0f, 440.0f}, kGold);
    // The fill method and fill amount only take effect on an image of type Filled; a simple image
    // would always draw the whole ring.
    meter->type = Image::Type::Filled;
    meter->fillMethod = Image::FillMethod::Radial360;
    page->m_circleMeter = meter;
    GameObject* count = UIBuild::MakeRect(go, "CountText", {0.0f, 200.0f}, {300.0f, 240.0f});
    page->m_countText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*count, "Text", "5", 180.0f));
    count->AddComponent<QVScaleOnEnable>();
    Button* revive = UIBuild::GoButton(
        UIBuild::MakeButton(go, "ContinueButton", "REVIVE", {0.0f, -260.0f}, {620.0f, 180.0f}));
    UIBuild::MakeImage(*revive->gameObject(), "VideoIcon", "ui_arrow", {-230.0f, 0.0f}, {70.0f, 70.0f});
    // Added to the button's own object, and the page keeps this behaviour rather than the button.
    page->m_videoAdsButton = revive->gameObject()->AddComponent<BuyButtonBehavior>();
    UIBuild::QuietButton(
        UIBuild::MakeButton(go, "NoThanksButton", "NO THANKS", {0.0f, -470.0f}, {480.0f, 100.0f}));
}

// ---------------------------------------------------------------- results

void BuildBonus(GameObject& root) {
    Engine::BuildScope scope;
    UIBonus* page = UIBuild::MakePage<UIBonus>(root, "UIBonus");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.55f);
    Title(go, "Title", "BONUS LEVEL", 560.0f, kGold);
    UIDiamondText* counter = BuildCoinCounter(go, {300.0f, 860.0f});
    // The label never changes on this page, so the optional pointer for it is left out.
    page->m_youEarnedText = BuildEarnedCoinsPanel(go, -120.0f, "NO THANKS");
    page->m_coinHandler = BuildCoinFlyIn(go, counter); // last: the coins fly over the page
}

void BuildBoss(GameObject& root) {
    Engine::BuildScope scope;
    UIBoss* page = UIBuild::MakePage<UIBoss>(root, "UIBoss");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.55f);
    page->m_winHolder = Title(go, "WinHolder", "BOSS DEFEATED!", 560.0f, kGold);
    // Win and lose titles occupy the same spot and both are left active here, so one has to be
    // switched off before the page is seen.
    page->m_loseHolder = Title(go, "LoseHolder", "THE BOSS WINS!", 560.0f, kRed);
    UIDiamondText* counter = BuildCoinCounter(go, {300.0f, 860.0f});
    page->m_youEarnedText = BuildEarnedCoinsPanel(go, -120.0f, "NO THANKS");
    // Made after the panel and the titles, so the flying coins draw above them.
    page->m_coinHandler = BuildCoinFlyIn(go, counter);
}

} // namespace UIRoot
