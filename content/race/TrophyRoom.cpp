#include "content/race/TrophyRoom.h"

#include "content/race/BuildWhenShown.h"
#include "content/race/Palette.h"
#include "content/race/Runners.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/LibraryRoomHandler.h"
#include "progress/TrophyEntity.h"
#include "qv/CombineEffect.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/theLocalizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

// The room faces away from the track: the camera marker looks toward -x at a tall trophy
// case that fits a portrait screen, with the walls curving round it through the marker's
// turning range, so the way toward the start (+z) stays open for the camera's flight to the
// runner.
//
// Sections: looks | trophy models | the room's parts | the room and the showcase

namespace Content {
namespace {

using Engine::GameObject;
using Engine::MaterialPtr;
using Engine::PrimitiveMesh;
using Engine::Transform;

constexpr int kTierCount = 8;
constexpr float kCaseDistance = 8.0f; // from the marker to the trophy case
constexpr float kColumnWidth = 2.2f;
constexpr float kRowHeight = 1.45f;
constexpr float kShelfHeights[] = {4.95f, 3.5f, 2.05f, 0.6f}; // top row first
constexpr float kTrophySize = 0.85f;
const glm::vec3 kMarkerPos{2.0f, 3.1f, 0.0f};
constexpr float kMarkerPitch = 1.0f;
constexpr float kMarkerYaw = -90.0f;

// ---------------------------------------------------------------- looks

struct RoomLook {
    MaterialPtr floor, floorLine, rug, pot, leaves, wall, wallTrim, shelf, shelfBack, plaque, bronze, silver,
        gold, silhouette, pedestal;
    MaterialPtr tier[kTierCount];
};

const RoomLook& Look() {
    static const RoomLook look = [] {
        using Engine::MakeMaterial;
        RoomLook l;
        l.floor = MakeMaterial("RoomFloor", Rgb(196, 142, 96));
        l.floorLine = MakeMaterial("RoomFloorLine", Rgb(160, 110, 72));
        l.rug = MakeMaterial("RoomRug", Rgb(140, 48, 70));
        l.pot = MakeMaterial("PlantPot", Rgb(214, 104, 66));
        l.leaves = MakeMaterial("PlantLeaves", Rgb(70, 170, 90));
        l.wall = MakeMaterial("RoomWall", Rgb(92, 110, 168));
        l.wallTrim = MakeMaterial("RoomTrim", Rgb(240, 232, 214));
        l.shelf = MakeMaterial("Shelf", Rgb(150, 98, 62));
        l.shelfBack = MakeMaterial("ShelfBack", Rgb(62, 72, 120));
        l.plaque = MakeMaterial("Plaque", Rgb(40, 44, 70));
        l.bronze = MakeMaterial("TrophyBronze", Rgb(205, 127, 50));
        l.silver = MakeMaterial("TrophySilver", Rgb(206, 212, 224));
        l.gold = MakeMaterial("TrophyGold", Rgb(255, 196, 40));
        l.silhouette = MakeMaterial("TrophySilhouette", Rgb(24, 26, 40), Engine::Shading::Unlit);
        l.pedestal = MakeMaterial("Pedestal", Rgb(230, 230, 236));
        const glm::vec4 tiers[kTierCount] = {Rgb(86, 170, 90),  Rgb(70, 140, 220), Rgb(150, 90, 210),
                                             Rgb(230, 110, 60), Rgb(220, 60, 90),  Rgb(40, 180, 180),
                                             Rgb(250, 150, 30), Rgb(30, 30, 40)};
        for (int i = 0; i < kTierCount; ++i)
            l.tier[i] = MakeMaterial("TrophyTier" + std::to_string(i), tiers[i]);
        return l;
    }();
    return look;
}

// ---------------------------------------------------------------- trophy models

GameObject* Part(Transform* parent, const char* name, PrimitiveMesh mesh, const MaterialPtr& mat,
                 const glm::vec3& pos, const glm::vec3& size, const glm::vec3& euler = glm::vec3(0.0f)) {
    GameObject* go = MeshPart(parent, name, mesh, mat, pos, size);
    go->transform()->SetLocalEulerAngles(euler);
    return go;
}

// A low-poly cup standing on y = 0 and about 1.3 tall: a coloured base for its tier, a metal
// body whose shape also tells the tiers apart, and taller ornaments on the higher ones.
void CupParts(Transform* m, int tier, const MaterialPtr& metal, const MaterialPtr& accent) {
    Part(m, "Base", PrimitiveMesh::Box, accent, {0.0f, 0.08f, 0.0f}, {0.62f, 0.16f, 0.62f});
    Part(m, "Plinth", PrimitiveMesh::Box, metal, {0.0f, 0.22f, 0.0f}, {0.44f, 0.12f, 0.44f});
    Part(m, "Stem", PrimitiveMesh::Cylinder, metal, {0.0f, 0.44f, 0.0f}, {0.12f, 0.34f, 0.12f});
    Part(m, "Knot", PrimitiveMesh::Sphere, metal, {0.0f, 0.58f, 0.0f}, {0.2f, 0.14f, 0.2f});
    bool handles = false;
    float top = 1.1f;
    switch (tier % 4) {
    case 0: // the classic cup
        Part(m, "Bowl", PrimitiveMesh::Cylinder, metal, {0.0f, 0.86f, 0.0f}, {0.58f, 0.44f, 0.58f});
        Part(m, "Rim", PrimitiveMesh::Cylinder, metal, {0.0f, 1.09f, 0.0f}, {0.66f, 0.05f, 0.66f});
        Part(m, "Bottom", PrimitiveMesh::Sphere, metal, {0.0f, 0.66f, 0.0f}, {0.5f, 0.26f, 0.5f});
        handles = true;
        break;
    case 1: // the orb
        Part(m, "Bowl", PrimitiveMesh::Sphere, metal, {0.0f, 0.92f, 0.0f}, {0.62f, 0.62f, 0.62f});
        Part(m, "Ring", PrimitiveMesh::Cylinder, accent, {0.0f, 0.92f, 0.0f}, {0.68f, 0.07f, 0.68f});
        top = 1.23f;
        break;
    case 2: // the tall vase
        Part(m, "Bowl", PrimitiveMesh::Cylinder, metal, {0.0f, 0.92f, 0.0f}, {0.4f, 0.6f, 0.4f});
        Part(m, "Rim", PrimitiveMesh::Cylinder, metal, {0.0f, 1.23f, 0.0f}, {0.54f, 0.06f, 0.54f});
        handles = true;
        top = 1.26f;
        break;
    default: // the star
        Part(m, "Bowl", PrimitiveMesh::Box, metal, {0.0f, 0.95f, 0.0f}, {0.42f, 0.42f, 0.12f},
             {0.0f, 0.0f, 45.0f});
        Part(m, "Bowl2", PrimitiveMesh::Box, metal, {0.0f, 0.95f, 0.0f}, {0.42f, 0.42f, 0.12f});
        Part(m, "Gem", PrimitiveMesh::Sphere, accent, {0.0f, 0.95f, -0.07f}, {0.16f, 0.16f, 0.06f});
        top = 1.25f;
        break;
    }
    if (handles)
        for (float side : {-1.0f, 1.0f}) {
            Part(m, side < 0 ? "HandleL" : "HandleR", PrimitiveMesh::Box, metal, {side * 0.36f, 0.9f, 0.0f},
                 {0.07f, 0.3f, 0.07f});
            Part(m, side < 0 ? "HandleTopL" : "HandleTopR", PrimitiveMesh::Box, metal,
                 {side * 0.31f, 1.03f, 0.0f}, {0.12f, 0.06f, 0.07f});
        }
    if (tier >= 4)
        Part(m, "Finial", PrimitiveMesh::Sphere, accent, {0.0f, top + 0.1f, 0.0f}, glm::vec3(0.18f));
    if (tier >= 6)
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * 1.5707963f;
            Part(m, "Crown", PrimitiveMesh::Box, metal, {0.2f * std::cos(a), top + 0.06f, 0.2f * std::sin(a)},
                 {0.08f, 0.14f, 0.08f});
        }
}

// A cup put away until it is first shown: each trophy has four looks, of which at most one
// shows at a time, and most never show in a whole run.
GameObject* CupModel(Transform* parent, const char* name, int tier, const MaterialPtr& metal,
                     const MaterialPtr& accent, float scale) {
    GameObject* model = GameObject::Create(name, parent);
    model->transform()->SetLocalScale(glm::vec3(scale));
    model->SetActive(false);
    model->AddComponent<BuildWhenShown>()->build = [tier, metal, accent](Transform* m) {
        CupParts(m, tier, metal, accent);
    };
    return model;
}

// A trophy of one tier: its silhouette and its three grades (bronze III, silver II, gold I),
// held from the last grade to the first as the entity expects. Each pops up when shown.
TrophyEntity* TrophyModels(Transform* parent, const char* name, int tier, const glm::vec3& pos, float size) {
    const RoomLook& look = Look();
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* entity = go->AddComponent<TrophyEntity>();
    entity->m_trophy = static_cast<Trophy>(tier);
    const MaterialPtr& accent = look.tier[tier];
    GameObject* black = CupModel(go->transform(), "Black", tier, look.silhouette, look.silhouette, size);
    entity->m_black = black;
    const MaterialPtr metals[] = {look.gold, look.silver, look.bronze};
    const char* names[] = {"Grade1", "Grade2", "Grade3"};
    for (int i = 0; i < 3; ++i) {
        GameObject* step =
            CupModel(go->transform(), names[i], tier, metals[i], accent, size * (1.0f - 0.08f * i));
        step->AddComponent<QVScaleOnEnable>()->SetOrgScale(glm::vec3(size * (1.0f - 0.08f * i)));
        entity->m_steps.emplace_back(step);
    }
    entity->Locked();
    return entity;
}

// Gold sparks bursting from a trophy as it is unveiled.
CombineEffect* UnlockEffect(Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.6f;
    ps->main.startLifetime = 0.9f;
    ps->main.startSpeed = 3.2f;
    ps->main.startSize = 0.16f;
    ps->main.startColor = {1.0f, 0.86f, 0.3f, 1.0f};
    ps->main.gravityModifier = 0.35f;
    ps->main.maxParticles = 80;
    ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 60}};
    ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.4f;
    auto* effect = go->AddComponent<CombineEffect>();
    go->SetActive(false);
    return effect;
}

