/*
 * Assembles the level templates for the running, flying, swimming and special modes, and fills the
 * LevelResources component with what a level draws on. ModeForLevel turns a level number into a
 * mode, and LevelTemplate returns a builder that lays track, markers and finish, or the opening
 * floor and gate of a special level. The builder then finds the parts it made and stores them on
 * the LevelEntity, so they must be built first. Background pieces are 150 units long and take
 * their layout from a variant number. One background material is shared by level, verges and
 * lawns.
 */
#include "content/race/Levels.h"

#include "content/race/BossStage.h"
#include "content/race/Court.h"
#include "content/race/Gates.h"
#include "content/race/Palette.h"
#include "content/race/Runners.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "qv/CombineEffect.h"
#include "race/FinishLine.h"
#include "race/LevelEntity.h"
#include "race/LevelLoader.h"
#include "race/LevelResources.h"
#include "race/Randomizer.h"
#include "racers/LevelOppPosMarkers.h"
#include "racers/PosMarker.h"
#include "ui/QVText.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::PrimitiveMesh;

// The shared background material the level recolours per race.
Engine::MaterialPtr BackgroundMaterial() {
    // One instance for the whole program: the LevelEntity, the verge of a normal track and its
    // lawns hold the same pointer, so a single recolouring reaches them all.
    static Engine::MaterialPtr m = Engine::MakeMaterial("Background", Rgb(98, 178, 78));
    return m;
}

void BuildTrack(Engine::Transform* level, LevelMode mode) {
    const Palette& pal = Materials();
    // One ground body under the whole run; each gate brings two landing slabs of its own.
    constexpr float kStart = -120.0f, kEnd = 2280.0f;
    GameObject* ground = GameObject::Create("Ground", level);
    ground->SetLayer(LAYER_GROUND);
    // The body is 2400 long and centred at (-120 + 2280) / 2 = 1080. Its top is at -0.5 + 0.5 = 0,
    // the height on which markers and finish are placed.
    ground->transform()->SetLocalPosition({0.0f, -0.5f, (kStart + kEnd) * 0.5f});
    ground->AddComponent<Engine::BoxCollider>(glm::vec3(14.0f, 1.0f, kEnd - kStart));
    GameObject* look = GameObject::Create("Surface", ground->transform());
    look->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    look->AddComponent<MeshRenderer>(PrimitiveMesh::Box, mode == LevelMode::Swim ? pal.poolFloor : pal.track)
        ->size = {11.0f, 1.0f, kEnd - kStart};
    // The verge under the rails, so no sky shows between the track and the lawns: the
    // level's ground colour, the pool's tiled edge, or the sky road's white kerb.
    const Engine::MaterialPtr verge = mode == LevelMode::Swim  ? pal.wallEdge
                                      : mode == LevelMode::Fly ? pal.skyCloud
                                                               : BackgroundMaterial();
    // Lowered by 0.06 so that its top does not lie in the same plane as the track's, which would
    // flicker where they overlap.
    MeshPart(ground->transform(), "Verge", PrimitiveMesh::Box, verge, {0.0f, -0.06f, 0.0f},
             {mode == LevelMode::Fly ? 14.0f : 16.0f, 1.0f, kEnd - kStart});
    // The water's top is at -0.5 + 0.35 + 0.5 = 0.35 above the track, and its 12.4 width ends at
    // 6.2, where the drawn rails begin.
    if (mode == LevelMode::Swim) {
        // The swimmers wade in a lane of clear water that reaches to their knees.
        MeshPart(ground->transform(), "Water", PrimitiveMesh::Box, pal.water, {0.0f, 0.35f, 0.0f},
                 {12.4f, 1.0f, kEnd - kStart});
    } else if (mode == LevelMode::Fly) {
        // The sky road is a bridge in the air: a deep keel under it, clouds far below.
        MeshPart(ground->transform(), "Keel", PrimitiveMesh::Box, pal.rock, {0.0f, -1.6f, 0.0f},
                 {9.0f, 2.4f, kEnd - kStart});
    }
    // Low walls keep runners on the track.
    for (float x : {-6.5f, 6.5f}) {
        GameObject* rail = GameObject::Create("Rail", level);
        rail->SetTag("Rail");
        rail->transform()->SetLocalPosition({x, 0.5f, 1000.0f});
        rail->AddComponent<Engine::BoxCollider>(glm::vec3(1.0f, 1.0f, 2400.0f));
        rail->AddComponent<MeshRenderer>(PrimitiveMesh::Box, pal.wallEdge)->size = {0.6f, 0.5f, 2400.0f};
    }
}

