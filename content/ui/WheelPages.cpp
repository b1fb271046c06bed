/*
 * Lays out two pages, the lucky wheel and the gacha machine, from the UIBuild pieces. The wheel
 * page is the larger: wedges and slots go under one turning object, while the rim, hub, arrow and
 * touch button sit beside it on a fixed stand. The builder then stores pointers to these parts in
 * the LuckyWheel and UILuckySpin components, which work on them later. Parts that belong to a
 * later stage, such as the prize labels and the spin-again buttons, are built now and switched
 * off.
 */
#include "content/ui/WheelPages.h"

#include "content/ui/CoinPages.h"
#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/LuckyWheel.h"
#include "progress/UIDiamondText.h"
#include "progress/UIGachaMachine.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UILuckySpin.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"

#include <string>

// Sections: pieces | wheel | gacha

namespace UIRoot {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;

const glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
constexpr float kWheelSize = 860.0f;
// With a 175 pixel icon, the largest used, the icon spans about 177 to 353 from the hub's centre,
// clear of the hub (radius 75) and inside the wedges (radius 410).
constexpr float kSlotRadius = 265.0f; // centre of a slot's icon from the hub

// Alternating wedge colours, one per slot.
const glm::vec4 kWedges[LuckyWheel::SLOT_COUNT] = {
    {0.93f, 0.33f, 0.36f, 1.0f}, {0.98f, 0.76f, 0.24f, 1.0f}, {0.3f, 0.7f, 0.95f, 1.0f},
    {0.55f, 0.35f, 0.85f, 1.0f}, {0.36f, 0.8f, 0.42f, 1.0f},  {1.0f, 0.55f, 0.2f, 1.0f},
};

// The box carries the name, place and size, and the text fills it. The QVText returned sits on the
// inner "Text" object, so its gameObject() is that child and not the named box.
QVText* Label(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, const char* text,
              float fontSize, glm::vec4 colour = glm::vec4(1.0f)) {
    GameObject* box = UIBuild::MakeRect(parent, name, pos, size);
    return UIBuild::LabelWrapper(UIBuild::MakeLabel(*box, "Text", text, fontSize, colour));
}

// ---------------------------------------------------------------- wheel

// A sixth of a disc under slot i, centred on the slot's direction. The radial fill starts at
// the bottom, hence the half turn.
void Wedge(GameObject& wedges, int i) {
    Image* wedge = UIBuild::MakeImage(wedges, "Wedge" + std::to_string(i), "ui_circle", {0.0f, 0.0f},
                                      {kWheelSize - 40.0f, kWheelSize - 40.0f}, kWedges[i]);
    wedge->type = Image::Type::Filled;
    wedge->fillMethod = Image::FillMethod::Radial360;
    // The share follows SLOT_COUNT, but the 60 degree steps here and in Slot, and the colour
    // table, are written for six slots. Change them together.
    wedge->SetFillAmount(1.0f / LuckyWheel::SLOT_COUNT);
    // 210 is the half turn plus 30, half a wedge. Wedge 0 so starts 30 degrees left of the top and
    // ends 30 degrees right of it; wedge 1, at 150, is centred 60 degrees clockwise.
    wedge->transform()->SetLocalEulerAngles({0.0f, 0.0f, -60.0f * static_cast<float>(i) + 210.0f});
}

// One slot turned to its angle, with the prize's icon near the rim and its label (shown once
// won) under it.
SpinItem* Slot(GameObject& wheel, int i) {
    // The slot is as large as the wheel and turns about its centre, which carries the holder round
    // the hub. Slot 2, at -120, puts its holder near {229, -132}, at the lower right.
    const float angle = -60.0f * static_cast<float>(i); // clockwise from the pointer
    GameObject* slot =
        UIBuild::MakeRect(wheel, "Slot" + std::to_string(i), {0.0f, 0.0f}, {kWheelSize, kWheelSize});
    slot->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
    auto* item = slot->AddComponent<SpinItem>();
    item->m_id = i;
    GameObject* holder = UIBuild::MakeRect(*slot, "Holder", {0.0f, kSlotRadius}, {220.0f, 220.0f});
    item->m_holder = holder->transform();
    item->m_icon = UIBuild::MakeImage(*holder, "Icon", "ui_coin", {0.0f, 0.0f}, {100.0f, 100.0f});
    GameObject* labelHolder = UIBuild::MakeRect(*holder, "LabelHolder", {0.0f, -120.0f}, {320.0f, 90.0f});
    UIBuild::MakeImage(*labelHolder, "Pill", "ui_button", {0.0f, 0.0f}, {320.0f, 90.0f},
                       {0.0f, 0.0f, 0.0f, 0.7f});
    item->m_text = Label(*labelHolder, "Label", {0.0f, 0.0f}, {300.0f, 80.0f}, "", 46.0f);
    labelHolder->SetActive(false);
    return item;
}

Engine::Sprite Icon(const char* name, float size) { return Engine::Sprite(name, {size, size}); }

} // namespace

