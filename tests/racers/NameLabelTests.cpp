// The name over a runner turns to the camera, but only in frames that something draws.
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "racers/NameLabel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Stands in for a renderer. Its one override reports that frames are drawn, and the tests add it
// to the runtime to switch the label's drawn-frame work on.
class Drawer : public Subsystem {
public:
    bool DrawsFrames() const override { return true; }
};
} // namespace

// The camera and the runner face different ways, so the canvas cannot match both. One scene goes
// through an undrawn tick and then a drawn one, and the canvas must match the runner first and the
// camera after.
TEST(NameLabel, FacesTheCameraInDrawnFramesOnly) {
    Runtime rt;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->transform()->SetEulerAngles({20.0f, 180.0f, 0.0f});
    GameObject* runner = GameObject::Create("Runner");
    runner->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto* name = runner->AddComponent<NameLabel>();
    GameObject* canvas = GameObject::Create("Canvas", runner->transform());
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // The w-first quaternion (1, 0, 0, 0) is no rotation, so until the label turns it, the canvas
    // has exactly its parent's world rotation.
    canvas->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); // laid out as an overlay first
    GameObject* text = GameObject::Create("Name", canvas->transform());
    text->AddComponent<RectTransform>();
    name->m_label = text->AddComponent<Text>();

    rt.Tick(0.02f);
    const glm::quat before = canvas->transform()->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal
    // orientation whatever the sign. The dot product is the cosine of half the angle between them,
    // so a slack of 1e-5 allows about half a degree.
    EXPECT_NEAR(std::fabs(glm::dot(before, runner->transform()->rotation())), 1.0f, 1e-5f)
        << "an undrawn frame leaves it turned with the runner";
    // Added only after the undrawn tick has been checked; from here on the runtime has a subsystem
    // that draws.
    rt.AddSubsystem<Drawer>();
    rt.Tick(0.02f);
    EXPECT_NEAR(std::fabs(glm::dot(canvas->transform()->rotation(), camera->transform()->rotation())), 1.0f,
                1e-5f);
}

namespace {

// Runners side by side at the start, seen from behind as the race camera sees them, on a
// 540 x 960 screen; each has the world-space name bar the race builds.
class BunchedNames : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        cam = camera->AddComponent<Camera>();
        camera->transform()->SetPosition({0.0f, 4.0f, -7.0f});
        camera->transform()->SetEulerAngles({15.0f, 0.0f, 0.0f});
        rt.AddSubsystem<Drawer>();
    }
    // The screen size is static and outlives the fixture, so it has to be put back for the tests
    // that run later in the same process.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // Builds only the name bar, 2.35 above the given ground position, with no runner object under
    // it. Where the tests project the runner, they project this bar's transform. Each label is
    // also appended to names, in creation order.
    NameLabel* Runner(const std::string& name, glm::vec3 at, bool isPlayer = false) {
        GameObject* bar = GameObject::Create("NameBar");
        bar->transform()->SetPosition(at + glm::vec3(0.0f, 2.35f, 0.0f));
        auto* label = bar->AddComponent<NameLabel>();
        label->m_isPlayer = isPlayer;
        GameObject* canvas = GameObject::Create("Canvas", bar->transform());
        canvas->AddComponent<RectTransform>()->SetSizeDelta({240.0f, 50.0f});
        canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        // Turns layout units into world units: the 240 x 50 canvas becomes 2.4 x 0.5 in the world.
        canvas->transform()->SetLocalScale(glm::vec3(0.01f));
        GameObject* text = GameObject::Create("Text", canvas->transform());
        text->AddComponent<RectTransform>()->SetSizeDelta({240.0f, 50.0f});
        auto* t = text->AddComponent<Text>();
        t->SetFontSize(34.0f);
        label->m_label = t;
        label->SetText(name);
        names.push_back(label);
        return label;
    }

    // Declared first, so the runtime exists before SetUp creates objects and is destroyed after
    // the members below. The pointers in cam and names are plain references; the fixture never
    // deletes through them.
    Runtime rt;
    Camera* cam = nullptr;
    std::vector<NameLabel*> names;
};

bool Overlap(const NameLabel* a, const NameLabel* b) {
    const glm::vec2 amin = a->GetScreenMin(), amax = a->GetScreenMax();
    const glm::vec2 bmin = b->GetScreenMin(), bmax = b->GetScreenMax();
    return amin.x < bmax.x - 1.0f && bmin.x < amax.x - 1.0f && amin.y < bmax.y - 1.0f &&
           bmin.y < amax.y - 1.0f;
}

} // namespace

