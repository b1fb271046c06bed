/*
 * Builds the coin and cash parts of the UI as object trees: small helpers make labels, buttons and
 * bars, the widget builders combine them into counters and fly-ins, and the page builders place
 * these and store the pointers in the page component's fields. A fly-in needs a transform to aim
 * at, so a page makes its counter or marker first. Buttons get names, texts and sometimes a
 * behaviour, but no click handler is attached here, so renaming one can break whatever looks it
 * up. Panels that start hidden are filled and linked first, then switched off.
 */
#include "content/ui/CoinPages.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UIBetCoins.h"
#include "progress/UIDiamond.h"
#include "progress/UIDiamondText.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPPAdd.h"
#include "progress/UIPPRedeem.h"
#include "progress/UIPPText.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVLocalizerText.h"
#include "ui/QVText.h"

namespace UIRoot {
namespace {

using Engine::GameObject;
using Engine::Image;

constexpr glm::vec4 kPillColour{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kBarColour{0.1f, 0.12f, 0.22f, 0.95f};
constexpr glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 kMutedColour{0.5f, 0.55f, 0.7f, 1.0f};
// Side of the still cash icon; the flying icons take 0.8 of it, 76.8 units.
constexpr float kIconSize = 96.0f;

// One flying icon; the fly-ins make copies under their target as they need them.
Engine::Template IconTemplate(const char* name, const char* sprite) {
    // The lambda captures the bare sprite pointer, so that text must outlive the template. Both
    // callers pass string literals, which do.
    return Engine::Template(name, [sprite](GameObject& go) {
        go.AddComponent<Engine::RectTransform>()->SetSizeDelta({kIconSize * 0.8f, kIconSize * 0.8f});
        Image* img = go.AddComponent<Image>();
        img->sprite = Engine::Sprite(sprite);
        // The icons cross over buttons in flight, so they must not catch the taps meant for those.
        img->raycastTarget = false;
        go.AddComponent<UIDiamond>();
        // The icon is left inactive, so it stays unseen until something activates it.
        go.SetActive(false);
    });
}

// The box carries the name and the place, while the text itself sits in a child called "Text". The
// wrapper is returned because the page fields hold a QVText rather than the raw label.
QVText* Label(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, const char* text,
              float fontSize, glm::vec4 colour = glm::vec4(1.0f)) {
    GameObject* box = UIBuild::MakeRect(parent, name, pos, size);
    return UIBuild::LabelWrapper(UIBuild::MakeLabel(*box, "Text", text, fontSize, colour));
}

// A label that shows a menu text by its key.
void KeyLabel(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, const char* key,
              float fontSize, glm::vec4 colour = glm::vec4(1.0f)) {
    GameObject* box = UIBuild::MakeRect(parent, name, pos, size);
    Engine::RichText* label = UIBuild::MakeLabel(*box, "Text", key, fontSize, colour);
    // The key itself is the label's first text. The localizer sits on the label's own object and
    // needs this pointer to know which text to work on.
    label->gameObject()->AddComponent<QVLocalizerText>()->m_tmpText = label;
}

// The way on is the bright button; ways out and back are the muted ones.
Engine::Button* Button(GameObject& parent, const char* name, const char* label, glm::vec2 pos, glm::vec2 size,
                       bool muted = false) {
    Engine::Button* b = UIBuild::MakeButton(parent, name, label, pos, size, "ui_button");
    // Muting only tints the button's own image; a button without one is left as it is.
    if (muted)
        if (Image* img = b->GetComponent<Image>()) img->color = kMutedColour;
    return b;
}

GameObject* Bar(GameObject& page, const char* name, glm::vec2 pos, glm::vec2 size) {
    return UIBuild::MakeImage(page, name, "ui_panel", pos, size, kBarColour)->gameObject();
}

// The counters sit in a page's top (or bottom) bar: they keep to that screen edge.
void PinToBar(GameObject& counter, glm::vec2 pos) {
    // The sign of y picks the edge: 820 gives anchor y 1, the top, while zero or a negative value
    // gives 0, the bottom.
    UIBuild::Pin(&counter, {0.5f, pos.y > 0.0f ? 1.0f : 0.0f});
}

} // namespace

// ---- widgets ----

UIDiamondText* BuildCoinCounter(GameObject& parent, glm::vec2 pos) {
    Image* pill = UIBuild::MakeImage(parent, "CoinCounter", "ui_button", pos, {360.0f, 110.0f}, kPillColour);
    GameObject& go = *pill->gameObject();
    PinToBar(go, pos);
    auto* counter = go.AddComponent<UIDiamondText>();
    // The coin is the text's own leading sprite; the label is left-aligned so it stays put
    // at the marker whatever the number of digits.
    GameObject* box = UIBuild::MakeRect(go, "CoinTextBox", {10.0f, 0.0f}, {300.0f, 100.0f});
    Engine::RichText* label = UIBuild::MakeLabel(*box, "CoinText", "", 60.0f);
    label->alignment = Engine::TextAnchor::MiddleLeft;
    label->gameObject()->AddComponent<QVScaleOnEnable>()->m_scaleAmp = 0.15f;
    counter->m_text = UIBuild::LabelWrapper(label);
    // An empty rect that marks where the coin is drawn. The text box is 300 wide around x 10, so
    // its left edge is at -140; a marker 60 wide centred at -110 starts at that same edge. Moving
    // the box or changing the font size means moving the marker too.
    counter->m_diamondMarker =
        UIBuild::MakeRect(go, "CoinMarker", {-110.0f, 0.0f}, {60.0f, 60.0f})->transform();
    return counter;
}

// The fly-in's object is stretched over the page. `counter` may be null: the target then stays
// unset, and the caller has to fill in m_diamondWorldMarker, as BuildBetCoins does.
UIGiveCoinHandler* BuildCoinFlyIn(GameObject& page, UIDiamondText* counter) {
    GameObject* go = UIBuild::MakeStretched(page, "CoinFlyIn");
    auto* handler = go->AddComponent<UIGiveCoinHandler>();
    handler->m_uiDimondPrefab = IconTemplate("FlyingCoin", "ui_coin");
    if (counter) handler->m_diamondWorldMarker = counter->GetTarget();
    return handler;
}

UIPPText* BuildCashCounter(GameObject& parent, glm::vec2 pos) {
    Image* pill = UIBuild::MakeImage(parent, "CashCounter", "ui_button", pos, {400.0f, 110.0f}, kPillColour);
    GameObject& go = *pill->gameObject();
    PinToBar(go, pos);
    auto* text = go.AddComponent<UIPPText>();
    // BuildCashFlyIn finds this icon by its name, so the two strings must stay equal. Unlike the
    // coin, it is a separate image and not a sprite inside the text.
    UIBuild::MakeImage(go, "CashIcon", "ui_cash", {-140.0f, 0.0f}, {kIconSize, kIconSize});
    GameObject* box = UIBuild::MakeRect(go, "CashTextBox", {50.0f, 0.0f}, {280.0f, 100.0f});
    text->m_text = UIBuild::LabelWrapper(UIBuild::MakeLabel(*box, "CashText", "", 56.0f));
    return text;
}

UIGivePPHandler* BuildCashFlyIn(GameObject& page, UIPPText* counter) {
    GameObject* go = UIBuild::MakeStretched(page, "CashFlyIn");
    auto* handler = go->AddComponent<UIGivePPHandler>();
    handler->m_uiDimondPrefab = IconTemplate("FlyingCash", "ui_cash");
    if (counter) {
        Engine::Transform* icon = counter->transform()->Find("CashIcon");
        // Without the icon the notes fly to the middle of the counter instead. With a null counter
        // no target is set at all.
        handler->m_diamondWorldMarker = icon ? icon : counter->transform();
    }
    return handler;
}

// ---- pages ----

void BuildPPAdd(GameObject& root) {
    // Declared before the page is made and held until the function returns, so the whole tree is
    // built inside it.
    Engine::BuildScope scope;
    UIPPAdd* page = UIBuild::MakePage<UIPPAdd>(root, "UIPPAdd");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go);
    page->m_ppText = BuildCashCounter(go, {240.0f, 820.0f});

