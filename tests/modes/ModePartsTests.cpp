// The parts of the boss and basketball levels on their own: the ball's launch, the coin
// ladder on the real race screen, a hoop's cover and scoring, and who may take a key with
// the ball.
#include "content/race/Court.h"
#include "content/race/Palette.h"
#include "content/ui/UIRoot.h"
#include "modes/BasketBall.h"
#include "modes/BasketballCourt.h"
#include "modes/CoinBossHandler.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/UserData.h"
#include "qv/CombineEffect.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Engine::GameObject;
// Checks the basketball and coin boss pieces one at a time, without playing a whole race. The
// launch test is plain arithmetic on a returned velocity and flight time. The ladder tests build
// the UI and an inactive level holding a player and a race manager, then set a rank, call
// UpdateCoins and tick frames to watch the lit step follow. The hoop, key and trail tests build
// small objects and call the trigger or refresh method directly, so no physics contact has to
// happen. Where time matters, it passes in steps of the frame length below.
constexpr float kFrame = 1.0f / 60.0f;

// ---------------------------------------------------------------- launch

TEST(BasketBallLaunch, ArcsThroughTheTarget) {
    struct Case {
        glm::vec3 from, to;
    };
    // The targets lie above, below and again above the start, the last two also off to the side,
    // so the arc rule is tried with either end as the higher one.
    const Case cases[] = {
        {{0, 1, 0}, {0, 3, 10}}, {{0, 4, 0}, {1.5f, 1, 6}}, {{-1, 1.2f, 0}, {2.3f, 3.05f, 8}}};
    const float g = 9.81f;
    for (const Case& c : cases) {
        const BasketBall::LaunchData d = BasketBall::CalculateLaunchData(c.from, c.to, g);
        const float t = d.timeToTarget;
        // Only the vertical axis loses half g t squared. The landing point is worked out from both
        // returned values, so velocity and time have to agree with each other.
        const glm::vec3 at = c.from + d.initialVelocity * t + glm::vec3(0.0f, -0.5f * g * t * t, 0.0f);
        EXPECT_NEAR(glm::length(at - c.to), 0.0f, 1e-3f) << "the free flight passes through the target";
        // The top of the arc: at least 2 above the higher end.
        const float apex = c.from.y + d.initialVelocity.y * d.initialVelocity.y / (2.0f * g);
        // A throw with vertical speed v rises v squared over 2g. In the first case that is 10.416
        // squared / 19.62, about 5.53, so the top is near 6.53, above the required 3 + 2.
        EXPECT_GE(apex, std::max(c.from.y, c.to.y) + 2.0f - 1e-3f);
    }
    // The first throw again, with its numbers pinned. Forward speed is distance over time, 10 /
    // 1.910 = 5.235, and the height at arrival is 1 + 10.416 * 1.910 - 4.905 * 1.910 squared = 3.
    const BasketBall::LaunchData d = BasketBall::CalculateLaunchData({0, 1, 0}, {0, 3, 10}, g);
    EXPECT_NEAR(d.timeToTarget, 1.910f, 2e-3f);
    EXPECT_NEAR(d.initialVelocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(d.initialVelocity.y, 10.416f, 2e-3f);
    EXPECT_NEAR(d.initialVelocity.z, 5.235f, 2e-3f);
}

// ---------------------------------------------------------------- the coin ladder

class LadderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserData::Init();
        UIRoot::Create();
        Frames(1);
        UIHud* hud = UIHandler::I->GetMenu<UIHud>();
        ASSERT_NE(hud, nullptr);
        hud->Enable(true);
        ladder = hud->m_coinBossHandler.Get();
        ASSERT_NE(ladder, nullptr);
        ladder->gameObject()->SetActive(true);
        // A level of six runners and a player's runner to read the place from; neither runs.
        Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Level");
        // The player and the race manager become children of this object, so switching it off
        // keeps the whole branch inactive.
        go->SetActive(false);
        level = go->AddComponent<LevelEntity>();
        // The slots stay empty, since the ladder tests need only the number of opponents: five and
        // the player make six steps.
        level->m_oppCharacters.resize(5);
        player = GameObject::Create("Player", go->transform())->AddComponent<Player>();
        lm = GameObject::Create("Race", go->transform())->AddComponent<LevelManager>();
        lm->m_player = player;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(kFrame);
    }
    // Rank 0 is first place and the top step, so the number falls as the ladder is climbed. It is
    // -1 while no step is lit.
    int Lit() const { return ladder->m_currNode ? ladder->m_currNode->GetRank() : -1; }

    Engine::Runtime rt;
    CoinBossHandler* ladder = nullptr;
    LevelEntity* level = nullptr;
    Player* player = nullptr;
    LevelManager* lm = nullptr;
};

