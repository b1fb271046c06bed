// UI frames of the persistent UI root. The first: every page present (pages of typical size
// stand in for the game's own up to its page count), two of them enabled (a HUD-like page with buttons
// and the modal text popup over it), the frame ticked and one pointer cast made.
#include "content/ui/UIBuild.h"
#include "content/ui/UIRoot.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UserData.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UIMovHelper.h"
#include "ui/UIPage.h"
#include "ui/UITextPopupMenu.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace Engine;

namespace {
constexpr int kPages = 25; // the page table of the game

class StandInPage : public UIPage {};
class HudStandIn : public UIPage {};

// A title, a body text, a panel that slides in, two pictures and four buttons.
void Layout(UIPage& page, bool modal) {
    GameObject& go = *page.gameObject();
    if (modal) UIBuild::MakeDarkPanel(go);
    GameObject* panel = UIBuild::MakeRect(go, "Panel", {0, 100}, {960, 1200});
    panel->AddComponent<UIMovHelper>();
    UIBuild::MakeImage(*panel, "Frame", "ui_panel", {0, 0}, {960, 1200});
    UIBuild::MakeImage(*panel, "Icon", "ui_icon", {0, 300}, {300, 300});
    GameObject* title = UIBuild::MakeRect(*panel, "TitleBox", {0, 520}, {900, 120});
    UIBuild::MakeLabel(*title, "Title", "<color=#F8F68C>150<sprite=0></color> EARNED", 72);
    GameObject* body = UIBuild::MakeRect(*panel, "BodyBox", {0, 80}, {860, 300});
    UIBuild::MakeLabel(*body, "Body", "Answer the questions on the gates to win the race.", 48);
    const char* names[] = {"ContinueButton", "NoThanksButton", "ClaimWithAdButton", "ShopButton"};
    for (int i = 0; i < 4; ++i)
        UIBuild::MakeButton(*panel, names[i], names[i],
                            {(i % 2) * 480.0f - 240.0f, -300.0f - (i / 2) * 200.0f}, {420, 160});
}

template <class T> void AddStandIn(GameObject& root, std::string name, bool modal) {
    BuildScope scope;
    Layout(*UIBuild::MakePage<T>(root, std::move(name)), modal);
}
// The measured loop: a frame and one pointer cast where a thumb rests; answers the hits.
size_t MeasureFrames(benchmark::State& state, Runtime& rt) {
    EventSystem* es = EventSystem::current();
    PointerEventData pointer;
    pointer.position = {540.0f, 1200.0f};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        rt.Tick(1.0f / 60.0f);
        es->RaycastAll(pointer, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    return hits.size();
}
} // namespace

static void BM_UIFrameWithPointerCast(benchmark::State& state) {
    Runtime rt;
    GameObject* root = UIRoot::Create();
    AddStandIn<HudStandIn>(*root, "UIHud", false);
    for (int i = static_cast<int>(UIHandler::I->m_menus.size()) + 1; i < kPages; ++i)
        AddStandIn<StandInPage>(*root, "Page" + std::to_string(i), i % 2 == 0);
    // The manager lists its pages when it wakes; these came later.
    UIHandler* ui = UIHandler::I.Get();
    ui->m_menus.clear();
    for (int i = 0; i < root->transform()->childCount(); ++i)
        if (UIPage* p = root->transform()->GetChild(i)->GetComponent<UIPage>()) ui->m_menus.emplace_back(p);

    ui->GotoMenu<HudStandIn>();
    UITextPopupMenu::instance->ShowText("Swipe left or right to answer.", "GOT IT", nullptr);
    for (int i = 0; i < 60; ++i)
        rt.Tick(1.0f / 60.0f); // faded in and settled

    const size_t hits = MeasureFrames(state, rt);
    state.counters["pages"] = static_cast<double>(ui->m_menus.size());
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_UIFrameWithPointerCast);

// One frame of the real UI root with the home page open and settled: every page of the game
// present, the home page's counters, switches and tournament view updating, one pointer cast.
static void BM_UIFrameHomePage(benchmark::State& state) {
    Runtime rt;
    PlayerPrefs::SetStore(nullptr);
    UserData::Init();
    UserData::SetLastLevel(4);
    UIRoot::Create();
    rt.Tick(1.0f / 60.0f);
    UIHandler* ui = UIHandler::I.Get();
    ui->GotoMenu<UIHome>();
    for (int i = 0; i < 60; ++i)
        rt.Tick(1.0f / 60.0f);
    if (!ui->IsMenuEnabled<UIHome>()) state.SkipWithError("the home page did not open");
    MeasureFrames(state, rt);
    state.counters["pages"] = static_cast<double>(ui->m_menus.size());
}
BENCHMARK(BM_UIFrameHomePage);