void BuildMarkers(Engine::Transform* level) {
    GameObject* holder = GameObject::Create("PosMarkers", level);
    auto* markers = holder->AddComponent<LevelOppPosMarkers>();
    const float xs[] = {0.0f, -1.6f, 1.6f, -3.2f, 3.2f, -4.6f};
    for (size_t i = 0; i < std::size(xs); ++i) {
        GameObject* m = GameObject::Create(i == 0 ? "PlayerMarker" : "Marker", holder->transform());
        m->transform()->SetLocalPosition({xs[i], 0.0f, 0.0f});
        auto* pm = m->AddComponent<PosMarker>();
        // The player's marker goes into the list as well, so the list holds six entries with the
        // player's first.
        markers->m_markers.emplace_back(pm);
        if (i == 0) markers->m_playerPosMarker = pm;
    }
    markers->m_oppPrefabs = OpponentTemplates();
    markers->m_oppSPrefabs = TutorialOpponentTemplates();
}

void BuildFinish(Engine::Transform* level) {
    const Palette& pal = Materials();
    GameObject* finish = GameObject::Create("Finish", level);
    auto* handler = finish->AddComponent<FinishLineHandler>();
    // All parts of the finish are children of this object, so moving it along z takes trigger,
    // arch and camera with it.
    finish->transform()->SetLocalPosition({0.0f, 0.0f, 300.0f});
    GameObject* line = GameObject::Create("FinishLine", finish->transform());
    auto* trigger =
        line->AddComponent<Engine::BoxCollider>(glm::vec3(14.0f, 4.0f, 1.0f), glm::vec3(0.0f, 2.0f, 0.0f));
    // A trigger reports the crossing without stopping the runner. It spans the ground's full 14
    // and reaches 4 up from the track, so a runner in mid-jump is caught too.
    trigger->SetTrigger(true);
    auto* fl = line->AddComponent<FinishLine>();
    GameObject* maker = GameObject::Create("Maker", finish->transform());
    fl->m_maker = maker->transform();
    // Eight stripes of 1.5 cover x from -6 to 6, which is the space between the rail colliders.
    // Their tops stand 0.045 above the track so the two surfaces do not flicker.
    for (int i = 0; i < 8; ++i)
        MeshPart(finish->transform(), "Stripe", PrimitiveMesh::Box, i % 2 ? pal.finishStripe : pal.finish,
                 {-5.25f + 1.5f * static_cast<float>(i), 0.02f, 0.0f}, {1.5f, 0.05f, 1.2f});
    MeshPart(finish->transform(), "Arch", PrimitiveMesh::Box, pal.finish, {0.0f, 5.0f, 0.0f},
             {13.0f, 0.8f, 0.6f});
    for (float x : {-6.3f, 6.3f})
        MeshPart(finish->transform(), "Pole", PrimitiveMesh::Box, pal.finishStripe, {x, 2.5f, 0.0f},
                 {0.4f, 5.0f, 0.4f});
    GameObject* cam = GameObject::Create("FinishCam", finish->transform());
    // The camera stands 11 past the line and is turned by 180 degrees to look back at the arriving
    // runners. Tilted down 12 degrees from a height of 3.2, it aims about 0.9 above the line.
    cam->transform()->SetLocalPosition({0.0f, 3.2f, 11.0f});
    cam->transform()->SetLocalEulerAngles({12.0f, 180.0f, 0.0f});
    handler->m_cameraTM = cam->transform();
}