std::string TierName(int tier) {
    std::string key = std::string("TROPHY_") + TrophyName(static_cast<Trophy>(tier));
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return theLocalizer::I()->GetText(key);
}

// ---------------------------------------------------------------- the room's parts

// Where a point at `angle` degrees from the marker's view and `distance` from it stands
// on the floor, and the yaw that faces it away from the marker.
glm::vec3 AroundMarker(float angle, float distance, float& yaw) {
    yaw = kMarkerYaw + angle;
    const float rad = yaw * 0.017453292f;
    return glm::vec3(kMarkerPos.x, 0.0f, kMarkerPos.z) +
           distance * glm::vec3(std::sin(rad), 0.0f, std::cos(rad));
}

// The trophy case facing the marker: two columns of four shelves, a trophy on each with its
// name plate, read from the top left (the first tier) to the bottom right (the last). Its
// local -z faces the camera.
void TrophyCase(Transform* room, LibraryRoomHandler* handler) {
    const RoomLook& look = Look();
    float yaw = 0.0f;
    GameObject* unit = GameObject::Create("TrophyCase", room);
    unit->transform()->SetLocalPosition(AroundMarker(0.0f, kCaseDistance, yaw));
    unit->transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    Transform* u = unit->transform();
    const float width = 2.0f * kColumnWidth;
    const float height = kShelfHeights[0] + kRowHeight;
    Part(u, "Back", PrimitiveMesh::Box, look.shelfBack, {0.0f, height * 0.5f, 0.45f}, {width, height, 0.15f});
    for (float x : {-width * 0.5f, 0.0f, width * 0.5f})
        Part(u, "Side", PrimitiveMesh::Box, look.shelf, {x, height * 0.5f, 0.05f}, {0.16f, height, 0.85f});
    Part(u, "Top", PrimitiveMesh::Box, look.shelf, {0.0f, height + 0.1f, 0.05f}, {width + 0.5f, 0.2f, 1.0f});
    Part(u, "Crest", PrimitiveMesh::Box, look.wallTrim, {0.0f, height + 0.45f, -0.45f}, {2.4f, 0.5f, 0.1f});
    Engine::RichText* crest =
        WorldText(u, "CrestText", {0.0f, height + 0.45f, -0.52f}, {240.0f, 50.0f}, 34.0f);
    crest->SetText("TROPHIES");
    crest->color = {0.2f, 0.22f, 0.36f, 1.0f};
    Part(u, "Plinth", PrimitiveMesh::Box, look.shelf, {0.0f, 0.12f, 0.05f}, {width + 0.3f, 0.24f, 0.95f});
    for (int row = 0; row < 4; ++row) {
        const float y = kShelfHeights[row];
        Part(u, "Board", PrimitiveMesh::Box, look.shelf, {0.0f, y - 0.07f, 0.05f}, {width, 0.14f, 0.85f});
        for (int column = 0; column < 2; ++column) {
            const int tier = row * 2 + column;
            const float x = (column == 0 ? -0.5f : 0.5f) * kColumnWidth;
            Part(u, "Pedestal", PrimitiveMesh::Cylinder, look.pedestal, {x, y + 0.04f, 0.0f},
                 {0.8f, 0.08f, 0.8f});
            const std::string name = std::string("Trophy") + TrophyName(static_cast<Trophy>(tier));
            handler->m_trophies.emplace_back(
                TrophyModels(u, name.c_str(), tier, {x, y + 0.08f, 0.0f}, kTrophySize));
            Part(u, "Plate", PrimitiveMesh::Box, look.plaque, {x, y - 0.07f, -0.39f}, {1.4f, 0.24f, 0.04f});
            Engine::RichText* label =
                WorldText(u, "PlateText", {x, y - 0.07f, -0.42f}, {140.0f, 24.0f}, 17.0f);
            label->SetText(TierName(tier));
            label->color = {1.0f, 0.9f, 0.6f, 1.0f};
        }
    }
}

