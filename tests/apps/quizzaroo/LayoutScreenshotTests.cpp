// The race screen's texts in the real window: runners' names in a bunched start, and the
// HUD kept to the edges of a tall phone screen.
#include <stb/stb_image.h>

#include "apps/quizzaroo/WindowMode.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The game's picture after `frames` frames of `args`; false with `why` when there is none.
bool Snap(std::vector<std::string> args, int frames, Picture& out, std::string& why, bool& noDisplay) {
    const TempDir dir;
    const std::string png = (dir / "shot.png").string();
    args.insert(args.begin(), {QZ_WITH_DISPLAY, QZ_GAME_BINARY});
    args.insert(args.end(), {"--frames", std::to_string(frames), "--screenshot", png, "--data-dir",
                             (dir / "data").string()});
    const ProgramRun run = RunProgram(args);
    why = "exit " + std::to_string(run.exitCode) + ": " + run.err;
    noDisplay = run.exitCode == kWindowNoDisplay;
    if (run.exitCode != 0) return false;
    int comp = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &out.w, &out.h, &comp, 3);
    if (!pixels) return false;
    out.rgb.assign(pixels, pixels + static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 3);
    stbi_image_free(pixels);
    return true;
}

#define QZ_SNAP(args, frames, pic)                                                                           \
    do {                                                                                                     \
        std::string why_;                                                                                    \
        bool noDisplay_ = false;                                                                             \
        const bool ok_ = Snap(args, frames, pic, why_, noDisplay_);                                          \
        if (noDisplay_) GTEST_SKIP() << why_;                                                                \
        ASSERT_TRUE(ok_) << why_;                                                                            \
    } while (0)

// A pixel of a name: its dark plate, or the white or grey of its letters, unlike the bright,
// coloured track, grass and sky around.
bool NamePixel(const glm::ivec3& c) {
    const int sum = c.x + c.y + c.z;
    const int spread = std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z});
    return sum < 420 || (spread < 60 && sum > 380);
}

// The widths of a row's runs of name pixels (gaps of a few pixels, between letters, join).
std::vector<int> NameRuns(const Picture& p, int y) {
    std::vector<int> runs;
    int start = -1, last = -10;
    for (int x = 0; x < p.w; ++x) {
        if (!NamePixel(p.At(x, y))) continue;
        if (start < 0 || x - last > 4) {
            if (start >= 0) runs.push_back(last - start + 1);
            start = x;
        }
        last = x;
    }
    if (start >= 0) runs.push_back(last - start + 1);
    return runs;
}

// How much of a rectangle (rows from the top) matches.
template <class F> double Share(const Picture& p, int x0, int y0, int x1, int y1, F match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += match(p.At(x, y));
    return static_cast<double>(n) / static_cast<double>((x1 - x0) * (y1 - y0));
}

} // namespace

TEST(GameWindowTexts, NamesDoNotRunIntoEachOtherInABunchedStart) {
    // Level 20 starts six runners abreast; just after the start they are still bunched.
    Picture p;
    QZ_SNAP((std::vector<std::string>{"--autoplay", "--races", "2", "--level", "20"}), 140, p);
    ASSERT_EQ(p.w, 540);
    // The names' band, between the answer boxes and the runners' feet.
    int widest = 0, mostNames = 0, row = 0;
    for (int y = 370; y < 620; ++y) {
        const std::vector<int> runs = NameRuns(p, y);
        for (int w : runs)
            if (w > widest) {
                widest = w;
                row = y;
            }
        mostNames = std::max(mostNames, static_cast<int>(std::count_if(runs.begin(), runs.end(), [](int w) {
                                 return w >= 30 && w <= 200;
                             })));
    }
    // One name plate ("PLAYER") is about 130 pixels wide; two run together make 200 or more.
    EXPECT_LE(widest, 200) << "names run together in row " << row;
    EXPECT_GE(mostNames, 4) << "the bunched names stand apart on one row";
}

TEST(GameWindowTexts, TheHudKeepsToTheEdgesOfATallScreen) {
    Picture p;
    QZ_SNAP((std::vector<std::string>{"--autoplay", "--seed", "3", "--width", "443", "--height", "960"}), 220,
            p);
    ASSERT_EQ(p.w, 443);
    ASSERT_EQ(p.h, 960);
    // The page scale is 443 / 1080: the rank bar's fill runs across the top 50 pixels...
    const auto green = [](const glm::ivec3& c) { return c.y > 170 && c.y > c.x + 60 && c.y > c.z + 60; };
    EXPECT_GT(Share(p, 100, 25, 150, 50, green), 0.3) << "the rank bar at the top";
    // ...the question card right under it, well above the middle where the gate comes...
    const auto card = [](const glm::ivec3& c) { return c.x > 235 && c.y > 235 && c.z > 225; };
    EXPECT_GT(Share(p, 30, 115, 410, 195, card), 0.75) << "the question card under the bar";
    EXPECT_LT(Share(p, 30, 300, 410, 420, card), 0.2) << "the middle stays clear";
    // ...and the skip button at the bottom edge.
    EXPECT_GT(Share(p, 340, 890, 415, 915, green), 0.5) << "the skip button at the bottom";
}
