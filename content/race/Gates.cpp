/*
 * Builds the question gates that stand across the track, as templates whose builders run when a
 * gate is made. A builder makes a left and a right side with BuildSide, then adds the posts, the
 * banner and the slabs to land on. A side holds its AnswerGate, with a wall object below it that
 * carries the collider and one behaviour matching the look. Bursts, loose bricks and answer labels
 * are made inactive and wait to be shown. Materials and the trap controller are shared between
 * gates, so changing one shows on the others too.
 */
#include "content/race/Gates.h"

#include "content/race/BuildWhenShown.h"
#include "content/race/Palette.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Text.h"
#include "questions/AnswerGate.h"
#include "questions/AnswerGateBehaviours.h"
#include "questions/AnswerGateFeedback.h"
#include "questions/Brick.h"
#include "questions/QuestionGate.h"
#include "qv/CombineEffect.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::PrimitiveMesh;

// NarrowWall breaks like BreakingWall; computer runners aim closer to its middle.
enum class Look { BrickWall, BreakingWall, PlainWall, NarrowWall, FlyTrap, WallTrap };

// The two sides must fit between the posts: 2.6 plus or minus 2.4 puts a side from 0.2 to 5.0,
// which leaves 0.4 in the middle for the 0.3 wide centre post. Widening kGateWidth past 5.2 would
// make the sides overlap.
constexpr float kSideX = 2.6f; // centre of each answer gate
constexpr float kGateWidth = 4.8f;
constexpr float kWallHeight = 3.6f;

// Loose bricks come alive and tumble when their holder is shown.
class BrickBurst : public Engine::Behaviour {
public:
    // Runs when the holder becomes active, and searches inactive children too so that no brick is
    // missed. The random kick is up to 2 sideways, 1 to 4 up and 4 to 9 along positive z, the
    // running direction, so the wall bursts away from the runner. Bricks without a body are woken
    // but not kicked.
    void OnEnable() override {
        for (Brick* b : gameObject()->GetComponentsInChildren<Brick>(true)) {
            b->Activate();
            if (b->m_rgBody) {
                const glm::vec3 kick(Engine::Random::Range(-2.0f, 2.0f), Engine::Random::Range(1.0f, 4.0f),
                                     Engine::Random::Range(4.0f, 9.0f));
                b->m_rgBody->SetVelocity(kick);
            }
        }
    }
};

std::shared_ptr<const Engine::AnimatorController> TrapController() {
    // Built at the first call and then shared, so it must hold nothing that belongs to a single
    // trap; what differs per trap sits in the Animator it is given to.
    static std::shared_ptr<const Engine::AnimatorController> c = [] {
        auto ctl = std::make_shared<Engine::AnimatorController>("Trap");
        const int l = ctl->AddLayer("Base Layer");
        ctl->AddState(l, "IDLE", 1.0f, true, 1.0f, Engine::PoseMotion::Still);
        ctl->AddState(l, "ACTION", 0.6f, false, 1.0f, Engine::PoseMotion::Jump);
        return ctl;
    }();
    return c;
}

// ---- effects: hidden until played, each colour its own one-shot burst

struct BurstLook {
    // The count is for one colour, not for the whole burst: confetti with a count of 18 and five
    // colours throws 90 particles.
    int count = 20;
    float speed = 5.0f, size = 0.25f, lifetime = 0.8f, gravity = 1.0f, radius = 0.6f;
};

// Makes one particle system per colour, since a system here has a single startColor, and groups
// them under one object. The returned CombineEffect sits on that object, which lives in the tree
// under parent.
CombineEffect* Burst(Engine::Transform* parent, const char* name, const glm::vec3& pos,
                     std::initializer_list<glm::vec4> colours, const BurstLook& look) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    for (const glm::vec4& c : colours) {
        GameObject* part = GameObject::Create("Particles", go->transform());
        auto* ps = part->AddComponent<Engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.duration = look.lifetime;
        ps->main.startLifetime = look.lifetime;
        ps->main.startSpeed = look.speed;
        ps->main.startSize = look.size;
        ps->main.startColor = c;
        ps->main.gravityModifier = look.gravity;
        // The cap equals the burst size, so the single burst at time zero comes out whole; with a
        // rate of zero nothing follows it.
        ps->main.maxParticles = look.count;
        ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts.push_back({0.0f, look.count});
        ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
        ps->shape.radius = look.radius;
    }
    auto* effect = go->AddComponent<CombineEffect>();
    go->SetActive(false);
    return effect;
}