// The special level's floor: two halves under the runners; the half the gate opens drops away.
// Each half's look is a trapdoor hinged at the stage's outer edge: it swings down while its
// half is open, so the runners that fall are seen falling through an opening.
class SpecialFloor : public Engine::Behaviour {
public:
    // At 360 degrees per second a door needs 80 / 360, about 0.22 seconds, to open or to close.
    static constexpr float kOpenAngle = 80.0f;
    static constexpr float kSwingSpeed = 360.0f; // degrees per second

    Engine::Ref<Engine::Animator> m_gateAnimator;
    Engine::Ref<Engine::Collider> m_left, m_right;
    Engine::Ref<Engine::Transform> m_leftDoor, m_rightDoor;
    float m_leftAngle = 0.0f, m_rightAngle = 0.0f;

    // Follows the gate by asking its Animator for the current state on each update. OPEN_L and
    // OPEN_R open a half; IDLE and both CLOSE states mean closed. One state is current at a time,
    // so at most one half is open. Until the animator and both colliders are set nothing happens,
    // while a missing door is tolerated by Swing.
    void Update() override {
        if (!m_gateAnimator || !m_left || !m_right) return;
        const auto info = m_gateAnimator->GetCurrentAnimatorStateInfo(0);
        const bool leftOpen = info.IsName("OPEN_L"), rightOpen = info.IsName("OPEN_R");
        // The colliders switch at once and the doors catch up, so the fall begins with the state
        // change and not with the end of the swing.
        m_left->SetEnabled(!leftOpen);
        m_right->SetEnabled(!rightOpen);
        // The signs mirror each other because the doors point inward from opposite hinges: a
        // negative turn about z lowers the left door, which extends toward positive x, and a
        // positive one lowers the right.
        Swing(m_leftDoor.Get(), m_leftAngle, leftOpen ? -kOpenAngle : 0.0f);
        Swing(m_rightDoor.Get(), m_rightAngle, rightOpen ? kOpenAngle : 0.0f);
    }

private:
    static void Swing(Engine::Transform* door, float& angle, float target) {
        if (!door || angle == target) return;
        // MoveTowards stops exactly on the target, so the equality test above ends the work once
        // the door rests. At 60 frames a second a step is 6 degrees.
        angle = Engine::Mathf::MoveTowards(angle, target, kSwingSpeed * Engine::Time::deltaTime());
        door->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
};

void BuildSpecialFloor(Engine::Transform* level, Engine::Animator* gateAnimator) {
    const Palette& pal = Materials();
    GameObject* go = GameObject::Create("SpecialFloor", level);
    auto* floor = go->AddComponent<SpecialFloor>();
    floor->m_gateAnimator = gateAnimator;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* half = GameObject::Create(side < 0 ? "Left" : "Right", go->transform());
        // A half runs from 0.05 to 6.05, which leaves a slit of 0.1 in the middle. This object
        // carries just the collider; the part that is drawn hangs from the hinge, so a swing does
        // not move the collider.
        half->transform()->SetLocalPosition({side * 3.05f, -0.5f, 0.0f});
        half->SetLayer(LAYER_GROUND);
        auto* c = half->AddComponent<Engine::BoxCollider>(glm::vec3(6.0f, 1.0f, 8.0f));
        (side < 0 ? floor->m_left : floor->m_right) = c;
        // The hinge on the top of the outer edge; the door hangs from it toward the middle.
        GameObject* hinge = GameObject::Create("Hinge", go->transform());
        hinge->transform()->SetLocalPosition({side * 6.05f, 0.0f, 0.0f});
        MeshPart(hinge->transform(), "Door", PrimitiveMesh::Box, pal.track, {-side * 3.0f, -0.5f, 0.0f},
                 {6.0f, 1.0f, 8.0f});
        (side < 0 ? floor->m_leftDoor : floor->m_rightDoor) = hinge->transform();
    }
    // A dark pit under the doors: an opened half shows a drop, not the ground of the scenery.
    static Engine::MaterialPtr pit = Engine::MakeMaterial("Pit", Rgb(36, 40, 64));
    MeshPart(go->transform(), "Pit", PrimitiveMesh::Box, pit, {0.0f, -9.0f, 0.0f}, {12.6f, 0.5f, 8.6f});
    for (float x : {-6.3f, 6.3f})
        MeshPart(go->transform(), "PitWall", PrimitiveMesh::Box, pit, {x, -4.8f, 0.0f}, {0.2f, 8.4f, 8.6f});
    MeshPart(go->transform(), "PitWall", PrimitiveMesh::Box, pit, {0.0f, -4.8f, 4.3f}, {12.6f, 8.4f, 0.2f});
}

