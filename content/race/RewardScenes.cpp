#include "content/race/RewardScenes.h"

#include "content/race/Palette.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "progress/GachaMachineHandler.h"
#include "progress/LuckySpinHandler.h"
#include "progress/SupplyBoxHandler.h"
#include "racers/ResourcesManager.h"

#include <cmath>

// Sections: reward lists | floating supply box | stand-alone scenes

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MakeMaterial;
using Engine::PrimitiveMesh;
using Item = ResourcesManager::SupplyBoxItem;

Item Skin(int id) {
    Item i;
    i.m_skinID = id;
    return i;
}

Item Dance(int id) {
    Item i;
    i.m_danceID = id;
    return i;
}

} // namespace

// ---------------------------------------------------------------- reward lists

// The catalogue's ids (content/race/Runners.cpp). The supply box hands out a bunny, a ninja
// and two dances in turn for videos; the mystery chest and the wheel's lucky slot draw from
// a pirate, an alien and a dance. The progress reward is offered by no page flow yet, so
// its list stays empty: anything in it could be neither won nor bought.
void FillRewardLists(ResourcesManager& rs) {
    rs.m_boxItems = {Skin(9), Dance(6), Skin(21), Dance(7)};
    rs.m_luckyItems = {Skin(23), Dance(5), Skin(25)};
    rs.m_progressItems.clear();
}

// ---------------------------------------------------------------- floating supply box

SupplyBoxHandler* BuildFloatingSupplyBox(Engine::Transform* room) {
    static const Engine::MaterialPtr wrap = MakeMaterial("GiftWrap", Rgb(230, 60, 90)),
                                     ribbon = MakeMaterial("GiftRibbon", Rgb(255, 210, 60));
    // The path runs across the home camera's view (the camera looks down the room's -x);
    // scaled down so the box's whole drift stays in sight.
    GameObject* path = GameObject::Create("SupplyBoxPath", room);
    path->transform()->SetLocalPosition({-4.0f, 2.3f, 0.0f});
    path->transform()->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
    path->transform()->SetLocalScale(glm::vec3(0.2f));

    GameObject* box = GameObject::Create("SupplyBox", path->transform());
    box->transform()->SetLocalPosition({4.0f, 0.0f, 0.0f});
    auto* handler = box->AddComponent<SupplyBoxHandler>();
    GameObject* model = GameObject::Create("Gift", box->transform());
    model->transform()->SetLocalScale(glm::vec3(5.0f)); // back to world size
    model->transform()->SetLocalEulerAngles({10.0f, 35.0f, 0.0f});
    MeshPart(model->transform(), "Wrap", PrimitiveMesh::Box, wrap, {0, 0, 0}, glm::vec3(0.7f));
    MeshPart(model->transform(), "RibbonX", PrimitiveMesh::Box, ribbon, {0, 0, 0}, {0.72f, 0.72f, 0.14f});
    MeshPart(model->transform(), "RibbonZ", PrimitiveMesh::Box, ribbon, {0, 0, 0}, {0.14f, 0.72f, 0.72f});
    MeshPart(model->transform(), "BowL", PrimitiveMesh::Sphere, ribbon, {-0.13f, 0.42f, 0},
             {0.24f, 0.16f, 0.16f});
    MeshPart(model->transform(), "BowR", PrimitiveMesh::Sphere, ribbon, {0.13f, 0.42f, 0},
             {0.24f, 0.16f, 0.16f});
    return handler;
}

// ---------------------------------------------------------------- stand-alone scenes

namespace {

Engine::Camera* SceneCamera(const glm::vec3& pos, const glm::vec3& angles, glm::vec4 background) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition(pos);
    camGo->transform()->SetLocalEulerAngles(angles);
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->clearFlags = Engine::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->fieldOfView = 50.0f;
    return cam;
}