TEST_F(BunchedNames, StackOrFadeInsteadOfRunningIntoEachOther) {
    NameLabel* player = Runner("PLAYER", {0.0f, 0.0f, 0.0f}, true);
    // With the player this makes five runners abreast, 0.7 apart, and the three added below stand
    // up to 2 units farther back, so their names compete for the same strip of screen.
    for (float x : {-0.7f, 0.7f, -1.4f, 1.4f})
        Runner("Dennis", {x, 0.0f, 0.0f});
    Runner("Jose", {0.3f, 0.0f, 1.0f});
    Runner("Hop", {-0.3f, 0.0f, 1.5f});
    Runner("Mary", {0.0f, 0.0f, 2.0f});
    rt.Tick(0.02f);

    EXPECT_EQ(player->GetFade(), 1.0f) << "the player's name never fades";
    const glm::vec3 at = cam->WorldToScreenPoint(player->transform()->position());
    // Only x is compared with the runner, so the test leaves the height of the player's name open.
    EXPECT_NEAR(0.5f * (player->GetScreenMin().x + player->GetScreenMax().x), at.x, 0.5f)
        << "nor moves off its runner";
    int faded = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i]->GetFade() < 1.0f) {
            ++faded;
            continue;
        }
        // Starting at i + 1 compares each pair once. Pairs with a faded name are left out, since a
        // faded name may lie over another.
        for (size_t j = i + 1; j < names.size(); ++j)
            if (names[j]->GetFade() == 1.0f) {
                EXPECT_FALSE(Overlap(names[i], names[j]))
                    << names[i]->GetText() << " on " << names[j]->GetText();
            }
        // The drawn name is where the layout put it.
        const Transform* canvas = names[i]->m_label->transform()->parent();
        const glm::vec3 drawn = cam->WorldToScreenPoint(canvas->position());
        EXPECT_NEAR(drawn.x, 0.5f * (names[i]->GetScreenMin().x + names[i]->GetScreenMax().x), 0.5f);
        EXPECT_NEAR(drawn.y, 0.5f * (names[i]->GetScreenMin().y + names[i]->GetScreenMax().y), 0.5f);
    }
    // With eight names the limit is 8 - 3 = 5, so at most four may fade and at least four must
    // find room.
    EXPECT_LT(faded, static_cast<int>(names.size()) - 3) << "most names find a place";
    // After a single tick the text already has its faded alpha, so the fade has to reach the
    // colour in the same frame as the layout.
    for (const NameLabel* n : names)
        if (n->GetFade() < 1.0f) {
            EXPECT_NEAR(n->m_label->color.w, NameLabel::kFadedAlpha, 1e-4f);
        }
}

TEST_F(BunchedNames, StayInsideTheScreenEdgesAndLeaveWithTheirRunners) {
    // Runners at the track's sides, half out of the view, and one wholly out of it.
    const NameLabel* left = Runner("Christopher", {-2.1f, 0.0f, 0.0f});
    const NameLabel* right = Runner("Maximilian", {2.1f, 0.0f, 0.0f});
    const NameLabel* gone = Runner("Bartholomew", {-9.0f, 0.0f, 0.0f});
    rt.Tick(0.02f);
    for (const NameLabel* n : {left, right}) {
        SCOPED_TRACE(n->GetText());
        const float at = cam->WorldToScreenPoint(n->transform()->position()).x;
        const float half = 0.5f * (n->GetScreenMax().x - n->GetScreenMin().x);
        // Guards the set-up: the name would cross the edge if it were centred on its runner. With
        // at = 50 and half = 80 it would start at -30. Without this the margin checks below could
        // pass with nothing pushed inwards.
        ASSERT_TRUE(at > 0.0f && at < 540.0f && (at < half || at > 540.0f - half))
            << "the fixture puts the runner in view and its name across the edge";
        EXPECT_EQ(n->GetFade(), 1.0f);
        EXPECT_GE(n->GetScreenMin().x, NameLabel::kEdgeMargin - 0.5f);
        EXPECT_LE(n->GetScreenMax().x, 540.0f - NameLabel::kEdgeMargin + 0.5f);
    }
    // This runner is past the left edge. Its name must vanish, with fade and text alpha both at 0,
    // and not be held at the margin like the two above.
    EXPECT_LT(cam->WorldToScreenPoint(gone->transform()->position()).x, 0.0f);
    EXPECT_EQ(gone->GetFade(), 0.0f);
    EXPECT_EQ(gone->m_label->color.w, 0.0f);
}
