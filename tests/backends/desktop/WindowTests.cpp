// The desktop window and GL renderer on a real (or virtual) display: small scenes are run
// for a few frames, saved with the screenshot option and checked pixel by pixel. Without a
// display the tests skip.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "backends/desktop/DesktopLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/VideoDecoder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/TempDir.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace Engine;

namespace {

const glm::vec4 kSky(0.40f, 0.70f, 1.00f, 1.0f);
const glm::vec4 kRed(0.90f, 0.15f, 0.10f, 1.0f);
const glm::vec4 kFog(0.20f, 0.90f, 0.30f, 1.0f);
constexpr int kWidth = 270, kHeight = 480;

struct Shot {
    Desktop::LoopReport report;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // x from the left, y from the top.
    glm::vec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
    }
};

bool Near(const glm::vec3& a, const glm::vec4& b, float eps = 3.0f / 255.0f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

std::string Describe(const glm::vec3& c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}

// Runs `build` in a new window for a few frames and reads back the last one, saved in a
// folder of its own unless `path` says where.
Shot RunScene(const std::function<void()>& build, std::string path = {}) {
    Shot shot;
    const TempDir dir;
    if (path.empty()) path = (dir / "shot.png").string();
    {
        Runtime runtime;
        Desktop::WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.vsync = false;
        Desktop::LoopOptions loop;
        loop.maxFrames = 3;
        loop.fixedStep = 1.0f / 60.0f;
        loop.screenshotPath = path;
        loop.boot = build;
        shot.report = Desktop::RunWindowed(runtime, window, loop);
    }
    RenderSettings::Reset();
    if (shot.report.result != Desktop::LoopResult::Ok) return shot;
    int comps = 0;
    unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &comps, 3);
    if (data) {
        shot.rgb.assign(data, data + static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3);
        stbi_image_free(data);
    }
    return shot;
}

#define QZ_SKIP_WITHOUT_DISPLAY(shot)                                                                        \
    if ((shot).report.result == Desktop::LoopResult::NoDisplay)                                              \
    GTEST_SKIP() << "no display: " << (shot).report.detail

Camera* MakeCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0.0f, 1.0f, -6.0f});
    Camera* cam = go->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = kSky;
    return cam;
}

MeshRenderer* MakeMesh(PrimitiveMesh mesh, glm::vec3 position, glm::vec4 color,
                       glm::vec3 size = glm::vec3(2.0f)) {
    GameObject* go = GameObject::Create("Mesh");
    go->transform()->SetPosition(position);
    auto* mr = go->AddComponent<MeshRenderer>(mesh, MakeMaterial("paint", color, Shading::Unlit));
    mr->size = size;
    return mr;
}

GameObject* MakeOverlay() {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    return go;
}

// An element on an overlay canvas, placed by its centre in pixels from the bottom-left.
GameObject* MakeElement(GameObject& canvas, glm::vec2 centre, glm::vec2 size) {
    GameObject* go = GameObject::Create("Element", canvas.transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return go;
}

} // namespace