Engine::MaterialPtr FlashMaterial() {
    static Engine::MaterialPtr m =
        Engine::MakeMaterial("WallFlash", Rgb(255, 140, 125), Engine::Shading::Unlit);
    return m;
}

// Confetti where the right side was, red sparks off the wrong one, and the wall parts that
// flash and wobble on a crash.
AnswerGateFeedback* BuildFeedback(Engine::Transform* side, float height, Engine::Transform* look,
                                  std::initializer_list<GameObject*> flashing) {
    auto* fb = side->gameObject()->AddComponent<AnswerGateFeedback>();
    BurstLook confetti;
    confetti.count = 18;
    confetti.speed = 6.5f;
    confetti.size = 0.28f;
    confetti.lifetime = 1.0f;
    confetti.gravity = 1.2f;
    confetti.radius = 1.2f;
    fb->m_passEffect = Burst(
        side, "PassEffect", {0.0f, height * 0.55f, 0.3f},
        {Rgb(255, 214, 64), Rgb(90, 220, 120), Rgb(80, 170, 255), Rgb(255, 110, 190), Rgb(255, 255, 255)},
        confetti);
    BurstLook sparks;
    sparks.count = 18;
    sparks.speed = 4.5f;
    sparks.size = 0.4f;
    sparks.lifetime = 0.45f;
    sparks.gravity = 0.6f;
    sparks.radius = 0.4f;
    // The sparks start at 0.7 of the wall's height but no higher than 1.12: a height of 1.4 gives
    // 0.98, while 3.6 is cut to 1.6 and gives 1.12. At z = -0.45 they sit in front of the panel's
    // face at -0.25, on the side the runners come from.
    fb->m_crashEffect = Burst(side, "CrashEffect", {0.0f, std::min(height, 1.6f) * 0.7f, -0.45f},
                              {Rgb(255, 60, 40), Rgb(255, 230, 200)}, sparks);
    fb->m_look = look;
    fb->m_flashMaterial = FlashMaterial();
    for (GameObject* g : flashing)
        if (auto* r = g ? g->GetComponent<MeshRenderer>() : nullptr) fb->m_flashRenderers.emplace_back(r);
    return fb;
}

// Fills the wall's area with 6 by 5 bricks of 0.8 by 0.72. The first centre is at x = -2.4 + 0.4 =
// -2.0 and y = 0.36, so the block stands on the ground and is centred on the side. Shrinking to
// 0.96 leaves a gap of about 0.03 between neighbours, so their colliders do not start in contact
// and push each other apart.
void BuildBricks(Engine::Transform* holder) {
    const int cols = 6, rows = 5;
    const glm::vec3 size(kGateWidth / cols, kWallHeight / rows, 0.5f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const glm::vec3 p(-kGateWidth / 2 + size.x * (c + 0.5f), size.y * (r + 0.5f), 0.0f);
            GameObject* b = MeshPart(holder, "Brick", PrimitiveMesh::Box, Materials().brick, p, size * 0.96f);
            b->SetLayer(LAYER_DEBRIS);
            auto* brick = b->AddComponent<Brick>();
            brick->m_rgBody = b->AddComponent<Engine::Rigidbody>();
            brick->m_collider = b->AddComponent<Engine::BoxCollider>(size * 0.96f);
            brick->SetUp(false);
        }
}

