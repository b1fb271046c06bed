// The track's pickups, the gift coin and the key, played through the real race scene.
#include "content/race/Levels.h"
#include "modes/PickupEntity.h"
#include "modes/PickupHandler.h"
#include "modes/TraceGift.h"
#include "modes/UIKeys.h"
#include "platform/physics/Collider.h"
#include "questions/AnswerGate.h"
#include "racers/OppPlayer.h"
#include "tests/race/RaceFixture.h"

#include <algorithm>
#include <vector>

namespace {

// A plain running level far enough on to have three or more gates (pickups and keys need
// them); with `key`, one whose first round gets a key.
int LevelWithGates(bool key) {
    for (int l = 2000; l < 3000; ++l)
        if (Content::ModeForLevel(l) == LevelMode::Normal && Randomizer::GetLength(l, 0) >= 3 &&
            Randomizer::ShouldSpawnKey(l, 0) == key)
            return l;
    return -1;
}

class PickupTest : public RaceFixture {
public:
    // Boots into the race scene and lets it set the race up.
    void BootRace(int level, bool bonus = false) {
        Boot(level, 0, true, 7, bonus);
        Frames(2);
    }
    PickupHandler* Handler() const { return Lm()->m_pickupHandler.Get(); }
    PickupEntity* PickupOf(PickupEntity::Type type) const {
        for (const auto& p : Handler()->m_pickups)
            if (p && p->m_type == type) return p.Get();
        return nullptr;
    }
    // Sets `what` down a few steps ahead of the player's runner, in its lane, so the runner
    // runs into it.
    void PutAhead(Engine::Transform* what, float ahead = 4.0f) {
        const glm::vec3 p = P()->transform()->position();
        what->SetPosition({p.x, 0.0f, p.z + ahead});
    }
    // A thing touched by the runner as it runs on.
    bool RunInto(const std::function<bool()>& taken) { return RunUntil(taken, 3.0f); }
};

TEST_F(PickupTest, FreezeStopsEveryOpponentUntilTheRaceEnds) {
    const int level = LevelWithGates(false);
    ASSERT_GT(level, 0);
    BootRace(level);
    StartRace();
    ASSERT_GE(Level()->GetOppCharacterCount(), 2);
    Frames(30); // everyone under way
    PickupEntity* freeze = PickupOf(PickupEntity::Type::Freezing);
    ASSERT_NE(freeze, nullptr);
    PutAhead(freeze->transform());
    ASSERT_TRUE(RunInto([&] { return !freeze->gameObject()->activeSelf(); }))
        << "the runner never touched it";
    EXPECT_TRUE(Handler()->GetSkill(PickupEntity::Type::Freezing)->IsActived());

    std::vector<float> zs;
    for (const auto& o : Level()->m_oppCharacters) {
        EXPECT_TRUE(o->IsFreezing());
        zs.push_back(o->transform()->position().z);
    }
    Frames(180);
    for (size_t i = 0; i < zs.size(); ++i)
        EXPECT_NEAR(Level()->m_oppCharacters[i]->transform()->position().z, zs[i], 1e-3f) << "opponent " << i;

    // Nobody else runs: the player wins, and the opponents are let go once it is over.
    EXPECT_EQ(PlayRace(true), LevelManager::Result::Won);
    EXPECT_EQ(P()->GetFinishRank(), 0);
    EXPECT_FALSE(Handler()->GetSkill(PickupEntity::Type::Freezing)->IsActived());
    for (const auto& o : Level()->m_oppCharacters)
        EXPECT_FALSE(o->IsFreezing());
}

// Frozen opponents are statues that stop nobody: one frozen in the player's way at a gate
// would pin it against the wall for the rest of the race.
TEST_F(PickupTest, AFrozenOpponentStopsNobodyAndIsSolidAgainAfterTheRace) {
    const int level = LevelWithGates(false);
    ASSERT_GT(level, 0);
    BootRace(level);
    StartRace();
    Frames(30);
    PickupEntity* freeze = PickupOf(PickupEntity::Type::Freezing);
    ASSERT_NE(freeze, nullptr);
    PutAhead(freeze->transform());
    ASSERT_TRUE(RunInto([&] { return !freeze->gameObject()->activeSelf(); }));
    OppPlayer* statue = Level()->m_oppCharacters.front().Get();
    ASSERT_TRUE(statue->IsFreezing());
    auto solids = [statue] {
        int n = 0;
        for (const Engine::Collider* c : statue->gameObject()->GetComponentsInChildren<Engine::Collider>())
            n += !c->isTrigger();
        return n;
    };
    EXPECT_EQ(solids(), 0);
    // Right in the runner's lane, a little ahead: the runner goes on through.
    statue->transform()->SetPosition(P()->transform()->position() + glm::vec3(0.0f, 0.0f, 2.0f));
    const float start = P()->transform()->position().z;
    RunUntil([] { return false; }, 1.0f);
    EXPECT_GT(P()->transform()->position().z, start + 3.0f) << "the frozen opponent held the runner up";

    EXPECT_EQ(PlayRace(true), LevelManager::Result::Won);
    EXPECT_FALSE(statue->IsFreezing());
    EXPECT_GT(solids(), 0) << "a runner let go is a body again";
}

TEST_F(PickupTest, SpeedUpRaisesTheSprintOnceAndEndsWithTheRace) {
    const int level = LevelWithGates(false);
    ASSERT_GT(level, 0);
    BootRace(level);
    StartRace();
    Frames(30);
    EXPECT_LT(P()->m_sprintSpeed, 0.5f); // nobody holds the screen
    PickupEntity* speed = PickupOf(PickupEntity::Type::SpeedUp);
    ASSERT_NE(speed, nullptr);
    PutAhead(speed->transform());
    ASSERT_TRUE(RunInto([&] { return !speed->gameObject()->activeSelf(); }));
    Frames(20);
    EXPECT_TRUE(P()->m_speedUp);
    EXPECT_GT(P()->m_sprintSpeed, 2.9f);
    const float z0 = P()->transform()->position().z;
    Frames(30);
    // Forward speed grows by 30 % of the sprint: well above the plain 11 units a second.
    EXPECT_GT((P()->transform()->position().z - z0) * 2.0f, 18.0f);

    // A second touch of the same pickup changes nothing.
    EXPECT_FALSE(speed->Collect());
    P()->CollectPickup(speed->gameObject());
    EXPECT_TRUE(Handler()->GetSkill(PickupEntity::Type::SpeedUp)->IsActived());

    PlayRace(true);
    EXPECT_FALSE(P()->m_speedUp);
    EXPECT_FALSE(Handler()->GetSkill(PickupEntity::Type::SpeedUp)->IsActived());
}

TEST_F(PickupTest, GiftCoinPaysFiftyOnce) {
    BootRace(LevelWithGates(false));
    TraceGift* gift = Lm()->m_giftHandler.Get();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->gameObject()->activeInHierarchy());
    StartRace();
    // It flies off down the track by itself.
    const float z0 = gift->transform()->position().z;
    Frames(60);
    EXPECT_GT(gift->transform()->position().z, z0 + 5.0f);