void BuildLuckySpinScene() {
    SceneCamera({0.0f, 2.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, Rgb(40, 30, 80));
    GameObject::Create("LuckySpin")->AddComponent<LuckySpinHandler>();
}

// A capsule machine: a red stand, a glass dome of coloured balls, a crank and a chute.
void BuildGachaMachineScene() {
    SceneCamera({0.0f, 2.2f, -7.5f}, {6.0f, 0.0f, 0.0f}, Rgb(70, 40, 110));
    static const Engine::MaterialPtr red = MakeMaterial("GachaRed", Rgb(225, 50, 60)),
                                     gold = MakeMaterial("GachaGold", Rgb(255, 205, 60)),
                                     dark = MakeMaterial("GachaDark", Rgb(40, 30, 50)),
                                     glass = MakeMaterial("GachaGlass", {0.75f, 0.9f, 1.0f, 0.3f});
    static const Engine::MaterialPtr balls[] = {
        MakeMaterial("GachaBall0", Rgb(80, 170, 255)), MakeMaterial("GachaBall1", Rgb(255, 120, 180)),
        MakeMaterial("GachaBall2", Rgb(120, 220, 90)), MakeMaterial("GachaBall3", Rgb(255, 170, 50)),
        MakeMaterial("GachaBall4", Rgb(170, 110, 240))};

    GameObject* root = GameObject::Create("GachaMachine");
    root->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f}); // the crank faces the camera
    Engine::Transform* t = root->transform();
    MeshPart(t, "Stand", PrimitiveMesh::Box, red, {0, 0.8f, 0}, {2.2f, 1.6f, 2.2f});
    MeshPart(t, "Foot", PrimitiveMesh::Box, dark, {0, 0.05f, 0}, {2.5f, 0.1f, 2.5f});
    MeshPart(t, "Collar", PrimitiveMesh::Cylinder, gold, {0, 1.7f, 0}, {2.0f, 0.2f, 2.0f});
    MeshPart(t, "Crank", PrimitiveMesh::Cylinder, gold, {0.0f, 1.05f, -1.15f}, {0.5f, 0.1f, 0.5f})
        ->transform()
        ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    MeshPart(t, "CrankHandle", PrimitiveMesh::Box, dark, {0.0f, 1.05f, -1.22f}, {0.5f, 0.1f, 0.08f});
    MeshPart(t, "Chute", PrimitiveMesh::Box, dark, {0.0f, 0.4f, -1.12f}, {0.6f, 0.45f, 0.1f});
    MeshPart(t, "Top", PrimitiveMesh::Sphere, red, {0, 3.65f, 0}, {0.8f, 0.4f, 0.8f});

    auto* handler = root->AddComponent<GachaMachineHandler>();
    // Balls heaped in the dome, bottom layer first.
    int n = 0;
    for (int layer = 0; layer < 3; ++layer) {
        const int count = 7 - 2 * layer;
        const float r = 0.55f - 0.15f * static_cast<float>(layer);
        for (int i = 0; i < count; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count) + 0.4f * layer;
            const glm::vec3 at(r * std::cos(a), 2.1f + 0.42f * static_cast<float>(layer), r * std::sin(a));
            GameObject* ball =
                MeshPart(t, "RewardBall", PrimitiveMesh::Sphere, balls[n % 5], at, glm::vec3(0.42f));
            auto* reward = ball->AddComponent<GachaRewardBall>();
            if (!handler->m_rewardBall) handler->m_rewardBall = reward;
            ++n;
        }
    }
    MeshPart(t, "Dome", PrimitiveMesh::Sphere, glass, {0, 2.6f, 0}, glm::vec3(2.0f));
}

} // namespace

void RegisterRewardScenes() {
    Engine::SceneManager::RegisterScene(LuckySpinHandler::SCENE, [] { BuildLuckySpinScene(); });
    Engine::SceneManager::RegisterScene(GachaMachineHandler::SCENE, [] { BuildGachaMachineScene(); });
}

} // namespace Content