// World text wrapped for the game's label calls.
QVText* WorldLabel(Engine::Transform* parent, const char* name, const glm::vec3& pos, float fontSize) {
    return WorldText(parent, name, pos, {700.0f, 120.0f}, fontSize)->gameObject()->AddComponent<QVText>();
}

void BuildSpecialGate(Engine::Transform* level) {
    const Palette& pal = Materials();
    GameObject* go = GameObject::Create("SpecialGate", level);
    // At z = 6 the 4.0 deep centre piece covers 4 to 8 and joins on to the special floor, which
    // ends at 4.
    go->transform()->SetLocalPosition({0.0f, 0.0f, 6.0f});
    auto* gate = go->AddComponent<SpecialQuestionAnimGate>();
    GameObject* center = GameObject::Create("Center", go->transform());
    MeshPart(center->transform(), "Floor", PrimitiveMesh::Box, pal.track, {0.0f, -0.25f, 0.0f},
             {10.4f, 0.5f, 4.0f});
    gate->m_centerHolder = center->transform();
    auto ctl = std::make_shared<Engine::AnimatorController>("SpecialGate");
    const int l = ctl->AddLayer("Base Layer");
    // SpecialFloor compares the names OPEN_L and OPEN_R as text, so renaming a state here without
    // changing it there leaves the floor shut.
    for (const char* s : {"IDLE", "OPEN_L", "OPEN_R", "CLOSE_L", "CLOSE_R"})
        ctl->AddState(l, s, 0.6f, false);
    gate->m_animator = go->AddComponent<Engine::Animator>(ctl);
    // In front of the walls, below the question card of the screen.
    // The timer on the upper half of the walls, the reward line clear below it.
    gate->m_timeText = WorldLabel(go->transform(), "TimeText", {0.0f, 2.5f, -0.6f}, 100.0f);
    gate->m_rewardText = WorldLabel(go->transform(), "RewardText", {0.0f, 1.05f, -0.6f}, 58.0f);
    // Called last, since it needs the animator made above. It is given the level and not the gate
    // as parent, so the halves lie round the start markers at z = 0.
    BuildSpecialFloor(level, gate->m_animator.Get());
}

// The coins a survived question pays spring up round the player, one coin a particle.
void BuildCoinShower(Engine::Transform* level, LevelSpecialEntity* sp) {
    GameObject* go = GameObject::Create("CoinShower", level);
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 1.1f;
    ps->main.startLifetime = 1.1f;
    ps->main.startSpeed = 6.0f;
    ps->main.startSize = 0.32f;
    ps->main.startColor = Rgb(255, 206, 60);
    ps->main.gravityModifier = 1.4f;
    // The burst asks for 1000 particles, more than the cap, so maxParticles decides how many coins
    // appear: 100 as set here, 30 if it were lowered to 30.
    ps->main.maxParticles = 100;
    ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({0.0f, 1000});
    ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.5f;
    sp->m_coinEffectHelper = go->AddComponent<ParticleHelper>();
    sp->m_coinEffectHelper->ps = ps;
    sp->m_coinEffect = go->AddComponent<CombineEffect>();
    go->SetActive(false);
}

} // namespace

