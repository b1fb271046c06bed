// What a frame holds, built by the null renderer from small scenes: which meshes are drawn
// and how they are batched and posed, and the UI geometry.
#include "backends/desktop/NullRenderer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Engine;
using Desktop::FrameData;
using Desktop::QuadVertex;

namespace {

// A runtime with a main camera at z = -10 looking along +z, and the null renderer building frames.
struct Frames : testing::Test {
    // The renderer's initializer calls into the runtime, so the runtime must stay declared first.
    Runtime runtime;
    Desktop::NullRenderer* renderer = runtime.AddSubsystem<Desktop::NullRenderer>(true);
    Camera* camera = nullptr;

    Frames() {
        // Overlay positions in these tests are pixels of this 540 by 960 screen.
        Screen::SetSize(540, 960);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        camera = go->AddComponent<Camera>();
    }

    // Runs one tick of a sixtieth of a second and hands back the frame it built. Scenes must be
    // set up before the call, and a later tick may change what the reference shows, so read the
    // values first.
    const FrameData& Frame() {
        runtime.Tick(1.0f / 60.0f);
        return renderer->lastFrame();
    }

    // The position is local to the parent, which makes it a world position when there is no
    // parent. Each call makes a material of its own, even for meshes of the same name.
    static MeshRenderer* Mesh(const char* name, PrimitiveMesh kind, glm::vec3 at, Transform* parent = nullptr,
                              glm::vec4 color = glm::vec4(1.0f)) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        return go->AddComponent<MeshRenderer>(kind, MakeMaterial(name, color));
    }
};

// An instance stores the top three rows of its transform, so the translation sits in their w
// parts.
glm::vec3 Translation(const Desktop::MeshInstance& i) { return {i.row0.w, i.row1.w, i.row2.w}; }
// The added 1 in w brings the translation in. Unit meshes reach from -0.5 to 0.5, so {0, 0.5, 0}
// gives the middle of an object's top in the world.
glm::vec3 Apply(const Desktop::MeshInstance& i, glm::vec3 p) {
    const glm::vec4 q(p, 1.0f);
    return {glm::dot(i.row0, q), glm::dot(i.row1, q), glm::dot(i.row2, q)};
}

// With both anchors at the parent's lower-left corner, the size delta is the full size and the
// position is the centre counted from that corner. A centre of 300, 300 and a size of 80 by 40
// cover 260 to 340 across and 280 to 320 up.
RectTransform* Place(GameObject& go, glm::vec2 centre, glm::vec2 size) {
    auto* rt = go.AddComponent<RectTransform>();
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return rt;
}

// The render mode keeps its default, which puts the canvas in the frame's overlay range; tests
// wanting another mode change it afterwards.
Canvas* Overlay(const char* name, int order) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    return c;
}

Image* ImageOn(Canvas& canvas, glm::vec2 centre, glm::vec2 size, glm::vec4 color = glm::vec4(1.0f)) {
    GameObject* go = GameObject::Create("Image", canvas.transform());
    Place(*go, centre, size);
    auto* img = go->AddComponent<Image>();
    img->color = color;
    return img;
}

// Returns the smallest x and y, then the largest x and y. An empty range gives back the inverted
// starting box, so callers check the vertex count first.
glm::vec4 Bounds(const std::vector<QuadVertex>& v, size_t first, size_t count) {
    glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    for (size_t i = first; i < first + count; ++i) {
        b.x = std::min(b.x, v[i].position.x);
        b.y = std::min(b.y, v[i].position.y);
        b.z = std::max(b.z, v[i].position.x);
        b.w = std::max(b.w, v[i].position.y);
    }
    return b;
}

// Sums half the absolute cross product of each triangle, so winding does not matter, but
// overlapping triangles would count twice.
float Area(const std::vector<glm::vec2>& tris) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 u = tris[i + 1] - tris[i], w = tris[i + 2] - tris[i];
        a += 0.5f * std::fabs(u.x * w.y - u.y * w.x);
    }
    return a;
}

