#include "content/race/Runners.h"

#include "content/race/Palette.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/SkinDesc.h"
#include "progress/SkinHandler.h"
#include "qv/CombineEffect.h"
#include "racers/CharacterSkin.h"
#include "racers/NameLabel.h"
#include "racers/OppPlayer.h"
#include "racers/Player.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::PrimitiveMesh;

GameObject* Marker(Engine::Transform* parent, const char* name, const glm::vec3& pos) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    return go;
}

struct SkinEntry {
    int id;
    const char* name;
    int price;
    bool shape, colour;
    glm::vec4 col;
    BodyShape body;
};

const std::vector<SkinEntry>& Catalogue() {
    static const std::vector<SkinEntry> c = {
        {0, "Sprinter", 0, true, false, {0, 0, 0, 1}, {}},
        {1, "Bouncer", 500, true, false, {0, 0, 0, 1}, {0.78f, 0.95f, 0.56f}},
        {10, "Sky", 0, false, true, Rgb(64, 156, 255), {}},
        {11, "Tomato", 200, false, true, Rgb(240, 80, 60), {}},
        {12, "Lime", 200, false, true, Rgb(120, 210, 60), {}},
        {13, "Grape", 300, false, true, Rgb(150, 90, 210), {}},
        {20, "Golden", 1500, false, false, Rgb(255, 200, 40), {0.66f, 1.1f, 0.52f}},
    };
    return c;
}

// The swimmer's wake: foam thrown back and up from the waist, left behind in the world so
// it trails. Hidden until the swim starts it.
CombineEffect* BuildWake(Engine::Transform* runner) {
    GameObject* wake = Marker(runner, "WaterTrail", {0.0f, 0.35f, -0.45f});
    wake->transform()->SetLocalEulerAngles({-25.0f, 180.0f, 0.0f}); // the cone opens along local +z
    auto* ps = wake->AddComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = true;
    ps->main.startLifetime = 0.55f;
    ps->main.startSpeed = 3.0f;
    ps->main.startSize = 0.38f;
    ps->main.startColor = {0.92f, 0.97f, 1.0f, 0.85f};
    ps->main.gravityModifier = 0.6f;
    ps->main.maxParticles = 60;
    ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 45.0f;
    ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Cone;
    ps->shape.radius = 0.35f;
    ps->shape.angle = 30.0f;
    auto* effect = wake->AddComponent<CombineEffect>();
    wake->SetActive(false);
    return effect;
}

// The runner itself: body, collider, holder for the model, name bar, crown and wake.
GameObject* BuildRunnerBase(GameObject& root, CharacterEntity* runner) {
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    root.AddComponent<Engine::CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
    GameObject* holder = GameObject::Create("Holder", root.transform());
    runner->m_holder = holder->transform();
    runner->m_rgBody = body;
    GameObject* nameBar = GameObject::Create("NameBar", holder->transform());
    nameBar->transform()->SetLocalPosition({0.0f, 2.35f, 0.0f});
    auto* label = nameBar->AddComponent<NameLabel>();
    runner->m_nameText = label;
    label->m_label = WorldText(nameBar->transform(), "Canvas", glm::vec3(0.0f), {240.0f, 50.0f}, 34.0f);
    GameObject* crown = MeshPart(holder->transform(), "Crown", PrimitiveMesh::Cylinder, Materials().crown,
                                 {0.0f, 2.0f, 0.0f}, {0.45f, 0.25f, 0.45f});
    crown->SetActive(false);
    runner->m_kingHat = crown;
    GameObject* kingMarker = Marker(holder->transform(), "KingRankMarker", {0.0f, 2.7f, 0.0f});
    runner->m_kingRankMarker = kingMarker->transform();
    runner->m_waterTrailEffect = BuildWake(root.transform());
    return holder;
}

void Wear(CharacterEntity* runner, CharacterSkin* skin) {
    runner->m_skinnedMeshRenderer = skin->m_skinnedMeshRenderer;
    runner->m_animator = skin->m_animator;
    runner->m_leftHandMarker = skin->m_leftHandMarker;
    runner->m_rightHandMarker = skin->m_rightHandMarker;
}

} // namespace

