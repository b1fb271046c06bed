/*
 * Builds the prize pages: supply box, progress reward, key boxes and mystery chest. Pages with a
 * 3D preview share a backdrop with a clear window and a preview stage built beside the page. Pages
 * with chests share one animator controller, whose state the lid script reads every update to bob
 * or fly open. Groups of buttons that take turns sit in holders stored on the page, with the later
 * ones switched off at first. Where coins are won, the counter is built early and the fly-in that
 * uses it after the page's other pieces.
 */
#include "content/ui/RewardPages.h"

#include "content/ui/CoinPages.h"
#include "content/ui/ShopPages.h"
#include "content/ui/UIBuild.h"
#include "modes/UIKeys.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UIBoxNode.h"
#include "progress/UIBoxUnlock.h"
#include "progress/UIDiamondText.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIMysteryChest.h"
#include "progress/UIPlayer.h"
#include "progress/UIProgressReward.h"
#include "progress/UISupplyBox.h"
#include "progress/UserData.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"

#include <string>
#include <tuple>

// Sections: pieces | supply box | progress reward | key boxes | mystery chest

namespace UIRoot {
namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Image;

const glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
const glm::vec4 kWood{0.62f, 0.36f, 0.18f, 1.0f};
const glm::vec4 kWoodDark{0.42f, 0.22f, 0.1f, 1.0f};
const glm::vec4 kBand{0.95f, 0.75f, 0.25f, 1.0f};
const glm::vec4 kTrack{0.12f, 0.14f, 0.24f, 1.0f};
const glm::vec4 kFill{0.35f, 0.85f, 0.4f, 1.0f};

// ---------------------------------------------------------------- pieces

QVText* Label(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, const char* text,
              float fontSize, glm::vec4 colour = glm::vec4(1.0f)) {
    // The named outer rect sets place and size, and the text itself is a child called "Text". What
    // comes back is the wrapper that page fields store.
    GameObject* box = UIBuild::MakeRect(parent, name, pos, size);
    return UIBuild::LabelWrapper(UIBuild::MakeLabel(*box, "Text", text, fontSize, colour));
}

Button* Go(GameObject& parent, const char* name, const char* label, glm::vec2 pos, bool video) {
    Button* b = UIBuild::GoButton(UIBuild::MakeButton(parent, name, label, pos, {620.0f, 170.0f}));
    // The icon marks buttons that play a video, but it does nothing by itself: callers that pass
    // true also add a BuyButtonBehavior. It covers -275 to -205, which is 35 in from the left end
    // of the 620 wide button.
    if (video) UIBuild::MakeImage(*b->gameObject(), "VideoIcon", "ui_arrow", {-240.0f, 0.0f}, {70.0f, 70.0f});
    return b;
}

// The object name stays "NoThanksButton" whatever the label says, so "LATER" on the supply box
// page reaches the same handler name as "NO THANKS".
Button* NoThanks(GameObject& parent, glm::vec2 pos, const char* label = "NO THANKS") {
    return UIBuild::QuietButton(UIBuild::MakeButton(parent, "NoThanksButton", label, pos, {480.0f, 100.0f}));
}

// What the open and idle states of a box or chest play; the lid follows them.
std::shared_ptr<const Engine::AnimatorController> BoxController() {
    // Made on the first call and then shared by every chest. It is handed out as const because a
    // change for one chest would reach the others too.
    static std::shared_ptr<const Engine::AnimatorController> c = [] {
        auto ctrl = std::make_shared<Engine::AnimatorController>("PrizeBox");
        const int layer = ctrl->AddLayer("Base Layer");
        // The states hold no pose of their own. They serve as a clock for BoxLid, which compares
        // against the name "OPEN", so that name has to stay the same in both places.
        ctrl->AddState(layer, "IDLE", 1.2f, true, 1.0f, Engine::PoseMotion::Still);
        ctrl->AddState(layer, "OPEN", 0.4f, false, 1.0f, Engine::PoseMotion::Still);
        return std::shared_ptr<const Engine::AnimatorController>(ctrl);
    }();
    return c;
}

// The lid of a box: it bobs while the box waits and flies up and tilts away as it opens.
class BoxLid : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> m_animator;
    // Anchored position of the closed lid. Motion is worked out from this point on every update
    // rather than added to the last position, so no error builds up.
    glm::vec2 m_rest{0.0f};
    // Scale of the movement: opening raises the lid by twice this value and the idle bob by a
    // tenth of it. Chest sets it from the chest size.
    float m_lift = 60.0f;

