#include "content/ui/TournamentPages.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UITournamentProgressNew.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/QVText.h"
#include "ui/UIMovHelper.h"

// The view is drawn at three times its layout units: the bar grows 45 units a round, so a
// five-round level spans most of the screen and a one-round level is a short stub.

namespace UIRoot {
namespace {

using Engine::GameObject;
using Engine::Image;

constexpr float kBarScale = 3.0f;
constexpr float kBarHeight = 14.0f;
constexpr float kNodeSize = 30.0f;
constexpr float kBarInset = 25.0f; // each end of the main bar, beyond the meter

const glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
const glm::vec4 kTrack{0.12f, 0.14f, 0.24f, 1.0f};
const glm::vec4 kFill{0.35f, 0.85f, 0.4f, 1.0f};
const glm::vec4 kLocked{0.55f, 0.58f, 0.68f, 1.0f};

Engine::RectTransform* Anchor(GameObject* go, glm::vec2 anchor) {
    Engine::RectTransform* rt = UIBuild::Rect(go);
    rt->SetAnchors(anchor, anchor);
    return rt;
}

// One round: a disc with its reward inside, a ring while current, a tick once won, a cross
// once lost, and a small badge underneath telling coins from the lucky spin.
void BuildNode(GameObject& root) {
    auto* rt = root.AddComponent<Engine::RectTransform>();
    rt->SetSizeDelta({kNodeSize, kNodeSize});
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    auto* node = root.AddComponent<UITournamentNode>();
    UIBuild::MakeImage(root, "Disc", "ui_circle", {0.0f, 0.0f}, {kNodeSize, kNodeSize}, kTrack);
    UIBuild::MakeImage(root, "Rim", "ui_ring", {0.0f, 0.0f}, {kNodeSize, kNodeSize}, kLocked);
    node->m_rewardImage = UIBuild::MakeImage(root, "Reward", "ui_coin", {0.0f, 0.0f}, {17.0f, 17.0f});

    Image* curr = UIBuild::MakeImage(root, "Current", "ui_ring", {0.0f, 0.0f},
                                     {kNodeSize + 8.0f, kNodeSize + 8.0f}, kGold);
    node->m_currHolder = curr->gameObject();

    Image* win =
        UIBuild::MakeImage(root, "Finished", "ui_circle", {0.0f, 0.0f}, {kNodeSize, kNodeSize}, kFill);
    UIBuild::MakeImage(*win->gameObject(), "Tick", "ui_check", {0.0f, 0.0f}, {20.0f, 20.0f});
    win->gameObject()->AddComponent<QVScaleOnEnable>();
    node->m_winHolder = win->gameObject();

    Image* lose = UIBuild::MakeImage(root, "Lost", "ui_circle", {0.0f, 0.0f}, {kNodeSize, kNodeSize},
                                     {0.9f, 0.25f, 0.25f, 1.0f});
    UIBuild::MakeLabel(*lose->gameObject(), "Cross", "X", 20.0f);
    node->m_loseHolder = lose->gameObject();

    node->m_coinIcon =
        UIBuild::MakeImage(root, "CoinIcon", "ui_coin", {0.0f, -kNodeSize * 0.5f - 9.0f}, {12.0f, 12.0f})
            ->gameObject();
    node->m_spinWheelIcon =
        UIBuild::MakeImage(root, "SpinWheelIcon", "ui_star", {0.0f, -kNodeSize * 0.5f - 9.0f}, {14.0f, 14.0f})
            ->gameObject();
    node->m_spinWheelIcon->SetActive(false);
    node->SetLocked();
}

Engine::Template NodeTemplate() { return Engine::Template("TournamentNode", BuildNode); }

// This level's and the next level's badge, held at the bar's ends (in the bar's units) so
// they close it off whatever its width.
Image* LevelBadge(GameObject& bar, const char* name, float end, const glm::vec4& rim) {
    constexpr float kSize = 50.0f;
    Image* back = UIBuild::MakeImage(bar, name, "ui_circle", {0.0f, 0.0f}, {kSize, kSize}, kTrack);
    Anchor(back->gameObject(), {end, 0.5f})->SetAnchoredPosition({end < 0.5f ? -20.0f : 20.0f, 0.0f});
    UIBuild::MakeImage(*back->gameObject(), "Rim", "ui_ring", {0.0f, 0.0f}, {kSize, kSize}, rim);
    return UIBuild::MakeImage(*back->gameObject(), "Icon", "ui_star", {0.0f, 0.0f},
                              {kSize * 0.6f, kSize * 0.6f});
}

} // namespace

UITournamentProgressNew* BuildTournamentProgress(GameObject& parent, glm::vec2 pos) {
    GameObject* view =
        UIBuild::MakeRect(parent, "TournamentProgress", pos, {kTournamentViewWidth, kTournamentViewHeight});
    auto* progress = view->AddComponent<UITournamentProgressNew>();
    // The view slides in from the left each time the page opens or a round ends.
    auto* mov = view->AddComponent<UIMovHelper>();
    UIBuild::MakeRect(*view, "markerOut", {-1300.0f, 0.0f}, {10.0f, 10.0f});
    progress->m_movHelper = mov;

    progress->m_bgBar =
        UIBuild::MakeImage(*view, "BG", "ui_panel", {0.0f, 0.0f},
                           {kTournamentViewWidth, kTournamentViewHeight}, {0.0f, 0.0f, 0.0f, 0.35f});

    GameObject* title = UIBuild::MakeRect(*view, "Title", {0.0f, 150.0f}, {940.0f, 90.0f});
    progress->m_tournamentText =
        UIBuild::LabelWrapper(UIBuild::MakeLabel(*title, "TournamentText", "", 66.0f, kGold));
    GameObject* top = UIBuild::MakeRect(*view, "TopToWin", {0.0f, -150.0f}, {940.0f, 80.0f});
    progress->m_topToWinText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*top, "TopToWinText", "", 48.0f));

    Image* mainBar = UIBuild::MakeImage(*view, "MainBar", "ui_white", {0.0f, 0.0f},
                                        {50.0f + 45.0f, kBarHeight + 10.0f}, kTrack);
    mainBar->gameObject()->transform()->SetLocalScale(glm::vec3(kBarScale));
    progress->m_mainBar = UIBuild::Rect(mainBar->gameObject());

    GameObject* meterBar = UIBuild::MakeStretched(*mainBar->gameObject(), "MeterBar");
    Engine::RectTransform* meterRect = UIBuild::Rect(meterBar);
    // Inset at both ends and a little from top and bottom, whatever the bar's width.
    meterRect->SetSizeDelta({-2.0f * kBarInset, -10.0f});
    progress->m_meterBar = meterRect;
    Image* track = UIBuild::MakeImage(*meterBar, "Track", "ui_white", {0.0f, 0.0f}, {0.0f, 0.0f}, kLocked);
    UIBuild::Rect(track->gameObject())->Stretch();
    Image* meter = UIBuild::MakeImage(*meterBar, "Meter", "ui_white", {0.0f, 0.0f}, {0.0f, 0.0f}, kFill);
    UIBuild::Rect(meter->gameObject())->Stretch();
    meter->type = Image::Type::Filled;
    meter->fillMethod = Image::FillMethod::Horizontal;
    meter->SetFillAmount(0.0f);
    progress->m_meter = meter;
    progress->m_currBGImage = LevelBadge(*mainBar->gameObject(), "CurrLevel", 0.0f, kGold);
    progress->m_nextBGImage = LevelBadge(*mainBar->gameObject(), "NextLevel", 1.0f, kLocked);

    GameObject* endNode = Engine::Instantiate(NodeTemplate(), meterBar->transform());
    endNode->SetName("EndNode");
    Anchor(endNode, {0.0f, 0.5f});
    progress->m_endNode = endNode->GetComponent<UITournamentNode>();
    progress->m_nodePrefab = NodeTemplate();
    progress->m_nodes = {progress->m_endNode};

    progress->m_rewardSprites = {"ui_coin", "ui_star", "ui_gem", "ui_key"};
    progress->m_bgSprs = {"ui_star", "ui_crown", "ui_gem", "ui_heart"};
    return progress;
}

} // namespace UIRoot
