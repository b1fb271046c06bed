/*
 * Builds the things a runner can pick up in a race, and the crown for its leader, from primitive
 * meshes, trigger colliders and gameplay components. BuildTrackPickups fills a PickupHandler with
 * the two pickups, the key and the key row, then links that handler, the gift coin and a sparkle
 * to the race controller if there is one. The private helpers build one object tree apiece and
 * return the component or object the caller has to link. BuildLeaderCrown works on its own and
 * leaves placing the crown to its caller.
 */
#include "content/race/Pickups.h"

#include "content/race/Palette.h"
#include "content/ui/UIBuild.h"
#include "modes/IdleWobble.h"
#include "modes/KeyRotate.h"
#include "modes/KingHat.h"
#include "modes/PickupEntity.h"
#include "modes/PickupHandler.h"
#include "modes/TraceGift.h"
#include "modes/UIKeys.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "qv/CombineEffect.h"
#include "qv/QVScaleOnEnable.h"
#include "race/LevelManager.h"

#include <cmath>

// Sections: looks | effects | pickups | key and key row | gift coin | crown

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PrimitiveMesh;

// Over the HUD, under the tutorial hints.
constexpr int kKeyRowSortingOrder = 450;

// ---------------------------------------------------------------- looks

struct Looks {
    Engine::MaterialPtr speed, speedGlow, frost, frostGlow, gold, goldDark;
};
// Made on first use and shared by the pickups, the key and the gift coin. The initialisers follow
// the order of the fields in Looks; as the fields have one type, a swapped pair would still
// compile and only show as wrong colours.
const Looks& PickupLooks() {
    static const Looks l = {
        Engine::MakeMaterial("PickupSpeed", Rgb(255, 150, 30)),
        Engine::MakeMaterial("PickupSpeedGlow", Rgb(255, 236, 120), Engine::Shading::Unlit),
        Engine::MakeMaterial("PickupFrost", Rgb(110, 200, 255)),
        Engine::MakeMaterial("PickupFrostGlow", Rgb(230, 248, 255), Engine::Shading::Unlit),
        Engine::MakeMaterial("Gold", Rgb(255, 204, 40)),
        Engine::MakeMaterial("GoldDark", Rgb(214, 150, 20)),
    };
    return l;
}

// ---------------------------------------------------------------- effects

// A one-shot sparkle: a burst of `count` particles in `colour`, hidden until played.
CombineEffect* Sparkle(Engine::Transform* parent, const char* name, const glm::vec4& colour, int count) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.6f;
    // Particles are born at time zero and live 0.55 s, so they are gone before the 0.6 s duration
    // runs out.
    ps->main.startLifetime = 0.55f;
    ps->main.startSpeed = 4.5f;
    ps->main.startSize = 0.3f;
    ps->main.startColor = colour;
    ps->main.gravityModifier = 0.5f;
    // The cap equals the burst size below, so the whole burst fits; a lower cap would cut it
    // short.
    ps->main.maxParticles = count;
    // In world space the particles stay where they were born, even if the parent moves on.
    ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({0.0f, count});
    ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.4f;
    auto* effect = go->AddComponent<CombineEffect>();
    go->SetActive(false);
    return effect;
}

// ---------------------------------------------------------------- pickups

// A pickup: a trigger the height of a runner, and a floating sign that bobs and rocks.
PickupEntity* Pickup(Engine::Transform* parent, PickupEntity::Type type) {
    // Only SpeedUp is tested: any other type gets the freezing name and look, so a new pickup type
    // needs its own branch here.
    const bool speed = type == PickupEntity::Type::SpeedUp;
    const Looks& look = PickupLooks();
    GameObject* root = GameObject::Create(speed ? "SpeedUpPickup" : "FreezingPickup", parent);
    root->SetTag("Pickup");
    // The centre sits at half the height, so the box spans y 0 to 2.4 and the root's origin
    // belongs on the ground.
    root->AddComponent<Engine::BoxCollider>(glm::vec3(1.8f, 2.4f, 1.4f), glm::vec3(0.0f, 1.2f, 0.0f))
        ->SetTrigger(true);
    auto* pickup = root->AddComponent<PickupEntity>();
    pickup->m_type = type;
    // Hover holds the fixed height of 1.3 and Graphic starts at zero beneath it. Motion applied to
    // m_graphicTM is therefore relative to that height, and the trigger on the root stays still.
    GameObject* hover = GameObject::Create("Hover", root->transform());
    hover->transform()->SetLocalPosition({0.0f, 1.3f, 0.0f});
    GameObject* graphic = GameObject::Create("Graphic", hover->transform());
    pickup->m_graphicTM = graphic->transform();
    if (speed) {
        // Two chevrons pointing down the track on an orange disc.
        MeshPart(graphic->transform(), "Disc", PrimitiveMesh::Cylinder, look.speed, {0.0f, 0.0f, 0.0f},
                 {1.1f, 0.18f, 1.1f})
            ->transform()
            ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        // Two heights times two sides give four bars, and the mirrored tilt of 35 degrees joins
        // each left and right bar into one chevron. The bars span z -0.15 to -0.09, which rests
        // them on the face of the 0.18 thick disc instead of inside it.
        for (float y : {-0.18f, 0.18f}) {
            for (float side : {-1.0f, 1.0f}) {
                GameObject* bar = MeshPart(graphic->transform(), "Chevron", PrimitiveMesh::Box,
                                           look.speedGlow, {side * 0.14f, y, -0.12f}, {0.36f, 0.1f, 0.06f});
                bar->transform()->SetLocalEulerAngles({0.0f, 0.0f, side * -35.0f});
            }
        }
    } else {
        // A blue crystal with a frosty core.
        MeshPart(graphic->transform(), "Crystal", PrimitiveMesh::Box, look.frost, {0.0f, 0.0f, 0.0f},
                 {0.7f, 0.7f, 0.7f})
            ->transform()
            ->SetLocalEulerAngles({45.0f, 0.0f, 45.0f});
        MeshPart(graphic->transform(), "Core", PrimitiveMesh::Sphere, look.frostGlow, {0.0f, 0.0f, 0.0f},
                 {0.5f, 0.5f, 0.5f});
    }
    return pickup;
}