    void Update() override {
        Engine::Animator* anim = m_animator.Get();
        auto* rt = dynamic_cast<Engine::RectTransform*>(transform());
        // Without an animator or a RectTransform the lid simply stays where it was placed.
        if (!anim || !rt) return;
        const Engine::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
        const float t = info.normalizedTime;
        if (info.IsName("OPEN")) {
            // Time is capped at the end of the state, so the lid stays open instead of drifting
            // on. For the 560 chest m_lift is 140: halfway the lid is 10 to the right, 140 up and
            // tilted by -17.5 degrees, and at the end it is 20 across, 280 up and at -35 degrees.
            const float k = t > 1.0f ? 1.0f : t;
            rt->SetAnchoredPosition(m_rest + glm::vec2(20.0f * k, m_lift * 2.0f * k));
            rt->SetLocalEulerAngles({0.0f, 0.0f, -35.0f * k});
        } else {
            // The cosine gives 0 at whole values of t and 1 halfway between, so each loop starts
            // and ends at rest without a jump. For the 560 chest the peak is 14.
            const float bob = 0.5f - 0.5f * std::cos(6.2831853f * t);
            rt->SetAnchoredPosition(m_rest + glm::vec2(0.0f, m_lift * 0.1f * bob));
            // Clears the tilt left by an earlier opening; without it a reused chest would wait
            // with a crooked lid.
            rt->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        }
    }
};

// A wooden chest of `size`: body, gold band, lid and lock, with an animator for its states.
Engine::Animator* Chest(GameObject& parent, const char* name, glm::vec2 pos, float size) {
    // All parts are fractions of `size`, so one layout serves the 230 key boxes and the 560
    // mystery chest.
    GameObject* chest = UIBuild::MakeRect(parent, name, pos, {size, size});
    auto* anim = chest->AddComponent<Engine::Animator>();
    anim->SetController(BoxController());
    UIBuild::MakeImage(*chest, "Body", "ui_panel", {0.0f, -0.12f * size}, {0.9f * size, 0.6f * size}, kWood);
    UIBuild::MakeImage(*chest, "Band", "ui_white", {0.0f, -0.12f * size}, {0.16f * size, 0.6f * size}, kBand);
    // The lid's lower edge is at 0.13 of the size and the body's upper edge at 0.18, so they
    // overlap and show no gap when closed. For a chest of 230 that is 11.5.
    Image* lid = UIBuild::MakeImage(*chest, "Lid", "ui_panel", {0.0f, 0.26f * size},
                                    {0.98f * size, 0.26f * size}, kWoodDark);
    // A child of the lid, so it flies off with it, while the lock and the body band belong to the
    // chest and stay.
    UIBuild::MakeImage(*lid->gameObject(), "LidBand", "ui_white", {0.0f, 0.0f}, {0.16f * size, 0.26f * size},
                       kBand);
    UIBuild::MakeImage(*chest, "Lock", "ui_lock", {0.0f, 0.02f * size}, {0.2f * size, 0.2f * size},
                       kWoodDark);
    auto* follow = lid->gameObject()->AddComponent<BoxLid>();
    follow->m_animator = anim;
    // Must equal the position the lid was created at above, or it would jump on the first update.
    follow->m_rest = {0.0f, 0.26f * size};
    follow->m_lift = 0.25f * size;
    return anim;
}

// ---------------------------------------------------------------- supply box

constexpr glm::vec2 kWindowSize{760.0f, 700.0f};
const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.78f};