// Weights each triangle's middle by its area, so the way a shape is cut up does not shift the
// result. Without any area it returns zero instead of dividing by it.
glm::vec2 Centroid(const std::vector<glm::vec2>& tris) {
    glm::vec2 c(0.0f);
    float total = 0.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 u = tris[i + 1] - tris[i], w = tris[i + 2] - tris[i];
        const float a = 0.5f * std::fabs(u.x * w.y - u.y * w.x);
        c += a * (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
        total += a;
    }
    return total > 0.0f ? c / total : c;
}

} // namespace

TEST_F(Frames, DrawsOnlyWhatTheCameraCanSee) {
    Mesh("Seen", PrimitiveMesh::Box, {0, 0, 0});
    Mesh("Hidden", PrimitiveMesh::Box, {1, 0, 0})->gameObject()->SetActive(false);
    Mesh("Off", PrimitiveMesh::Box, {-1, 0, 0})->SetEnabled(false);
    Mesh("Behind", PrimitiveMesh::Box, {0, 0, -20});
    Mesh("Aside", PrimitiveMesh::Box, {200, 0, 10});
    MeshRenderer* layered = Mesh("OtherLayer", PrimitiveMesh::Box, {0, 1, 0});
    layered->gameObject()->SetLayer(5);
    // Clears bit 5 alone, so the layered box is skipped while the default layer is still drawn.
    camera->cullingMask = ~(1u << 5);
    // A canvas and what is under it belong to the UI pass, not the world's.
    GameObject* canvas = Overlay("Canvas", 0)->gameObject();
    Mesh("UnderCanvas", PrimitiveMesh::Box, {0, 0, 0}, canvas->transform());

    const FrameData& f = Frame();
    ASSERT_EQ(f.passes.size(), 1u);
    ASSERT_EQ(f.passes[0].instances.size(), 1u);
    EXPECT_EQ(Translation(f.passes[0].instances[0]), glm::vec3(0.0f));
    // Just the boxes behind and aside count as culled. The inactive, disabled, masked and canvas
    // ones are left out without being counted.
    EXPECT_EQ(f.stats.meshesCulled, 2);

    // Bent far enough down, an object ahead leaves the view; the cull must know.
    Mesh("Far", PrimitiveMesh::Box, {0, 0, 90});
    // The box at the origin and the far one, 100 units ahead of the camera, are both in view until
    // the bend is set. The near box is 10 units away and stays visible under the bend.
    EXPECT_EQ(Frame().passes[0].instances.size(), 2u);
    RenderSettings::worldBendOffset = {0.0f, -100.0f, 0.0f, 0.0f};
    RenderSettings::worldBendDistance = 50.0f;
    EXPECT_EQ(Frame().passes[0].instances.size(), 1u);
    // The bend is global state, so it must be put back or the tests that follow would draw a bent
    // world.
    RenderSettings::Reset();
}

TEST_F(Frames, BatchesOpaqueByMeshAndSortsTransparentBackToFront) {
    // These four have separate materials yet must share one batch, since colour travels with the
    // instance.
    for (int i = 0; i < 4; ++i)
        Mesh("Box", PrimitiveMesh::Box, {static_cast<float>(i) - 2.0f, 0, 0});
    Mesh("Ball", PrimitiveMesh::Sphere, {0, 2, 0});
    // A negative scale on one axis reverses the triangles' winding, so this box cannot join the
    // batch of the other boxes.
    Mesh("Mirror", PrimitiveMesh::Box, {0, -2, 0})->transform()->SetLocalScale({-1, 1, 1});
    // Made in the order 2, 8, 5, so neither creation order nor its reverse gives the expected 8,
    // 5, 2.
    for (float z : {2.0f, 8.0f, 5.0f})
        Mesh("Glass", PrimitiveMesh::Box, {0, 0, z}, nullptr, {1, 1, 1, 0.5f});

    const Desktop::CameraPass& pass = Frame().passes[0];
    // Four boxes, a ball, a mirrored box and three panes of glass.
    ASSERT_EQ(pass.instances.size(), 9u);
    int opaque = 0;
    bool seenTransparent = false;
    for (const Desktop::MeshBatch& b : pass.batches) {
        if (b.transparent)
            seenTransparent = true;
        else {
            EXPECT_FALSE(seenTransparent) << "opaque after transparent";
            ++opaque;
        }
    }
    EXPECT_EQ(opaque, 3); // boxes, the mirrored box, the ball
    const auto four = std::find_if(pass.batches.begin(), pass.batches.end(),
                                   [](const Desktop::MeshBatch& b) { return b.count == 4; });
    ASSERT_NE(four, pass.batches.end());
    EXPECT_FALSE(four->mirrored);
    EXPECT_EQ(
        std::count_if(pass.batches.begin(), pass.batches.end(), [](const auto& b) { return b.mirrored; }), 1);
    // The last three instances are the glass boxes, farthest first.
    EXPECT_EQ(Translation(pass.instances[6]).z, 8.0f);
    EXPECT_EQ(Translation(pass.instances[7]).z, 5.0f);
    EXPECT_EQ(Translation(pass.instances[8]).z, 2.0f);
}

