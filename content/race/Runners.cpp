/*
 * Builds the runners from primitive meshes and holds the tables of skins and dances they draw on.
 * BuildRunnerBase gives a racer its physics body and a "Holder" for everything visible,
 * BuildRunnerParts fills a model with rig, limbs and markers, and Wear hands that model's parts to
 * the racer. Opponents get a finished model when their template runs, while the player and the
 * trophy room get one empty model per catalogue entry, filled through a callback on the skin
 * handler. A racer component must exist before BuildRunnerBase, and a model must be built before
 * Wear. The catalogues and animator controllers are created on first use and then shared.
 */
#include "content/race/Runners.h"

#include "content/race/Palette.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/HomePlayer.h"
#include "progress/SkinDesc.h"
#include "progress/SkinHandler.h"
#include "qv/CombineEffect.h"
#include "racers/CharacterSkin.h"
#include "racers/NameLabel.h"
#include "racers/OppPlayer.h"
#include "racers/Player.h"

#include <cmath>

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::PrimitiveMesh;

// Default plate colour set by BuildRunnerBase for every racer; BuildPlayerRig replaces it
// afterwards for the player.
constexpr glm::vec4 kNamePlate{0.06f, 0.08f, 0.16f, 0.55f};
constexpr glm::vec4 kPlayerNamePlate{0.1f, 0.42f, 0.16f, 0.8f}; // the player's own stands out

