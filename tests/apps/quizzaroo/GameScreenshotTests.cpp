// Screenshots of the game as a player sees it, through the real binary and window.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "apps/quizzaroo/WindowMode.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

enum class Taken { Shot, NoDisplay, Failed };

// Runs `game` for `frames` frames with `args` under a (virtual) display and reads the
// screenshot. Only the game's own no-display answer means there is nothing to test here;
// any other failure is the game's.
Taken TakeShot(std::vector<std::string> args, int frames, Shot& out, std::string& why,
               const std::string& game = QZ_GAME_BINARY) {
    const TempDir dir;
    const std::string png = (dir / "shot.png").string();
    args.insert(args.begin(), {QZ_WITH_DISPLAY, game});
    args.insert(args.end(), {"--frames", std::to_string(frames), "--screenshot", png, "--data-dir",
                             (dir / "data").string()});
    const ProgramRun run = RunProgram(args);
    why = "exit " + std::to_string(run.exitCode) + ": " + run.err;
    if (run.exitCode == kWindowNoDisplay) return Taken::NoDisplay;
    if (run.exitCode != 0) return Taken::Failed;
    int comp = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &out.w, &out.h, &comp, 3);
    if (!pixels) {
        why = "no screenshot in " + png + "; " + why;
        return Taken::Failed;
    }
    out.rgb.assign(pixels, pixels + static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 3);
    stbi_image_free(pixels);
    return Taken::Shot;
}

// Skips without a display, fails on anything else that is not a screenshot.
#define QZ_TAKE_SHOT(args, frames, shot)                                                                     \
    do {                                                                                                     \
        std::string why_;                                                                                    \
        const Taken taken_ = TakeShot(args, frames, shot, why_);                                             \
        if (taken_ == Taken::NoDisplay) GTEST_SKIP() << why_;                                                \
        ASSERT_EQ(taken_, Taken::Shot) << why_;                                                              \
    } while (0)

bool Near(const glm::ivec3& a, const glm::ivec3& b, int tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// How many pixels of a rectangle are dark text on the white question card.
int DarkPixels(const Shot& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::ivec3 c = s.At(x, y);
            if (c.x < 110 && c.y < 110 && c.z < 140) ++n;
        }
    return n;
}

// Mean colour and the spread of the brightness over a rectangle.
struct Area {
    glm::vec3 mean{0.0f};
    float spread = 0.0f;
};
Area Measure(const Shot& s, int x0, int y0, int x1, int y1) {
    Area a;
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::ivec3 c = s.At(x, y);
            a.mean += glm::vec3(c);
            const double l = c.x + c.y + c.z;
            sum += l;
            sum2 += l * l;
            ++n;
        }
    a.mean /= static_cast<float>(n);
    a.spread = static_cast<float>(std::sqrt(std::max(sum2 / n - (sum / n) * (sum / n), 0.0)));
    return a;
}

} // namespace

TEST(GameWindow, FirstRaceShowsSkyTrackRunnersAndTheQuestion) {
    Shot s;
    const std::vector<std::string> args{"--autoplay", "--seed", "3"};
    QZ_TAKE_SHOT(args, 220, s);
    ASSERT_EQ(s.w, 540);
    ASSERT_EQ(s.h, 960);
    // Rows count from the top. The sky fills the top corners in the level's scheme: bright, warm.
    const glm::ivec3 sky = s.At(5, 110);
    EXPECT_GT(sky.x + sky.y + sky.z, 500) << "sky " << sky.x << " " << sky.y << " " << sky.z;
    EXPECT_TRUE(Near(s.At(5, 110), s.At(534, 110), 12)) << "the same sky on both sides";
    // The track (blue) fills the bottom middle.
    const glm::ivec3 track = s.At(270, 900);
    EXPECT_GT(track.z, track.x + 60) << "track " << track.x << " " << track.y << " " << track.z;
    // The question card with dark text on it in the upper third.
    EXPECT_GT(DarkPixels(s, 60, 150, 480, 230), 200) << "question text on the panel";
}

