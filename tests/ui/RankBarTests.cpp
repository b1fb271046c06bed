// The rank bar: ordinals, the rank text and its appear animation, the king icon, the runner
// markers and the death line on the place that no longer qualifies.
#include "HudKit.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/QVText.h"

#include <string>

using namespace HudKit;

namespace {

// Counts how often its object becomes active: the rank text replays its animation on each.
class EnableCounter : public Engine::Behaviour {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// A screen that draws every frame: the runner markers only show, so they move only then.
class DrawingScreen : public Engine::Subsystem {
public:
    bool DrawsFrames() const override { return true; }
};

} // namespace

TEST(UIRankProgressOrdinal, SuffixFollowsTheLastDigitExceptInTheTeens) {
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},       {4, "4th"},     {10, "10th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {14, "14th"},     {20, "20th"},   {21, "21st"},   {22, "22nd"},
        {23, "23rd"},   {101, "101st"}, {102, "102nd"},   {103, "103rd"}, {111, "111th"}, {112, "112th"},
        {113, "113th"}, {121, "121st"}, {1012, "1012th"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIRankProgress::Ordinal(c.number), c.text) << c.number;
        EXPECT_EQ(UIRankProgress::GetRankText(c.number), c.text) << c.number;
    }
}

class RankBarTest : public HudTest {
protected:
    // The HUD on screen with its rank bar, as the race shows it.
    void ShowBar(const SmallLevel& l) {
        hud->OnStart(l.level);
        hud->Enable(true);
        hud->ShowRankBar(true);
    }
    Engine::RectTransform* Marker(int i) { return Bar().m_opps[static_cast<size_t>(i)]->m_rectTM.Get(); }
    float DeathLineX() { return Bar().m_deathLine->anchoredPosition().x; }
    float BarWidth() { return Bar().m_opps[0]->m_owner->rectTransform()->rect().width; }
};

TEST_F(RankBarTest, RankTextShowsPlaceOverTotalAndReplaysOnlyOnAChange) {
    ShowBar(MakeLevel(LevelMode::Normal, 8));
    QVText* text = Bar().m_rankText.Get();
    auto* counter = text->gameObject()->AddComponent<EnableCounter>();
    const int before = counter->enables;

    Bar().SetRank(2, 8);
    EXPECT_EQ(text->GetText(), "3<size=70%>/8</size>");
    EXPECT_EQ(counter->enables, before + 1) << "a new rank replays the appear animation";

    Bar().SetRank(2, 9);
    EXPECT_EQ(text->GetText(), "3<size=70%>/8</size>") << "the same rank is ignored";
    EXPECT_EQ(counter->enables, before + 1);

    Bar().SetRank(0, 8);
    EXPECT_EQ(text->GetText(), "1<size=70%>/8</size>");
    EXPECT_EQ(counter->enables, before + 2);
}

TEST_F(RankBarTest, KingIconShowsOnQualifyingPlacesOnly) {
    ShowBar(MakeLevel(LevelMode::Normal, 8));
    Bar().m_topToWin = 2; // the top three qualify
    const struct {
        int rank;
        bool king;
    } steps[] = {{3, false}, {0, true}, {1, true}, {2, true}, {3, false}, {7, false}, {2, true}};
    for (const auto& s : steps) {
        Bar().SetRank(s.rank, 8);
        EXPECT_EQ(Bar().m_kingIcon->activeSelf(), s.king) << "rank " << s.rank;
    }
}

TEST_F(RankBarTest, SetUpBindsOneMarkerPerRunnerAndHidesThePlayersDot) {
    const struct { int runners, player; } cases[] = {{3, 0}, {4, 2}, {8, 1}};
    for (const auto& c : cases) {
        SmallLevel l = MakeLevel(LevelMode::Normal, c.runners, c.player);
        hud->OnStart(l.level);
        const int markers = static_cast<int>(Bar().m_opps.size());
        ASSERT_GE(markers, 4) << "the bar needs room for a small field";
        EXPECT_EQ(Bar().m_currLevelText->GetText(), "3");
        for (int i = 0; i < markers; ++i) {
            UIOpp* m = Bar().m_opps[static_cast<size_t>(i)].Get();
            const bool bound = i < c.runners;
            EXPECT_EQ(m->gameObject()->activeSelf(), bound) << c.runners << " runners, marker " << i;
            if (!bound) continue;
            EXPECT_EQ(m->m_opp.Get(), l.runners[static_cast<size_t>(i)]);
            EXPECT_EQ(m->GetComponent<Engine::Image>()->enabled(), i != c.player)
                << "only opponents show a dot, marker " << i;
        }
        Engine::Object::Destroy(l.level->gameObject());
        Frames(1);
    }
}

TEST_F(RankBarTest, MarkersFollowProgressAndTheDeathLineTheFirstPlaceOut) {
    SmallLevel l = MakeLevel(LevelMode::Normal, 5);
    const float z[] = {80.0f, 60.0f, 50.0f, 25.0f, 10.0f}; // ranks 0..4 in index order
    for (size_t i = 0; i < 5; ++i)
        l.runners[i]->transform()->SetPosition({0.0f, 0.0f, z[i]});
    ShowBar(l);
    Bar().m_topToWin = 2;
    Engine::Runtime::Current()->AddSubsystem<DrawingScreen>();
    Frames(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Marker(i)->anchoredPosition().x, z[i] / kFinishZ * BarWidth(), 0.01f) << "marker " << i;
    EXPECT_NEAR(DeathLineX(), 0.25f * BarWidth(), 0.01f) << "on the runner ranked 3";

    // Runner 4 overtakes runner 3: the line moves to the new fourth.
    l.runners[3]->SetRank(4);
    l.runners[4]->SetRank(3);
    l.runners[4]->transform()->SetPosition({0.0f, 0.0f, 30.0f});
    Frames(2);
    EXPECT_NEAR(DeathLineX(), 0.30f * BarWidth(), 0.01f);

    // Nobody holds rank 3 for a moment: the line stays.
    l.runners[4]->SetRank(5);
    l.runners[4]->transform()->SetPosition({0.0f, 0.0f, 45.0f});
    Frames(2);
    EXPECT_NEAR(DeathLineX(), 0.30f * BarWidth(), 0.01f);
}