// The page's backdrop with a clear window at `pos` where the preview model shows through
// (its camera draws under the page), and the modal panel that keeps input off the pages
// beneath.
GameObject* PreviewWindow(GameObject& page, glm::vec2 pos) {
    // This full-screen panel has to be fully clear, as any tint would also cover the window. The
    // darkening comes from the four pieces below.
    UIBuild::MakeDarkPanel(page, 0.0f);
    const glm::vec2 half = kWindowSize * 0.5f;
    constexpr float kFar = 4000.0f; // past any screen's edge
    // Each shade is moved out by half its own length so that its inner edge meets the window. With
    // pos.y at 200 the window ends at 550, and this piece is centred at 2550 and covers 550 to
    // 4550.
    UIBuild::MakeImage(page, "ShadeTop", "ui_white", {0.0f, pos.y + half.y + kFar * 0.5f},
                       {kFar * 2.0f, kFar}, kShade);
    UIBuild::MakeImage(page, "ShadeBottom", "ui_white", {0.0f, pos.y - half.y - kFar * 0.5f},
                       {kFar * 2.0f, kFar}, kShade);
    // The side pieces are only as high as the window. If they ran further they would overlap the
    // upper and lower shades, and the translucent colours would add up to darker bands.
    UIBuild::MakeImage(page, "ShadeLeft", "ui_white", {pos.x - half.x - kFar * 0.5f, pos.y},
                       {kFar, kWindowSize.y}, kShade);
    UIBuild::MakeImage(page, "ShadeRight", "ui_white", {pos.x + half.x + kFar * 0.5f, pos.y},
                       {kFar, kWindowSize.y}, kShade);
    GameObject* holder = UIBuild::MakeRect(page, "3DHolder", pos, kWindowSize);
    // The bars are centred on the window's edges, 8 inside and 8 outside. The upper and lower ones
    // are 16 wider than the window, which fills the corners.
    for (const auto& [name, at, size] :
         {std::tuple{"FrameTop", glm::vec2(0.0f, half.y), glm::vec2(kWindowSize.x + 16.0f, 16.0f)},
          std::tuple{"FrameBottom", glm::vec2(0.0f, -half.y), glm::vec2(kWindowSize.x + 16.0f, 16.0f)},
          std::tuple{"FrameLeft", glm::vec2(-half.x, 0.0f), glm::vec2(16.0f, kWindowSize.y)},
          std::tuple{"FrameRight", glm::vec2(half.x, 0.0f), glm::vec2(16.0f, kWindowSize.y)}})
        UIBuild::MakeImage(*holder, name, "ui_white", at, size, kGold);
    return holder;
}

} // namespace