    GameObject* holder = Bar(go, "Offer", {0.0f, 60.0f}, {920.0f, 900.0f});
    page->m_holder = holder;
    KeyLabel(*holder, "Title", {0.0f, 330.0f}, {820.0f, 120.0f}, "MENU_PP_TEXT", 90.0f, kGold);
    UIBuild::MakeImage(*holder, "CashIcon", "ui_cash", {0.0f, 130.0f}, {220.0f, 220.0f});
    page->m_plusText = Label(*holder, "PlusText", {0.0f, -70.0f}, {820.0f, 130.0f}, "", 100.0f, kGold);

    GameObject* collect = UIBuild::MakeRect(*holder, "Collect", {0.0f, -250.0f}, {820.0f, 170.0f});
    Button(*collect, "CollectButton", "COLLECT", {0.0f, 0.0f}, {560.0f, 160.0f});
    page->m_collectHolder = collect;
    // Shares its place with the plain Collect holder, so just one of the two should be active at a
    // time. The page has a pointer to each holder and can swap them whole; this one starts off.
    GameObject* withAd = UIBuild::MakeRect(*holder, "CollectWithAd", {0.0f, -250.0f}, {820.0f, 170.0f});
    Engine::Button* adButton =
        Button(*withAd, "CollectWithAdButton", "WATCH & COLLECT", {0.0f, 0.0f}, {640.0f, 160.0f});
    // The behaviour goes on the button's own object, not on the holder that is switched on and
    // off.
    page->m_collectWithAdBehavior = adButton->gameObject()->AddComponent<BuyButtonBehavior>();
    page->m_collectWithAdHolder = withAd;
    withAd->SetActive(false);
    Button(*holder, "NoThanksButton", "NO THANKS", {0.0f, -400.0f}, {420.0f, 110.0f}, true);

