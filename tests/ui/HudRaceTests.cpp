// The race screen in the real game: booted headless, the controller sets the HUD up and
// starts the race; the test looks at what the player would see.
#include "content/GameBoot.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "progress/UserData.h"
#include "questions/UIQuestion.h"
#include "qv/QVMovOnEnable.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "ui/QVText.h"
#include "ui/UIHud.h"

#include "tests/RunUntil.h"
#include <algorithm>

#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// Every test boots the whole game in its own Runtime. A failed ASSERT in SetUp keeps the test body
// from running, so the bodies can use Lm() and Hud() without checking them for null first.
class HudRaceTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    // The seed makes random choices repeatable, and progress is stored before BootGame so that the
    // scene comes up from it: last level 2 is the "2" the rank bar must show.
    void SetUp() override {
        Engine::Random::InitState(5);
        UserData::Init();
        UserData::SetLastLevel(2);
        UserData::SetLastRound(0);
        UserData::SetTUTShown();
        UserData::SetTUTHoldShown();
        UserData::SetBonusLevelActive(false);
        UserData::SetShowPaypal(false);
        Content::BootGame(rt, {});
        rt.Flush();
        // The controller takes the HUD in its start step.
        ASSERT_TRUE(RunUntil([] { return LevelManager::I && LevelManager::I->m_hudUI; }, 5.0f))
            << "no race scene with a HUD";
        ASSERT_TRUE(Lm()->GetLevel()->IsNormalRun());
    }

    // Hides the global function of the same name, so the `::` is needed; without it the call would
    // not reach the helper that takes the runtime and step.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return ::RunUntil(rt, done, seconds, kStep);
    }
    LevelManager* Lm() const { return LevelManager::I.Get(); }
    UIHud* Hud() const { return Lm()->m_hudUI.Get(); }

    Engine::Runtime rt;
};

} // namespace

TEST_F(HudRaceTest, RankBarIsSetUpForTheRaceAboutToRun) {
    UIRankProgress* bar = Hud()->m_rankHandler.Get();
    LevelEntity* level = Lm()->GetLevel();
    EXPECT_EQ(bar->m_topToWin, Lm()->GetRankToWin());
    EXPECT_EQ(bar->m_currLevelText->GetText(), "2");
    // With 4 characters and 6 markers, shown is 4: markers 0 to 3 must be active, 4 and 5 hidden.
    const int shown = std::min(level->GetCharacterCount(), static_cast<int>(bar->m_opps.size()));
    ASSERT_GT(shown, 1);
    for (int i = 0; i < static_cast<int>(bar->m_opps.size()); ++i) {
        UIOpp* m = bar->m_opps[static_cast<size_t>(i)].Get();
        ASSERT_EQ(m->gameObject()->activeSelf(), i < shown) << "marker " << i;
        if (i < shown) {
            // The plain image is off on the player's own marker and on for opponents. m_opp is
            // read for shown markers only.
            EXPECT_EQ(m->GetComponent<Engine::Image>()->enabled(), !m->m_opp->IsPlayer()) << "marker " << i;
        }
    }
}

TEST_F(HudRaceTest, RaceStartSlidesTheQuestionInAndShowsThePlayersPlace) {
    Lm()->OnGameStart();
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted; }, 5.0f));
    UIQuestion* q = Hud()->m_questionUI.Get();
    ASSERT_EQ(q, Hud()->m_topQquestionUI.Get());
    QVMovOnEnable* panel = q->m_movHelper->GetComponent<QVMovOnEnable>();
    // Measured as soon as the race counts as started, before the wait below lets the panel travel
    // home.
    EXPECT_GT(glm::distance(panel->transform()->localPosition(), panel->GetOrgPos()), 300.0f)
        << "the panel comes in from off its place";
    ASSERT_TRUE(RunUntil([&] { return panel->IsFinished(); }, 2.0f)) << "the panel never arrived";

    rt.Tick(kStep);
    // The opponent count leaves out the player, hence the + 1: 3 opponents make a total of 4.
    const int total = Lm()->GetLevel()->GetOppCharacterCount() + 1;
    // The expected place is worked out from the player's current rank, because the order of the
    // racers may differ by the time the panel has arrived.
    EXPECT_EQ(Hud()->m_rankHandler->m_rankText->GetText(),
              UIRankProgress::FormatRank(Lm()->m_player->GetRank(), total));
    EXPECT_TRUE(Hud()->m_skipButton->activeSelf());
    EXPECT_FALSE(Hud()->m_paypalObj->activeSelf()) << "the cash feature is off";
}