// Works in cycles of five after the first level: 2 is Normal, 3 Fly, 4 Basketball, 5 Swim, 6
// Normal. The place with remainder 3 alternates with the cycle: level 4 has 3 / 5 = 0 and gets
// Basketball, level 9 has 8 / 5 = 1 and gets Boss, level 14 is Basketball again. Special is not
// returned for any number.
LevelMode ModeForLevel(int level) {
    if (level <= 1) return LevelMode::Normal;
    switch ((level - 1) % 5) {
    case 2: return LevelMode::Fly;
    case 3: return ((level - 1) / 5) % 2 == 0 ? LevelMode::Basketball : LevelMode::Boss;
    case 4: return LevelMode::Swim;
    default: return LevelMode::Normal;
    }
}

Engine::Template LevelTemplate(LevelMode mode) {
    // Boss and Basketball have builders of their own, so the code below deals with Normal, Fly,
    // Swim and Special.
    if (mode == LevelMode::Boss) return BossLevelTemplate();
    if (mode == LevelMode::Basketball) return BasketballLevelTemplate();
    const char* name = mode == LevelMode::Fly       ? "LevelFly"
                       : mode == LevelMode::Swim    ? "LevelSwim"
                       : mode == LevelMode::Special ? "LevelSpecial"
                                                    : "LevelNormal";
    return Engine::Template(name, [mode](GameObject& root) {
        LevelEntity* level = mode == LevelMode::Special ? root.AddComponent<LevelSpecialEntity>()
                                                        : root.AddComponent<LevelEntity>();
        level->m_mode = mode;
        level->m_bgMat = BackgroundMaterial();
        level->m_carMat = Materials().car;
        auto* ambient = root.AddComponent<LevelAmbientColor>();
        ambient->m_fogNear = 40.0f;
        ambient->m_fogFar = 220.0f;
        // A special level gets no track; its ground is the two halves that BuildSpecialGate makes
        // further down.
        if (mode != LevelMode::Special) BuildTrack(root.transform(), mode);
        BuildMarkers(root.transform());
        BuildFinish(root.transform());
        if (mode == LevelMode::Special) {
            BuildSpecialGate(root.transform());
            // The cast holds because the same mode test chose LevelSpecialEntity above; the two
            // conditions must stay alike.
            auto* sp = static_cast<LevelSpecialEntity*>(level);
            sp->m_specialQuestionGate = root.GetComponentInChildren<SpecialQuestionAnimGate>(true);
            BuildCoinShower(root.transform(), sp);
        }
        // The searches include inactive objects and come after the building, since they would find
        // nothing before it.
        level->m_finishHandler = root.GetComponentInChildren<FinishLineHandler>(true);
        level->m_posMarkers = root.GetComponentInChildren<LevelOppPosMarkers>(true);
    });
}