    // Comes after the offer because later siblings draw on top, which keeps the flying notes above
    // the bar. It also needs the counter stored in m_ppText earlier.
    page->m_ppHandler = BuildCashFlyIn(go, page->m_ppText.Get());
}

// Three bars are stacked at the centre of one page: main, rules and tips. Just the main one starts
// active, and the page gets a pointer to each so that it can switch between them.
void BuildPPRedeem(GameObject& root) {
    Engine::BuildScope scope;
    UIPPRedeem* page = UIBuild::MakePage<UIPPRedeem>(root, "UIPPRedeem");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go);

    GameObject* main = Bar(go, "MainBar", {0.0f, 0.0f}, {920.0f, 1100.0f});
    page->m_mainBar = main;
    KeyLabel(*main, "Title", {0.0f, 430.0f}, {820.0f, 120.0f}, "MENU_PP_TEXT", 90.0f, kGold);
    // The returned text is not kept: this page holds no pointer to its balance counter.
    BuildCashCounter(*main, {0.0f, 250.0f});
    page->m_needText = Label(*main, "NeedText", {0.0f, 60.0f}, {820.0f, 160.0f}, "", 54.0f);
    Button(*main, "CashOutButton", "CASH OUT", {0.0f, -150.0f}, {560.0f, 160.0f});
    Button(*main, "InfoButton", "RULES", {0.0f, -320.0f}, {420.0f, 120.0f}, true);
    // Tucked into the corner: the bar reaches x 460 and y 550, and this button's edges end at 445
    // and 535, 15 units inside both.
    Button(*main, "ExitButton", "X", {390.0f, 480.0f}, {110.0f, 110.0f}, true);

    GameObject* rules = Bar(go, "RuleBar", {0.0f, 0.0f}, {920.0f, 900.0f});
    page->m_ruleBar = rules;
    Label(*rules, "Title", {0.0f, 330.0f}, {820.0f, 120.0f}, "RULES", 80.0f, kGold);
    page->m_rulesText = Label(*rules, "RulesText", {0.0f, 60.0f}, {820.0f, 380.0f}, "", 50.0f);
    Button(*rules, "RuleExitButton", "BACK", {0.0f, -330.0f}, {420.0f, 130.0f}, true);
    // Switched off last, once its children exist and the page has its pointers to them.
    rules->SetActive(false);