void BuildSupplyBox(GameObject& root) {
    Engine::BuildScope scope;
    UISupplyBox* page = UIBuild::MakePage<UISupplyBox>(root, "UISupplyBox");
    GameObject& go = *page->gameObject();
    // Built before the counter, so that the shades do not cover it.
    GameObject* preview = PreviewWindow(go, {0.0f, 200.0f});
    UIDiamondText* counter = BuildCoinCounter(go, {300.0f, 860.0f});
    page->m_3dHolder = preview;
    // Both gift labels are children of the preview, so hiding the holder hides the model's frame
    // and its texts together. They lie outside the window: this one covers 380 to 520, above the
    // edge at 350.
    page->m_giftTitleText =
        Label(*preview, "GiftTitleText", {0.0f, 450.0f}, {1000.0f, 140.0f}, "", 80.0f, kGold);
    page->m_giftText = Label(*preview, "GiftText", {0.0f, -420.0f}, {900.0f, 110.0f}, "", 64.0f);

    // Offering: a wrapped present, to open with a video.
    GameObject* surprise = UIBuild::MakeRect(go, "SurpriseBox", {0.0f, -560.0f}, {900.0f, 400.0f});
    Button* getIt = Go(*surprise, "GetItWithAdButton", "GET IT", {0.0f, 60.0f}, true);
    page->m_getItBehavior = getIt->gameObject()->AddComponent<BuyButtonBehavior>();
    NoThanks(*surprise, {0.0f, -110.0f});
    page->m_surpriseBox = surprise;

    GameObject* useIt = UIBuild::MakeRect(go, "UseItBox", {0.0f, -560.0f}, {900.0f, 400.0f});
    Go(*useIt, "UseItButton", "USE IT", {0.0f, 60.0f}, false);
    NoThanks(*useIt, {0.0f, -110.0f}, "LATER");
    page->m_useItBox = useIt;
    // It occupies the same place as the surprise buttons, so only one of the two groups may be
    // active. The surprise group is the one that starts visible.
    useIt->SetActive(false);

    // Coins won: they fly from the amount to the counter, and a video doubles them.
    GameObject* coins = UIBuild::MakeRect(go, "CoinBox", {0.0f, 0.0f}, {1000.0f, 1400.0f});
    Label(*coins, "Title", {0.0f, 520.0f}, {1000.0f, 140.0f}, "LUCKY COINS!", 90.0f, kGold);
    UIBuild::MakeImage(*coins, "CoinIcon", "ui_coin", {0.0f, 240.0f}, {300.0f, 300.0f});
    page->m_coinsAddedText = Label(*coins, "CoinsAddedText", {0.0f, 0.0f}, {900.0f, 160.0f}, "", 110.0f);
    page->m_coinsAddedText->gameObject()->AddComponent<QVScaleOnEnable>();
    Button* claim = Go(*coins, "ClaimWithAdButton", "CLAIM x2", {0.0f, -300.0f}, true);
    page->m_claimx2Behavior = claim->gameObject()->AddComponent<BuyButtonBehavior>();
    NoThanks(*coins, {0.0f, -470.0f});
    page->m_coinBox = coins;
    // The coin icon and amount lie over the preview window, so this group stays off until coins
    // are the prize.
    coins->SetActive(false);

    page->m_coinHandler = BuildCoinFlyIn(go, counter);
    // The stage goes under the root, not the page, and takes the window's rect, so the window has
    // to be built first. Its position is 60 along x from the progress reward's stage, which keeps
    // the two models apart.
    page->m_player =
        BuildPreviewStage(root, "SupplyBoxPreview", UIBuild::Rect(preview), {60.0f, -1000.0f, 0.0f});
}

// ---------------------------------------------------------------- progress reward