namespace {
// A tree beside the track: a trunk and a round crown, or a palm by the water.
void Tree(Engine::Transform* parent, const glm::vec3& at, bool palm) {
    const Palette& pal = Materials();
    const float trunk = palm ? 4.0f : 2.0f;
    MeshPart(parent, "Trunk", PrimitiveMesh::Cylinder, palm ? pal.sand : pal.rock,
             at + glm::vec3(0.0f, trunk * 0.5f, 0.0f), {0.5f, trunk, 0.5f});
    if (palm)
        MeshPart(parent, "Fronds", PrimitiveMesh::Sphere, pal.palm, at + glm::vec3(0.0f, trunk + 0.3f, 0.0f),
                 {4.2f, 1.0f, 4.2f});
    else
        MeshPart(parent, "Tree", PrimitiveMesh::Sphere, pal.tree, at + glm::vec3(0.0f, 3.0f, 0.0f),
                 {3.0f, 3.0f, 3.0f});
}

// Dressing for 150 units of a running or swimming track: side lawns (a beach by the water),
// props on each side and low hills on the horizon past them.
void GroundDressing(Engine::Transform* root, int variant, LevelMode mode) {
    const Palette& pal = Materials();
    const bool swim = mode == LevelMode::Swim;
    // A lawn runs from 7 to 73, reaching one unit under the verge's edge at 8. Its top at -0.1 is
    // lower than the verge's at -0.06, so the overlap does not flicker.
    for (float x : {-40.0f, 40.0f})
        MeshPart(root, "Lawn", PrimitiveMesh::Box, swim ? pal.sand : BackgroundMaterial(), {x, -0.6f, 75.0f},
                 {66.0f, 1.0f, 150.0f});
    for (int i = 0; i < 6; ++i) {
        const float z = 12.0f + 25.0f * static_cast<float>(i);
        const float side = (i + variant) % 2 ? -1.0f : 1.0f;
        // The distance varies from 11 to 19. For i = 2 in variant 1 it is 11 + (14 + 3) % 9 = 19
        // on the left, and (2 + 1) % 3 = 0 makes it a tree.
        const float x = side * (11.0f + static_cast<float>((i * 7 + variant * 3) % 9));
        // Six consecutive values of i + variant cover all pairings of side and kind, so a segment
        // has one prop of each kind on either side.
        switch ((i + variant) % 3) {
        case 0: Tree(root, {x, 0.0f, z}, swim); break;
        case 1:
            if (swim) {
                // A beach umbrella: a pole and a flat red shade.
                MeshPart(root, "Pole", PrimitiveMesh::Cylinder, pal.wallEdge, {x, 1.2f, z},
                         {0.2f, 2.4f, 0.2f});
                MeshPart(root, "Umbrella", PrimitiveMesh::Sphere, pal.umbrella, {x, 2.5f, z},
                         {3.4f, 0.7f, 3.4f});
            } else {
                MeshPart(root, "House", PrimitiveMesh::Box, pal.house, {x * 1.3f, 2.0f, z},
                         {5.0f, 4.0f, 5.0f});
                MeshPart(root, "Roof", PrimitiveMesh::Box, pal.roof, {x * 1.3f, 4.6f, z}, {5.6f, 1.2f, 5.6f});
            }
            break;
        default:
            MeshPart(root, "Rock", PrimitiveMesh::Sphere, pal.rock, {x, 0.6f, z}, {2.2f, 1.4f, 2.0f});
            break;
        }
    }
    // Hills past the lawns close the view, one each side, staggered by the variant.
    for (float side : {-1.0f, 1.0f}) {
        const float z = 40.0f + 35.0f * static_cast<float>((variant + (side > 0 ? 1 : 0)) % 3);
        MeshPart(root, "Hill", PrimitiveMesh::Sphere, swim ? pal.palm : pal.hill, {side * 62.0f, -2.0f, z},
                 {40.0f, 14.0f, 46.0f});
    }
    MeshPart(root, "Cloud", PrimitiveMesh::Sphere, pal.cloud, {variant % 2 ? -25.0f : 25.0f, 28.0f, 90.0f},
             {14.0f, 4.0f, 7.0f});
}

// Dressing for 150 units of the sky road: banks of cloud below it, small floating islands
// beside it and clouds drifting at the runners' height.
void SkyDressing(Engine::Transform* root, int variant) {
    const Palette& pal = Materials();
    for (int i = 0; i < 4; ++i) {
        // The upper banks stand at 18, 56, 94 and 132, and the lower ones 19 further on, on the
        // other side. The last lower bank is centred at 151, so it covers the seam with a segment
        // laid behind this one.
        const float z = 18.0f + 38.0f * static_cast<float>(i);
        const float side = (i + variant) % 2 ? -1.0f : 1.0f;
        MeshPart(root, "CloudBank", PrimitiveMesh::Sphere, pal.skyCloud,
                 {side * (16.0f + static_cast<float>((i * 5 + variant * 3) % 8)), -9.0f, z},
                 {22.0f, 6.0f, 26.0f});
        MeshPart(root, "CloudBank", PrimitiveMesh::Sphere, pal.skyCloud,
                 {-side * (24.0f + static_cast<float>((i * 3 + variant) % 6)), -12.0f, z + 19.0f},
                 {26.0f, 7.0f, 22.0f});
    }
    for (int i = 0; i < 2; ++i) {
        const float side = (i + variant) % 2 ? 1.0f : -1.0f;
        const glm::vec3 at(side * (17.0f + 4.0f * static_cast<float>(variant)), -2.5f, 40.0f + 70.0f * i);
        MeshPart(root, "Island", PrimitiveMesh::Cylinder, pal.island, at, {9.0f, 1.2f, 9.0f});
        MeshPart(root, "IslandRock", PrimitiveMesh::Sphere, pal.rock, at - glm::vec3(0.0f, 1.6f, 0.0f),
                 {8.0f, 4.0f, 8.0f});
        // An offset of 0.6 is half the island's 1.2 thickness, so the tree stands on its top.
        Tree(root, at + glm::vec3(1.5f, 0.6f, 0.0f), false);
    }
    // A sea of cloud far below fills the view under the road.
    MeshPart(root, "CloudSea", PrimitiveMesh::Box, pal.skyCloud, {0.0f, -18.0f, 75.0f},
             {180.0f, 1.0f, 150.0f});
    for (float side : {-1.0f, 1.0f})
        MeshPart(root, "Cloud", PrimitiveMesh::Sphere, pal.cloud,
                 {side * (11.0f + 3.0f * static_cast<float>(variant)), 3.0f + static_cast<float>(variant),
                  60.0f + 45.0f * (side > 0 ? 1.0f : 0.0f)},
                 {7.0f, 2.5f, 4.0f});
}

Engine::Template Segment(const char* name, int variant, LevelMode mode) {
    return Engine::Template(name, [variant, mode](GameObject& root) {
        // Fly alone has sky dressing; other modes get the ground version, which tells Swim from
        // the rest itself.
        if (mode == LevelMode::Fly)
            SkyDressing(root.transform(), variant);
        else
            GroundDressing(root.transform(), variant, mode);
    });
}
} // namespace

