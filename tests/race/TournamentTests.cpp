// One tournament followed from its first round to its last: the same opponents come back in
// every round (name, country, body and colour), minus those who did not qualify.
#include "RaceFixture.h"

#include "platform/render/MeshRenderer.h"
#include "racers/OppPlayer.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

struct Rival {
    std::string name;
    int country = -1, body = -1;
    glm::vec4 colour{0.0f};
    bool operator==(const Rival& o) const {
        return std::tie(name, country, body) == std::tie(o.name, o.country, o.body) && colour == o.colour;
    }
    bool operator<(const Rival& o) const { return name < o.name; }
};

std::vector<Rival> Rivals(const LevelEntity& level, int maxRank) {
    std::vector<Rival> out;
    for (const auto& o : level.m_oppCharacters) {
        if (o->GetRank() > maxRank) continue;
        out.push_back({o->m_saveUser.name, o->m_saveUser.id, o->m_saveUser.prefabID,
                       o->m_skinnedMeshRenderer->materials[0]->color});
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(RaceFixture, ATournamentKeepsItsQualifiedOpponentsThroughEveryRound) {
    const int level = 15; // five rounds, from five rivals down to one
    Boot(level, 0);
    Frames(2); // the level sets itself up at the race's first frame
    const int rounds = Randomizer::GetRaceRoundNumber(level);
    ASSERT_GE(rounds, 3);
    std::vector<Rival> qualified;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_EQ(UserData::GetLastRound(), round);
        const std::vector<Rival> field = Rivals(*Level(), 1000);
        ASSERT_FALSE(field.empty());
        for (const Rival& r : field)
            EXPECT_FALSE(r.name.empty()) << "round " << round;
        if (round > 0) {
            EXPECT_EQ(field, qualified) << "round " << round << " races who went through";
        }
        StartRace();
        ASSERT_EQ(PlayRace([](int) { return true; }, /*sprint=*/true), LevelManager::Result::Won)
            << "round " << round;
        if (round + 1 == rounds) break;
        ASSERT_TRUE(RunUntil([&] { return Lm()->AreWinUsersRecorded(); }, 60.0f))
            << "every qualifying place taken";
        qualified = Rivals(*Level(), Lm()->GetRankToWin());
        EXPECT_EQ(qualified.size(), field.size() - 1) << "one goes out each round";
        NextRace();
    }
    EXPECT_EQ(UserData::GetLastLevel(), level + 1);
}

// Moving on before the last qualifier is home takes the places from the standings as they
// are; running ranks can tie then, and the places still go to exactly as many opponents as
// qualify, the finished first.
TEST_F(RaceFixture, QualifiersTakenEarlyFillEveryPlaceEvenWhenRunningRanksTie) {
    Boot(3, 0); // four rounds: four runners go through the first
    StartRace();
    Frames(5);
    LevelEntity* level = Level();
    ASSERT_GE(level->GetOppCharacterCount(), 3);
    const int places = Lm()->GetRankToWin();
    ASSERT_GE(places, 2);
    P()->SetFinishRank(0, 0.0f);
    CharacterEntity* home = level->GetOppCharacterByIndex(level->GetOppCharacterCount() - 1);
    home->SetFinishRank(1, 0.0f);
    for (int i = 0; i + 1 < level->GetOppCharacterCount(); ++i)
        level->GetOppCharacterByIndex(i)->SetRank(2); // everyone still out ties
    level->UpdateWinUsers();
    const auto& saved = UserData::Users().m_list;
    ASSERT_EQ(static_cast<int>(saved.size()), places) << "every qualifying place is filled";
    EXPECT_EQ(saved.front().name, home->m_saveUser.name) << "the finished opponent goes through first";
}