// One side: the AnswerGate, and under it the wall object carrying the collider and the look.
AnswerGate* BuildSide(Engine::Transform* gateRoot, const char* name, float x, Look look,
                      QuestionGate::Type type) {
    GameObject* side = GameObject::Create(name, gateRoot);
    side->transform()->SetLocalPosition({x, 0.0f, 0.0f});
    auto* gate = side->AddComponent<AnswerGate>();
    GameObject* wall = GameObject::Create("Wall", side->transform());
    wall->SetTag("AnswerWall");
    // The collider is the full 3.6 high for all gate types, also where the look is a low wall or a
    // floating trap, so touching it does not depend on what is drawn. Its centre is raised by half
    // the height because the wall's origin lies on the ground.
    gate->m_collider = wall->AddComponent<Engine::BoxCollider>(glm::vec3(kGateWidth, kWallHeight, 0.6f),
                                                               glm::vec3(0.0f, kWallHeight / 2, 0.0f));
    const Palette& pal = Materials();
    const float visibleHeight = type == QuestionGate::Type::Jump ? 1.4f : kWallHeight;
    auto panel = [&](Engine::Transform* under, const char* n) {
        return MeshPart(under, n, PrimitiveMesh::Box, pal.wall, {0.0f, visibleHeight / 2, 0.0f},
                        {kGateWidth, visibleHeight, 0.5f});
    };
    if (type == QuestionGate::Type::Slide)
        MeshPart(wall->transform(), "Bar", PrimitiveMesh::Box, pal.wallEdge, {0.0f, kWallHeight + 0.2f, 0.0f},
                 {kGateWidth, 0.4f, 0.6f});

    switch (look) {
    case Look::BrickWall: {
        auto* b = wall->AddComponent<BrickWallBehaviour>();
        GameObject* fake = panel(wall->transform(), "FakeWall");
        GameObject* bricks = GameObject::Create("Bricks", wall->transform());
        // Its thirty bricks are made as it first shows, before they are kicked: most walls are
        // never burst through.
        bricks->SetActive(false);
        bricks->AddComponent<BuildWhenShown>()->build = BuildBricks;
        // Order matters: BrickBurst is added after BuildWhenShown because its OnEnable kicks the
        // bricks that the build makes, and without them it would find nothing.
        bricks->AddComponent<BrickBurst>();
        b->m_fakeWall = fake;
        b->m_wallHolder = bricks;
        BuildFeedback(side->transform(), visibleHeight, fake->transform(), {fake});
        break;
    }
    case Look::BreakingWall:
    case Look::NarrowWall: {
        GameObject* p = panel(wall->transform(), "Panel");
        auto* b = wall->AddComponent<BrokenWallBehaviour>();
        // The narrow look differs from the breaking one by this radius alone; BreakingWall keeps
        // the behaviour's default.
        if (look == Look::NarrowWall) b->m_radius = 0.8f;
        // Chunks of the wall fly off as it breaks.
        BurstLook chunks;
        chunks.count = 16;
        chunks.speed = 5.5f;
        chunks.size = 0.45f;
        chunks.lifetime = 0.9f;
        chunks.gravity = 2.0f;
        chunks.radius = 1.4f;
        b->m_brokenEffect = Burst(side->transform(), "BrokenEffect", {0.0f, visibleHeight * 0.5f, 0.0f},
                                  {pal.wall->color, Rgb(255, 255, 255)}, chunks);
        BuildFeedback(side->transform(), visibleHeight, p->transform(), {p});
        break;
    }
    case Look::PlainWall: {
        GameObject* p = panel(wall->transform(), "Panel");
        wall->AddComponent<AnswerGateBehaviour>();
        BuildFeedback(side->transform(), visibleHeight, p->transform(), {p});
        break;
    }
    case Look::FlyTrap: {
        auto* t = wall->AddComponent<FlyTrapBehaviour>();
        GameObject* floating = GameObject::Create("Floating", wall->transform());
        floating->transform()->SetLocalPosition({0.0f, 2.2f, 0.0f});
        GameObject* trap = MeshPart(floating->transform(), "Trap", PrimitiveMesh::Sphere, pal.trap, {0, 0, 0},
                                    {1.4f, 1.4f, 1.4f});
        // The Animator sits on the holder, while the feedback gets the trap below it as its look.
        // The two movements then act on different transforms and add up instead of overwriting
        // each other.
        t->m_holder = floating->transform();
        t->m_trapAnimator = floating->AddComponent<Engine::Animator>(TrapController());
        GameObject* frame = MeshPart(wall->transform(), "Frame", PrimitiveMesh::Box, pal.wallEdge,
                                     {0.0f, 0.1f, 0.0f}, {kGateWidth, 0.2f, 0.6f});
        BuildFeedback(side->transform(), 2.2f, trap->transform(), {trap, frame});
        break;
    }
    case Look::WallTrap: {
        auto* t = wall->AddComponent<WallTrapBehaviour>();
        GameObject* p = panel(wall->transform(), "Panel");
        GameObject* spikes = MeshPart(p->transform(), "Spikes", PrimitiveMesh::Box, pal.trapMetal,
                                      {0.0f, 0.0f, -0.35f}, {kGateWidth * 0.8f, 0.6f, 0.2f});
        t->m_trapAnimator = p->AddComponent<Engine::Animator>(TrapController());
        t->m_isRepeat = true;
        // The trap's own animation is its jolt; the panel flashes and sparks fly.
        AnswerGateFeedback* fb = BuildFeedback(side->transform(), visibleHeight, nullptr, {p, spikes});
        fb->m_openParts.emplace_back(p);
        break;
    }
    }
    // Looked up by the base type after the switch, so one line serves all looks. A new look must
    // add a behaviour derived from AnswerGateBehaviour to the wall, or this stays null.
    gate->m_behaviour = wall->GetComponent<AnswerGateBehaviour>();
    // The answer, on a small world-space canvas over the side, facing the runners.
    Engine::RichText* label = WorldText(side->transform(), "AnswerCanvas", {0.0f, kWallHeight + 0.8f, -0.2f},
                                        {460.0f, 80.0f}, 54.0f);
    label->color = {0.12f, 0.12f, 0.2f, 1.0f};
    gate->m_label = label;
    // Hidden until a level asks the gate to show its answers: in a race the question panel's
    // answer boxes already stand over the gate, and the two would repeat each other.
    label->gameObject()->SetActive(false);
    return gate;
}