std::shared_ptr<const Engine::AnimatorController> RunnerController(bool runVariants) {
    static std::shared_ptr<const Engine::AnimatorController> cached[2];
    auto& slot = cached[runVariants ? 1 : 0];
    if (slot) return slot;
    auto c = std::make_shared<Engine::AnimatorController>(runVariants ? "Opponent" : "Runner");
    const int l = c->AddLayer("Base Layer");
    struct S {
        const char* name;
        float length;
        bool loop;
    };
    const S states[] = {
        {"IDLE", 1.6f, true},
        {"RUN", 0.66f, true},
        {"JUMP", 0.7f, false},
        {"SLIDE", 0.75f, false},
        {"CRASH", 1.1f, false},
        {"JUMP_LADING", 0.35f, false},
        {"SAD", 2.0f, true},
        {"FLY", 0.8f, true},
        {"CRASH_FLY", 1.1f, false},
        {"SWIM", 1.0f, true},
        {"CRASH_SWIM", 1.1f, false},
        {"WALK", 1.0f, true},
        {"ANGRY", 0.8f, false},
        {"CRASH_BOSS", 1.1f, false},
        {"ANSWER_LEFT", 1.0f, false},
        {"ANSWER_RIGHT", 1.0f, false},
        {"BASKETBALL_IDLE", 1.6f, true},
        {"BASKETBALL_THROW", 1.0f, false},
        {"BASKETBALL_SAD", 1.4f, false},
        {"BASKETBALL_BACKWALK", 1.0f, true},
        {"DANCE_0", 1.8f, true},
        {"DANCE_1", 1.6f, true},
        {"DANCE_2", 2.0f, true},
        {"DANCE_3", 1.4f, true},
    };
    for (const S& s : states)
        c->AddState(l, s.name, s.length, s.loop);
    if (runVariants) {
        c->AddState(l, "RUN_1", 0.62f, true, 1.0f, Engine::PoseMotion::Cycle);
        c->AddState(l, "RUN_2", 0.7f, true, 1.0f, Engine::PoseMotion::Cycle);
        c->AddState(l, "RUN_3", 0.66f, true, 1.05f, Engine::PoseMotion::Cycle);
    }
    slot = c;
    return slot;
}

GameObject* BuildRunnerModel(Engine::Transform* parent, const std::string& name, const glm::vec4& colour,
                             const BodyShape& shape, bool runVariants) {
    const Palette& pal = Materials();
    GameObject* model = GameObject::Create(name, parent);
    auto* skin = model->AddComponent<CharacterSkin>();
    GameObject* rig = GameObject::Create("Rig", model->transform());
    auto* animator = rig->AddComponent<Engine::Animator>(RunnerController(runVariants));
    skin->m_animator = animator;

    const float legH = 0.55f;
    GameObject* body = GameObject::Create("Body", rig->transform());
    body->transform()->SetLocalPosition({0.0f, legH + shape.height * 0.5f, 0.0f});
    auto* bodyMesh = body->AddComponent<Engine::SkinnedMeshRenderer>(
        PrimitiveMesh::Capsule, Engine::MakeMaterial(name + "Body", colour));
    bodyMesh->size = {shape.width, shape.height, shape.width * 0.8f};
    bodyMesh->materials.push_back(pal.flagBand);
    skin->m_skinnedMeshRenderer = bodyMesh;

    const float headY = legH + shape.height + shape.headSize * 0.45f;
    MeshPart(rig->transform(), "Head", PrimitiveMesh::Sphere, pal.skin, {0.0f, headY, 0.0f},
             glm::vec3(shape.headSize));
    MeshPart(rig->transform(), "Hair", PrimitiveMesh::Sphere, pal.hair, {0.0f, headY + 0.12f, -0.04f},
             glm::vec3(shape.headSize * 1.02f, shape.headSize * 0.7f, shape.headSize * 1.02f));
    const float shoulder = legH + shape.height * 0.85f;
    const float armX = shape.width * 0.5f + 0.1f;
    GameObject* armL = MeshPart(rig->transform(), "ArmL", PrimitiveMesh::Capsule, pal.skin,
                                {-armX, shoulder, 0.0f}, {0.16f, 0.6f, 0.16f});
    GameObject* armR = MeshPart(rig->transform(), "ArmR", PrimitiveMesh::Capsule, pal.skin,
                                {armX, shoulder, 0.0f}, {0.16f, 0.6f, 0.16f});
    MeshPart(rig->transform(), "LegL", PrimitiveMesh::Capsule, pal.shoe, {-0.15f, legH, 0.0f},
             {0.2f, legH + 0.05f, 0.2f});
    MeshPart(rig->transform(), "LegR", PrimitiveMesh::Capsule, pal.shoe, {0.15f, legH, 0.0f},
             {0.2f, legH + 0.05f, 0.2f});
    skin->m_leftHandMarker = Marker(armL->transform(), "HandL", {0.0f, -0.3f, 0.0f})->transform();
    skin->m_rightHandMarker = Marker(armR->transform(), "HandR", {0.0f, -0.3f, 0.0f})->transform();
    skin->m_crownMarker =
        Marker(model->transform(), "CrownMarker", {0.0f, headY + shape.headSize * 0.55f, 0.0f})->transform();
    skin->m_nameMarker = Marker(model->transform(), "NameMarker", {0.0f, headY + 0.75f, 0.0f})->transform();
    return model;
}