TEST(GameWindow, ALaterLevelIsDrawnTheSameEachRun) {
    Shot a, b;
    // Level 5, early in its first frames: two runs on the fixed step give the same picture.
    const std::vector<std::string> args{"--level", "5", "--seed", "9", "--autoplay"};
    QZ_TAKE_SHOT(args, 30, a);
    QZ_TAKE_SHOT(args, 30, b);
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        differ += a.rgb[i] != b.rgb[i];
    EXPECT_LT(differ, a.rgb.size() / 200) << "fixed-step runs draw the same frame";
    int lit = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        lit += a.rgb[i] + a.rgb[i + 1] + a.rgb[i + 2] > 60;
    EXPECT_GT(lit, static_cast<int>(a.rgb.size() / 3 * 9 / 10)) << "the frame is drawn, not black";
}

// A game that fails for any other reason than a missing display, or ends without writing the
// picture, is a failure, not a skip.
TEST(GameWindow, OnlyTheNoDisplayExitSkips) {
    for (const char* game : {"/bin/false", "/bin/true"}) {
        Shot s;
        std::string why;
        EXPECT_EQ(TakeShot({}, 1, s, why, game), Taken::Failed) << game << ": " << why;
    }
}

// The game's first frames already show the logo's orange, never a black window.
TEST(GameWindow, TheFirstFramesAreNotBlack) {
    for (int frames : {1, 10}) {
        Shot s;
        QZ_TAKE_SHOT(std::vector<std::string>{}, frames, s);
        for (glm::ivec2 p : {glm::ivec2(10, 10), glm::ivec2(270, 480), glm::ivec2(530, 950)}) {
            const glm::ivec3 c = s.At(p.x, p.y);
            EXPECT_GT(c.x, 200) << "frame " << frames << " at " << p.x << "," << p.y << ": " << c.x << " "
                                << c.y << " " << c.z;
        }
    }
}

// The track shows its own colour from above, and each runner stands on a soft shadow: under the
// player, track-blue pixels clearly darker than the open track.
TEST(GameWindow, TheTrackKeepsItsColourAndRunnersCastShadows) {
    Shot s;
    QZ_TAKE_SHOT((std::vector<std::string>{"--autoplay", "--seed", "3"}), 300, s);
    const glm::ivec3 track = s.At(270, 900);
    EXPECT_TRUE(Near(track, {86, 156, 214}, 8)) << "track " << track.x << " " << track.y << " " << track.z;
    const int open = track.x + track.y + track.z;
    int shaded = 0;
    for (int y = 600; y < 760; ++y)
        for (int x = 100; x < 440; ++x) {
            const glm::ivec3 c = s.At(x, y);
            if (c.z > c.x + 50 && c.z > c.y + 20 && (c.x + c.y + c.z) * 100 < open * 78) ++shaded;
        }
    EXPECT_GT(shaded, 700) << "shadowed track pixels under the player";
}

// A swim level is a lane of rippling turquoise water, not the flat blue running track.
TEST(GameWindow, ASwimLevelLooksUnlikeARunningOne) {
    Shot run, swim;
    QZ_TAKE_SHOT((std::vector<std::string>{"--autoplay", "--seed", "3", "--level", "1"}), 300, run);
    QZ_TAKE_SHOT((std::vector<std::string>{"--autoplay", "--seed", "3", "--level", "5"}), 300, swim);
    // A tall band, so where the wake's sparkles happen to fall moves the spread little.
    const Area a = Measure(run, 60, 700, 380, 850), b = Measure(swim, 60, 700, 380, 850);
    EXPECT_GT(b.mean.y - b.mean.x, a.mean.y - a.mean.x + 35.0f)
        << "running " << a.mean.x << " " << a.mean.y << " " << a.mean.z << ", swimming " << b.mean.x << " "
        << b.mean.y << " " << b.mean.z;
    // The wake's sparkles alone spread the brightness by about 20; the ripples add to them.
    EXPECT_GT(b.spread, a.spread + 26.0f) << "ripples on the water: " << b.spread << " against " << a.spread;
}
