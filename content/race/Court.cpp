/*
 * Assembles the basketball level in code: two hoops, place markers, cameras, effects and the
 * trophy stand, with separate templates for the ball and the floor segments.
 * BasketballLevelTemplate calls the private builders and keeps in the level's fields what play
 * needs to reach. Two small behaviours work during play: one springs the end of a net back to rest
 * on physics steps, the other turns a ball's trail on and off with its flight. Hoops and balls are
 * put on the same layer.
 */
#include "content/race/Court.h"

#include "content/race/BossStage.h"
#include "content/race/Palette.h"
#include "content/race/Runners.h"
#include "content/race/TrophyRoom.h"
#include "modes/BasketBall.h"
#include "modes/BasketballCourt.h"
#include "modes/LevelBasketballEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"
#include "progress/TrophyEntity.h"
#include "qv/CombineEffect.h"
#include "race/FinishLine.h"
#include "race/LevelColors.h"
#include "racers/LevelOppPosMarkers.h"
#include "racers/PosMarker.h"
#include "ui/QVText.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::PrimitiveMesh;

struct CourtLook {
    Engine::MaterialPtr wood, woodDark, paint, line, stand, board, boardEdge, pole, rim, net, cover, ball,
        ballSeam;
};

// Made on first use and then shared by the builders here, so two hoops or many balls take the same
// material handles.
const CourtLook& Look() {
    static const CourtLook l = [] {
        using Engine::MakeMaterial;
        CourtLook c;
        c.wood = MakeMaterial("CourtWood", Rgb(222, 170, 110));
        c.woodDark = MakeMaterial("CourtWoodDark", Rgb(196, 140, 88));
        c.paint = MakeMaterial("CourtPaint", Rgb(70, 120, 200));
        c.line = MakeMaterial("CourtLine", Rgb(255, 255, 255));
        c.stand = MakeMaterial("CourtStand", Rgb(90, 96, 120));
        c.board = MakeMaterial("Backboard", Rgb(245, 245, 250));
        c.boardEdge = MakeMaterial("BackboardEdge", Rgb(230, 70, 50));
        c.pole = MakeMaterial("HoopPole", Rgb(60, 64, 76));
        c.rim = MakeMaterial("Rim", Rgb(250, 110, 30));
        c.net = MakeMaterial("Net", Rgb(250, 250, 250));
        // The net lets a quarter of what is behind it show through: alpha 0.75, with the material
        // marked transparent to match.
        c.net->color.w = 0.75f;
        c.net->transparent = true;
        c.cover = MakeMaterial("HoopCover", Rgb(230, 60, 60));
        c.ball = MakeMaterial("Ball", Rgb(240, 120, 40));
        c.ballSeam = MakeMaterial("BallSeam", Rgb(40, 30, 30));
        return c;
    }();
    return l;
}

// The rim, net, cover, scoring volume and board all take their height from kRimY, but the pole's
// height and the pedestal's place are plain numbers. Raising the rim or moving the hoops means
// adjusting those by hand.
constexpr float kHoopX = 2.3f, kHoopZ = 8.0f, kRimY = 3.05f, kRimRadius = 0.42f;

// The end of the net: pulled back to where it hangs, so a kick from a basket swings it.
class NetSpring : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Rigidbody> m_body;
    glm::vec3 m_rest{0.0f};
    void Awake() override {
        // The rest point is wherever the object stands when Awake runs, and the body is looked up
        // at the same moment. Place the object and give it its Rigidbody before adding this
        // component.
        m_rest = transform()->localPosition();
        m_body = GetComponent<Engine::Rigidbody>();
    }
    void FixedUpdate() override {
        Engine::Rigidbody* b = m_body.Get();
        if (!b) return;
        const float dt = Engine::Time::fixedDeltaTime();
        const glm::vec3 off = transform()->localPosition() - m_rest;
        // A damped spring written straight into the velocity, so the body's mass plays no part.
        // With a step of 0.02, an offset of 0.1 takes 0.12 off the speed along that axis, and the
        // result is then scaled by 0.88. The scaling factor would turn negative with steps longer
        // than a sixth of a second.
        b->SetVelocity((b->velocity() - off * (60.0f * dt)) * (1.0f - 6.0f * dt));
    }
};