// A headgear's parts sit on the head, whose centre is `head` and size `size`.
void BuildHeadgear(Engine::Transform* rig, Headgear hat, const glm::vec3& head, float size) {
    using Engine::MakeMaterial;
    // Created on the first call and shared by all later hats, so altering one of these materials
    // recolours that part on every runner wearing it.
    static const Engine::MaterialPtr red = MakeMaterial("HatRed", Rgb(220, 50, 50)),
                                     black = MakeMaterial("HatBlack", Rgb(30, 30, 36)),
                                     white = MakeMaterial("HatWhite", Rgb(245, 245, 245)),
                                     metal = MakeMaterial("HatMetal", Rgb(170, 178, 192)),
                                     gold = MakeMaterial("HatGold", Rgb(255, 200, 40)),
                                     horn = MakeMaterial("HatHorn", Rgb(236, 224, 196)),
                                     blue = MakeMaterial("HatBlue", Rgb(60, 70, 170)),
                                     pink = MakeMaterial("HatPink", Rgb(255, 170, 200)),
                                     glass = MakeMaterial("HatGlass", {0.7f, 0.9f, 1.0f, 0.35f});
    // Most hats are placed from this height and scaled by the head size. With the default body the
    // head centre is 1.825 and the size 0.5, so `top` is 2.05. Measurements without `s`, such as a
    // brim's thickness, stay the same on every head.
    const float top = head.y + size * 0.45f;
    // Adds one mesh under the rig and then turns it in degrees: `roll` tips it sideways about z,
    // `pitch` tips it forwards or back about x. Yaw stays zero, so the front of a hat must be
    // modelled towards +z.
    auto part = [&](const char* name, PrimitiveMesh mesh, const Engine::MaterialPtr& m, glm::vec3 at,
                    glm::vec3 scale, float roll = 0.0f, float pitch = 0.0f) {
        GameObject* go = MeshPart(rig, name, mesh, m, at, scale);
        go->transform()->SetLocalEulerAngles({pitch, 0.0f, roll});
        return go;
    };
    const float s = size;
    switch (hat) {
    case Headgear::None: break;
    case Headgear::Cap:
        part("Cap", PrimitiveMesh::Sphere, red, {0, top - 0.05f * s, 0}, {1.05f * s, 0.55f * s, 1.05f * s});
        part("CapVisor", PrimitiveMesh::Box, red, {0, top - 0.12f * s, 0.55f * s},
             {0.8f * s, 0.06f, 0.5f * s});
        break;
    case Headgear::TopHat:
        part("HatBrim", PrimitiveMesh::Cylinder, black, {0, top, 0}, {1.3f * s, 0.05f, 1.3f * s});
        part("HatCrown", PrimitiveMesh::Cylinder, black, {0, top + 0.35f * s, 0},
             {0.8f * s, 0.7f * s, 0.8f * s});
        part("HatBand", PrimitiveMesh::Cylinder, red, {0, top + 0.1f * s, 0},
             {0.82f * s, 0.12f * s, 0.82f * s});
        break;
    case Headgear::Antenna:
        part("AntennaRod", PrimitiveMesh::Cylinder, metal, {0, top + 0.25f * s, 0}, {0.06f, 0.5f * s, 0.06f});
        part("AntennaTip", PrimitiveMesh::Sphere, red, {0, top + 0.55f * s, 0}, glm::vec3(0.18f * s));
        part("Visor", PrimitiveMesh::Box, black, {0, head.y + 0.05f * s, 0.45f * s},
             {0.8f * s, 0.22f * s, 0.1f});
        break;
    case Headgear::Helmet:
        part("Helmet", PrimitiveMesh::Sphere, metal, {0, head.y + 0.08f * s, 0}, glm::vec3(1.15f * s));
        part("HelmetSlit", PrimitiveMesh::Box, black, {0, head.y + 0.05f * s, 0.56f * s},
             {0.7f * s, 0.1f * s, 0.08f});
        part("Plume", PrimitiveMesh::Box, red, {0, top + 0.25f * s, -0.1f * s},
             {0.12f * s, 0.45f * s, 0.9f * s});
        break;
    case Headgear::ChefHat:
        part("ChefBand", PrimitiveMesh::Cylinder, white, {0, top + 0.05f * s, 0},
             {0.9f * s, 0.3f * s, 0.9f * s});
        part("ChefPuff", PrimitiveMesh::Sphere, white, {0, top + 0.45f * s, 0},
             {1.2f * s, 0.8f * s, 1.2f * s});
        break;
    case Headgear::Horns:
        part("HelmetCap", PrimitiveMesh::Sphere, metal, {0, top - 0.1f * s, 0},
             {1.05f * s, 0.6f * s, 1.05f * s});
        // A positive roll tips the top of a part towards -x, so the left horn takes +40 and the
        // right one -40 to spread outwards. The bunny's ears use the same signs with 10 degrees.
        part("HornL", PrimitiveMesh::Capsule, horn, {-0.55f * s, top + 0.05f * s, 0},
             {0.16f * s, 0.6f * s, 0.16f * s}, 40.0f);
        part("HornR", PrimitiveMesh::Capsule, horn, {0.55f * s, top + 0.05f * s, 0},
             {0.16f * s, 0.6f * s, 0.16f * s}, -40.0f);
        break;
    case Headgear::WizardHat:
        part("HatBrim", PrimitiveMesh::Cylinder, blue, {0, top, 0}, {1.4f * s, 0.05f, 1.4f * s});
        // Four narrowing discs make the cone. Their widths are 0.85, 0.65, 0.45 and 0.25 of the
        // head, at 0.15, 0.40, 0.65 and 0.90 above `top`. The height scale of 0.28 is slightly
        // more than the 0.25 step, which leaves no gaps, and each disc sits 0.04 further back so
        // the tip leans.
        for (int i = 0; i < 4; ++i) {
            const float w = (0.85f - 0.2f * i) * s;
            part("HatCone", PrimitiveMesh::Cylinder, blue, {0, top + (0.15f + 0.25f * i) * s, -0.04f * i * s},
                 {w, 0.28f * s, w});
        }
        part("HatStar", PrimitiveMesh::Sphere, gold, {0, top + 1.1f * s, -0.16f * s}, glm::vec3(0.16f * s));
        break;
    case Headgear::Ears:
        part("EarL", PrimitiveMesh::Capsule, white, {-0.22f * s, top + 0.4f * s, 0},
             {0.2f * s, 0.9f * s, 0.12f * s}, 10.0f);
        part("EarR", PrimitiveMesh::Capsule, white, {0.22f * s, top + 0.4f * s, 0},
             {0.2f * s, 0.9f * s, 0.12f * s}, -10.0f);
        // The pink inner ears repeat the position and roll of the white ones but sit 0.05 forward;
        // without that offset the thinner capsules would be hidden inside the outer ears.
        part("EarInL", PrimitiveMesh::Capsule, pink, {-0.22f * s, top + 0.4f * s, 0.05f * s},
             {0.1f * s, 0.65f * s, 0.06f * s}, 10.0f);
        part("EarInR", PrimitiveMesh::Capsule, pink, {0.22f * s, top + 0.4f * s, 0.05f * s},
             {0.1f * s, 0.65f * s, 0.06f * s}, -10.0f);
        break;
    case Headgear::Bucket:
        // Bucket and rim share the same pitch so that they tilt together; change both or the rim
        // comes away from the side.
        part("Bucket", PrimitiveMesh::Cylinder, metal, {0, top + 0.15f * s, 0},
             {0.9f * s, 0.55f * s, 0.9f * s}, 0.0f, -8.0f);
        part("BucketRim", PrimitiveMesh::Cylinder, black, {0, top - 0.1f * s, 0},
             {0.95f * s, 0.06f, 0.95f * s}, 0.0f, -8.0f);
        break;
    case Headgear::Crown:
        part("CrownBand", PrimitiveMesh::Cylinder, gold, {0, top + 0.05f * s, 0},
             {0.85f * s, 0.25f * s, 0.85f * s});
        // Five points stand on a circle, 1.2566371 radians (72 degrees) apart. Point 0 is at angle
        // 0, straight ahead on +z above the gem; point 1 lands at about x 0.34, z 0.11 head sizes.
        for (int i = 0; i < 5; ++i) {
            const float a = 1.2566371f * static_cast<float>(i);
            part("CrownPoint", PrimitiveMesh::Box, gold,
                 {0.36f * s * std::sin(a), top + 0.28f * s, 0.36f * s * std::cos(a)},
                 {0.12f * s, 0.25f * s, 0.12f * s});
        }
        part("CrownGem", PrimitiveMesh::Sphere, red, {0, top + 0.05f * s, 0.43f * s}, glm::vec3(0.14f * s));
        break;
    case Headgear::Headband:
        part("Mask", PrimitiveMesh::Sphere, black, {0, head.y + 0.02f * s, 0}, glm::vec3(1.04f * s));
        part("Eyes", PrimitiveMesh::Box, horn, {0, head.y + 0.07f * s, 0.5f * s},
             {0.6f * s, 0.12f * s, 0.06f});
        part("Headband", PrimitiveMesh::Cylinder, red, {0, head.y + 0.25f * s, 0},
             {1.08f * s, 0.1f * s, 1.08f * s});
        part("HeadbandTail", PrimitiveMesh::Box, red, {0.15f * s, head.y + 0.15f * s, -0.6f * s},
             {0.1f * s, 0.4f * s, 0.05f}, 30.0f);
        break;
    case Headgear::Tricorn:
        part("HatBrim", PrimitiveMesh::Cylinder, black, {0, top, 0}, {1.5f * s, 0.08f, 1.1f * s});
        part("HatCrown", PrimitiveMesh::Sphere, black, {0, top + 0.1f * s, 0},
             {0.95f * s, 0.5f * s, 0.95f * s});
        part("HatSkull", PrimitiveMesh::Box, white, {0, top + 0.15f * s, 0.46f * s},
             {0.2f * s, 0.2f * s, 0.04f});
        part("EyePatch", PrimitiveMesh::Box, black, {0.15f * s, head.y + 0.05f * s, 0.5f * s},
             {0.18f * s, 0.15f * s, 0.05f});
        break;
    case Headgear::Bubble:
        part("Bubble", PrimitiveMesh::Sphere, glass, {0, head.y + 0.05f * s, 0}, glm::vec3(1.45f * s));
        part("BubbleRing", PrimitiveMesh::Cylinder, metal, {0, head.y - 0.55f * s, 0},
             {1.1f * s, 0.12f * s, 1.1f * s});
        break;
    }
}

