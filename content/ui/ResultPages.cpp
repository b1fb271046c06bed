/*
 * Builds the pages shown after a normal race: win, lose and the tutorial's win. Shared pieces such
 * as the coin counter, tournament progress, earned-coins panel and coin fly-in come from other
 * builders, and this code places them and stores the results in page fields. The finishers list is
 * made here as a fixed set of hidden rows that the page can fill and show. Build order matters,
 * since the fly-in needs the counter to exist and has to lie above the rest.
 */
#include "content/ui/ResultPages.h"

#include "content/ui/CoinPages.h"
#include "content/ui/EarnedCoinsPanel.h"
#include "content/ui/TournamentPages.h"
#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UITournamentProgressNew.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UILose.h"
#include "ui/UIRankList.h"
#include "ui/UITUTWin.h"
#include "ui/UIWin.h"
#include "ui/YouEarnedText.h"

namespace UIRoot {
namespace {

using Engine::GameObject;
using Engine::Image;

constexpr int kRankRows = 6; // the largest field a round races
constexpr float kRowHeight = 84.0f;
constexpr float kRowWidth = 760.0f;

const glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
const glm::vec4 kRed{0.92f, 0.25f, 0.25f, 1.0f};
const glm::vec4 kInk{0.12f, 0.12f, 0.2f, 1.0f};

// The scale effect is put on the outer box, so the whole title scales as one piece around it.
QVText* Title(GameObject& page, const char* name, const char* text, float y, glm::vec4 colour) {
    GameObject* box = UIBuild::MakeRect(page, name, {0.0f, y}, {1000.0f, 150.0f});
    QVText* t = UIBuild::LabelWrapper(UIBuild::MakeLabel(*box, "Text", text, 110.0f, colour));
    box->AddComponent<QVScaleOnEnable>();
    return t;
}

// One finisher: the place, the flag and the name on a frame, and the bar that strikes out a
// runner who did not go through (it grows from the left).
UIRankNode* RankRow(GameObject& list, int i) {
    // Row centres step down by one row height: row 0 is at -42, row 1 at -126 and row 5 at -462.
    // The frame is 10 shorter than the step, which leaves a gap between neighbours.
    const float y = -kRowHeight * (static_cast<float>(i) + 0.5f);
    Image* frame = UIBuild::MakeImage(list, "Rank" + std::to_string(i), "ui_panel", {0.0f, y},
                                      {kRowWidth, kRowHeight - 10.0f});
    GameObject& row = *frame->gameObject();
    auto* node = row.AddComponent<UIRankNode>();
    node->m_frameImage = frame;
    GameObject* rankBox = UIBuild::MakeRect(row, "RankText", {-300.0f, 0.0f}, {130.0f, 70.0f});
    node->m_rankText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*rankBox, "Text", "", 44.0f, kInk));
    node->m_flagIcon = UIBuild::MakeImage(row, "Flag", "", {-190.0f, 0.0f}, {72.0f, 48.0f});
    GameObject* nameBox = UIBuild::MakeRect(row, "NameText", {90.0f, 0.0f}, {440.0f, 70.0f});
    node->m_nameText = UIBuild::LabelWrapper(UIBuild::MakeLabel(*nameBox, "Text", "", 44.0f, kInk));
    // The line is placed by its left end, because the pivot set below moves there. It starts at
    // -360 and is 720 long, so it ends at 360, 20 short of the frame on both sides. With a centred
    // pivot it would sit half off the row and grow both ways.
    Image* line = UIBuild::MakeImage(row, "LoseLine", "ui_white", {-kRowWidth * 0.5f + 20.0f, 0.0f},
                                     {kRowWidth - 40.0f, 10.0f}, kRed);
    UIBuild::Rect(line->gameObject())->SetPivot({0.0f, 0.5f});
    node->m_loseLine = line->gameObject()->transform();
    // Rows start hidden, so a race with fewer finishers than rows shows no empty frames.
    row.SetActive(false);
    return node;
}