// The trail draws only while the ball flies.
class BallTrail : public Engine::Behaviour {
public:
    Engine::Ref<BasketBall> m_ball;
    Engine::Ref<Engine::ParticleSystem> m_ps;
    void Update() override {
        // Both references are filled in only after the component has been added, so an update
        // without them does nothing.
        if (!m_ball || !m_ps) return;
        const bool flying = m_ball->IsThrowing();
        // Acts only when the emitter's state differs from the ball's, so a long flight does not
        // restart the trail every frame. Stopping works the same way.
        if (flying && !m_ps->isEmitting()) m_ps->Play();
        if (!flying && m_ps->isEmitting()) m_ps->Stop();
    }
};

// Builds one hoop at the given x and hands its moving parts to the Basketballhoop component. The
// pole, the board and the scoring volume belong to the hoop's root, while the rim, net, cover and
// effect hang under a holder.
Basketballhoop* Hoop(Engine::Transform* level, const char* name, float x) {
    const CourtLook& l = Look();
    GameObject* go = GameObject::Create(name, level);
    go->transform()->SetLocalPosition({x, 0.0f, kHoopZ});
    auto* hoop = go->AddComponent<Basketballhoop>();
    // The scoring volume sits just under the rim; balls fly through it on their way down.
    go->SetLayer(LAYER_BALL);
    go->AddComponent<Engine::BoxCollider>(glm::vec3(0.7f, 0.3f, 0.7f), glm::vec3(0.0f, kRimY - 0.1f, 0.0f))
        ->SetTrigger(true);
    MeshPart(go->transform(), "Pole", PrimitiveMesh::Cylinder, l.pole, {0.0f, 1.9f, 1.15f},
             {0.16f, 3.8f, 0.16f});
    MeshPart(go->transform(), "Board", PrimitiveMesh::Box, l.board, {0.0f, kRimY + 0.55f, 0.7f},
             {1.8f, 1.2f, 0.08f});
    MeshPart(go->transform(), "BoardSquare", PrimitiveMesh::Box, l.boardEdge, {0.0f, kRimY + 0.35f, 0.65f},
             {0.6f, 0.45f, 0.04f});
    // Moving this one transform carries the rim, net, cover, centre marker and score effect
    // together, while the pole and board stay put.
    GameObject* holder = GameObject::Create("RimHolder", go->transform());
    hoop->m_holder = holder->transform();
    MeshPart(holder->transform(), "Rim", PrimitiveMesh::Cylinder, l.rim, {0.0f, kRimY, 0.0f},
             {2.0f * kRimRadius, 0.06f, 2.0f * kRimRadius});
    MeshPart(holder->transform(), "RimArm", PrimitiveMesh::Box, l.rim, {0.0f, kRimY, 0.5f},
             {0.1f, 0.05f, 0.3f});
    MeshPart(holder->transform(), "NetTop", PrimitiveMesh::Cylinder, l.net, {0.0f, kRimY - 0.2f, 0.0f},
             {0.78f, 0.35f, 0.78f});
    GameObject* end = GameObject::Create("NetEnd", holder->transform());
    end->transform()->SetLocalPosition({0.0f, kRimY - 0.5f, 0.0f});
    auto* endBody = end->AddComponent<Engine::Rigidbody>();
    // Without gravity the end of the net hangs at its rest point; otherwise the spring would
    // settle lower.
    endBody->SetUseGravity(false);
    // Added after the position and the body are in place, since its Awake reads both.
    end->AddComponent<NetSpring>();
    MeshPart(end->transform(), "NetBottom", PrimitiveMesh::Cylinder, l.net, glm::vec3(0.0f),
             {0.55f, 0.3f, 0.55f});
    hoop->m_endRg = endBody;
    GameObject* center = GameObject::Create("Center", holder->transform());
    center->transform()->SetLocalPosition({0.0f, kRimY, 0.0f});
    // Marks the middle of the ring at rim height, 3.05 above the hoop's foot.
    hoop->m_centerMarker = center->transform();
    // The cover hinges on the rim's back edge: flat over the rim when shut, up against the
    // board when open.
    GameObject* hinge = GameObject::Create("CoverHinge", holder->transform());
    // The hinge stands 0.47 behind the rim's centre and is turned half round, so its own forward
    // points back over the rim. The cover is centred 0.47 along that way and is 0.94 long, so it
    // reaches from the hinge to 0.47 in front of the centre.
    hinge->transform()->SetLocalPosition({0.0f, kRimY + 0.05f, kRimRadius + 0.05f});
    hinge->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // A separate child for the swing: the bone starts unturned, so setting its local rotation
    // leaves the hinge's half turn alone.
    GameObject* bone = GameObject::Create("CoverBone", hinge->transform());
    MeshPart(bone->transform(), "Cover", PrimitiveMesh::Box, l.cover, {0.0f, 0.0f, kRimRadius + 0.05f},
             {1.0f, 0.06f, 2.0f * kRimRadius + 0.1f});
    hoop->m_rotBone = bone->transform();
    CombineEffect* fx =
        BurstEffect(holder->transform(), "ScoreEffect", {1.0f, 0.9f, 0.3f, 1.0f}, 30, 3.0f, 0.14f);
    // BurstEffect leaves the object at the holder's origin, on the ground, so it is lifted here to
    // 2.75, just below the rim.
    fx->transform()->SetLocalPosition({0.0f, kRimY - 0.3f, 0.0f});
    hoop->m_effect = fx;
    return hoop;
}