// The list runs from the bottom up, so step i stands for rank 5 - i. Its pay is 50 plus 75 times
// i(i + 1) / 2: step 3 gives 50 + 75 * 6 = 500.
TEST_F(LadderTest, StepsPayThePlacesOfTheLevel) {
    ladder->SetUp(level);
    ASSERT_EQ(ladder->m_rankList.size(), 6u);
    const int coins[] = {50, 125, 275, 500, 800, 1175};
    for (int i = 0; i < 6; ++i) {
        const CoinBossNode* n = ladder->m_rankList[static_cast<size_t>(i)].Get();
        EXPECT_EQ(n->GetCoins(), coins[i]);
        EXPECT_EQ(n->GetRank(), 5 - i);
        EXPECT_EQ(n->m_coinText->GetText(), std::to_string(coins[i]));
        EXPECT_FLOAT_EQ(n->m_bar->rectTransform()->sizeDelta().x, 135.0f + 5.0f * static_cast<float>(i));
    }
    for (size_t i = 6; i < ladder->m_nodes.size(); ++i)
        EXPECT_FALSE(ladder->m_nodes[i]->gameObject()->activeSelf()) << "no step without a runner";
    EXPECT_EQ(Lit(), 5) << "the player starts on the bottom step";
    EXPECT_EQ(ladder->GetCoins(), 50);
    // The pay rule goes on past the six steps in use: step 7 gives 50 + 75 * 28 = 2150.
    EXPECT_EQ(CoinBossHandler::StepCoins(7), 2150);
}

TEST_F(LadderTest, TwoDropOutsClimbTwoStepsAfterAPause) {
    ladder->SetUp(level);
    Frames(60); // the bars slide out to their stubs
    const CoinBossNode* bottom = ladder->m_rankList.front().Get();
    EXPECT_NEAR(bottom->BarX(), bottom->GetHideX(), 1.0f);
    // The rank has to be set before UpdateCoins, which gets the place through the manager's
    // player. From 5 to 3 there are two steps to climb.
    player->SetRank(3);
    ladder->UpdateCoins(lm);
    EXPECT_TRUE(ladder->IsBusy());
    // After about 33 frames the old step is still lit. The two waits that follow, about 0.1 s
    // each, see one step taken apiece, so the climb passes through rank 4 and does not jump
    // straight to 3.
    Frames(static_cast<int>(0.55f / kFrame));
    EXPECT_EQ(Lit(), 5) << "a pause before the climb";
    Frames(static_cast<int>(0.1f / kFrame));
    EXPECT_EQ(Lit(), 4);
    Frames(static_cast<int>(0.1f / kFrame));
    EXPECT_EQ(Lit(), 3);
    Frames(3);
    EXPECT_FALSE(ladder->IsBusy());
    EXPECT_EQ(ladder->GetCoins(), 275);
    EXPECT_NEAR(bottom->BarX(), bottom->GetShowX(), 1.0f) << "every step slid into view";
    EXPECT_TRUE(bottom->m_coinText->gameObject()->activeSelf());
    EXPECT_EQ(ladder->m_currNode->m_bar->color, ladder->m_currNodeCol);
    EXPECT_EQ(bottom->m_bar->color, ladder->m_normalNodeCol);
    Frames(static_cast<int>(2.5f / kFrame));
    EXPECT_NEAR(bottom->BarX(), bottom->GetHideX(), 1.0f) << "hidden again after the climb";

    // Nobody dropped out: the ladder stays and is not busy.
    ladder->UpdateCoins(lm);
    EXPECT_FALSE(ladder->IsBusy());
    EXPECT_EQ(Lit(), 3);
}

// From rank 5 to 0 is a five-step climb, yet no frame is ticked between UpdateCoins and the
// switch-off. The deactivation itself has to clear the busy state and settle on the top step's
// 1175.
TEST_F(LadderTest, AClimbCutShortLandsAtOnce) {
    ladder->SetUp(level);
    player->SetRank(0);
    ladder->UpdateCoins(lm);
    ladder->gameObject()->SetActive(false);
    EXPECT_FALSE(ladder->IsBusy()) << "nobody waits on a ladder that is gone";
    EXPECT_EQ(ladder->GetCoins(), 1175);
}

// ---------------------------------------------------------------- a hoop

class HoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterLayers();
        Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Hoop");
        hoop = go->AddComponent<Basketballhoop>();
        GameObject* bone = GameObject::Create("Bone", go->transform());
        hoop->m_rotBone = bone->transform();
        GameObject* fx = GameObject::Create("Fx", go->transform());
        hoop->m_effect = fx->AddComponent<CombineEffect>();
        // If the particles started by themselves, the effect could read as playing before any ball
        // had gone in, and the scoring test would prove nothing.
        fx->AddComponent<Engine::ParticleSystem>()->main.playOnAwake = false;
        ball = GameObject::Create("Ball");
        ball->SetLayer(Content::LAYER_BALL);
        ballCollider = ball->AddComponent<Engine::SphereCollider>(0.2f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(kFrame);
    }
    Engine::Runtime rt;
    Basketballhoop* hoop = nullptr;
    GameObject* ball = nullptr;
    Engine::Collider* ballCollider = nullptr;
};