UIRankList* RankList(GameObject& page, float top) {
    GameObject* go = UIBuild::MakeRect(page, "RankList", {0.0f, top}, {kRowWidth, kRowHeight * kRankRows});
    // With the pivot on the upper edge, `top` is where the list begins, and a change in the number
    // of rows moves only its lower end.
    UIBuild::Rect(go)->SetPivot({0.5f, 1.0f});
    auto* list = go->AddComponent<UIRankList>();
    list->m_meColor = {0.55f, 0.95f, 0.55f, 1.0f};
    // Rows are added from the top down, so an index in m_rankUIs is also the place on the page.
    for (int i = 0; i < kRankRows; ++i)
        list->m_rankUIs.emplace_back(RankRow(*go, i));
    return list;
}

} // namespace

void BuildWin(GameObject& root) {
    Engine::BuildScope scope;
    UIWin* page = UIBuild::MakePage<UIWin>(root, "UIWin");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.55f);
    Title(go, "Title", "QUALIFIED!", 700.0f, kGold);
    // Made early because the coin fly-in at the end takes it as its target.
    UIDiamondText* counter = BuildCoinCounter(go, {330.0f, 860.0f});
    page->m_rankList = RankList(go, 600.0f);
    page->m_progressNew = BuildTournamentProgress(go, {0.0f, -170.0f});
    // The panel builder returns the earned-coins text and hands back this second label through the
    // pointer.
    QVText* nextRace = nullptr;
    page->m_youEarnedText = BuildEarnedCoinsPanel(go, -640.0f, "NEXT ROUND", &nextRace);
    page->m_nextRaceText = nextRace;
    // Last, so the coins fly over everything else on the page.
    page->m_coinHandler = BuildCoinFlyIn(go, counter);
}

void BuildLose(GameObject& root) {
    Engine::BuildScope scope;
    UILose* page = UIBuild::MakePage<UILose>(root, "UILose");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.6f);
    Title(go, "Title", "ELIMINATED!", 560.0f, kRed);
    page->m_progressNew = BuildTournamentProgress(go, {0.0f, 150.0f});
    Engine::Button* retry = UIBuild::GoButton(
        UIBuild::MakeButton(go, "ReplayWithAdButton", "RETRY ROUND", {0.0f, -350.0f}, {680.0f, 170.0f}));
    // The buy behaviour belongs to the video retry only; the plain replay button gets none.
    page->m_videoAdsButton = retry->gameObject()->AddComponent<BuyButtonBehavior>();
    // Replay has the same position and size as retry, so only one of the two should be active at a
    // time. Retry is the one that starts visible.
    Engine::Button* replay =
        UIBuild::MakeButton(go, "ReplayButton", "PLAY AGAIN", {0.0f, -350.0f}, {680.0f, 170.0f});
    page->m_playAgainButton = replay->gameObject();
    replay->gameObject()->SetActive(false);
    Engine::Button* noThanks = UIBuild::QuietButton(
        UIBuild::MakeButton(go, "NoThanksButton", "NO THANKS", {0.0f, -520.0f}, {480.0f, 100.0f}), 46.0f);
    page->m_noThanksButton = noThanks->gameObject();
}

void BuildTUTWin(GameObject& root) {
    Engine::BuildScope scope;
    // Nothing on this page changes after it is built, so no fields are set and the continue button
    // is reached by name.
    UITUTWin* page = UIBuild::MakePage<UITUTWin>(root, "UITUTWin");
    GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.55f);
    Title(go, "Title", "WELL DONE!", 300.0f, kGold);
    GameObject* box = UIBuild::MakeRect(go, "Message", {0.0f, 80.0f}, {900.0f, 200.0f});
    UIBuild::MakeLabel(*box, "Text", "You know how to race.\nNow win a tournament!", 56.0f);
    UIBuild::GoButton(
        UIBuild::MakeButton(go, "ContinueButton", "CONTINUE", {0.0f, -250.0f}, {560.0f, 160.0f}));
}

} // namespace UIRoot