std::vector<Engine::Template> BackgroundSegments(LevelMode mode) {
    if (mode == LevelMode::Basketball) return CourtSegments();
    return {Segment("Meadow", 0, mode), Segment("Village", 1, mode), Segment("Hills", 2, mode)};
}

Engine::Template FirstBackgroundSegment() { return Segment("Start", 0, LevelMode::Normal); }

std::vector<FogColor> ColourSchemes() {
    auto scheme = [](glm::vec4 bg, glm::vec4 fog, glm::vec4 cam) {
        FogColor f;
        f.BGCol = bg;
        f.FogCol = fog;
        f.CamCol = cam;
        f.CarCol = {0.0f, 0.0f, 0.0f, 1.0f};
        return f;
    };
    return {scheme(Rgb(98, 178, 78), Rgb(190, 225, 255), Rgb(160, 210, 255)),
            scheme(Rgb(140, 190, 80), Rgb(255, 220, 190), Rgb(255, 200, 160)),
            scheme(Rgb(70, 160, 120), Rgb(200, 235, 230), Rgb(170, 220, 230)),
            scheme(Rgb(180, 170, 90), Rgb(250, 235, 200), Rgb(240, 215, 170)),
            // Autumn: warm ground, well apart from the blue track like every other scheme.
            scheme(Rgb(205, 145, 80), Rgb(255, 225, 205), Rgb(250, 200, 170))};
}

void AddLevelResources(GameObject& go, LevelMode mode) {
    auto* res = go.AddComponent<LevelResources>();
    res->m_bgSegments = BackgroundSegments(mode);
    // Normal, Fly and Swim get an opening segment with the layout of variant 0. For Special, Boss
    // and Basketball m_firstBGSegment keeps its default.
    if (mode != LevelMode::Special && mode != LevelMode::Boss && mode != LevelMode::Basketball)
        res->m_firstBGSegment =
            mode == LevelMode::Normal ? FirstBackgroundSegment() : Segment("Start", 0, mode);
    // This call also switches off collisions between debris and layer 0, so loose bricks depend on
    // it having run.
    res->m_questionGates = QuestionGateTemplates();
    res->m_colors = ColourSchemes();
}

} // namespace Content