Engine::Template Gate(const char* name, QuestionGate::Type type, Look left, Look right) {
    return Engine::Template(name, [type, left, right](GameObject& root) {
        auto* q = root.AddComponent<QuestionGate>();
        q->m_type = type;
        q->m_leftGate = BuildSide(root.transform(), "Left", -kSideX, left, type);
        q->m_rightGate = BuildSide(root.transform(), "Right", kSideX, right, type);
        const Palette& pal = Materials();
        for (float x : {-kSideX * 2.0f + 0.1f, 0.0f, kSideX * 2.0f - 0.1f}) {
            GameObject* post =
                MeshPart(root.transform(), x == 0.0f ? "CenterPost" : "Post", PrimitiveMesh::Box,
                         pal.wallEdge, {x, kWallHeight / 2, 0.0f}, {0.3f, kWallHeight + 0.4f, 0.7f});
            if (x == 0.0f) q->m_centerPost = post;
        }
        // The banner covers both sides at 10.4 wide, and its front at z = -0.15 stays just behind
        // the answer labels at -0.2.
        MeshPart(root.transform(), "Banner", PrimitiveMesh::Box, pal.wallEdge,
                 {0.0f, kWallHeight + 0.8f, 0.0f}, {kSideX * 4.0f, 0.9f, 0.3f});
        // Landing slabs: a runner coming down from its jump before the gate, or from the jump
        // after a crash, lands as it reaches the next piece of ground.
        for (auto [z, length] : {std::pair{-1.25f, 3.5f}, std::pair{4.5f, 7.0f}}) {
            GameObject* slab = GameObject::Create("Landing", root.transform());
            slab->SetLayer(LAYER_GROUND);
            // The slab tops lie at -0.5 + 0.5 = 0, level with the track's ground. Along z they
            // cover -3.0 to 0.5 and 1.0 to 8.0, measured from the gate.
            slab->transform()->SetLocalPosition({0.0f, -0.5f, z});
            slab->AddComponent<Engine::BoxCollider>(glm::vec3(14.0f, 1.0f, length));
        }
    });
}

} // namespace

std::vector<Engine::Template> QuestionGateTemplates() {
    // Loose bricks fall on the ground but never trip a runner.
    Engine::Physics::IgnoreLayerCollision(LAYER_DEBRIS, 0, true);
    // The last gate is the one with different looks on its two sides. New gates belong at the end,
    // which keeps the tutorial gate first.
    return {
        Gate("BrickGate", QuestionGate::Type::Wall, Look::BrickWall, Look::BrickWall),
        Gate("BreakingGate", QuestionGate::Type::Jump, Look::BreakingWall, Look::BreakingWall),
        Gate("SlideGate", QuestionGate::Type::Slide, Look::WallTrap, Look::WallTrap),
        Gate("TrapGate", QuestionGate::Type::Empty, Look::FlyTrap, Look::FlyTrap),
        Gate("PlainGate", QuestionGate::Type::Wall, Look::PlainWall, Look::NarrowWall),
    };
}

} // namespace Content