TEST_F(Frames, RunnersArePosedByTheirAnimator) {
    auto controller = std::make_shared<AnimatorController>("Runner");
    controller->AddLayer("Base Layer");
    controller->AddState(0, "RUN", 1.0f, true, 1.0f, PoseMotion::Cycle);
    GameObject* runner = GameObject::Create("Runner");
    Animator* animator = runner->AddComponent<Animator>(controller);
    MeshRenderer* body =
        Mesh("Body", PrimitiveMesh::Capsule, {0, 1.2f, 0}, runner->transform(), {1, 0, 0, 1});
    // The second material supplies the band around the body: its colour and its flag picture.
    body->materials.push_back(MakeMaterial("Flag", {0, 0, 1, 1}));
    body->materials.back()->mainTexture = "flag_2";
    MeshRenderer* legL = Mesh("LegL", PrimitiveMesh::Box, {-0.15f, 0.4f, 0}, runner->transform());
    MeshRenderer* legR = Mesh("LegR", PrimitiveMesh::Box, {0.15f, 0.4f, 0}, runner->transform());
    // Boxes 0.8 high centred at 0.4 put the hips at 0.8 and the feet at 0 before the pose is
    // applied.
    legL->size = legR->size = {0.15f, 0.8f, 0.15f};
    legL->material()->mainTexture = "no_such_texture";
    // A quarter into the run cycle the left leg is forward and the right one back.
    animator->Play("RUN", 0, 0.25f);
    const Pose pose = animator->pose();
    // Without legs clearly apart here, the foot checks further down would prove nothing.
    ASSERT_GT(pose.leftLeg, 10.0f);
    ASSERT_LT(pose.rightLeg, -10.0f);

    const Desktop::CameraPass& pass = Frame().passes[0];
    ASSERT_EQ(pass.instances.size(), 3u);
    // Instances carry no name, so a part is found by the x of its top. Swinging and leaning leave
    // x alone, and the 0.05 tolerance is well under the 0.15 between parts. A miss records a
    // failure and returns the first instance, which the size check above guarantees to exist.
    auto find = [&](float x) -> const Desktop::MeshInstance& {
        for (const auto& i : pass.instances)
            if (std::fabs(Apply(i, {0, 0.5f, 0}).x - x) < 0.05f) return i;
        ADD_FAILURE() << "no instance at x " << x;
        return pass.instances[0];
    };
    const Desktop::MeshInstance& left = find(-0.15f);
    const Desktop::MeshInstance& right = find(0.15f);
    // Unit-mesh top and bottom of each leg: hips level, feet forward and back.
    const glm::vec3 leftHip = Apply(left, {0, 0.5f, 0}), leftFoot = Apply(left, {0, -0.5f, 0});
    const glm::vec3 rightHip = Apply(right, {0, 0.5f, 0}), rightFoot = Apply(right, {0, -0.5f, 0});
    // The legs must turn about the hip. Turning about the box's centre would carry the two tops in
    // opposite directions.
    EXPECT_NEAR(leftHip.y, rightHip.y, 1e-4f);
    EXPECT_GT(leftFoot.z, leftHip.z + 0.1f);
    EXPECT_LT(rightFoot.z, rightHip.z - 0.1f);
    // The body leans forward with the run, and keeps its band colour.
    const Desktop::MeshInstance& torso = find(0.0f);
    EXPECT_GT(Apply(torso, {0, 0.5f, 0}).z, Apply(torso, {0, -0.5f, 0}).z);
    EXPECT_EQ(torso.band, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(torso.color, glm::vec4(1, 0, 0, 1));
    // The band shows its flag from the atlas, upright; an unknown texture is none.
    const glm::vec4 jp = renderer->builder().sprites().Find("flag_jp").uv;
    // The atlas cell is the one that flag_2 shares with flag_jp. Its top and bottom are swapped
    // here because the mesh's v runs the other way.
    EXPECT_EQ(torso.bandTexture, glm::vec4(jp.x, jp.w, jp.z, jp.y));
    EXPECT_EQ(torso.mainTexture, glm::vec4(0.0f));
    EXPECT_EQ(left.mainTexture, glm::vec4(0.0f));
}

TEST_F(Frames, ParticlesFaceTheCamera) {
    GameObject* go = GameObject::Create("Sparks");
    go->transform()->SetPosition({0, 0, 5});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // With no speed the particles stay where they were emitted, in front of the camera.
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 0.5f;
    ps->Play();
    ps->Emit(3);
    const Desktop::CameraPass& pass = Frame().passes[0];
    const FrameData& f = renderer->lastFrame();
    // Six vertices, two triangles, per particle. The count is read after the tick, and the next
    // check keeps zero from matching zero.
    ASSERT_EQ(pass.worldQuads.count, static_cast<uint32_t>(ps->particleCount()) * 6);
    ASSERT_GT(ps->particleCount(), 0);
    for (uint32_t i = pass.worldQuads.first; i < pass.worldQuads.first + pass.worldQuads.count; i += 6) {
        const glm::vec3 a = f.quads[i].position, b = f.quads[i + 1].position, c = f.quads[i + 2].position;
        // Two edges of the first triangle give the quad's normal. Its sign depends on winding, so
        // only its size along z is compared.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-4f); // the camera looks along z
        // The first two vertices span a side of the quad, not its diagonal, so their distance is
        // the start size.
        EXPECT_NEAR(glm::length(b - a), 0.5f, 1e-4f);
    }
}

TEST_F(Frames, CanvasesDrawInSortingOrderWithTheirFaderAlpha) {
    // Created first but sorted last, so drawing in creation order would fail.
    Canvas* top = Overlay("Top", 5);
    Canvas* bottom = Overlay("Bottom", 1);
    ImageOn(*top, {100, 100}, {50, 50}, {1, 0, 0, 1});
    top->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ImageOn(*bottom, {300, 300}, {80, 40}, {0, 1, 0, 1});
    ImageOn(*bottom, {300, 300}, {80, 40})->gameObject()->SetActive(false);
    ImageOn(*bottom, {300, 300}, {80, 40}, {1, 1, 1, 0}); // invisible: no geometry

    const FrameData& f = Frame();
    // Two visible images at six vertices each; the inactive and the fully transparent one add
    // nothing.
    ASSERT_EQ(f.overlay.count, 12u);
    const QuadVertex& first = f.quads[f.overlay.first];
    const QuadVertex& second = f.quads[f.overlay.first + 6];
    EXPECT_EQ(first.color, glm::vec4(0, 1, 0, 1));
    // The group's 0.5 multiplies the image's own alpha of 1.
    EXPECT_EQ(second.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(Bounds(f.quads, f.overlay.first, 6), glm::vec4(260, 280, 340, 320)); // in screen pixels
}

TEST_F(Frames, ImagesFillAndSlice) {
    Canvas* canvas = Overlay("Canvas", 0);
    Image* bar = ImageOn(*canvas, {200, 100}, {200, 20});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    Image* wide = ImageOn(*canvas, {540, 500}, {600, 120});
    Image* narrow = ImageOn(*canvas, {200, 800}, {200, 120});
    wide->sprite = narrow->sprite = Sprite("ui_button");
    Image* unknown = ImageOn(*canvas, {50, 50}, {10, 10});
    unknown->sprite = Sprite("no_such_picture");

    const FrameData& f = Frame();
    // Plain images take one quad, six vertices, and sliced ones nine quads, 54 vertices. In
    // creation order the images therefore start at 0, 6, 60 and 114, the offsets used below. The
    // scene has no world quads, so the overlay starts at vertex 0.
    ASSERT_EQ(f.overlay.count, 6u + 54u + 54u + 6u);
    // The full bar spans x 100 to 300, and a quarter of its 200 pixels ends at 150.
    EXPECT_EQ(Bounds(f.quads, 0, 6), glm::vec4(100, 90, 150, 110)); // a quarter, from the left
    // Nine slices each; the corners keep their size whatever the width.
    const glm::vec4 wideCorner = Bounds(f.quads, 6, 6), narrowCorner = Bounds(f.quads, 60, 6);
    EXPECT_FLOAT_EQ(wideCorner.z - wideCorner.x, narrowCorner.z - narrowCorner.x);
    EXPECT_FLOAT_EQ(wideCorner.w - wideCorner.y, narrowCorner.w - narrowCorner.y);
    // The slices together cover the whole rectangle, 540 plus and minus 300 across, even where it
    // passes the screen's right edge at 540.
    EXPECT_EQ(Bounds(f.quads, 6, 54), glm::vec4(240, 440, 840, 560));
    // An unknown sprite draws plain, from the white cell.
    const glm::vec4 white = renderer->builder().sprites().White().uv;
    // The first vertex is the lower-left corner, which takes the cell's left and bottom edges.
    EXPECT_EQ(f.quads[114].uv, glm::vec2(white.x, white.w));
    EXPECT_EQ(Bounds(f.quads, 114, 6), glm::vec4(45, 45, 55, 55));
}

TEST(RadialFill, CoversTheAmountFromItsOrigin) {
    using M = Image::FillMethod;
    // The fan is cut from a unit square, so for the radial methods the expected area equals the
    // amount.
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount, area;
        glm::vec2 side; // sign of the filled part's centroid from the square's centre (0: on the line)
    };
    const Case cases[] = {
        {M::Radial360, 0, true, 0.25f, 0.25f, {-1, -1}}, // from the bottom, clockwise: the lower left
        {M::Radial360, 0, false, 0.25f, 0.25f, {1, -1}},
        {M::Radial360, 2, true, 0.5f, 0.5f, {1, 0}}, // from the top, clockwise: the right half
        {M::Radial360, 1, true, 1.0f, 1.0f, {0, 0}},
        {M::Radial180, 0, true, 0.5f, 0.5f, {-1, 0}}, // from the left over the top
        {M::Radial90, 0, true, 0.5f, 0.5f, {-1, 1}},  // corner bottom-left, from the top edge
        {M::Radial90, 0, false, 0.5f, 0.5f, {1, -1}},
        {M::Radial360, 0, true, 0.0f, 0.0f, {0, 0}},
        {M::Horizontal, 0, true, 0.5f, 0.0f, {0, 0}}, // not radial: no fan
    };
    for (const Case& c : cases) {
        // The label packs method, origin and direction into one number. Rows that differ only in
        // amount share a label.
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + (c.clockwise ? 1 : 0));
        const std::vector<glm::vec2> tris =
            Desktop::RadialFillTriangles(static_cast<int>(c.method), c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(Area(tris), c.area, 1e-4f);
        // An empty fan has no centroid to place.
        if (c.area <= 0.0f) continue;
        // For the first row the filled quarter is the lower left, with its centroid at 0.25, 0.25,
        // so both parts of the offset are -0.25 and match the signs -1, -1.
        const glm::vec2 d = Centroid(tris) - glm::vec2(0.5f);
        for (int k = 0; k < 2; ++k) {
            if (c.side[k] == 0.0f)
                EXPECT_NEAR(d[k], 0.0f, 1e-3f);
            else
                EXPECT_GT(d[k] * c.side[k], 0.05f);
        }
    }
}

TEST_F(Frames, RichTextBecomesGlyphsAndIcons) {
    Canvas* canvas = Overlay("Canvas", 0);
    GameObject* go = GameObject::Create("Label", canvas->transform());
    Place(*go, {270, 480}, {400, 100});
    auto* label = go->AddComponent<RichText>();
    label->SetFontSize(40.0f);
    label->SetText("<color=#FF0000>W</color> <sprite=0>i");

    const FrameData& f = Frame();
    // Three quads start at vertices 0, 6 and 12, in text order.
    ASSERT_EQ(f.overlay.count, 18u); // W, the coin, i; the space draws nothing
    EXPECT_EQ(f.quads[0].mode, Desktop::kGlyphMode);
    EXPECT_EQ(f.quads[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(f.quads[6].mode, Desktop::kSpriteMode);
    EXPECT_EQ(f.quads[6].color, glm::vec4(1)); // icons keep their own colours
    // The closing tag brings back the label's own white for the last letter.
    EXPECT_EQ(f.quads[12].color, glm::vec4(1));
    // Centred in its box, left to right.
    const glm::vec4 all = Bounds(f.quads, 0, 18);
    // The bounds cover the drawn quads, not the line of text, so the centre is allowed some pixels
    // of slack, more in height than in width.
    EXPECT_NEAR(0.5f * (all.x + all.z), 270.0f, 6.0f);
    EXPECT_NEAR(0.5f * (all.y + all.w), 480.0f, 12.0f);
    auto middle = [&](size_t first) {
        const glm::vec4 b = Bounds(f.quads, first, 6);
        return 0.5f * (b.x + b.z);
    };
    EXPECT_LT(middle(0), middle(6));
    EXPECT_LT(middle(6), middle(12));
    // The icon is drawn as a sprite and is not counted as a glyph.
    EXPECT_EQ(f.stats.glyphs, 2);

    canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
    // A fader at zero removes the geometry altogether instead of sending transparent quads.
    EXPECT_EQ(Frame().overlay.count, 0u);
}

TEST_F(Frames, WorldAndCameraCanvasesDrawWithTheirCamera) {
    // The helper makes an overlay canvas, and changing its mode must move its quads out of the
    // overlay range into the camera's pass.
    Canvas* world = Overlay("Label", 0);
    world->renderMode = RenderMode::WorldSpace;
    world->transform()->SetPosition({0, 2, 0});
    ImageOn(*world, {0, 0}, {1, 1});
    Canvas* front = Overlay("Hud", 0);
    front->renderMode = RenderMode::ScreenSpaceCamera;
    front->worldCamera = camera;
    ImageOn(*front, {10, 10}, {10, 10});

    const FrameData& f = Frame();
    // World canvases share the range that particles and blob shadows use, while camera canvases
    // have one of their own.
    EXPECT_EQ(f.passes[0].worldQuads.count, 6u);
    EXPECT_EQ(f.passes[0].cameraCanvases.count, 6u);
    EXPECT_EQ(f.overlay.count, 0u);
}

namespace {
// The blob shadows in a pass's world quads: one centre and opacity per quad of their tint.
struct Blob {
    glm::vec3 centre;
    float alpha;
};
// Picks shadows out of the world quads by their dark tint, red close to 0.05, and an alpha below
// 1. A renderer that changes the tint must change this test as well, or no shadow will be found.
std::vector<Blob> Shadows(const FrameData& f) {
    std::vector<Blob> out;
    const Desktop::VertexRange& r = f.passes.at(0).worldQuads;
    for (uint32_t i = r.first; i + 6 <= r.first + r.count; i += 6) {
        const QuadVertex& a = f.quads[i];
        if (std::abs(a.color.x - 0.05f) > 1e-4f || a.color.w >= 1.0f) continue;
        glm::vec3 c(0.0f);
        // The two corners on the shared diagonal appear twice among the six vertices, but they lie
        // evenly about the middle, so the plain average is still the quad's centre.
        for (uint32_t k = 0; k < 6; ++k)
            c += f.quads[i + k].position / 6.0f;
        out.push_back({c, a.color.w});
    }
    return out;
}

// A runner as the game builds one: a floating capsule body at the root, the skinned body mesh
// a metre up.
GameObject* Runner(const char* name, glm::vec3 feet) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(feet);
    // Gravity is off so that the ticks leave the runner at the height the test gave it.
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    // A capsule 1.8 high centred at 0.9 has its lower end at the root, which is why the root's
    // position is the feet.
    root->AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
    GameObject* body = GameObject::Create("Body", root->transform());
    body->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The skinned renderer is what sets this body apart from the plain rock, which must cast no
    // shadow.
    body->AddComponent<SkinnedMeshRenderer>(PrimitiveMesh::Capsule, MakeMaterial("Shirt", glm::vec4(1.0f)))
        ->size = {0.6f, 1.0f, 0.5f};
    return root;
}
} // namespace

TEST_F(Frames, RunnersCastABlobShadowOnTheSurfaceBelowThem) {
    // Raised and tilted down, so the ground and runners at different heights are in view.
    camera->transform()->SetPosition({0.0f, 6.0f, -12.0f});
    camera->transform()->SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    // One unit thick and centred at -0.5, the ground has its top at y = 0 and its edges 20 units
    // from the middle.
    ground->AddComponent<BoxCollider>(glm::vec3(40.0f, 1.0f, 40.0f));
    Mesh("Rock", PrimitiveMesh::Sphere, {6.0f, 1.0f, 0.0f}); // a plain model: no shadow

    struct Case {
        const char* what;
        float feet; // height of the feet above the ground
        bool shadow;
    };
    // Keep the rows in order of rising height: each shadow must be fainter than the one before.
    // The starting alpha of 1 makes the first one translucent too.
    const Case cases[] = {{"standing", 0.0f, true}, {"jumping", 2.0f, true}, {"far above", 9.0f, false}};
    float lastAlpha = 1.0f;
    for (const Case& c : cases) {
        GameObject* r = Runner(c.what, {-2.0f, c.feet, 3.0f});
        const std::vector<Blob> blobs = Shadows(Frame());
        // Beyond some height between 2 and 9 the shadow is left out entirely, not drawn at zero
        // alpha.
        if (!c.shadow) {
            EXPECT_TRUE(blobs.empty()) << c.what;
        } else {
            ASSERT_EQ(blobs.size(), 1u) << c.what;
            EXPECT_NEAR(blobs[0].centre.x, -2.0f, 1e-3f) << c.what;
            EXPECT_NEAR(blobs[0].centre.z, 3.0f, 1e-3f) << c.what;
            // On the ground's top, lifted just clear of it, whatever the runner's height.
            EXPECT_GT(blobs[0].centre.y, 0.0f) << c.what;
            EXPECT_LT(blobs[0].centre.y, 0.1f) << c.what;
            EXPECT_LT(blobs[0].alpha, lastAlpha) << c.what << ": fainter the higher the runner";
            lastAlpha = blobs[0].alpha;
        }
        Object::Destroy(r);
        Frame();
    }

    // Off the ground's edge (a stage with no collider) the shadow lies at the runner's feet.
    GameObject* off = Runner("Off", {30.0f, 1.5f, 3.0f});
    {
        const std::vector<Blob> blobs = Shadows(Frame());
        ASSERT_EQ(blobs.size(), 1u);
        EXPECT_NEAR(blobs[0].centre.x, 30.0f, 1e-3f);
        // Feet at 1.5 plus a lift of 0.04. At x = 30 the runner is 10 units past the ground's
        // edge, so there is nothing below to lay the shadow on.
        EXPECT_NEAR(blobs[0].centre.y, 1.54f, 1e-3f);
    }
    // No extra frame is run here, so the count of two below also relies on the next tick removing
    // this runner before it draws.
    Object::Destroy(off);

    // A runner above another lays its shadow on the ground, not on the lower runner's body.
    Runner("Low", {2.0f, 0.0f, 3.0f});
    // The lower runner's capsule ends at 1.8, straight below these feet at 2.5. If runners' bodies
    // counted as a surface, the upper shadow would land near 1.8 and fail the 0.1 limit.
    Runner("High", {2.0f, 2.5f, 3.0f});
    const std::vector<Blob> blobs = Shadows(Frame());
    ASSERT_EQ(blobs.size(), 2u);
    for (const Blob& b : blobs)
        EXPECT_LT(b.centre.y, 0.1f);
}