// A potted plant: a pot and a few leafy balls.
void Plant(Transform* parent, const glm::vec3& at) {
    const RoomLook& look = Look();
    GameObject* go = GameObject::Create("Plant", parent);
    go->transform()->SetLocalPosition(at);
    Transform* p = go->transform();
    Part(p, "Pot", PrimitiveMesh::Cylinder, look.pot, {0.0f, 0.35f, 0.0f}, {0.7f, 0.7f, 0.7f});
    Part(p, "Leaves", PrimitiveMesh::Sphere, look.leaves, {0.0f, 1.15f, 0.0f}, {1.0f, 1.1f, 1.0f});
    Part(p, "Leaves2", PrimitiveMesh::Sphere, look.leaves, {0.25f, 1.6f, 0.1f}, {0.7f, 0.7f, 0.7f});
    Part(p, "Leaves3", PrimitiveMesh::Sphere, look.leaves, {-0.25f, 1.5f, -0.1f}, {0.6f, 0.6f, 0.6f});
}

// A banner in a tier's colour with a star, hung on a wall panel (its local -z faces the room).
void Banner(Transform* panel, const Engine::MaterialPtr& colour) {
    const RoomLook& look = Look();
    Part(panel, "Banner", PrimitiveMesh::Box, colour, {0.0f, 1.2f, -0.2f}, {1.1f, 2.2f, 0.05f});
    Part(panel, "BannerRod", PrimitiveMesh::Cylinder, look.wallTrim, {0.0f, 2.35f, -0.22f},
         {0.08f, 1.4f, 0.08f}, {0.0f, 0.0f, 90.0f});
    Part(panel, "BannerStar", PrimitiveMesh::Box, look.gold, {0.0f, 1.4f, -0.24f}, {0.4f, 0.4f, 0.03f},
         {0.0f, 0.0f, 45.0f});
    Part(panel, "BannerStar2", PrimitiveMesh::Box, look.gold, {0.0f, 1.4f, -0.24f}, {0.4f, 0.4f, 0.03f});
}