// The bodies of the shop: each a different build or headgear, tinted with the chosen colour.
constexpr BodyShape kPlain{};
// Fills BodyShape by position, so the arguments must follow the order in which the struct declares
// its fields.
constexpr BodyShape Body(float w, float h, float head, PrimitiveMesh mesh, Headgear hat) {
    return {w, h, head, mesh, hat};
}

// ---- the catalogue ----

const std::vector<SkinItem>& Catalogue() {
    using K = SkinItem::Kind;
    using M = PrimitiveMesh;
    using H = Headgear;
    // Stands in for the colour of shape entries, which have no tint of their own;
    // BuildCatalogueModel does not use it when it builds a shape.
    const glm::vec4 none{0, 0, 0, 1};
    // The order here is the order of the models in the skin handler, and an id is not an index: id
    // 30 is the eleventh entry. Ids must stay unique across all three kinds, because FindSkinItem
    // stops at the first match. The name is also used for the model's object, its body material
    // and its icon, so renaming an entry changes those too.
    static const std::vector<SkinItem> c = {
        // Shapes.
        {0, "Sprinter", 0, K::Shape, none, kPlain},
        {1, "Bouncer", PriceOfRaces(4), K::Shape, none, Body(0.78f, 0.95f, 0.56f, M::Capsule, H::None)},
        {2, "Captain", PriceOfRaces(4), K::Shape, none, Body(0.62f, 1.05f, 0.5f, M::Capsule, H::Cap)},
        {3, "Gentleman", PriceOfRaces(5), K::Shape, none, Body(0.58f, 1.1f, 0.48f, M::Capsule, H::TopHat)},
        {4, "Robot", PriceOfRaces(6), K::Shape, none, Body(0.7f, 1.0f, 0.5f, M::Box, H::Antenna)},
        {5, "Knight", PriceOfRaces(6), K::Shape, none, Body(0.7f, 1.05f, 0.5f, M::Capsule, H::Helmet)},
        {6, "Chef", PriceOfRaces(5), K::Shape, none, Body(0.74f, 1.0f, 0.5f, M::Capsule, H::ChefHat)},
        {7, "Viking", PriceOfRaces(7), K::Shape, none, Body(0.8f, 1.0f, 0.54f, M::Capsule, H::Horns)},
        {8, "Wizard", PriceOfRaces(7), K::Shape, none, Body(0.56f, 1.15f, 0.48f, M::Cylinder, H::WizardHat)},
        {9, "Bunny", PriceOfRaces(5), K::Shape, none, Body(0.66f, 0.95f, 0.56f, M::Capsule, H::Ears)},
        {30, "Snowball", PriceOfRaces(8), K::Shape, none, Body(0.95f, 0.95f, 0.55f, M::Sphere, H::Bucket)},
        {31, "Tower", PriceOfRaces(8), K::Shape, none, Body(0.55f, 1.3f, 0.46f, M::Cylinder, H::None)},
        // Colours.
        {10, "Sky", 0, K::Colour, Rgb(64, 156, 255), kPlain},
        {11, "Tomato", PriceOfRaces(3), K::Colour, Rgb(240, 80, 60), kPlain},
        {12, "Lime", PriceOfRaces(3), K::Colour, Rgb(120, 210, 60), kPlain},
        {13, "Grape", PriceOfRaces(3), K::Colour, Rgb(150, 90, 210), kPlain},
        {14, "Sunny", PriceOfRaces(3), K::Colour, Rgb(250, 210, 50), kPlain},
        {15, "Mint", PriceOfRaces(3), K::Colour, Rgb(90, 220, 180), kPlain},
        {16, "Rose", PriceOfRaces(4), K::Colour, Rgb(250, 120, 180), kPlain},
        {17, "Coal", PriceOfRaces(4), K::Colour, Rgb(60, 60, 72), kPlain},
        {18, "Tangerine", PriceOfRaces(4), K::Colour, Rgb(255, 150, 40), kPlain},
        {19, "Snow", PriceOfRaces(4), K::Colour, Rgb(240, 240, 245), kPlain},
        // Specials.
        {20, "Golden", PriceOfRaces(10), K::Special, Rgb(255, 200, 40),
         Body(0.66f, 1.1f, 0.52f, M::Capsule, H::None)},
        {21, "Ninja", PriceOfRaces(8), K::Special, Rgb(36, 36, 44),
         Body(0.6f, 1.05f, 0.5f, M::Capsule, H::Headband)},
        {22, "Astronaut", PriceOfRaces(10), K::Special, Rgb(235, 235, 240),
         Body(0.78f, 1.0f, 0.5f, M::Box, H::Bubble)},
        {23, "Pirate", PriceOfRaces(9), K::Special, Rgb(170, 40, 40),
         Body(0.7f, 1.0f, 0.52f, M::Capsule, H::Tricorn)},
        {24, "King", PriceOfRaces(10), K::Special, Rgb(120, 50, 160),
         Body(0.74f, 1.05f, 0.52f, M::Capsule, H::Crown)},
        {25, "Alien", PriceOfRaces(9), K::Special, Rgb(110, 230, 90),
         Body(0.6f, 0.9f, 0.66f, M::Sphere, H::Antenna)},
    };
    return c;
}

