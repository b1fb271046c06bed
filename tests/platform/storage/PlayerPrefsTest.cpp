// The static settings facade and the switching of its current store.
#include "platform/storage/PlayerPrefs.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/SettingsStore.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using Engine::PlayerPrefs;

TEST(PlayerPrefs, FacadeOverTheCurrentStore) {
    PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_LEVEL", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("USD_NUMBER", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_NAME", "PLAYER"), "PLAYER");
    PlayerPrefs::SetInt("LAST_LEVEL", 4);
    PlayerPrefs::SetFloat("USD_NUMBER", 1.25f);
    PlayerPrefs::SetString("PLAYER_NAME", "Jacob");
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_LEVEL", 1), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("USD_NUMBER"), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_NAME"), "Jacob");
    EXPECT_TRUE(PlayerPrefs::HasKey("LAST_LEVEL"));
    PlayerPrefs::DeleteKey("LAST_LEVEL");
    EXPECT_FALSE(PlayerPrefs::HasKey("LAST_LEVEL"));

    const uint64_t generation = PlayerPrefs::Generation();
    PlayerPrefs::DeleteAll();
    EXPECT_NE(PlayerPrefs::Generation(), generation);
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAYER_NAME"));
}

TEST(PlayerPrefs, SwitchingStores) {
    TempDir dir;
    PlayerPrefs::OpenFolder(dir.path());
    PlayerPrefs::SetInt("COIN_NUMBER", 70);
    const uint64_t generation = PlayerPrefs::Generation();
    auto previous = PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory());
    EXPECT_NE(PlayerPrefs::Generation(), generation);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->GetInt("COIN_NUMBER"), 70);
    EXPECT_FALSE(PlayerPrefs::HasKey("COIN_NUMBER"));
    previous.reset();

    PlayerPrefs::Close(); // a fresh in-memory store stands in
    EXPECT_FALSE(PlayerPrefs::HasKey("COIN_NUMBER"));
    PlayerPrefs::SetInt("x", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);

    PlayerPrefs::OpenFolder(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("COIN_NUMBER"), 70);
    PlayerPrefs::Close();
}

namespace {
// Runs `inFrame` from a behaviour's Update, then the rest of the frame.
struct Writer : Engine::Behaviour {
    std::function<void()> inFrame;
    void Update() override {
        if (inFrame) inFrame();
    }
};
} // namespace

// The writes of a few frames land together: a process that dies before the landing leaves
// none of them, one that dies after it has them all, and replacing the store or asking how many
// writes failed lands them at once.
TEST(PlayerPrefs, GatheredWritesLandTogether) {
    enum class Die { MidFrame, BeforeTheLanding, AfterTheLanding, AfterReplacingTheStore, AfterCounting };
    const struct {
        Die die;
        int level, coins; // what a fresh look at the file finds
    } cases[] = {{Die::MidFrame, 4, 10},
                 {Die::BeforeTheLanding, 4, 10},
                 {Die::AfterTheLanding, 5, 30},
                 {Die::AfterReplacingTheStore, 5, 30},
                 {Die::AfterCounting, 5, 30}};
    for (const auto& c : cases) {
        TempDir dir;
        {
            auto store = Engine::SettingsStore::OpenInFolder(dir.path());
            store->SetInt("LAST_LEVEL", 4);
            store->SetInt("COIN_NUMBER", 10);
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Engine::Runtime rt;
            PlayerPrefs::OpenFolder(dir.path());
            double now = 0.0; // half a second passes at each look: six frames are over a tenth
            rt.AddSubsystem<Engine::FrameWrites>([&now] { return now += 0.5; });
            auto* w = Engine::GameObject::Create("Writer")->AddComponent<Writer>();
            w->inFrame = [&] {
                w->inFrame = nullptr;
                PlayerPrefs::SetInt("LAST_LEVEL", 5);
                for (int coin = 0; coin < 20; ++coin) // every landing coin adds one
                    PlayerPrefs::SetInt("COIN_NUMBER", PlayerPrefs::GetInt("COIN_NUMBER") + 1);
                if (PlayerPrefs::GetInt("COIN_NUMBER") != 30) _exit(3); // the frame reads its own writes
                if (c.die == Die::MidFrame) _exit(0);
            };
            const int frames = c.die == Die::AfterTheLanding ? Engine::FrameWrites::kFramesPerLanding
                                                             : Engine::FrameWrites::kFramesPerLanding - 1;
            for (int f = 0; f < frames; ++f)
                rt.Tick(1.0f / 60.0f);
            if (c.die == Die::AfterReplacingTheStore)
                PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory());
            if (c.die == Die::AfterCounting && PlayerPrefs::FailedWrites() != 0) _exit(4);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0)
            << "3: the frame did not read back what it wrote, 4: a write failed";
        auto store = Engine::SettingsStore::OpenInFolder(dir.path());
        EXPECT_EQ(store->GetInt("LAST_LEVEL"), c.level) << static_cast<int>(c.die);
        EXPECT_EQ(store->GetInt("COIN_NUMBER"), c.coins) << static_cast<int>(c.die);
    }
}

// Six frames are not enough when they pass within a tenth of a second (a headless game runs
// thousands a second): the writes wait for the first frame to end after it.
TEST(PlayerPrefs, GatheredWritesWaitForATenthOfASecondAsWellAsSixFrames) {
    struct Case {
        double secondsPerFrame;
        int landsAtFrame; // 1-based
    } cases[] = {{0.0, 0}, {1.0 / 6000.0, 0}, {0.015, 8}, {0.03, 6}, {1.0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsPerFrame);
        Engine::Runtime rt;
        double now = 0.0;
        rt.AddSubsystem<Engine::FrameWrites>([&now] { return now; });
        auto* w = Engine::GameObject::Create("Writer")->AddComponent<Writer>();
        w->inFrame = [w] {
            w->inFrame = nullptr;
            PlayerPrefs::SetInt("LAST_LEVEL", 5);
        };
        int landed = 0;
        for (int frame = 1; frame <= 12 && !landed; ++frame) {
            now += c.secondsPerFrame;
            rt.Tick(1.0f / 60.0f);
            if (!PlayerPrefs::HasGatheredWrites()) landed = frame;
        }
        EXPECT_EQ(landed, c.landsAtFrame);
        EXPECT_EQ(PlayerPrefs::GetInt("LAST_LEVEL"), 5); // read back either way
    }
}