void Places(Engine::Transform* level) {
    GameObject* holder = GameObject::Create("PosMarkers", level);
    auto* markers = holder->AddComponent<LevelOppPosMarkers>();
    for (int i = 0; i < COURT_PLACES; ++i) {
        // Markers get no position here, unlike those of the boss stage; they all start at the
        // holder's origin. Entry 0 is the player's, both in the list and in its own field.
        GameObject* m = GameObject::Create(i == 0 ? "PlayerMarker" : "Marker", holder->transform());
        auto* pm = m->AddComponent<PosMarker>();
        markers->m_markers.emplace_back(pm);
        if (i == 0) markers->m_playerPosMarker = pm;
    }
    markers->m_oppPrefabs = OpponentTemplates();
    markers->m_oppSPrefabs = TutorialOpponentTemplates();
}

// The finish: a band across the court the loader moves behind the last line; finished
// runners turn round there to face this camera.
FinishLineHandler* Finish(Engine::Transform* level) {
    const CourtLook& l = Look();
    GameObject* finish = GameObject::Create("Finish", level);
    auto* handler = finish->AddComponent<FinishLineHandler>();
    // Eight stripes 1.2 wide, centred from x -4.2 to 4.2, make an unbroken band 9.6 across. Dark
    // and white alternate, starting with dark.
    for (int i = 0; i < 8; ++i)
        MeshPart(finish->transform(), "Stripe", PrimitiveMesh::Box, i % 2 ? l.line : l.pole,
                 {-4.2f + 1.2f * static_cast<float>(i), 0.03f, -0.6f}, {1.2f, 0.04f, 0.5f});
    GameObject* cam = GameObject::Create("FinishCam", finish->transform());
    // Set back from the band on the side the runners come from, looking along the court over it.
    // As a child of the finish, it moves with it.
    cam->transform()->SetLocalPosition({0.0f, 2.4f, -7.5f});
    cam->transform()->SetLocalEulerAngles({9.0f, 0.0f, 0.0f});
    handler->m_cameraTM = cam->transform();
    handler->m_winEffect =
        BurstEffect(finish->transform(), "WinEffect", {1.0f, 0.85f, 0.3f, 1.0f}, 60, 5.0f, 0.2f);
    handler->m_winEffect->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
    return handler;
}

// Sets up the coin burst and its floating text. The text hangs under the burst's object, which
// BurstEffect switched off, so it stays hidden until that object is made active.
void CoinReward(Engine::Transform* level, LevelBasketballEntity* court) {
    CombineEffect* fx = BurstEffect(level, "CoinEffect", {1.0f, 0.82f, 0.2f, 1.0f}, 60, 3.5f, 0.18f);
    auto* helper = fx->gameObject()->AddComponent<ParticleHelper>();
    // The helper sits on the same object as the particle system that BurstEffect added, and is
    // pointed at it here.
    helper->ps = fx->gameObject()->GetComponent<Engine::ParticleSystem>();
    court->m_coinEffect = fx;
    court->m_coinEffectHelper = helper;
    Engine::RichText* text =
        WorldText(fx->transform(), "CoinText", {0.0f, 0.4f, -0.3f}, {300.0f, 100.0f}, 80.0f);
    text->color = Rgb(255, 220, 60);
    text->gameObject()->AddComponent<BasketballCoinMovUp>();
    court->m_coinText = text->gameObject()->AddComponent<QVText>();
}