const std::vector<DanceItem>& Dances() {
    using P = Engine::PoseMotion;
    // An entry combines a pose motion with its own length and speed, so one motion can serve
    // several dances: Groove and Shuffle both use Dance, at 1.8 and 0.9 seconds. Each entry gets
    // an animator state in RunnerController, which needs no edit when a dance is added.
    static const std::vector<DanceItem> d = {
        {0, "Groove", 0, P::Dance, 1.8f, 1.0f},
        {1, "Hop", PriceOfRaces(3), P::Jump, 0.7f, 1.0f},
        {2, "Wave", PriceOfRaces(3), P::RaiseRight, 0.9f, 1.0f},
        {3, "Cheer", PriceOfRaces(4), P::RaiseLeft, 0.8f, 1.2f},
        {4, "Jog", PriceOfRaces(4), P::Cycle, 0.45f, 1.0f},
        {5, "Pitch", PriceOfRaces(5), P::Throw, 1.1f, 1.0f},
        {6, "Shuffle", PriceOfRaces(5), P::Dance, 0.9f, 1.6f},
        {7, "Limbo", PriceOfRaces(6), P::Slide, 1.2f, 1.0f},
    };
    return d;
}

// The swimmer's wake: foam thrown back and up from the waist, left behind in the world so
// it trails. Hidden until the swim starts it.
CombineEffect* BuildWake(Engine::Transform* runner) {
    // Parented to the runner's root rather than the holder, so moving the holder does not shift
    // the point the foam comes from.
    GameObject* wake = Marker(runner, "WaterTrail", {0.0f, 0.35f, -0.45f})->gameObject();
    wake->transform()->SetLocalEulerAngles({-25.0f, 180.0f, 0.0f}); // the cone opens along local +z
    auto* ps = wake->AddComponent<Engine::ParticleSystem>();
    // Keeps the foam from starting by itself when the object is activated.
    ps->main.playOnAwake = false;
    ps->main.loop = true;
    ps->main.startLifetime = 0.55f;
    ps->main.startSpeed = 3.0f;
    ps->main.startSize = 0.38f;
    ps->main.startColor = {0.92f, 0.97f, 1.0f, 0.85f};
    ps->main.gravityModifier = 0.6f;
    // The cap leaves room to spare: 45 particles a second living 0.55 seconds come to about 25
    // alive at once. Raising the rate or the lifetime well beyond that would make the cap bite and
    // thin the trail.
    ps->main.maxParticles = 60;
    // In local space the foam would move along with the swimmer instead of staying behind.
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
    // Works on a racer component already added to `root`, and returns the holder so that the
    // caller can hang a model or the skin catalogue under it.
    auto* body = root.AddComponent<Engine::Rigidbody>();
    // Collisions can push the runner but not tip or spin the body.
    body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    // The capsule is 1.8 high and centred at 0.9, so its lower end is at the root's origin, where
    // the feet stand. It is the same for every body shape: a taller or wider skin changes the
    // look, not the collisions.
    root.AddComponent<Engine::CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
    // Model, name bar and crown hang under the holder, while the rigidbody, collider and wake stay
    // on the root. Moving or turning the holder therefore changes what is seen without touching
    // the physics.
    GameObject* holder = GameObject::Create("Holder", root.transform());
    runner->m_holder = holder->transform();
    runner->m_rgBody = body;
    GameObject* nameBar = GameObject::Create("NameBar", holder->transform());
    // A starting height only. Opponent templates move the bar to the model's own name marker once
    // the model is built.
    nameBar->transform()->SetLocalPosition({0.0f, 2.35f, 0.0f});
    auto* label = nameBar->AddComponent<NameLabel>();
    runner->m_nameText = label;
    label->m_label = WorldText(nameBar->transform(), "Canvas", glm::vec3(0.0f), {240.0f, 50.0f}, 34.0f);
    // A dark plate behind the name keeps it readable over the sky, the track and the others.
    Engine::Transform* nameCanvas = label->m_label->transform()->parent();
    GameObject* plate = GameObject::Create("Plate", nameCanvas);
    plate->AddComponent<Engine::RectTransform>();
    // Siblings are drawn in order and the text already exists, so the plate has to go first or it
    // would cover the name.
    plate->transform()->SetAsFirstSibling();
    auto* plateImage = plate->AddComponent<Engine::Image>();
    plateImage->sprite = Engine::Sprite("ui_panel");
    plateImage->color = kNamePlate;
    // The plate is decoration and must not catch pointer input meant for something else.
    plateImage->raycastTarget = false;
    label->m_plate = plateImage;
    GameObject* crown = MeshPart(holder->transform(), "Crown", PrimitiveMesh::Cylinder, Materials().crown,
                                 {0.0f, 2.0f, 0.0f}, {0.45f, 0.25f, 0.45f});
    // The crown starts hidden; the racer keeps the pointer so it can be shown later.
    crown->SetActive(false);
    runner->m_kingHat = crown;
    // The race crown floats just above the name, so it never hides it; the marker goes with
    // the name bar when a skin moves the bar.
    GameObject* kingMarker =
        Marker(nameBar->transform(), "KingRankMarker", {0.0f, 0.62f, 0.0f})->gameObject();
    runner->m_kingRankMarker = kingMarker->transform();
    runner->m_waterTrailEffect = BuildWake(root.transform());
    return holder;
}