void BuildProgressReward(GameObject& root) {
    Engine::BuildScope scope;
    UIProgressReward* page = UIBuild::MakePage<UIProgressReward>(root, "UIProgressReward");
    GameObject& go = *page->gameObject();
    GameObject* preview = PreviewWindow(go, {0.0f, 250.0f});
    Label(go, "Title", {0.0f, 720.0f}, {1000.0f, 140.0f}, "GIFT ON ITS WAY", 84.0f, kGold);
    page->m_3dHolder = preview;
    page->m_giftText = Label(go, "GiftText", {0.0f, -140.0f}, {900.0f, 110.0f}, "", 64.0f);

    GameObject* bar =
        UIBuild::MakeImage(go, "MeterBack", "ui_button", {0.0f, -320.0f}, {820.0f, 100.0f}, kTrack)
            ->gameObject();
    // The meter is 10 smaller than its track on each side, so a dark rim shows around it.
    Image* meter = UIBuild::MakeImage(*bar, "Meter", "ui_button", {0.0f, 0.0f}, {800.0f, 80.0f}, kFill);
    // The fill amount only has an effect on an image of the Filled type. Starting at 0 matches the
    // "0%" label.
    meter->type = Image::Type::Filled;
    meter->fillMethod = Image::FillMethod::Horizontal;
    meter->SetFillAmount(0.0f);
    page->m_meter = meter;
    page->m_percentageText = Label(*bar, "PercentageText", {0.0f, 0.0f}, {800.0f, 90.0f}, "0%", 60.0f);
    page->m_percentageText->gameObject()->AddComponent<QVScaleOnEnable>();

    // Once the meter has filled, a tap anywhere goes on.
    GameObject* tap = UIBuild::MakeStretched(go, "TapToContinue");
    Button* any = UIBuild::MakeButton(*tap, "TapToContinueButton", "", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    // Only the colour is made clear; the image stays, because the button needs a graphic to catch
    // taps.
    if (Image* img = any->GetComponent<Image>()) img->color = glm::vec4(0.0f);
    // Stretching replaces the 1080 x 1920 size given above, so taps count on taller or wider
    // screens as well.
    UIBuild::Rect(any->gameObject())->Stretch();
    Label(*tap, "TapText", {0.0f, -600.0f}, {900.0f, 100.0f}, "TAP TO CONTINUE", 54.0f,
          {1.0f, 1.0f, 1.0f, 0.85f})
        ->gameObject()
        ->AddComponent<QVScaleOnEnable>();
    // Despite its name the field holds the whole group. Switching it on brings the tap button and
    // the text together, and while it is off a tap cannot skip the filling meter.
    page->m_tapToContinueText = tap;
    tap->SetActive(false);
    page->m_player =
        BuildPreviewStage(root, "ProgressRewardPreview", UIBuild::Rect(preview), {120.0f, -1000.0f, 0.0f});
}

// ---------------------------------------------------------------- key boxes

namespace {

// A prize box: the button holds the node; the chest hides once opened and the prize shows.
UIBoxNode* PrizeBox(GameObject& parent, int id, glm::vec2 pos) {
    // Names count from 1 while m_id counts from 0, so the box with id 0 is "BoxButton1". Code that
    // turns a button name into an id has to allow for this.
    const std::string name = "BoxButton" + std::to_string(id + 1);
    Button* b = UIBuild::MakeButton(parent, name, "", pos, {270.0f, 270.0f}, "ui_panel");
    // A faint tile behind the chest, which still serves as the tap area.
    if (Image* img = b->GetComponent<Image>()) img->color = {1.0f, 1.0f, 1.0f, 0.08f};
    GameObject& go = *b->gameObject();
    auto* node = go.AddComponent<UIBoxNode>();
    node->m_id = id;
    node->m_animator = Chest(go, "Chest", {0.0f, 0.0f}, 230.0f);
    node->m_coinPosMarker = go.transform();
    // Centred on the same spot as the chest and hidden at first, so the amount can take the
    // chest's place.
    QVText* prize = Label(go, "CoinsText", {0.0f, 0.0f}, {260.0f, 140.0f}, "", 56.0f);
    prize->gameObject()->AddComponent<QVScaleOnEnable>();
    prize->gameObject()->SetActive(false);
    node->m_coinsText = prize;
    return node;
}

UIKey* KeySlot(GameObject& parent, int i) {
    // Taking 1 from the index centres a row of three: the slots lie at -170, 0 and 170 with gaps
    // of 20. Another number of keys would need a different offset.
    GameObject* slot =
        UIBuild::MakeRect(parent, "Key" + std::to_string(i + 1), {(i - 1) * 170.0f, 0.0f}, {150.0f, 150.0f});
    UIBuild::MakeImage(*slot, "Empty", "ui_key", {0.0f, 0.0f}, {130.0f, 130.0f}, {0.0f, 0.0f, 0.0f, 0.45f});
    auto* key = slot->AddComponent<UIKey>();
    // The gold key exactly covers the dark one, so switching only this object on or off makes the
    // slot look full or empty.
    key->m_key =
        UIBuild::MakeImage(*slot, "Lit", "ui_key", {0.0f, 0.0f}, {130.0f, 130.0f}, kGold)->gameObject();
    return key;
}

} // namespace

void BuildBoxUnlock(GameObject& root) {
    Engine::BuildScope scope;
    UIBoxUnlock* page = UIBuild::MakePage<UIBoxUnlock>(root, "UIBoxUnlock");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.85f);
    UIDiamondText* counter = BuildCoinCounter(go, {300.0f, 860.0f});
    Label(go, "Title", {0.0f, 700.0f}, {1000.0f, 130.0f}, "OPEN THE BOXES", 84.0f, kGold);
    page->m_bestPrizeText = Label(go, "BestPrizeText", {0.0f, 580.0f}, {1000.0f, 100.0f}, "", 58.0f);

    GameObject* grid = UIBuild::MakeRect(go, "Boxes", {0.0f, 120.0f}, {900.0f, 900.0f});
    for (int i = 0; i < UIBoxUnlock::MAX_BOXES; ++i) {
        // Boxes fill rows of three from the upper left: index 0 is at (-290, 290), 4 in the centre
        // and 5 at (290, 0). The step of 290 leaves 20 between boxes of 270.
        const glm::vec2 at((i % 3 - 1) * 290.0f, (1 - i / 3) * 290.0f);
        // Added in id order, so a box's index in m_boxs equals its m_id.
        page->m_boxs.emplace_back(PrizeBox(*grid, i, at));
    }

    GameObject* keys = UIBuild::MakeRect(go, "KeyHolder", {0.0f, -520.0f}, {900.0f, 300.0f});
    Label(*keys, "Hint", {0.0f, 120.0f}, {900.0f, 80.0f}, "ONE KEY OPENS ONE BOX", 46.0f,
          {1.0f, 1.0f, 1.0f, 0.8f});
    for (int i = 0; i < UserData::MAX_KEYS; ++i)
        page->m_keys.emplace_back(KeySlot(*keys, i));
    page->m_keyHolder = keys;

    // This offer overlaps the key row, so it starts off and is meant to replace it, not to join
    // it.
    GameObject* more = UIBuild::MakeRect(go, "MoreKeysHolder", {0.0f, -560.0f}, {900.0f, 400.0f});
    Button* moreKeys = Go(*more, "MoreKeysWithAdButton", "+3 KEYS", {0.0f, 60.0f}, true);
    UIBuild::MakeImage(*moreKeys->gameObject(), "KeyIcon", "ui_key", {230.0f, 0.0f}, {80.0f, 80.0f}, kGold);
    page->m_videoAdBehavior = moreKeys->gameObject()->AddComponent<BuyButtonBehavior>();
    NoThanks(*more, {0.0f, -110.0f});
    page->m_moreKeysHolder = more;
    more->SetActive(false);

    // Comes last so that flying coins pass over the boxes and buttons.
    page->m_coinHandler = BuildCoinFlyIn(go, counter);
}