TEST(Display, DrawsTheSceneUnderTheUI) {
    const Shot shot = RunScene([] {
        MakeCamera();
        MakeMesh(PrimitiveMesh::Box, {0.0f, 1.0f, 0.0f}, kRed);
        GameObject* canvas = MakeOverlay();
        auto* label = MakeElement(*canvas, {kWidth / 2.0f, kHeight - 40.0f}, {kWidth - 20.0f, 60.0f})
                          ->AddComponent<RichText>();
        label->SetText("<b>QUIZ</b> 42");
        label->SetFontSize(44.0f);
        label->color = glm::vec4(1.0f);
        MakeElement(*canvas, {30.0f, 30.0f}, {40.0f, 40.0f})->AddComponent<Image>()->color = {0.0f, 0.0f,
                                                                                              1.0f, 1.0f};
        GameObject* faded = MakeElement(*canvas, {kWidth - 30.0f, 30.0f}, {40.0f, 40.0f});
        faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
        faded->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 1.0f};
    });
    QZ_SKIP_WITHOUT_DISPLAY(shot);
    ASSERT_EQ(shot.report.result, Desktop::LoopResult::Ok) << shot.report.detail;
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);

    EXPECT_TRUE(Near(shot.At(kWidth - 3, kHeight / 2), kSky)) << Describe(shot.At(kWidth - 3, kHeight / 2));
    EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), kRed)) << Describe(shot.At(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(Near(shot.At(30, kHeight - 30), {0.0f, 0.0f, 1.0f, 1.0f}))
        << Describe(shot.At(30, kHeight - 30));
    // Half a black square over the sky.
    EXPECT_TRUE(Near(shot.At(kWidth - 30, kHeight - 30), kSky * 0.5f, 4.0f / 255.0f))
        << Describe(shot.At(kWidth - 30, kHeight - 30));

    // The label: white glyph pixels on the sky, and sky between them.
    int white = 0, sky = 0;
    for (int y = 10; y < 70; ++y)
        for (int x = 10; x < kWidth - 10; ++x) {
            const glm::vec3 c = shot.At(x, y);
            if (Near(c, glm::vec4(1.0f), 10.0f / 255.0f)) ++white;
            if (Near(c, kSky)) ++sky;
        }
    EXPECT_GT(white, 150);
    EXPECT_GT(sky, 2000);
}

TEST(Display, AVideoImageShowsThePublishedPictureTheRightWayUp) {
    const Shot shot = RunScene([] {
        MakeCamera();
        // A 2 x 2 picture, rows top first: red over blue.
        std::vector<uint8_t> rgba = {230, 40, 25, 255, 230, 40, 25, 255, 0, 0, 255, 255, 0, 0, 255, 255};
        VideoFrames::Publish("clip", 2, 2, rgba);
        GameObject* canvas = MakeOverlay();
        MakeElement(*canvas, {kWidth / 2.0f, kHeight / 2.0f}, {200.0f, 400.0f})
            ->AddComponent<Image>()
            ->sprite = Sprite(VideoFrames::SpriteName("clip"));
    });
    VideoFrames::Remove("clip");
    QZ_SKIP_WITHOUT_DISPLAY(shot);
    ASSERT_EQ(shot.report.result, Desktop::LoopResult::Ok) << shot.report.detail;
    // Near the top and bottom of the quad, away from the blend between the two rows.
    const glm::vec3 top = shot.At(kWidth / 2, kHeight / 2 - 190),
                    bottom = shot.At(kWidth / 2, kHeight / 2 + 190);
    EXPECT_TRUE(Near(top, {230 / 255.0f, 40 / 255.0f, 25 / 255.0f, 1.0f}, 12.0f / 255.0f)) << Describe(top);
    EXPECT_TRUE(Near(bottom, {0.0f, 0.0f, 1.0f, 1.0f}, 12.0f / 255.0f)) << Describe(bottom);
    EXPECT_TRUE(Near(shot.At(5, kHeight / 2), kSky)) << "only the image's rectangle shows the clip";
}

TEST(Display, BendFogAndFacingDecideWhatTheCentreShows) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        glm::vec4 centre;
        float probeY = 0.5f; // where to look, as a fraction of the height from the top
    };
    auto flagQuad = [] {
        MeshRenderer* flag =
            MakeMesh(PrimitiveMesh::Quad, {0.0f, 1.0f, 0.0f}, glm::vec4(1.0f), {3.0f, 2.0f, 1.0f});
        flag->material()->mainTexture = "flag_de";
    };
    const Case cases[] = {
        {"quad_facing_camera",
         [] {
             MakeMesh(PrimitiveMesh::Quad, {0.0f, 1.0f, 0.0f}, kRed);
         },
         kRed},
        {"quad_facing_away",
         [] {
             MakeMesh(PrimitiveMesh::Quad, {0.0f, 1.0f, 0.0f}, kRed)
                 ->transform()
                 ->SetEulerAngles({0.0f, 180.0f, 0.0f});
         },
         kSky},
        // Six units ahead with a bend of 40 at six units: the box drops out of view.
        {"bent_away",
         [] {
             RenderSettings::worldBendOffset = {0.0f, -40.0f, 0.0f, 0.0f};
             RenderSettings::worldBendDistance = 6.0f;
             MakeMesh(PrimitiveMesh::Box, {0.0f, 1.0f, 0.0f}, kRed);
         },
         kSky},
        {"fogged",
         [] {
             RenderSettings::fog = true;
             RenderSettings::fogStartDistance = 0.0f;
             RenderSettings::fogEndDistance = 3.0f;
             RenderSettings::fogColor = kFog;
             MakeMesh(PrimitiveMesh::Sphere, {0.0f, 1.0f, 0.0f}, kRed);
         },
         kFog},
        // A textured quad shows its picture the right way up: black over red over gold.
        {"flag_top", flagQuad, {0.05f, 0.05f, 0.05f, 1.0f}, 0.4f},
        {"flag_middle", flagQuad, {0.87f, 0.0f, 0.0f, 1.0f}},
        {"flag_bottom", flagQuad, {1.0f, 0.81f, 0.0f, 1.0f}, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot shot = RunScene([&c] {
            MakeCamera();
            c.setup();
        });
        QZ_SKIP_WITHOUT_DISPLAY(shot);
        ASSERT_EQ(shot.report.result, Desktop::LoopResult::Ok) << shot.report.detail;
        const glm::vec3 seen = shot.At(kWidth / 2, static_cast<int>(c.probeY * kHeight));
        EXPECT_TRUE(Near(seen, c.centre)) << Describe(seen);
    }
}