// Copies the model's renderer, animator and hand markers into the racer. They are set by
// BuildRunnerParts, so an unbuilt catalogue model has to be realised first, as BuildPlayerRig
// does. The name and crown markers are not copied, which leaves placing the name bar to the
// caller.
void Wear(CharacterEntity* runner, CharacterSkin* skin) {
    runner->m_skinnedMeshRenderer = skin->m_skinnedMeshRenderer;
    runner->m_animator = skin->m_animator;
    runner->m_leftHandMarker = skin->m_leftHandMarker;
    runner->m_rightHandMarker = skin->m_rightHandMarker;
}

} // namespace

// Keeps one controller for each value of the flag and hands the same one to every animator that
// asks. The result is const because a change would reach all runners sharing it.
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
    // States are known by these names, so the spelling, "JUMP_LADING" included, has to match
    // wherever they are played. Speed and motion are left to AddState's defaults here, unlike the
    // states added below.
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
    };
    for (const S& s : states)
        c->AddState(l, s.name, s.length, s.loop);
    // The id becomes part of the state name, so dance 3 plays as "DANCE_3". Note the argument
    // order: speed comes before motion, the reverse of DanceItem's fields.
    for (const DanceItem& d : Dances())
        c->AddState(l, "DANCE_" + std::to_string(d.id), d.length, true, d.speed, d.motion);
    // The preview idles of the shop, and the trophy room's: looking round, waving, a stretch.
    using P = Engine::PoseMotion;
    // Motions and lengths pair up by index and the names count from 1, so index 2 becomes
    // "IDLE_3", a 2.4 second Breathe. Raising PREVIEW_IDLE_COUNT means extending both arrays,
    // since missing entries are filled with zeros and would give a state of length 0.
    const P preview[PREVIEW_IDLE_COUNT] = {P::Breathe, P::RaiseRight, P::Breathe, P::RaiseLeft};
    const float previewLength[PREVIEW_IDLE_COUNT] = {1.6f, 1.2f, 2.4f, 1.2f};
    for (int i = 0; i < PREVIEW_IDLE_COUNT; ++i)
        c->AddState(l, "IDLE_" + std::to_string(i + 1), previewLength[i], true, 1.0f, preview[i]);
    // Follows the same pairing as the preview idles: index 1 becomes "WATCH_TV_2", a 2.6 second
    // Slump. Both arrays must grow along with HOME_IDLE_COUNT.
    const P home[HOME_IDLE_COUNT] = {P::Breathe, P::Slump, P::RaiseLeft, P::Breathe, P::RaiseRight};
    const float homeLength[HOME_IDLE_COUNT] = {2.0f, 2.6f, 1.4f, 3.0f, 1.4f};
    for (int i = 0; i < HOME_IDLE_COUNT; ++i)
        c->AddState(l, "WATCH_TV_" + std::to_string(i + 1), homeLength[i], true, 1.0f, home[i]);
    // The variants come on top of plain "RUN", which this controller has as well. Their slightly
    // different lengths and speeds keep runners on different variants from moving in step.
    if (runVariants) {
        c->AddState(l, "RUN_1", 0.62f, true, 1.0f, Engine::PoseMotion::Cycle);
        c->AddState(l, "RUN_2", 0.7f, true, 1.0f, Engine::PoseMotion::Cycle);
        c->AddState(l, "RUN_3", 0.66f, true, 1.05f, Engine::PoseMotion::Cycle);
    }
    // Stored only once every state has been added, so later calls get a complete controller.
    slot = c;
    return slot;
}