// ---------------------------------------------------------------- key and key row

GameObject* KeyModel(Engine::Transform* parent) {
    const Looks& look = PickupLooks();
    GameObject* key = GameObject::Create("Key", parent);
    key->SetTag("Key");
    key->AddComponent<Engine::BoxCollider>(glm::vec3(1.6f, 2.4f, 1.2f), glm::vec3(0.0f, 1.2f, 0.0f))
        ->SetTrigger(true);
    GameObject* model = GameObject::Create("Model", key->transform());
    // The same height as the trigger's centre. The spin belongs to this child, so the trigger box
    // on the key's root does not turn with it.
    model->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    model->AddComponent<KeyRotate>();
    // The bow, the shaft and two teeth, lying along y so the spin about x turns it over.
    MeshPart(model->transform(), "Bow", PrimitiveMesh::Cylinder, look.gold, {0.0f, 0.45f, 0.0f},
             {0.55f, 0.14f, 0.55f})
        ->transform()
        ->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    MeshPart(model->transform(), "Shaft", PrimitiveMesh::Box, look.gold, {0.0f, -0.1f, 0.0f},
             {0.14f, 0.8f, 0.14f});
    MeshPart(model->transform(), "Tooth", PrimitiveMesh::Box, look.goldDark, {0.0f, -0.35f, 0.14f},
             {0.12f, 0.12f, 0.2f});
    MeshPart(model->transform(), "Tooth", PrimitiveMesh::Box, look.goldDark, {0.0f, -0.12f, 0.14f},
             {0.12f, 0.12f, 0.16f});
    return key;
}

// Each slot shows a faint key at a quarter opacity with a gold key of the same size over it. UIKey
// is given the gold object, so the faint one can remain as the empty place when the gold one is
// hidden.
UIKeys* KeyRow(Engine::Transform* parent) {
    Engine::BuildScope scope;
    GameObject* canvas = GameObject::Create("KeyRow", parent);
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>()->SetSortingOrder(kKeyRowSortingOrder);
    canvas->AddComponent<Engine::CanvasScaler>();
    auto* row = canvas->AddComponent<UIKeys>();
    Engine::Image* pill = UIBuild::MakeImage(*canvas, "Panel", "ui_panel", {0.0f, 160.0f}, {480.0f, 170.0f},
                                             {0.05f, 0.07f, 0.16f, 0.78f});
    // The row wobbles for attention while it is up.
    pill->gameObject()->AddComponent<FireModeBehaviour>();
    for (int i = 0; i < 3; ++i) {
        // The slots sit at x -140, 0 and 140. At 110 wide they leave gaps of 30 and reach from
        // -195 to 195, inside the panel's 480. A fourth slot would need a wider panel or tighter
        // spacing.
        const glm::vec2 at(-140.0f + 140.0f * static_cast<float>(i), 0.0f);
        Engine::Image* slot = UIBuild::MakeImage(*pill->gameObject(), "KeySlot", "ui_key", at,
                                                 {110.0f, 110.0f}, {1.0f, 1.0f, 1.0f, 0.25f});
        auto* uiKey = slot->gameObject()->AddComponent<UIKey>();
        uiKey->m_key = UIBuild::MakeImage(*slot->gameObject(), "Key", "ui_key", {0.0f, 0.0f},
                                          {110.0f, 110.0f}, {1.0f, 0.84f, 0.2f, 1.0f})
                           ->gameObject();
        // Added from left to right, so index 0 is the leftmost slot.
        row->m_keys.emplace_back(uiKey);
    }
    // A child of the panel, so it wobbles along with the keys.
    Engine::Image* flash = UIBuild::MakeImage(*pill->gameObject(), "KeyFlash", "ui_ring", {0.0f, 0.0f},
                                              {180.0f, 180.0f}, {1.0f, 0.95f, 0.6f, 0.9f});
    flash->gameObject()->AddComponent<QVScaleOnEnable>();
    row->m_effect = flash->gameObject();
    return row;
}