// The floor with a rug, and a curved wall round the case in flat panels, with a trim along
// the floor, banners on either side and plants at the case's feet. The side toward the
// track stays open.
void Walls(Transform* room) {
    const RoomLook& look = Look();
    // A little above the track's ground, which reaches in under the room.
    Part(room, "Floor", PrimitiveMesh::Box, look.floor, {-2.0f, -0.2f, 0.0f}, {18.0f, 0.5f, 18.0f});
    for (int i = 0; i < 9; ++i)
        Part(room, "Board", PrimitiveMesh::Box, look.floorLine, {-2.0f, 0.055f, -8.0f + 2.0f * i},
             {18.0f, 0.01f, 0.05f});
    Part(room, "Rug", PrimitiveMesh::Cylinder, look.rug, {kMarkerPos.x - kCaseDistance * 0.55f, 0.03f, 0.0f},
         {5.0f, 0.04f, 5.0f});
    Part(room, "RugRim", PrimitiveMesh::Cylinder, look.gold,
         {kMarkerPos.x - kCaseDistance * 0.55f, 0.02f, 0.0f}, {5.4f, 0.04f, 5.4f});
    for (int i = -5; i <= 5; ++i) {
        float yaw = 0.0f;
        const glm::vec3 at = AroundMarker(static_cast<float>(i) * 13.0f, kCaseDistance + 1.0f, yaw);
        GameObject* panel = Part(room, "WallPanel", PrimitiveMesh::Box, look.wall,
                                 at + glm::vec3(0.0f, 4.5f, 0.0f), {2.3f, 9.0f, 0.3f}, {0.0f, yaw, 0.0f});
        Transform* p = panel->transform();
        Part(p, "Trim", PrimitiveMesh::Box, look.wallTrim, {0.0f, -4.3f, -0.2f}, {2.3f, 0.4f, 0.15f});
        Part(p, "Rail", PrimitiveMesh::Box, look.wallTrim, {0.0f, -1.6f, -0.2f}, {2.3f, 0.12f, 0.12f});
        if (i == -3 || i == 3) Banner(p, look.tier[i < 0 ? 1 : 4]);
        if (i == -4 || i == 4) Banner(p, look.tier[i < 0 ? 2 : 6]);
    }
    for (float angle : {-17.0f, 17.0f}) {
        float yaw = 0.0f;
        Plant(room, AroundMarker(angle, kCaseDistance - 0.3f, yaw));
    }
}

} // namespace

