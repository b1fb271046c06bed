/*
 * Checks the pieces around the desktop loop, none of which needs a window to open: frame time
 * percentiles, pointer and key mapping, PNG writing and the exit taken when there is no display.
 * Most are calls with plain inputs checked against tables. The screenshot test writes to the
 * temporary folder, and the display test changes an environment variable of the whole process and
 * puts it back.
 */
#include "apps/quizzaroo/WindowMode.h"
#include "backends/desktop/FrameTimes.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/Window.h"

#include "platform/runtime/Runtime.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace Desktop;

TEST(FrameTimes, NearestRankPercentiles) {
    FrameTimes t;
    // With no samples the median is 0, so a report can be asked for before the first frame.
    EXPECT_EQ(t.Median(&FrameSample::frame), 0.0);
    // The samples go in from longest to shortest, so the results are right only if they are ranked
    // by size. Of 100 samples the median is the 50th smallest, 0.050, and p99 the 99th, 0.099.
    for (int i = 100; i >= 1; --i)
        t.Add({i * 0.001, 0.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(t.Median(&FrameSample::frame), 0.050);
    EXPECT_DOUBLE_EQ(t.Percentile(&FrameSample::frame, 99.0), 0.099);
    EXPECT_DOUBLE_EQ(t.Percentile(&FrameSample::frame, 100.0), 0.100);
    // Zero percent would be rank 0, so it is raised to the first sample.
    EXPECT_DOUBLE_EQ(t.Percentile(&FrameSample::frame, 0.0), 0.001);
    t.Add({1.0, 0.0, 0.0, 0.0}); // one long hitch moves p99, not the median
    // With 101 samples the median rank is 50.5, rounded up to 51, and the p99 rank is 99.99,
    // rounded up to 100. The hitch itself is rank 101.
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
    // In the dense row the scale is 1080 / 540 = 2, so x becomes 200 and y becomes 1920 - 400 =
    // 1520. With zero sizes the scale counts as 1, which leaves 0 - 10 = -10.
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
    std::string error;
    EXPECT_FALSE(WritePng(testing::TempDir() + "empty.png", 0, 0, {}, &error));
    EXPECT_FALSE(error.empty());
    const std::vector<uint8_t> pixel(4, 255);
    // A 2 by 2 picture needs 16 bytes at four per pixel, and only 4 are given. The same buffer is
    // enough for the 1 by 1 picture at the end.
    EXPECT_FALSE(WritePng(testing::TempDir() + "short.png", 2, 2, pixel, &error));
    // Clearing the text makes sure the path found below comes from this failure.
    error.clear();
    EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", 1, 1, pixel, &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
    EXPECT_TRUE(WritePng(testing::TempDir() + "one.png", 1, 1, pixel, &error));
}

TEST(NoDisplay, TheWindowModeSaysSoAndPointsToTheHeadlessGame) {
    // An X display nobody serves.
    const char* old = std::getenv("DISPLAY");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("DISPLAY", ":4242", 1);
    Engine::Runtime runtime;
    bool booted = false;
    WindowRun run;
    run.boot = [&booted] { booted = true; };
    testing::internal::CaptureStderr();
    const int code = RunWindowMode(runtime, WindowFlags{}, run);
    const std::string said = testing::internal::GetCapturedStderr();
    // The variable is restored before the checks, and one that was not set is removed again, not
    // left empty.
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");

    EXPECT_EQ(code, kWindowNoDisplay);
    EXPECT_FALSE(booted);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("quizzaroo --headless --autoplay"), std::string::npos) << said;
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
    // Both Enter keys, 257 and 335, give Return. A key the game has no use for, such as 66, and
    // GLFW's unknown key, -1, give None.
    for (const Case& c : cases)
        EXPECT_EQ(Window::KeyFor(c.glfw), c.key) << c.glfw;
}