    const int coins = UserData::GetCoins();
    const glm::vec3 p = P()->transform()->position();
    gift->transform()->SetPosition({p.x, 1.3f, p.z + 0.5f}); // it flies on a little faster than a runner
    ASSERT_TRUE(RunUntil([&] { return gift->IsCollected(); }, 2.0f)) << "the runner never caught it";
    EXPECT_EQ(UserData::GetCoins(), coins + TraceGift::GIFT_COINS);
    EXPECT_FALSE(gift->m_coinTM->gameObject()->activeSelf());
    const glm::vec3 caughtAt = gift->transform()->position();

    // Another contact in the same race pays nothing, and the caught gift stays put.
    P()->CollectCoin(gift->m_coinTM->gameObject());
    Frames(30);
    EXPECT_EQ(UserData::GetCoins(), coins + TraceGift::GIFT_COINS);
    EXPECT_EQ(gift->transform()->position(), caughtAt);
}

TEST_F(PickupTest, GiftCoinStaysHomeInTheBonusLevel) {
    BootRace(5, true);
    ASSERT_TRUE(Level()->IsSpecialMode());
    EXPECT_FALSE(Lm()->m_giftHandler->gameObject()->activeInHierarchy());
    for (const auto& pk : Handler()->m_pickups)
        EXPECT_FALSE(pk->gameObject()->activeSelf());
}

