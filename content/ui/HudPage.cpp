#include "content/ui/HudPage.h"

#include "content/ui/UIBuild.h"
#include "modes/CoinBossHandler.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "questions/UIQuestion.h"
#include "qv/QVMovOnEnable.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIHud.h"

#include <utility>

namespace UIRoot {
namespace {

using Engine::GameObject;
using Engine::Image;

// Smoothing time of the slide-ins: a new question is in place well within a second.
constexpr float kSlideTime = 0.2f;

// The answer boxes are drawn at UIQuestion::SCALE_FACTOR (the chosen one grows from there),
// so their layout is twice the size it shows at: 480 x 180 reference pixels on screen, with
// answers of 48 (24 px on a 540 x 960 screen, still 20 px while the other box is chosen and
// this one shrinks), white on a deep tint for a clear contrast.
constexpr glm::vec2 kAnswerBoxSize{960.0f, 360.0f};
constexpr float kAnswerFontSize = 96.0f;
constexpr glm::vec4 kLeftAnswerColour{0.1f, 0.33f, 0.75f, 1.0f};   // deep blue
constexpr glm::vec4 kRightAnswerColour{0.75f, 0.27f, 0.04f, 1.0f}; // burnt orange

GameObject* AnswerBox(GameObject& panel, const char* name, float x, QVText*& label, const glm::vec4& colour) {
    Image* box = UIBuild::MakeImage(panel, name, "ui_panel", {x, -120.0f}, kAnswerBoxSize, colour);
    box->gameObject()->transform()->SetLocalScale(glm::vec3(UIQuestion::SCALE_FACTOR));
    Engine::RichText* text = UIBuild::MakeLabel(*box->gameObject(), "Answer", "", kAnswerFontSize);
    UIBuild::Rect(text->gameObject())->SetSizeDelta({-70.0f, -40.0f}); // clear of the rounded corners
    label = UIBuild::LabelWrapper(text);
    // Each answer slides in from its own side, just after the panel.
    auto* mov = box->gameObject()->AddComponent<QVMovOnEnable>();
    mov->m_offsetOut = {x < 0 ? -700.0f : 700.0f, 0.0f, 0.0f};
    mov->m_speedFactor = kSlideTime;
    mov->m_delayTimer = 0.1f;
    return box->gameObject();
}

UIQuestion* QuestionPanel(GameObject& page, const char* name, float y) {
    GameObject* holder = UIBuild::MakeRect(page, name, {0.0f, y}, {1040.0f, 480.0f});
    auto* q = holder->AddComponent<UIQuestion>();
    GameObject* panel = UIBuild::MakeRect(*holder, "Panel", {0.0f, 0.0f}, {1040.0f, 480.0f});
    // The panel drops in from the screen edge it sits nearest to.
    auto* mov = panel->AddComponent<QVMovOnEnable>();
    mov->m_offsetOut = {0.0f, y > 0.0f ? 600.0f : -600.0f, 0.0f};
    mov->m_speedFactor = kSlideTime;
    q->m_movHelper = panel;
    Image* card =
        UIBuild::MakeImage(*panel, "Card", "ui_panel", {0.0f, 110.0f}, {1000.0f, 230.0f}, {1, 1, 1, 0.95f});
    q->m_questionText = UIBuild::LabelWrapper(
        UIBuild::MakeLabel(*card->gameObject(), "QuestionText", "", 50.0f, {0.12f, 0.12f, 0.2f, 1.0f}));
    GameObject* withIcon =
        UIBuild::MakeRect(*card->gameObject(), "WithIcon", {90.0f, 0.0f}, {780.0f, 210.0f});
    q->m_questionWithIconText = UIBuild::LabelWrapper(
        UIBuild::MakeLabel(*withIcon, "QuestionWithIconText", "", 46.0f, {0.12f, 0.12f, 0.2f, 1.0f}));
    withIcon->SetActive(false);
    Image* iconFrame =
        UIBuild::MakeImage(*card->gameObject(), "IconHolder", "ui_panel", {-390.0f, 0.0f}, {190.0f, 190.0f});
    q->m_iconHolder = iconFrame->gameObject();
    q->m_icon = UIBuild::MakeImage(*iconFrame->gameObject(), "Icon", "", {0.0f, 0.0f}, {170.0f, 170.0f});
    iconFrame->gameObject()->SetActive(false);
    QVText* left = nullptr;
    QVText* right = nullptr;
    q->m_leftAnswerMovHelper = AnswerBox(*panel, "LeftAnswer", -260.0f, left, kLeftAnswerColour);
    q->m_rightAnswerMovHelper = AnswerBox(*panel, "RightAnswer", 260.0f, right, kRightAnswerColour);
    q->m_leftAnswerText = left;
    q->m_rightAnswerText = right;
    return q;
}

void RankBar(GameObject& page, UIHud* hud) {
    GameObject* holder = UIBuild::MakeRect(page, "RankProgress", {0.0f, 870.0f}, {900.0f, 120.0f});
    auto* rank = holder->AddComponent<UIRankProgress>();
    // A soft dark band under the bar keeps the rank and the level readable over a bright sky.
    UIBuild::MakeImage(*holder, "Backing", "ui_panel", {0.0f, -8.0f}, {1060.0f, 128.0f},
                       {0.04f, 0.07f, 0.16f, 0.35f});
    Image* track =
        UIBuild::MakeImage(*holder, "Track", "ui_white", {0.0f, 0.0f}, {640.0f, 22.0f}, {1, 1, 1, 0.35f});
    Image* you = UIBuild::MakeImage(*holder, "YouSlide", "ui_white", {0.0f, 0.0f}, {640.0f, 22.0f},
                                    {0.3f, 0.9f, 0.4f, 1.0f});
    you->type = Image::Type::Filled;
    you->fillMethod = Image::FillMethod::Horizontal;
    you->SetFillAmount(0.0f);
    rank->m_youSlide = you;
    for (int i = 0; i < 6; ++i) {
        Image* m = UIBuild::MakeImage(*track->gameObject(), "Opp", "ui_circle", {-400.0f, 0.0f},
                                      {34.0f, 34.0f}, {1.0f, 0.85f, 0.2f, 1.0f});
        UIBuild::Rect(m->gameObject())->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        UIBuild::Rect(m->gameObject())->SetAnchoredPosition({0.0f, 0.0f});
        auto* opp = m->gameObject()->AddComponent<UIOpp>();
        opp->m_owner = track;
        opp->m_rectTM = UIBuild::Rect(m->gameObject());
        rank->m_opps.emplace_back(opp);
    }
    Image* death = UIBuild::MakeImage(*track->gameObject(), "DeathLine", "ui_white", {0.0f, 0.0f},
                                      {8.0f, 60.0f}, {0.95f, 0.2f, 0.2f, 1.0f});
    UIBuild::Rect(death->gameObject())->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rank->m_deathLine = UIBuild::Rect(death->gameObject());
    GameObject* rankBox = UIBuild::MakeRect(*holder, "RankText", {-420.0f, -10.0f}, {180.0f, 110.0f});
    rank->m_rankText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*rankBox, "Rank", "", 70.0f));
    // The level number under its caption.
    GameObject* levelBox = UIBuild::MakeRect(*holder, "LevelText", {420.0f, -24.0f}, {200.0f, 84.0f});
    rank->m_currLevelText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*levelBox, "Level", "", 60.0f));
    GameObject* levelCaption = UIBuild::MakeRect(*holder, "LevelCaption", {420.0f, 38.0f}, {200.0f, 40.0f});
    UIBuild::MakeLabel(*levelCaption, "Text", "LEVEL", 34.0f, {1.0f, 1.0f, 1.0f, 0.9f});
    rank->m_kingIcon =
        UIBuild::MakeImage(*holder, "KingIcon", "ui_crown", {-420.0f, 75.0f}, {70.0f, 56.0f})->gameObject();
    hud->m_rankHandler = rank;
}

