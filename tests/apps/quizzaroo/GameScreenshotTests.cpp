// Screenshots of the game as a player sees it, through the real binary and window.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "apps/quizzaroo/WindowMode.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

#include <cstdlib>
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
