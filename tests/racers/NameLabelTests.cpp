// The name over a runner turns to the camera, but only in frames that something draws.
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "racers/NameLabel.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class Drawer : public Subsystem {
public:
    bool DrawsFrames() const override { return true; }
};
} // namespace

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
    canvas->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); // laid out as an overlay first
    GameObject* text = GameObject::Create("Name", canvas->transform());
    text->AddComponent<RectTransform>();
    name->m_label = text->AddComponent<Text>();

    rt.Tick(0.02f);
    const glm::quat before = canvas->transform()->rotation();
    EXPECT_NEAR(std::fabs(glm::dot(before, runner->transform()->rotation())), 1.0f, 1e-5f)
        << "an undrawn frame leaves it turned with the runner";
    rt.AddSubsystem<Drawer>();
    rt.Tick(0.02f);
    EXPECT_NEAR(std::fabs(glm::dot(canvas->transform()->rotation(), camera->transform()->rotation())), 1.0f,
                1e-5f);
}