namespace {
// The rig, animator, body, head, limbs and markers of `skin`'s model.
void BuildRunnerParts(CharacterSkin* skin, const std::string& name, const glm::vec4& colour,
                      const BodyShape& shape, bool runVariants) {
    const Palette& pal = Materials();
    GameObject* model = skin->gameObject();
    GameObject* rig = GameObject::Create("Rig", model->transform());
    auto* animator = rig->AddComponent<Engine::Animator>(RunnerController(runVariants));
    skin->m_animator = animator;

    // Heights are stacked from the ground: legs, body, head. For the default shape the body is
    // centred at 0.55 + 0.525 = 1.075, the head at 1.825, and the arms at height 1.4425.
    const float legH = 0.55f;
    GameObject* body = GameObject::Create("Body", rig->transform());
    body->transform()->SetLocalPosition({0.0f, legH + shape.height * 0.5f, 0.0f});
    // The tint goes into material slot 0 through the constructor and the flag band is appended as
    // slot 1. Keep that order, as recolouring relies on slot 0 being the body.
    auto* bodyMesh = body->AddComponent<Engine::SkinnedMeshRenderer>(
        shape.body, Engine::MakeMaterial(name + "Body", colour));
    bodyMesh->size = {shape.width, shape.height, shape.width * 0.8f};
    bodyMesh->materials.push_back(pal.flagBand);
    skin->m_skinnedMeshRenderer = bodyMesh;

    // Using 0.45 of the head size rather than half sinks the head slightly into the body, so no
    // gap shows at the neck.
    const float headY = legH + shape.height + shape.headSize * 0.45f;
    MeshPart(rig->transform(), "Head", PrimitiveMesh::Sphere, pal.skin, {0.0f, headY, 0.0f},
             glm::vec3(shape.headSize));
    // Slightly wider than the head, flatter, and moved up and back, so it covers the crown of the
    // head and leaves the face free.
    MeshPart(rig->transform(), "Hair", PrimitiveMesh::Sphere, pal.hair, {0.0f, headY + 0.12f, -0.04f},
             glm::vec3(shape.headSize * 1.02f, shape.headSize * 0.7f, shape.headSize * 1.02f));
    BuildHeadgear(rig->transform(), shape.hat, {0.0f, headY, 0.0f}, shape.headSize);
    const float shoulder = legH + shape.height * 0.85f;
    // Half the body width plus 0.1 keeps the arms outside any build: 0.41 for the default body,
    // 0.575 for the Snowball.
    const float armX = shape.width * 0.5f + 0.1f;
    GameObject* armL = MeshPart(rig->transform(), "ArmL", PrimitiveMesh::Capsule, pal.skin,
                                {-armX, shoulder, 0.0f}, {0.16f, 0.6f, 0.16f});
    GameObject* armR = MeshPart(rig->transform(), "ArmR", PrimitiveMesh::Capsule, pal.skin,
                                {armX, shoulder, 0.0f}, {0.16f, 0.6f, 0.16f});
    MeshPart(rig->transform(), "LegL", PrimitiveMesh::Capsule, pal.shoe, {-0.15f, legH, 0.0f},
             {0.2f, legH + 0.05f, 0.2f});
    MeshPart(rig->transform(), "LegR", PrimitiveMesh::Capsule, pal.shoe, {0.15f, legH, 0.0f},
             {0.2f, legH + 0.05f, 0.2f});
    // The hand markers are children of the arms, so whatever is attached to them follows the arm
    // as it is posed.
    skin->m_leftHandMarker = Marker(armL->transform(), "HandL", {0.0f, -0.3f, 0.0f});
    skin->m_rightHandMarker = Marker(armR->transform(), "HandR", {0.0f, -0.3f, 0.0f});
    // The crown and name markers belong to the model, not the rig, so poses applied to the rig do
    // not move them. Both depend on the head height: the name marker is at 2.575 for the default
    // body and about 2.81 for the Tower.
    skin->m_crownMarker =
        Marker(model->transform(), "CrownMarker", {0.0f, headY + shape.headSize * 0.55f, 0.0f});
    skin->m_nameMarker = Marker(model->transform(), "NameMarker", {0.0f, headY + 0.75f, 0.0f});
}

// A catalogue entry's parts, as its model is first shown.
void BuildCatalogueModel(CharacterSkin& skin) {
    // The body shape is not stored in the SkinDesc, so the entry is looked up again by id. With no
    // description or an unknown id the model simply stays empty.
    const SkinItem* e = skin.m_desc ? FindSkinItem(skin.m_desc->m_id) : nullptr;
    if (!e) return;
    // A shape is tinted by the chosen colour when shown; until then it wears the first.
    const glm::vec4 tint = e->kind == SkinItem::Kind::Shape ? Rgb(64, 156, 255) : e->col;
    // Catalogue models are worn by the player or shown as previews, so they use the controller
    // without the run variants.
    BuildRunnerParts(&skin, e->name, tint, e->body, false);
}
} // namespace