// The boss coin ladder down the right edge: one bar per place, bottom step first. Each bar
// hangs off the edge (pivot at its right end, anchored to the screen's right), so x = 30
// has most of it in view with its amount, and x = width - 50 leaves a stub.
void CoinLadder(GameObject& page, UIHud* hud) {
    constexpr int kSteps = 8;
    GameObject* holder = UIBuild::MakeRect(page, "CoinBossHandler", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    UIBuild::Rect(holder)->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    UIBuild::Rect(holder)->SetSizeDelta({0.0f, 0.0f});
    auto* ladder = holder->AddComponent<CoinBossHandler>();
    for (int i = 0; i < kSteps; ++i) {
        GameObject* step = UIBuild::MakeRect(*holder, "CoinBossNode", {0.0f, 0.0f}, {10.0f, 10.0f});
        Engine::RectTransform* st = UIBuild::Rect(step);
        st->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
        st->SetAnchoredPosition({0.0f, -250.0f + 92.0f * static_cast<float>(i)});
        auto* node = step->AddComponent<CoinBossNode>();
        Image* bar =
            UIBuild::MakeImage(*step, "Bar", "ui_panel", {0.0f, 0.0f},
                               {135.0f + 5.0f * static_cast<float>(i), 78.0f}, ladder->m_normalNodeCol);
        Engine::RectTransform* br = UIBuild::Rect(bar->gameObject());
        br->SetPivot({1.0f, 0.5f});
        br->SetAnchoredPosition({bar->rectTransform()->sizeDelta().x - 50.0f, 0.0f});
        node->m_bar = bar;
        // The amount sits in the part of the bar that slides into view.
        const float inView = 135.0f + 5.0f * static_cast<float>(i) - 30.0f;
        GameObject* label = UIBuild::MakeRect(*bar->gameObject(), "Coins", {0.0f, 0.0f}, {inView, 78.0f});
        UIBuild::Rect(label)->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        UIBuild::Rect(label)->SetAnchoredPosition({0.5f * inView, 0.0f});
        node->m_coinText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*label, "Text", "", 44.0f));
        ladder->m_nodes.emplace_back(node);
    }
    holder->SetActive(false);
    hud->m_coinBossHandler = ladder;
}

} // namespace