TEST_F(PickupTest, PickupsStandWhereTheLevelPlacesThem) {
    BootRace(LevelWithGates(false));
    LevelEntity* lv = Level();
    const int n = lv->GetQuesNumber();
    ASSERT_GE(n, 3);
    for (const auto& pk : Handler()->m_pickups) {
        SCOPED_TRACE(pk->gameObject()->name());
        EXPECT_TRUE(pk->gameObject()->activeSelf());
        const glm::vec3 p = pk->transform()->position();
        // In the gap after one of the middle gates, never the first or the last two.
        int at = -1;
        for (int i = 0; i + 1 < n; ++i)
            if (p.z > lv->GetQuestionByIndex(i)->transform()->position().z &&
                p.z < lv->GetQuestionByIndex(i + 1)->transform()->position().z)
                at = i;
        ASSERT_GE(at, 1);
        EXPECT_LE(at, std::max(1, n - 3));
        const QuestionGate* gate = lv->GetQuestionByIndex(at);
        const float z = gate->transform()->position().z;
        const float u = (p.z - z) / (lv->GetQuestionByIndex(at + 1)->transform()->position().z - z);
        if (pk->m_type == PickupEntity::Type::SpeedUp) {
            EXPECT_NEAR(u, 0.25f, 1e-4f);
        } else {
            EXPECT_TRUE(u >= 0.35f - 1e-4f && u <= 0.8f + 1e-4f) << u;
            EXPECT_EQ(at, lv->m_pickupIndex); // placed last, it keeps the key off its gap
        }
        // The middle of the track or in line with one of the gate's two sides.
        const float xs[] = {0.0f, gate->m_leftGate->transform()->position().x,
                            gate->m_rightGate->transform()->position().x};
        EXPECT_NE(std::find(std::begin(xs), std::end(xs), p.x), std::end(xs)) << p.x;
    }
}

TEST_F(PickupTest, ShortLevelsKeepPickupsOutOfReach) {
    // Below level 1000 a round has one or two gates: the first plain running level past the
    // first race.
    int level = 2;
    while (Content::ModeForLevel(level) != LevelMode::Normal)
        ++level;
    BootRace(level);
    ASSERT_LT(Level()->GetQuesNumber(), 3);
    for (const auto& pk : Handler()->m_pickups)
        EXPECT_GT(pk->transform()->position().z, 100000.0f);
}

TEST_F(PickupTest, KeyAddsToTheRowOnceAndIsNotPlacedOnAReplay) {
    const int level = LevelWithGates(true);
    ASSERT_GT(level, 0);
    BootRace(level);
    Engine::GameObject* key = Handler()->m_key.Get();
    ASSERT_TRUE(key->activeSelf()) << "the key is placed on this round";
    EXPECT_LT(key->transform()->position().z, 100000.0f);
    EXPECT_EQ(UserData::GetKeys(), 0);
    StartRace();
    Frames(30);
    PutAhead(key->transform());
    ASSERT_TRUE(RunInto([&] { return !key->activeSelf(); })) << "the runner never touched it";
    EXPECT_EQ(UserData::GetKeys(), 1);
    EXPECT_TRUE(UserData::IsKeyGot());

    // The row comes up and the new key lands in its first slot, then the row goes.
    UIKeys* row = Handler()->m_uiKeys.Get();
    EXPECT_TRUE(row->gameObject()->activeSelf());
    EXPECT_FALSE(row->m_keys[0]->IsShown());
    Frames(40);
    EXPECT_TRUE(row->m_keys[0]->IsShown());
    EXPECT_FALSE(row->m_keys[1]->IsShown());
    EXPECT_TRUE(RunUntil([&] { return !row->gameObject()->activeSelf(); }, 2.0f));

    // The key is taken once: a second touch adds nothing.
    P()->CollectKey(key);
    EXPECT_EQ(UserData::GetKeys(), 1);

    // Played again, the round has no key.
    NextRace();
    ASSERT_EQ(UserData::GetLastLevel(), level);
    EXPECT_FALSE(Handler()->m_key->activeSelf());
    EXPECT_EQ(UserData::GetKeys(), 1);
}

struct KeyCase {
    const char* what;
    int level;
    int keys;
    bool placed;
};

class KeyPlacingTest : public PickupTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPlacingTest, KeyIsPlacedOnlyOnKeyRoundsWithRoomInTheRow) {
    const KeyCase& c = GetParam();
    ASSERT_GT(c.level, 0);
    UserData::SetKeys(c.keys);
    BootRace(c.level);
    EXPECT_EQ(Handler()->m_key->activeSelf(), c.placed);
    EXPECT_FALSE(Handler()->m_uiKeys->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Rounds, KeyPlacingTest,
                         ::testing::Values(KeyCase{"KeyRound", LevelWithGates(true), 2, true},
                                           KeyCase{"FullRow", LevelWithGates(true), 3, false},
                                           KeyCase{"RoundWithoutKey", LevelWithGates(false), 0, false},
                                           KeyCase{"FirstLevel", 1, 0, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.what; });

} // namespace