GameObject* BuildRunnerModel(Engine::Transform* parent, const std::string& name, const glm::vec4& colour,
                             const BodyShape& shape, bool runVariants) {
    // Builds every part at once, unlike the catalogue models, so the result can be passed to Wear
    // straight away.
    GameObject* model = GameObject::Create(name, parent);
    BuildRunnerParts(model->AddComponent<CharacterSkin>(), name, colour, shape, runVariants);
    return model;
}

const std::vector<SkinItem>& SkinCatalogue() { return Catalogue(); }

// Returns null for an unknown id, which callers must check. A found pointer stays valid for the
// rest of the run, because the catalogue is never changed after it is made.
const SkinItem* FindSkinItem(int id) {
    for (const SkinItem& e : Catalogue())
        if (e.id == id) return &e;
    return nullptr;
}

const std::vector<DanceItem>& DanceCatalogue() { return Dances(); }

// Same rules as FindSkinItem: null when the id is unknown, otherwise a pointer that stays valid.
const DanceItem* FindDanceItem(int id) {
    for (const DanceItem& d : Dances())
        if (d.id == id) return &d;
    return nullptr;
}

void BuildSkinCatalogue(Engine::Transform* parent) {
    // The handler sits on `parent` itself, which is how the callers find it again with
    // GetComponent once this returns.
    auto* handler = parent->gameObject()->AddComponent<SkinHandler>();
    // Building is put off until a model is needed; otherwise each catalogue would create the
    // meshes of all 28 entries up front.
    handler->m_buildModel = BuildCatalogueModel;
    for (const SkinItem& e : Catalogue()) {
        const bool shape = e.kind == SkinItem::Kind::Shape, colour = e.kind == SkinItem::Kind::Colour;
        GameObject* model = GameObject::Create(e.name, parent);
        auto* skin = model->AddComponent<CharacterSkin>();
        // Marks the model as an empty shell: it has a skin and a description but no rig, renderer
        // or markers yet.
        skin->m_built = false;
        auto* desc = model->AddComponent<SkinDesc>();
        desc->m_id = e.id;
        desc->m_price = e.price;
        // A special skin is the case where both flags are false.
        desc->m_isShapeSkin = shape;
        desc->m_isColorSkin = colour;
        desc->m_col = e.col;
        desc->m_icon = std::string("skin_") + e.name;
        // Must be set before the model is built, because BuildCatalogueModel reads the id through
        // it.
        skin->m_desc = desc;
        handler->m_skins.emplace_back(skin);
    }
}

