#include "RaceFixture.h"

#include "content/autoplay/AutoplayBot.h"
#include "platform/ui/Text.h"
#include "progress/UIBetCoins.h"
#include "questions/AnswerGate.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "qv/CombineEffect.h"
#include "racers/OppPlayer.h"

#include <set>

// The built-in player plays a whole bonus level: the runners walk across each other to their
// halves, and only those that chose the opened half may fall. Whatever the result says, the
// stage shows: a runner still in the game stands on it, a dropped one is gone below.
TEST_F(RaceFixture, BonusStageRunnersAndResultAgreeUnderTheBuiltInPlayer) {
    Boot(3, 0, true, 7, /*bonus=*/true);
    Frames(2);
    ASSERT_TRUE(Level()->IsSpecialMode());
    // The timer and the screen's answer boxes own the gate's face: no middle post splits the
    // one, no painted answer sits under the others.
    for (const auto& g : Level()->m_questionGates) {
        ASSERT_TRUE(g->m_centerPost);
        EXPECT_FALSE(g->m_centerPost->activeInHierarchy());
        for (const AnswerGate* side : {g->m_leftGate.Get(), g->m_rightGate.Get()})
            EXPECT_FALSE(side->m_label->gameObject()->activeInHierarchy());
    }
    UserData::AddCoins(UIBetCoins::COIN_BET);
    Engine::GameObject* go = Engine::GameObject::Create("AutoplayBot");
    Engine::Object::DontDestroyOnLoad(go);
    auto* bot = go->AddComponent<AutoplayBot>();
    bot->m_races = 1;
    bot->m_seed = 7;

    Engine::Ref<LevelManager> lm = Lm();
    SpecialQuestionAnimGate* gate = Level()->GetLevelSpecial()->GetGate();
    std::vector<Engine::Ref<CharacterEntity>> runners;
    for (const auto& c : Level()->m_rankList)
        runners.push_back(c);
    std::set<const QuestionGate*> asked;
    bool standingAlways = true;
    std::string firstFault;
    bool coinsShowered = false;
    while (lm && lm->m_result == LevelManager::Result::None && Engine::Time::time() < 120.0f) {
        Frames(1);
        if (!lm) break;
        if (gate->GetCurrGate()) asked.insert(gate->GetCurrGate());
        if (CombineEffect* coins = Level()->GetLevelSpecial()->m_coinEffect.Get();
            coins && coins->IsPlaying())
            coinsShowered = true;
        for (const auto& r : runners) {
            const CharacterEntity* c = r.Get();
            if (!c || c->IsDeath() || c->transform()->position().y > -0.3f) continue;
            if (standingAlways)
                firstFault = std::string(c->IsPlayer() ? "the player" : "an opponent") +
                             " fell at question " + std::to_string(asked.size()) + " while still in the game";
            standingAlways = false;
        }
    }
    ASSERT_TRUE(lm) << "the bonus level ended before its result";
    ASSERT_EQ(lm->m_result, LevelManager::Result::Won) << "the built-in player answers every question right";
    EXPECT_TRUE(standingAlways) << firstFault;
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_TRUE(coinsShowered) << "a survived question pays with a shower of coins";
    EXPECT_FALSE(P()->IsDeath());
    EXPECT_GT(P()->transform()->position().y, -0.3f) << "the winner stands on the stage";
    int standing = 0;
    for (const auto& r : runners)
        if (r && !r->IsDeath()) {
            ++standing;
            EXPECT_NEAR(r->transform()->position().y, 0.0f, 0.3f);
        }
    EXPECT_GE(standing, 1);
    Engine::Object::Destroy(go);
}