// Returns the object rather than the particle system, because the caller switches whole trails on
// and off.
Engine::GameObject* Trail(Engine::Transform* ball, const char* name, const glm::vec4& colour, float size) {
    GameObject* go = GameObject::Create(name, ball);
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = true;
    ps->main.startLifetime = 0.35f;
    ps->main.startSpeed = 0.1f;
    ps->main.startSize = size;
    ps->main.startColor = colour;
    ps->main.maxParticles = 40;
    // World space leaves the particles behind along the path; in the ball's own space they would
    // travel with it and draw no trail.
    ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    // At 70 a second and 0.35 seconds of life, about 25 particles are alive at once, under the cap
    // of 40.
    ps->emission.rateOverTime = 70.0f;
    ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.05f;
    return go;
}

// A court floor: boards, the paint under the hoops, the start line and one line every 5.4
// units behind it, stands on both sides.
Engine::Template CourtFloor(const char* name, const Engine::MaterialPtr& paint) {
    // The material is captured by value because the builder may run after this function has
    // returned, when a captured reference would be dangling.
    return Engine::Template(name, [paint](GameObject& root) {
        const CourtLook& l = Look();
        Engine::Transform* t = root.transform();
        // Eight boards 1.5 wide cover x -6 to 6 in alternating shades. They run from z -44 to 12
        // with their top at height 0.
        for (int i = 0; i < 8; ++i)
            MeshPart(t, "Boards", PrimitiveMesh::Box, i % 2 ? l.wood : l.woodDark,
                     {-5.25f + 1.5f * static_cast<float>(i), -0.25f, -16.0f}, {1.5f, 0.5f, 56.0f});
        // The paint and the lines rise slightly above the boards, so surfaces at the same height
        // do not flicker against each other.
        MeshPart(t, "Paint", PrimitiveMesh::Box, paint, {0.0f, 0.005f, 6.0f}, {7.0f, 0.02f, 5.0f});
        auto* line = root.AddComponent<BasketBallLine>();
        GameObject* start =
            MeshPart(t, "StartLine", PrimitiveMesh::Box, l.line, {0.0f, 0.02f, 0.6f}, {10.0f, 0.03f, 0.12f});
        // The start line ends up on the segment's origin, so line k below lies exactly k times
        // LINE_DIS behind it. With 5.4 units a step the eighth is at z -43.2, just inside the end
        // of the boards.
        start->transform()->SetLocalPosition({0.0f, 0.02f, 0.0f});
        line->m_startMakrer = start->transform();
        for (int k = 1; k <= 8; ++k)
            MeshPart(t, "Line", PrimitiveMesh::Box, l.line,
                     {0.0f, 0.02f, -BasketBallLine::LINE_DIS * static_cast<float>(k)}, {10.0f, 0.03f, 0.08f});
        for (float x : {-8.5f, 8.5f}) {
            // Each row moves 1.2 further out and its top rises by 1.6. Centre and height grow
            // together so that all rows start at the ground: row 1 is centred at 1.2 and 2.4 high,
            // row 2 at 2.0 and 4.0 high.
            for (int row = 0; row < 3; ++row)
                MeshPart(
                    t, "Stand", PrimitiveMesh::Box, l.stand,
                    {x + (x < 0 ? -1.0f : 1.0f) * 1.2f * static_cast<float>(row), 0.4f + 0.8f * row, -12.0f},
                    {1.2f, 0.8f + 1.6f * row, 44.0f});
        }
        MeshPart(t, "EndWall", PrimitiveMesh::Box, l.stand, {0.0f, 7.0f, 12.0f}, {30.0f, 14.0f, 0.5f});
    });
}

} // namespace