void BuildHud(GameObject& root) {
    Engine::BuildScope scope;
    UIHud* hud = UIBuild::MakePage<UIHud>(root, "UIHud");
    GameObject& page = *hud->gameObject();
    hud->m_topQquestionUI = QuestionPanel(page, "TopQuestion", 470.0f);
    hud->m_bottomQquestionUI = QuestionPanel(page, "BottomQuestion", -620.0f);
    hud->m_questionUI = hud->m_topQquestionUI;
    // Tapping an answer box answers too; the rest of the screen stays free for swipes.
    for (auto [box, name] :
         {std::pair{hud->m_topQquestionUI->m_leftAnswerMovHelper.Get(), "LeftAnswerButton"},
          std::pair{hud->m_topQquestionUI->m_rightAnswerMovHelper.Get(), "RightAnswerButton"}}) {
        Engine::Button* b = UIBuild::MakeButton(*box, name, "", {0.0f, 0.0f}, kAnswerBoxSize, "");
        // Invisible: the answer box underneath is what the player sees and taps.
        if (auto* img = b->GetComponent<Image>()) img->color.w = 0.0f;
    }
    RankBar(page, hud);
    CoinLadder(page, hud);
    // The question panels and the bars keep to the screen edges they sit nearest to, so a
    // taller screen leaves the middle, where the gates come, free.
    UIBuild::Pin(hud->m_topQquestionUI->gameObject(), {0.5f, 1.0f});
    UIBuild::Pin(hud->m_bottomQquestionUI->gameObject(), {0.5f, 0.0f});
    UIBuild::Pin(hud->m_rankHandler->gameObject(), {0.5f, 1.0f});
    hud->m_skipButton =
        UIBuild::MakeButton(page, "ReplayWithAdButton", "SKIP", {380.0f, -820.0f}, {260.0f, 120.0f})
            ->gameObject();
    hud->m_skipButtonBehavior = hud->m_skipButton->AddComponent<BuyButtonBehavior>();
    hud->m_paypalObj =
        UIBuild::MakeButton(page, "PaypalButton", "$", {-380.0f, -820.0f}, {160.0f, 120.0f})->gameObject();
    UIBuild::Pin(hud->m_skipButton.Get(), {0.5f, 0.0f});
    UIBuild::Pin(hud->m_paypalObj.Get(), {0.5f, 0.0f});
    hud->m_skipButton->SetActive(false);
    hud->m_paypalObj->SetActive(false);
}

} // namespace UIRoot
