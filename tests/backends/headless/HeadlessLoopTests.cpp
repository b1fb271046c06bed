// The windowless frame loop: how many frames it runs, at which step, and what stops it.
#include "backends/headless/HeadlessLoop.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Counts frames and asks to quit at a given one.
class Quitter : public Behaviour {
public:
    int m_frames = 0;
    // The count is already 1 in the first Update, so the default of -1 is not met and the
    // component just counts frames. A test that wants a quit sets a positive number.
    int m_quitAt = -1;
    void Update() override {
        if (++m_frames == m_quitAt) Application::Quit();
    }
};
} // namespace

TEST(HeadlessLoop, RunsTheFrameLimitAtTheFixedStep) {
    struct Case {
        float frameStep;
        int targetFrameRate;
        float expectedStep;
    };
    // A positive frameStep wins over the target rate: 0.05 at 30 fps still steps by 0.05. Zero or
    // a negative step falls back to one over the target rate, and if that rate is not positive
    // either, as with -1 and 0 here, to 1/60 of a second.
    const Case cases[] = {
        {0.0f, -1, 1.0f / 60.0f}, {0.0f, 30, 1.0f / 30.0f}, {0.05f, 30, 0.05f}, {-1.0f, 0, 1.0f / 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameStep << " at " << c.targetFrameRate << " fps");
        Runtime rt;
        rt.targetFrameRate = c.targetFrameRate;
        auto* counter = GameObject::Create("Counter")->AddComponent<Quitter>();
        Headless::LoopOptions opts;
        opts.maxFrames = 90;
        opts.frameStep = c.frameStep;
        EXPECT_EQ(Headless::RunLoop(rt, opts), 90u);
        EXPECT_EQ(counter->m_frames, 90);
        EXPECT_EQ(Time::frameCount(), 90u);
        // At 30 fps, 90 frames must come to 3 seconds however fast the test runs. The tolerance is
        // wider than the one for a single step because adding up 90 float steps gathers rounding
        // error.
        EXPECT_NEAR(Time::time(), 90.0f * c.expectedStep, 1e-3f)
            << "game time counts frames, not the wall clock";
        EXPECT_NEAR(Time::deltaTime(), c.expectedStep, 1e-6f);
    }
    EXPECT_FLOAT_EQ(Headless::FrameStepFor(50), 0.02f);
}

TEST(HeadlessLoop, StopsWhenTheGameQuitsOrTheCallerSaysSo) {
    {
        Runtime rt;
        GameObject::Create("Q")->AddComponent<Quitter>()->m_quitAt = 7;
        Headless::LoopOptions opts; // no frame limit: runs until the quit
        EXPECT_EQ(Headless::RunLoop(rt, opts), 7u) << "the quitting frame is the last";
    }
    {
        Runtime rt;
        Headless::LoopOptions opts;
        opts.maxFrames = 100;
        std::vector<uint64_t> seen;
        // The return value says whether to go on. Frame 12 answers false and still counts as run,
        // so the loop ends at 12, well short of the limit of 100, and the callback has seen the
        // numbers 1 to 12.
        opts.afterFrame = [&](uint64_t frame) {
            seen.push_back(frame);
            return frame < 12;
        };
        EXPECT_EQ(Headless::RunLoop(rt, opts), 12u);
        ASSERT_EQ(seen.size(), 12u);
        EXPECT_EQ(seen.front(), 1u);
        EXPECT_EQ(seen.back(), 12u);
    }
}

TEST(HeadlessLoop, ASceneRequestedBeforeTheLoopRunsFromTheFirstFrame) {
    Runtime rt;
    SceneManager::RegisterScene("Boot", [] { GameObject::Create("BootObject")->AddComponent<Quitter>(); });
    // This comes before RunLoop on purpose: with a limit of one frame, the scene has to be built
    // ahead of that frame's update for the object to have counted 1.
    SceneManager::LoadScene("Boot");
    Headless::LoopOptions opts;
    opts.maxFrames = 1;
    EXPECT_EQ(Headless::RunLoop(rt, opts), 1u);
    GameObject* boot = GameObject::Find("BootObject");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->GetComponent<Quitter>()->m_frames, 1) << "updated in frame 1, not built at its end";
}