// ---------------------------------------------------------------- gift coin

TraceGift* GiftCoin(Engine::Transform* parent) {
    const Looks& look = PickupLooks();
    // Placed with SetPosition rather than SetLocalPosition, so the spot does not depend on where
    // `parent` stands.
    GameObject* root = GameObject::Create("GiftCoin", parent);
    // Ahead of the start line, at the height of a runner's chest.
    root->transform()->SetPosition({0.0f, 1.3f, 20.0f});
    auto* body = root->AddComponent<Engine::Rigidbody>();
    // Kinematic and without gravity, the coin neither falls nor reacts to forces; only code moves
    // it.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* gift = root->AddComponent<TraceGift>();
    GameObject* coin = GameObject::Create("Coin", root->transform());
    coin->SetTag("Coin");
    // The trigger's radius of 0.7 is wider than the visible face, which is 0.9 across, so a near
    // miss still counts as a touch.
    coin->AddComponent<Engine::SphereCollider>(0.7f)->SetTrigger(true);
    MeshPart(coin->transform(), "Face", PrimitiveMesh::Cylinder, look.gold, {0.0f, 0.0f, 0.0f},
             {0.9f, 0.12f, 0.9f})
        ->transform()
        ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // At 0.16 deep against the face's 0.12, the mark stands out by 0.02 on both sides and can be
    // seen from front and back.
    MeshPart(coin->transform(), "Mark", PrimitiveMesh::Box, look.goldDark, {0.0f, 0.0f, 0.0f},
             {0.18f, 0.5f, 0.16f});
    gift->m_coinTM = coin->transform();
    // The sparkle hangs under the root beside the coin, not under it, so hiding the coin does not
    // hide its effect.
    gift->m_coinEatEffect = Sparkle(root->transform(), "CoinEatEffect", {1.0f, 0.86f, 0.25f, 1.0f}, 24);
    return gift;
}

} // namespace

// ---------------------------------------------------------------- entry points

void BuildTrackPickups(Engine::Transform* parent, LevelManager* lm) {
    GameObject* holder = GameObject::Create("Pickups", parent);
    auto* handler = holder->AddComponent<PickupHandler>();
    // This order fixes the list: the speed-up is at index 0 and the freezing pickup at index 1.
    for (PickupEntity::Type t : {PickupEntity::Type::SpeedUp, PickupEntity::Type::Freezing})
        handler->m_pickups.emplace_back(Pickup(holder->transform(), t));
    GameObject* key = KeyModel(holder->transform());
    key->SetActive(false);
    handler->m_key = key;
    handler->m_uiKeys = KeyRow(holder->transform());
    handler->m_uiKeys->gameObject()->SetActive(false);
    // Without a controller the pickups, key and key row still exist under the holder, but the gift
    // coin and the pickup sparkle are not made.
    if (!lm) return;
    lm->m_pickupHandler = handler;
    // The coin and the sparkle go under `parent`, not the holder, so switching the holder off
    // leaves them alone.
    lm->m_giftHandler = GiftCoin(parent);
    lm->m_eatPickupEffect = Sparkle(parent, "EatPickupEffect", {1.0f, 0.9f, 0.4f, 1.0f}, 30);
}

Engine::Transform* BuildLeaderCrown(Engine::Transform* parent) {
    GameObject* crown = GameObject::Create("KingHat", parent);
    // The holder's forward axis points up, so its turn spins the crown like a top.
    GameObject* holder = GameObject::Create("Holder", crown->transform());
    holder->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    GameObject* model = GameObject::Create("Model", holder->transform());
    // Undoes the holder's -90 degrees, so the crown itself stands upright while the holder's axis
    // stays tipped.
    model->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    MeshPart(model->transform(), "Band", PrimitiveMesh::Cylinder, Materials().crown, {0.0f, 0.0f, 0.0f},
             {0.5f, 0.3f, 0.5f});
    for (int i = 0; i < 4; ++i) {
        // Quarter turns, pi/2 apart, put the points at (0.2, 0), (0, 0.2), (-0.2, 0) and (0, -0.2)
        // in x and z, just within the band's radius of 0.25.
        const float a = 1.5707964f * static_cast<float>(i);
        MeshPart(model->transform(), "Point", PrimitiveMesh::Box, Materials().crown,
                 {0.2f * std::cos(a), 0.22f, 0.2f * std::sin(a)}, {0.1f, 0.16f, 0.1f});
    }
    auto* hat = crown->AddComponent<KingHat>();
    // KingHat gets the inner holder to animate, while the returned root is free for the caller to
    // position.
    hat->m_holder = holder->transform();
    return crown->transform();
}

} // namespace Content