void BuildLuckySpin(GameObject& root) {
    // Holds back the page's waking until the layout is done, so the pointers stored below are set
    // by then.
    Engine::BuildScope scope;
    UILuckySpin* page = UIBuild::MakePage<UILuckySpin>(root, "UILuckySpin");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.8f);
    UIDiamondText* counter = BuildCoinCounter(go, {300.0f, 860.0f});
    Label(go, "Title", {0.0f, 700.0f}, {1000.0f, 150.0f}, "LUCKY SPIN", 100.0f, kGold);

    // Only "Wheel" is handed over as m_wheel. Anything that must stay still while it turns belongs
    // on the stand, not under the wheel.
    GameObject* stand = UIBuild::MakeRect(go, "WheelStand", {0.0f, 120.0f}, {kWheelSize, kWheelSize});
    // 900 across against the wedges' 820, which leaves a gold ring 40 pixels wide.
    UIBuild::MakeImage(*stand, "Rim", "ui_circle", {0.0f, 0.0f}, {kWheelSize + 40.0f, kWheelSize + 40.0f},
                       kGold);
    GameObject* wheelGo = UIBuild::MakeRect(*stand, "Wheel", {0.0f, 0.0f}, {kWheelSize, kWheelSize});
    // The component lives on the page object, not on the part that turns.
    auto* wheel = go.AddComponent<LuckyWheel>();
    wheel->m_wheel = wheelGo->transform();
    // Every wedge first, so no wedge covers a neighbour's icon.
    GameObject* wedges = UIBuild::MakeRect(*wheelGo, "Wedges", {0.0f, 0.0f}, {kWheelSize, kWheelSize});
    for (int i = 0; i < LuckyWheel::SLOT_COUNT; ++i)
        Wedge(*wedges, i);
    // Added in slot order, so an item's place in the list matches its m_id.
    for (int i = 0; i < LuckyWheel::SLOT_COUNT; ++i)
        wheel->m_items.emplace_back(Slot(*wheelGo, i));
    // Made after the wheel, so it covers the point where the wedge tips meet.
    UIBuild::MakeImage(*stand, "Hub", "ui_circle", {0.0f, 0.0f}, {150.0f, 150.0f}, kGold);
    UIBuild::MakeImage(*stand, "HubStar", "ui_star", {0.0f, 0.0f}, {100.0f, 100.0f});
    // The pointer at the top: the slot under it pays.
    Image* arrow = UIBuild::MakeImage(*stand, "GiftArrow", "ui_arrow", {0.0f, kWheelSize * 0.5f + 10.0f},
                                      {120.0f, 120.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    wheel->m_giftArrow = arrow->transform();
    // The whole wheel takes the finger; the wheel reads the hold itself.
    Button* spin =
        UIBuild::MakeButton(*stand, "SpinButton", "", {0.0f, 0.0f}, {kWheelSize, kWheelSize}, "ui_circle");
    // Clear but still a raycast target. Being the stand's last child, it lies over the wheel and
    // takes the press.
    if (Image* img = spin->GetComponent<Image>()) img->color = glm::vec4(0.0f);

    // The three coin prizes share one sprite and differ only in size.
    wheel->m_coinSmallIcon = Icon("ui_coin", 100.0f);
    wheel->m_coinMediumIcon = Icon("ui_coin", 135.0f);
    wheel->m_coinBigIcon = Icon("ui_coin", 175.0f);
    wheel->m_skinIcon = Icon("ui_star", 150.0f);
    wheel->m_danceIcon = Icon("ui_heart", 150.0f);
    wheel->m_paypalIcon = Icon("ui_cash", 150.0f);

    // This is the inner "Text" object, so switching it off leaves its empty box active. The
    // release text has the same place, hence only one of the two starts visible.
    GameObject* hold =
        Label(go, "HoldToSpinText", {0.0f, -420.0f}, {900.0f, 100.0f}, "HOLD TO SPIN", 64.0f)->gameObject();
    hold->AddComponent<QVScaleOnEnable>();
    wheel->m_holdToSpinText = hold;
    GameObject* release =
        Label(go, "ReleaseToStopText", {0.0f, -420.0f}, {900.0f, 100.0f}, "RELEASE TO STOP", 64.0f, kGold)
            ->gameObject();
    wheel->m_releaseToStopText = release;
    release->SetActive(false);

    GameObject* again = UIBuild::MakeRect(go, "SpinAgainHolder", {0.0f, -620.0f}, {900.0f, 400.0f});
    Button* spinAgain = UIBuild::GoButton(
        UIBuild::MakeButton(*again, "SpinWithAdButton", "SPIN AGAIN", {0.0f, 50.0f}, {620.0f, 170.0f}));
    // Not a raycast target, so a press on the icon reaches the button beneath.
    UIBuild::MakeImage(*spinAgain->gameObject(), "VideoIcon", "ui_arrow", {-240.0f, 0.0f}, {70.0f, 70.0f});
    page->m_spinAgainButton = spinAgain->gameObject()->AddComponent<BuyButtonBehavior>();
    UIBuild::QuietButton(
        UIBuild::MakeButton(*again, "NoThanksButton", "NO THANKS", {0.0f, -120.0f}, {480.0f, 100.0f}));
    page->m_spinAgainHolder = again;
    // Switched off last, with both buttons already in place; turning on this one holder brings
    // them back together.
    again->SetActive(false);

    page->m_luckyWheel = wheel;
    page->m_coinHandler = BuildCoinFlyIn(go, counter);
}

// ---------------------------------------------------------------- gacha

void BuildGachaMachine(GameObject& root) {
    Engine::BuildScope scope;
    UIGachaMachine* page = UIBuild::MakePage<UIGachaMachine>(root, "UIGachaMachine");
    GameObject& go = *page->gameObject();
    // The counter is not kept: unlike the wheel page, this one builds no coin fly-in that would
    // need it.
    BuildCoinCounter(go, {300.0f, 860.0f});
    Label(go, "Title", {0.0f, 700.0f}, {1000.0f, 150.0f}, "GACHA MACHINE", 96.0f, kGold);
    Label(go, "Hint", {0.0f, 580.0f}, {1000.0f, 90.0f}, "COMING SOON: PRIZES IN EVERY BALL", 46.0f,
          {1.0f, 1.0f, 1.0f, 0.85f});
    // The object's name stays "NoThanksButton" whatever the label reads, since buttons are known
    // by name.
    UIBuild::GoButton(
        UIBuild::MakeButton(go, "NoThanksButton", "NEXT RACE", {0.0f, -700.0f}, {600.0f, 180.0f}));
}

} // namespace UIRoot