void BuildSkinCatalogue(Engine::Transform* parent) {
    auto* handler = parent->gameObject()->AddComponent<SkinHandler>();
    for (const SkinEntry& e : Catalogue()) {
        const glm::vec4 tint = e.colour ? e.col : (e.shape ? Rgb(64, 156, 255) : e.col);
        GameObject* model = BuildRunnerModel(parent, e.name, tint, e.body, false);
        auto* desc = model->AddComponent<SkinDesc>();
        desc->m_id = e.id;
        desc->m_price = e.price;
        desc->m_isShapeSkin = e.shape;
        desc->m_isColorSkin = e.colour;
        desc->m_col = e.col;
        desc->m_icon = std::string("skin_") + e.name;
        auto* skin = model->GetComponent<CharacterSkin>();
        skin->m_desc = desc;
        handler->m_skins.emplace_back(skin);
    }
}

GameObject* BuildPlayerRig(Engine::Transform* parent) {
    GameObject* root = GameObject::Create("Player", parent);
    root->SetTag("Player");
    auto* player = root->AddComponent<Player>();
    GameObject* holder = BuildRunnerBase(*root, player);
    GameObject* skins = GameObject::Create("Skins", holder->transform());
    BuildSkinCatalogue(skins->transform());
    player->m_skinHandler = skins->GetComponent<SkinHandler>();
    player->m_nameBar = holder->transform()->Find("NameBar");
    GameObject* arrow = GameObject::Create("PlayerArrow", holder->transform());
    arrow->transform()->SetLocalPosition({0.0f, 2.9f, 0.0f});
    auto* bob = arrow->AddComponent<PlayerArrow>();
    GameObject* tip = MeshPart(arrow->transform(), "Arrow", PrimitiveMesh::Sphere, Materials().marker,
                               {0, 0, 0}, glm::vec3(0.3f));
    bob->m_arrow = tip->transform();
    arrow->SetActive(false);
    player->m_playerArrow = arrow;
    // Until the skin handler picks one, the first model is worn.
    if (auto* first = skins->GetComponentInChildren<CharacterSkin>(true)) Wear(player, first);
    return root;
}

namespace {
LevelOppPosMarkers::OppTemplate Opponent(const std::string& name, glm::vec4 colour, BodyShape shape,
                                         bool useOnce) {
    LevelOppPosMarkers::OppTemplate t;
    t.useOnce = useOnce;
    t.tmpl = Engine::Template(name, [colour, shape](GameObject& root) {
        auto* opp = root.AddComponent<OppPlayer>();
        GameObject* holder = BuildRunnerBase(root, opp);
        GameObject* model = BuildRunnerModel(holder->transform(), "Model", colour, shape, true);
        Wear(opp, model->GetComponent<CharacterSkin>());
        auto* skin = model->GetComponent<CharacterSkin>();
        if (skin->m_nameMarker)
            holder->transform()->Find("NameBar")->SetLocalPosition(skin->m_nameMarker->localPosition());
        opp->m_colors = RunnerColours();
    });
    return t;
}
} // namespace

std::vector<LevelOppPosMarkers::OppTemplate> OpponentTemplates() {
    return {Opponent("Runner", Rgb(255, 99, 71), {}, false),
            Opponent("Stocky", Rgb(65, 105, 225), {0.78f, 0.95f, 0.56f}, false),
            Opponent("Lanky", Rgb(50, 205, 50), {0.55f, 1.2f, 0.48f}, false),
            Opponent("Golden", Rgb(255, 200, 40), {0.66f, 1.1f, 0.52f}, true)};
}

std::vector<LevelOppPosMarkers::OppTemplate> TutorialOpponentTemplates() {
    return {Opponent("Rookie", Rgb(255, 165, 0), {}, false)};
}

} // namespace Content