// The cover angle is -90 when open and 0 when shut. IsOpen changes at once and the cover follows:
// after Close it has not moved at 0.25 s and has arrived by about 0.6 s. Opening has no such wait
// and is done within three frames.
TEST_F(HoopTest, CoverShutsAfterAMomentAndOpensAgain) {
    Frames(2);
    EXPECT_NEAR(hoop->CoverAngle(), -90.0f, 0.01f) << "open from the start";
    hoop->Close();
    EXPECT_FALSE(hoop->IsOpen());
    Frames(static_cast<int>(0.25f / kFrame));
    EXPECT_NEAR(hoop->CoverAngle(), -90.0f, 0.01f) << "it waits before swinging";
    Frames(static_cast<int>(0.35f / kFrame));
    EXPECT_NEAR(hoop->CoverAngle(), 0.0f, 0.01f);
    hoop->Open();
    Frames(3);
    EXPECT_TRUE(hoop->IsOpen());
    EXPECT_NEAR(hoop->CoverAngle(), -90.0f, 0.01f);
}

// Each try changes one condition: shut hoop, then wrong layer, then both right. The playing effect
// is the sign of a score, and nothing here stops it, so the tries that must fail come first.
TEST_F(HoopTest, OnlyAnOpenHoopCountsABall) {
    hoop->Close();
    hoop->OnTriggerEnter(ballCollider);
    EXPECT_FALSE(hoop->m_effect->IsPlaying()) << "a shut hoop ignores balls";
    hoop->Open();
    ball->SetLayer(0);
    hoop->OnTriggerEnter(ballCollider);
    EXPECT_FALSE(hoop->m_effect->IsPlaying()) << "only the ball layer scores";
    ball->SetLayer(Content::LAYER_BALL);
    hoop->OnTriggerEnter(ballCollider);
    EXPECT_TRUE(hoop->m_effect->IsPlaying());
}

// ---------------------------------------------------------------- the ball

// A runner that counts the keys it is handed.
class KeyCounter : public CharacterEntity {
public:
    // A count and not a flag, so a key handed over twice also fails the test.
    int keys = 0;
    void CollectKey(GameObject*) override { ++keys; }
};

TEST(BasketBallKeys, OnlyThePlayersBallTakesAKey) {
    Engine::Runtime rt;
    struct Case {
        bool player;
        const char* tag;
        int keys;
    };
    // The second and third cases each differ from the first in one point, the owner or the tag, so
    // a failure tells which condition was lost.
    for (const Case& c : {Case{true, "Key", 1}, Case{false, "Key", 0}, Case{true, "Coin", 0}}) {
        Engine::BuildScope scope;
        auto* owner = GameObject::Create("Runner")->AddComponent<KeyCounter>();
        owner->m_isPlayer = c.player;
        GameObject* ballGo = Engine::Instantiate(Content::BallTemplate());
        auto* ball = ballGo->GetComponent<BasketBall>();
        // The owner must be known before the trigger fires, because the same contact counts or not
        // depending on whose ball it is.
        ball->SetOwned(owner);
        GameObject* key = GameObject::Create("Key");
        key->SetTag(c.tag);
        auto* trigger = key->AddComponent<Engine::BoxCollider>(glm::vec3(0.5f));
        ballGo->GetComponent<BasketBallCollider>()->OnTriggerEnter(trigger);
        EXPECT_EQ(owner->keys, c.keys) << c.tag << (c.player ? " player" : " opponent");
    }
}

TEST(BasketBallTrail, TheTrailLookFollowsTheCombo) {
    Engine::Runtime rt;
    Engine::BuildScope scope;
    auto* ball = Engine::Instantiate(Content::BallTemplate())->GetComponent<BasketBall>();
    ASSERT_EQ(ball->m_trails.size(), 4u);
    // The trail shown is the combo capped at 3, the last index: combo 2 shows trail 2, while 4 and
    // 7 both show trail 3.
    for (auto [combo, shown] : {std::pair{0, 0}, {2, 2}, {3, 3}, {4, 3}, {7, 3}}) {
        ball->m_combo = combo;
        ball->ShowTrail();
        // The same ball goes through all the combos, so every trail is checked: one left on from
        // the previous combo would fail here.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(ball->m_trails[i]->activeSelf(), static_cast<int>(i) == shown) << "combo " << combo;
    }
}

} // namespace