// ---------------------------------------------------------------- mystery chest

void BuildMysteryChest(GameObject& root) {
    Engine::BuildScope scope;
    UIMysteryChest* page = UIBuild::MakePage<UIMysteryChest>(root, "UIMysteryChest");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.8f);
    Label(go, "Title", {0.0f, 650.0f}, {1000.0f, 150.0f}, "MYSTERY CHEST", 96.0f, kGold);
    Label(go, "Hint", {0.0f, 520.0f}, {1000.0f, 90.0f}, "A SKIN, A DANCE OR COINS", 50.0f,
          {1.0f, 1.0f, 1.0f, 0.85f});
    // Made before the chest so that it lies behind it; at 760 it reaches 100 past the 560 chest
    // all round.
    UIBuild::MakeImage(go, "Glow", "ui_circle", {0.0f, 120.0f}, {760.0f, 760.0f}, {1.0f, 0.85f, 0.35f, 0.2f});
    page->m_animator = Chest(go, "Chest", {0.0f, 120.0f}, 560.0f);

    GameObject* buttons = UIBuild::MakeRect(go, "ButtonHolder", {0.0f, -520.0f}, {900.0f, 400.0f});
    Button* open = Go(*buttons, "OpenWithAdButton", "OPEN", {0.0f, 60.0f}, true);
    page->m_videoAdBehavior = open->gameObject()->AddComponent<BuyButtonBehavior>();
    NoThanks(*buttons, {0.0f, -110.0f});
    // Holding the parent lets the page hide both buttons in one step.
    page->m_buttonHolder = buttons;
}

} // namespace UIRoot