    GameObject* tips = Bar(go, "TipsBar", {0.0f, 0.0f}, {920.0f, 900.0f});
    page->m_tipsBar = tips;
    Label(*tips, "Title", {0.0f, 330.0f}, {820.0f, 120.0f}, "TIPS", 80.0f, kGold);
    page->m_tipsText = Label(*tips, "TipsText", {0.0f, 60.0f}, {820.0f, 380.0f}, "", 50.0f);
    Button(*tips, "TipsGotItButton", "PLAY", {0.0f, -250.0f}, {520.0f, 150.0f});
    Button(*tips, "TipsExitButton", "BACK", {0.0f, -390.0f}, {360.0f, 110.0f}, true);
    tips->SetActive(false);
}

void BuildBetCoins(GameObject& root) {
    Engine::BuildScope scope;
    UIBetCoins* page = UIBuild::MakePage<UIBetCoins>(root, "UIBetCoins");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go);
    UIDiamondText* wallet = BuildCoinCounter(go, {300.0f, 820.0f});
    // Coins run the other way on this page: the wallet's coin marker is where they start, not
    // where they land.
    page->m_coinFromMarker = wallet->GetTarget();

    GameObject* bar = Bar(go, "Bar", {0.0f, 20.0f}, {920.0f, 1160.0f});
    Label(*bar, "Title", {0.0f, 450.0f}, {820.0f, 130.0f}, "BONUS LEVEL", 90.0f, kGold);
    page->m_descText = Label(*bar, "DescText", {0.0f, 240.0f}, {820.0f, 200.0f}, "", 50.0f);
    // The stake counter: the coins taken so far fly here from the wallet.
    GameObject* stake = UIBuild::MakeImage(*bar, "Stake", "ui_panel", {0.0f, 40.0f}, {520.0f, 150.0f},
                                           {0.0f, 0.0f, 0.0f, 0.35f})
                            ->gameObject();
    page->m_betCoinsText = Label(*stake, "BetCoinsText", {0.0f, 0.0f}, {500.0f, 140.0f}, "", 84.0f, kGold);
    GameObject* target = UIBuild::MakeRect(*stake, "StakeMarker", {170.0f, 0.0f}, {60.0f, 60.0f});

    Engine::Button* bet = Button(*bar, "BetButton", "BET", {0.0f, -140.0f}, {560.0f, 160.0f});
    page->m_betButton = bet->gameObject();
    page->m_betBehavior = bet->gameObject()->AddComponent<BuyButtonBehavior>();

    // Spans y -430 to -230, between the bottom of the bet button at -220 and the top of the No
    // Thanks button at -445, so it can appear without covering either.
    GameObject* more = UIBuild::MakeRect(*bar, "GetMoreCoins", {0.0f, -330.0f}, {820.0f, 200.0f});
    page->m_needMoreCoinsText = Label(*more, "NeedMoreCoinsText", {0.0f, 55.0f}, {820.0f, 80.0f}, "", 46.0f);
    // The 200 is fixed text, so it must be kept in step by hand with the amount really paid.
    Engine::Button* getCoins =
        Button(*more, "GetCoinsButton", "WATCH: +200<sprite=0>", {0.0f, -45.0f}, {560.0f, 120.0f});
    page->m_getCoinBehavior = getCoins->gameObject()->AddComponent<BuyButtonBehavior>();
    page->m_getMoreCoinsHolder = more;
    more->SetActive(false);

    Engine::Button* exit =
        Button(*bar, "NoThanksButton", "NO THANKS", {0.0f, -500.0f}, {420.0f, 110.0f}, true);
    page->m_exitButton = exit->gameObject();

    // Null because the coins must not fly to the wallet; the next line aims them at the stake
    // marker instead. Without that line the fly-in would have no target.
    UIGiveCoinHandler* fly = BuildCoinFlyIn(go, nullptr);
    fly->m_diamondWorldMarker = target->transform();
    page->m_coinHandler = fly;
}

} // namespace UIRoot