// ---------------------------------------------------------------- the room and the showcase

LibraryRoomHandler* BuildTrophyRoom(Transform* parent) {
    GameObject* room = GameObject::Create("LibraryRoom", parent);
    room->transform()->SetPosition({0.0f, 0.0f, -30.0f});
    GameObject* marker = GameObject::Create("CamMarker", room->transform());
    marker->transform()->SetLocalPosition(kMarkerPos);
    marker->transform()->SetLocalEulerAngles({kMarkerPitch, kMarkerYaw, 0.0f});
    auto* handler = room->AddComponent<LibraryRoomHandler>();
    handler->m_camMarker = marker->transform();
    Walls(room->transform());
    TrophyCase(room->transform(), handler);
    handler->m_newTrophyUnlockedEffect = UnlockEffect(room->transform(), "NewTrophyUnlockedEffect");
    handler->m_homePlayer = BuildHomePlayer(room->transform(), {kMarkerPos.x - 6.5f, 0.0f, 1.5f}, 70.0f);
    return handler;
}

TrophyHandler* BuildTrophyShowcase(Transform* parent, const glm::vec3& pos) {
    GameObject* go = GameObject::Create("TrophyHandler", parent);
    go->transform()->SetLocalPosition(pos);
    auto* handler = go->AddComponent<TrophyHandler>();
    handler->m_blackMat = Look().silhouette;
    handler->m_trophyMat = Look().gold;
    for (int tier = 0; tier < kTierCount; ++tier) {
        const std::string name = std::string("Trophy") + TrophyName(static_cast<Trophy>(tier));
        TrophyEntity* entity = TrophyModels(go->transform(), name.c_str(), tier, glm::vec3(0.0f), 1.6f);
        entity->gameObject()->SetActive(false);
        handler->m_trophies.emplace_back(entity);
    }
    handler->m_unlockedEffect = UnlockEffect(go->transform(), "UnlockedEffect");
    return handler;
}

} // namespace Content