GameObject* BuildHomePlayer(Engine::Transform* parent, const glm::vec3& pos, float yaw) {
    GameObject* go = GameObject::Create("HomePlayer", parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    GameObject* skins = GameObject::Create("Skins", go->transform());
    BuildSkinCatalogue(skins->transform());
    auto* home = go->AddComponent<HomePlayer>();
    // The handler exists only after BuildSkinCatalogue has run, so this lookup has to follow it.
    home->m_skinHandler = skins->GetComponent<SkinHandler>();
    return go;
}

GameObject* BuildPlayerRig(Engine::Transform* parent) {
    GameObject* root = GameObject::Create("Player", parent);
    root->SetTag("Player");
    // Added before BuildRunnerBase, which writes the body, holder, name and crown into it.
    auto* player = root->AddComponent<Player>();
    GameObject* holder = BuildRunnerBase(*root, player);
    GameObject* skins = GameObject::Create("Skins", holder->transform());
    BuildSkinCatalogue(skins->transform());
    player->m_skinHandler = skins->GetComponent<SkinHandler>();
    // Found by the object name given in BuildRunnerBase, so the two strings must agree. Skins of
    // different heights need the bar moved, hence the stored transform.
    player->m_nameBar = holder->transform()->Find("NameBar");
    if (NameLabel* name = player->m_nameText.Get()) {
        name->m_isPlayer = true;
        if (Engine::Image* plate = name->m_plate.Get()) plate->color = kPlayerNamePlate;
    }
    // At 2.9 the arrow stands above the name bar's starting height of 2.35. The component is on
    // the outer object and is handed the visible tip as a separate child.
    GameObject* arrow = GameObject::Create("PlayerArrow", holder->transform());
    arrow->transform()->SetLocalPosition({0.0f, 2.9f, 0.0f});
    auto* bob = arrow->AddComponent<PlayerArrow>();
    GameObject* tip = MeshPart(arrow->transform(), "Arrow", PrimitiveMesh::Sphere, Materials().marker,
                               {0, 0, 0}, glm::vec3(0.3f));
    bob->m_arrow = tip->transform();
    arrow->SetActive(false);
    player->m_playerArrow = arrow;
    // Until the skin handler picks one, the first model is worn.
    if (auto* first = skins->GetComponentInChildren<CharacterSkin>(true))
        Wear(player, player->m_skinHandler->Realise(first));
    return root;
}

namespace {
// Wraps a recipe rather than a finished runner: the lambda builds the opponent onto the root it is
// given whenever the template is used.
LevelOppPosMarkers::OppTemplate Opponent(const std::string& name, glm::vec4 colour, BodyShape shape,
                                         bool useOnce) {
    LevelOppPosMarkers::OppTemplate t;
    t.useOnce = useOnce;
    // Colour and shape are captured by value because the lambda outlives this call; references to
    // the parameters would dangle.
    t.tmpl = Engine::Template(name, [colour, shape](GameObject& root) {
        auto* opp = root.AddComponent<OppPlayer>();
        GameObject* holder = BuildRunnerBase(root, opp);
        GameObject* model = BuildRunnerModel(holder->transform(), "Model", colour, shape, true);
        Wear(opp, model->GetComponent<CharacterSkin>());
        // The marker's local position can be used directly for the name bar, since the model sits
        // unmoved under the same holder. For Lanky the head is at 1.966, which lifts the name from
        // 2.35 to 2.716.
        auto* skin = model->GetComponent<CharacterSkin>();
        if (skin->m_nameMarker)
            holder->transform()->Find("NameBar")->SetLocalPosition(skin->m_nameMarker->localPosition());
        opp->m_colors = RunnerColours();
    });
    return t;
}
} // namespace

std::vector<LevelOppPosMarkers::OppTemplate> OpponentTemplates() {
    // Empty or short braces keep BodyShape's defaults, so all four have capsule bodies and bare
    // heads and differ only in colour and build. Golden alone sets the use-once flag.
    return {Opponent("Runner", Rgb(255, 99, 71), {}, false),
            Opponent("Stocky", Rgb(65, 105, 225), {0.78f, 0.95f, 0.56f}, false),
            Opponent("Lanky", Rgb(50, 205, 50), {0.55f, 1.2f, 0.48f}, false),
            Opponent("Golden", Rgb(255, 200, 40), {0.66f, 1.1f, 0.52f}, true)};
}

std::vector<LevelOppPosMarkers::OppTemplate> TutorialOpponentTemplates() {
    // A single plain template, so every tutorial opponent made from this list looks the same.
    return {Opponent("Rookie", Rgb(255, 165, 0), {}, false)};
}

} // namespace Content