// The light keeps a material's colour on a face turned to the sky and shades the others
// without blacking them out; a camera's near fade clears what is right in front of it.
TEST(Display, LightKeepsColoursAndTheNearFadeClearsTheView) {
    const glm::vec4 track(86 / 255.0f, 156 / 255.0f, 214 / 255.0f, 1.0f);
    auto litBox = [&track](glm::vec3 camera, glm::vec3 euler) {
        Transform* t = MakeCamera()->transform();
        t->SetPosition(camera);
        t->SetEulerAngles(euler);
        GameObject* go = GameObject::Create("Lit");
        go->AddComponent<MeshRenderer>(PrimitiveMesh::Box, MakeMaterial("track", track))->size =
            glm::vec3(20.0f);
    };
    // From above the camera looks down on the box's top; from the side at a face turned away
    // from the sun (which travels towards +z).
    const Shot top = RunScene([&] { litBox({0.0f, 20.0f, 0.0f}, {90.0f, 0.0f, 0.0f}); });
    QZ_SKIP_WITHOUT_DISPLAY(top);
    ASSERT_EQ(top.report.result, Desktop::LoopResult::Ok) << top.report.detail;
    EXPECT_TRUE(Near(top.At(kWidth / 2, kHeight / 2), track)) << Describe(top.At(kWidth / 2, kHeight / 2));
    const Shot side = RunScene([&] { litBox({0.0f, 0.0f, 20.0f}, {0.0f, 180.0f, 0.0f}); });
    ASSERT_EQ(side.report.result, Desktop::LoopResult::Ok) << side.report.detail;
    const glm::vec3 shade = side.At(kWidth / 2, kHeight / 2);
    EXPECT_LT(shade.z, track.z - 0.1f) << "in shade " << Describe(shade);
    EXPECT_GT(shade.z, track.z * 0.45f) << "but not black " << Describe(shade);

    for (float fade : {0.0f, 6.0f}) {
        SCOPED_TRACE(fade);
        const Shot shot = RunScene([fade] {
            MakeCamera()->nearFadeDistance = fade;
            MakeMesh(PrimitiveMesh::Box, {0.0f, 1.0f, -3.0f}, kRed); // its face 2 units from the camera
        });
        ASSERT_EQ(shot.report.result, Desktop::LoopResult::Ok) << shot.report.detail;
        int sky = 0, all = 0;
        for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
            for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x, ++all)
                sky += Near(shot.At(x, y), kSky);
        if (fade == 0.0f)
            EXPECT_EQ(sky, 0) << "an unfaded box stays whole";
        else
            EXPECT_GT(sky, all * 9 / 10) << "the box in front of the camera is cleared";
    }
}

TEST(Display, AScreenshotThatCannotBeWrittenIsAFailure) {
    const TempDir dir;
    const std::string unwritable = (dir / "missing" / "shot.png").string();
    const Shot shot = RunScene([] { MakeCamera(); }, unwritable);
    QZ_SKIP_WITHOUT_DISPLAY(shot);
    EXPECT_EQ(shot.report.result, Desktop::LoopResult::ScreenshotFailed);
    EXPECT_NE(shot.report.detail.find(unwritable), std::string::npos) << shot.report.detail;
    EXPECT_EQ(shot.report.frames, 3u);
}

TEST(Display, F11SwitchesFullScreenAndBack) {
    Desktop::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    Desktop::WindowError error = Desktop::WindowError::None;
    std::string reason;
    auto window = Desktop::Window::Open(options, &error, &reason);
    if (!window && error == Desktop::WindowError::NoDisplay) GTEST_SKIP() << "no display: " << reason;
    ASSERT_TRUE(window) << reason;
    EXPECT_EQ(Screen::width(), kWidth);
    // The display answers in its own time; the game sees the size once the events arrive.
    auto settle = [&](auto done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            window->PollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    window->ToggleFullscreen();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(settle([] { return Screen::height() > kHeight; }))
        << Screen::width() << "x" << Screen::height();
    EXPECT_EQ(Screen::height(), window->framebufferHeight());
    window->ToggleFullscreen();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(settle([] { return Screen::width() == kWidth && Screen::height() == kHeight; }))
        << Screen::width() << "x" << Screen::height();
}
