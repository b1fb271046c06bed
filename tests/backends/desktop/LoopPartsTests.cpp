/*
 * Exercises the pieces around the desktop frame loop that need no real window: frame-time
 * statistics, pointer and key translation, screenshot writing, and how the window mode gives up
 * when no display answers. Where a rule has several cases, a test walks a table of inputs and
 * expected results. The display tests change environment variables, which belong to the whole
 * process, so a scoped guard puts them back before later cases run.
 */
#include "apps/quizzaroo/WindowMode.h"
#include "backends/desktop/FrameTimes.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/Window.h"

#include "platform/runtime/Runtime.h"
#include "tests/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace Desktop;

// A percentile here is a recorded sample, never an interpolated value: the rank is the percentage
// of the sample count, rounded up and at least 1. With 100 samples the median is rank 50, so
// 0.050, and 0 percent still gives the smallest. No samples gives 0.
TEST(FrameTimes, NearestRankPercentiles) {
    FrameTimes t;
    // Samples go in from longest to shortest, so an answer taken in arrival order would fail.
    EXPECT_EQ(t.Median(&FrameSample::frame), 0.0);
    for (int i = 100; i >= 1; --i)
        t.Add({i * 0.001, 0.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(t.Median(&FrameSample::frame), 0.050);
    EXPECT_DOUBLE_EQ(t.Percentile(&FrameSample::frame, 99.0), 0.099);
    EXPECT_DOUBLE_EQ(t.Percentile(&FrameSample::frame, 100.0), 0.100);
    EXPECT_DOUBLE_EQ(t.Percentile(&FrameSample::frame, 0.0), 0.001);
    // With 101 samples the median rank is 50.5 rounded up to 51, and p99 is 99.99 rounded up to
    // 100, which is still the 0.100 sample and not the hitch.
    t.Add({1.0, 0.0, 0.0, 0.0}); // one long hitch moves p99, not the median
    EXPECT_DOUBLE_EQ(t.Median(&FrameSample::frame), 0.051);
    EXPECT_DOUBLE_EQ(t.Percentile(&FrameSample::frame, 99.0), 0.100);
    EXPECT_NE(t.Report().find("p99"), std::string::npos);
}

TEST(PointerMapping, PositionsAreFramebufferPixelsFromTheBottomLeft) {
    struct Case {
        double x, y;
        int ww, wh, fw, fh;
        float sx, sy;
    };
    // Each axis is scaled by framebuffer size over window size, after y is flipped. In the dense
    // case x is 100 * 1080 / 540 = 200 and y is (960 - 200) * 1920 / 960 = 1520. A zero window
    // size scales by 1 instead of dividing by zero.
    const Case cases[] = {
        {0, 0, 540, 960, 540, 960, 0, 960},          // top-left corner
        {540, 960, 540, 960, 540, 960, 540, 0},      // bottom-right
        {100, 200, 540, 960, 1080, 1920, 200, 1520}, // a screen twice as dense
        {10, 10, 0, 0, 0, 0, 10, -10},               // a minimised window keeps numbers finite
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        Window::WindowToScreen(c.x, c.y, c.ww, c.wh, c.fw, c.fh, x, y);
        EXPECT_FLOAT_EQ(x, c.sx);
        EXPECT_FLOAT_EQ(y, c.sy);
    }
}

TEST(Screenshot, RefusesWhatItCannotWrite) {
    const TempDir dir;
    std::string error;
    EXPECT_FALSE(WritePng((dir / "empty.png").string(), 0, 0, {}, &error));
    EXPECT_FALSE(error.empty());
    // Four bytes are one whole pixel, enough for the 1 by 1 images but not for 2 by 2, which needs
    // 16.
    const std::vector<uint8_t> pixel(4, 255);
    EXPECT_FALSE(WritePng((dir / "short.png").string(), 2, 2, pixel, &error));
    // Cleared so that the path found below can only come from the failure that follows.
    error.clear();
    const std::string unwritable = (dir / "missing" / "shot.png").string();
    EXPECT_FALSE(WritePng(unwritable, 1, 1, pixel, &error));
    EXPECT_NE(error.find(unwritable), std::string::npos);
    EXPECT_TRUE(WritePng((dir / "one.png").string(), 1, 1, pixel, &error));
    EXPECT_TRUE(std::filesystem::exists(dir / "one.png"));
}

namespace {

// Sets (or with nullptr removes) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        // Copied at once, because setenv or unsetenv may invalidate the pointer getenv returned.
        if (old) m_old = old;
        m_had = old != nullptr;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    // Tells a variable that was set to an empty string from one that was not set, since m_old is
    // empty for both.
    bool m_had = false;
};

} // namespace

TEST(NoDisplay, TheWindowModeSaysSoAndPointsToTheHeadlessGameAsItWasStarted) {
    const ScopedEnv display("DISPLAY", ":4242"); // an X display nobody serves
    for (const std::string command :
         {"quizzaroo", "scripts/play", "/home/me/qz/build/release/apps/quizzaroo/quizzaroo"}) {
        Engine::Runtime runtime;
        bool booted = false;
        WindowRun run;
        run.command = command;
        // Records whether the game was started; without a display the run must return before it
        // gets that far.
        run.boot = [&booted] { booted = true; };
        testing::internal::CaptureStderr();
        const int code = RunWindowMode(runtime, WindowFlags{}, run);
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(code, kWindowNoDisplay);
        EXPECT_FALSE(booted);
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
        EXPECT_NE(said.find("`" + command + " --headless --autoplay`"), std::string::npos) << said;
    }
}

TEST(NoDisplay, TheCommandNamedIsTheLaunchScriptOrTheBinary) {
    struct Case {
        const char* launcher; // the variable's value; nullptr: not set
        const char* argv0;
        const char* named;
    };
    // A non-empty variable wins over argv0, and the fixed name is the last resort when neither is
    // there.
    const Case cases[] = {
        {nullptr, "build/release/apps/quizzaroo/quizzaroo", "build/release/apps/quizzaroo/quizzaroo"},
        {"scripts/play", "build/release/apps/quizzaroo/quizzaroo", "scripts/play"},
        {"", "/usr/bin/quizzaroo", "/usr/bin/quizzaroo"}, // set but empty: as if not set
        {nullptr, nullptr, "quizzaroo"},
    };
    for (const Case& c : cases) {
        const ScopedEnv launcher(kLaunchCommandVariable, c.launcher);
        EXPECT_EQ(LaunchCommand(c.argv0), c.named) << (c.launcher ? c.launcher : "(unset)");
    }
}

TEST(PointerMapping, TheGamesKeysComeThrough) {
    using K = Engine::KeyCode;
    struct Case {
        int glfw;
        K key;
    };
    // GLFW's key codes are printable ASCII for letters and space, 256+ for the others.
    const Case cases[] = {{65, K::A},          {68, K::D},       {32, K::Space},  {256, K::Escape},
                          {257, K::Return},    {335, K::Return}, {262, K::Right}, {263, K::Left},
                          {259, K::Backspace}, {300, K::F11},    {66, K::None},   {-1, K::None}};
    for (const Case& c : cases)
        EXPECT_EQ(Window::KeyFor(c.glfw), c.key) << c.glfw;
}
