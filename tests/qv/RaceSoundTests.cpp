// A real race heard through a capturing backend: the home page's music, the race's music,
// the crash and the wrong-answer buzz in the frame the runner hits the wall, a chime for each
// right answer, the fanfare at the finish and a ping as the won coins land.
#include "platform/audio/AudioSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/QVMusicSave.h"
#include "progress/UIGiveCoinHandler.h"
#include "tests/race/RaceFixture.h"
#include "ui/UIHandler.h"
#include "ui/UIWin.h"

#include <string>
#include <vector>

namespace {

class Capture final : public Engine::AudioBackend {
public:
    struct Voice {
        std::string name;
        float at;  // game time when it started
        int coins; // the wallet then
        bool loop, stopped = false;
        float stoppedAt = -1.0f;
    };
    std::vector<Voice> voices;

    uint32_t Start(const Engine::AudioClipPtr& clip, float, float, bool loop) override {
        voices.push_back({clip ? clip->name : "", Engine::Time::time(), UserData::GetCoins(), loop});
        return static_cast<uint32_t>(voices.size());
    }
    void Stop(uint32_t voice) override {
        if (voice == 0 || voice > voices.size()) return;
        voices[voice - 1].stopped = true;
        voices[voice - 1].stoppedAt = Engine::Time::time();
    }
    void SetVolume(uint32_t, float) override {}
    void SetPaused(bool) override {}
    void SetMasterVolume(float) override {}
    const char* Name() const override { return "capture"; }

    // Copies: the record grows while the race plays on.
    std::vector<Voice> Named(const std::string& name) const {
        std::vector<Voice> out;
        for (const Voice& v : voices)
            if (v.name == name) out.push_back(v);
        return out;
    }
};

} // namespace

TEST_F(RaceFixture, ARaceIsHeardAtItsMoments) {
    auto owned = std::make_unique<Capture>();
    Capture* cap = owned.get();
    Engine::Audio::System().SetBackend(std::move(owned));
    Boot(12, 1); // two gates
    Frames(2);
    ASSERT_EQ(cap->Named("MusicHome").size(), 1u) << "music on the home page";
    EXPECT_TRUE(cap->Named("MusicHome")[0].loop);

    Level()->SetFreezing();
    StartRace();
    const std::vector<Capture::Voice> race = cap->Named("MusicRace");
    ASSERT_EQ(race.size(), 1u);
    EXPECT_TRUE(cap->Named("MusicHome")[0].stopped) << "one loop at a time";
    EXPECT_FALSE(cap->Named("Whoosh").empty()) << "the camera's swoop";

    // The first gate answered wrong: the crash and the buzz come as the runner hits the wall.
    ASSERT_TRUE(ApproachGate(20.0f));
    Swipe(!P()->GetCurrQuestion()->IsLeftCorrect());
    EXPECT_TRUE(cap->Named("Crash").empty()) << "nothing before the wall";
    ASSERT_TRUE(RunUntil([&] { return P()->IsState(CharacterEntity::STATE::CRASH); }, 10.0f));
    const float crashAt = Engine::Time::time();
    ASSERT_EQ(cap->Named("Crash").size(), 1u);
    ASSERT_EQ(cap->Named("Wrong").size(), 1u);
    // In the frame of the crash (the physics step inside it keeps its own clock).
    EXPECT_NEAR(cap->Named("Crash")[0].at, crashAt, kStep);
    EXPECT_NEAR(cap->Named("Wrong")[0].at, crashAt, kStep);
    EXPECT_TRUE(cap->Named("Correct").empty()) << "getting up through the right gate earns no chime";

    // The rest answered right, against rivals that stood still from the start: a won race.
    int gates = 0;
    const QuestionGate* last = P()->GetCurrQuestion();
    ASSERT_EQ(PlayRace(
                  [&](int) {
                      if (P()->GetCurrQuestion() != last) ++gates;
                      last = P()->GetCurrQuestion();
                      return true;
                  },
                  false),
              LevelManager::Result::Won);
    const std::vector<Capture::Voice> right = cap->Named("Correct");
    ASSERT_GT(gates, 0);
    EXPECT_EQ(static_cast<int>(right.size()), gates) << "one chime per gate passed right";
    EXPECT_EQ(cap->Named("Crash").size(), 1u);
    EXPECT_TRUE(cap->Named("Lose").empty());
    ASSERT_EQ(cap->Named("Finish").size(), 1u);
    const float finishAt = cap->Named("Finish")[0].at;
    for (const Capture::Voice& v : right)
        EXPECT_LT(v.at, finishAt);
    ASSERT_EQ(cap->Named("MusicRace").size(), 1u);
    EXPECT_FLOAT_EQ(cap->Named("MusicRace")[0].stoppedAt, finishAt) << "the music gives way to the fanfare";

    // Coins flown to the counter ping as they land, each after its share is credited.
    ASSERT_TRUE(UIHandler::I->IsMenuEnabled<UIWin>());
    UIGiveCoinHandler* fly = UIHandler::I->GetMenu<UIWin>()->m_coinHandler.Get();
    ASSERT_TRUE(fly);
    ASSERT_TRUE(RunUntil([&] { return fly->IsDone(); }, 6.0f));
    const size_t pingsBefore = cap->Named("Coin").size();
    const int wallet = UserData::GetCoins();
    fly->GiveDiamonds(glm::vec3(0.0f), 40, false);
    EXPECT_EQ(cap->Named("Coin").size(), pingsBefore) << "nothing lands at once";
    ASSERT_TRUE(RunUntil([&] { return fly->IsDone(); }, 6.0f));
    const std::vector<Capture::Voice> pings = cap->Named("Coin");
    ASSERT_GT(pings.size(), pingsBefore);
    for (size_t i = pingsBefore; i < pings.size(); ++i)
        EXPECT_GT(pings[i].coins, wallet);
    EXPECT_EQ(UserData::GetCoins(), wallet + 40);
}

TEST_F(RaceFixture, WithTheMusicSwitchOffARaceHasEffectsButNoMusic) {
    auto owned = std::make_unique<Capture>();
    Capture* cap = owned.get();
    Engine::Audio::System().SetBackend(std::move(owned));
    Engine::PlayerPrefs::SetInt(QVMusicSave::MUSIC_ON, 0);
    Boot(10);
    StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    Swipe(!P()->GetCurrQuestion()->IsLeftCorrect());
    ASSERT_TRUE(RunUntil([&] { return P()->IsState(CharacterEntity::STATE::CRASH); }, 10.0f));
    EXPECT_EQ(cap->Named("Crash").size(), 1u);
    EXPECT_TRUE(cap->Named("MusicHome").empty());
    EXPECT_TRUE(cap->Named("MusicRace").empty());
    QVMusicSave::ToggleMusic(); // switched on in the middle of a race: the race's loop starts
    ASSERT_EQ(cap->Named("MusicRace").size(), 1u);
    EXPECT_FALSE(cap->Named("MusicRace")[0].stopped);
    QVMusicSave::ToggleMusic();
    EXPECT_TRUE(cap->Named("MusicRace")[0].stopped);
}