Engine::Template BallTemplate() {
    return Engine::Template("Ball", [](GameObject& root) {
        const CourtLook& l = Look();
        root.SetLayer(LAYER_BALL);
        auto* ball = root.AddComponent<BasketBall>();
        auto* body = root.AddComponent<Engine::Rigidbody>();
        body->SetMass(0.6f);
        // Starts kinematic, so gravity and forces leave the ball where it is put until this is
        // turned off.
        body->SetKinematic(true);
        // A trigger: the ball flies through runners and hoops alike, and counts where it passes.
        auto* collider = root.AddComponent<Engine::SphereCollider>(0.18f);
        collider->SetTrigger(true);
        // Whatever finds this component on a touched object can reach the ball through it.
        root.AddComponent<BasketBallCollider>()->m_owned = ball;
        auto* mr = root.AddComponent<MeshRenderer>(PrimitiveMesh::Sphere, l.ball);
        // Twice the collider's radius of 0.18, so the ball looks as big as it is to the physics.
        mr->size = glm::vec3(0.36f);
        mr->materials.push_back(l.ballSeam);
        ball->m_rg = body;
        ball->m_collider = collider;
        // Four trails of rising strength: each is more opaque than the last and, in the loop
        // below, 0.05 larger, from 0.16 to 0.31.
        const glm::vec4 looks[] = {{1.0f, 1.0f, 1.0f, 0.5f},
                                   {1.0f, 0.9f, 0.4f, 0.7f},
                                   {1.0f, 0.6f, 0.2f, 0.8f},
                                   {1.0f, 0.3f, 0.15f, 0.9f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* trail =
                Trail(root.transform(), "Trail", looks[i], 0.16f + 0.05f * static_cast<float>(i));
            auto* sw = trail->AddComponent<BallTrail>();
            sw->m_ball = ball;
            sw->m_ps = trail->GetComponent<Engine::ParticleSystem>();
            // Only the first trail's object is active to begin with; m_trail below is set to that
            // same one, so the two must be changed together.
            trail->SetActive(i == 0);
            ball->m_trails.emplace_back(trail);
        }
        ball->m_trail = ball->m_trails.front()->GetComponent<Engine::ParticleSystem>();
    });
}

// The two segments differ only in their paint, so a change to CourtFloor alters both.
std::vector<Engine::Template> CourtSegments() {
    return {CourtFloor("CourtBlue", Look().paint),
            CourtFloor("CourtRed", Engine::MakeMaterial("CourtPaintRed", Rgb(200, 70, 70)))};
}

Engine::Template BasketballLevelTemplate() {
    return Engine::Template("LevelBasketball", [](GameObject& root) {
        auto* level = root.AddComponent<LevelBasketballEntity>();
        level->m_mode = LevelMode::Basketball;
        level->m_carMat = Materials().car;
        auto* ambient = root.AddComponent<LevelAmbientColor>();
        ambient->m_fogNear = 40.0f;
        ambient->m_fogFar = 220.0f;
        Engine::Transform* t = root.transform();
        // An empty holder: this template puts no floor of its own in the level.
        level->m_bgHolder = GameObject::Create("BGs", t);
        Places(t);
        level->m_hoopA = Hoop(t, "HoopA", -kHoopX);
        level->m_hoopB = Hoop(t, "HoopB", kHoopX);
        level->m_playerCam = Marker(t, "PlayerCam", {0.0f, 3.3f, -6.0f}, {13.0f, 0.0f, 0.0f});
        // Higher and further back than the player's camera, for a wider view of the court.
        level->m_oppCam = Marker(t, "OppCam", {0.0f, 4.4f, -8.5f}, {16.0f, 0.0f, 0.0f});
        level->m_exploseEffect = BurstEffect(t, "Blast", {1.0f, 0.55f, 0.15f, 1.0f}, 40, 5.0f, 0.3f);
        CoinReward(t, level);
        level->m_ballTemplate = BallTemplate();
        // The trophy at stake stands between the hoops.
        MeshPart(t, "Pedestal", PrimitiveMesh::Cylinder, Look().stand, {0.0f, 0.9f, 10.5f},
                 {1.2f, 1.8f, 1.2f});
        // Stands on the pedestal's top: 1.8 high and centred at 0.9, it ends at 1.8. Keep the two
        // in step, and z 10.5 between the hoops at 8 and the end wall at 12.
        level->m_trophyHandler = BuildTrophyShowcase(t, {0.0f, 1.8f, 10.5f});
        level->m_finishHandler = Finish(t);
        // Looks up the component Places made, so that call must come first.
        level->m_posMarkers = root.GetComponentInChildren<LevelOppPosMarkers>(true);
    });
}

} // namespace Content
