#pragma once
// Runner bodies and rigs: the animator controller with every state name the racers play,
// body models (capsule body with a flag band, head, limbs posed by the animator), the
// player's rig and the opponent templates, the skin and dance catalogue, and the player's
// model in the trophy room.
//
// The catalogue for the shop and the reward lists:
//   for (const Content::SkinItem& s : Content::SkinCatalogue()) ... // s.id, s.price, s.Kind()
//   for (const Content::DanceItem& d : Content::DanceCatalogue()) ... // d.id, d.price
#include "platform/anim/AnimatorController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Template.h"
#include "racers/LevelOppPosMarkers.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Content {

// Opponents get three run variants; the player plays plain "RUN".
std::shared_ptr<const Engine::AnimatorController> RunnerController(bool runVariants);

// What a body wears on its head; built from the primitive meshes, in fixed colours.
enum class Headgear {
    None,
    Cap,
    TopHat,
    Antenna,
    Helmet,
    ChefHat,
    Horns,
    WizardHat,
    Ears,
    Bucket,
    Crown,
    Headband,
    Tricorn,
    Bubble
};

struct BodyShape {
    float width = 0.62f, height = 1.05f, headSize = 0.5f;
    Engine::PrimitiveMesh body = Engine::PrimitiveMesh::Capsule;
    Headgear hat = Headgear::None;
};

// ---- shop prices ----

// Prices are counted in races. A race pays about SHOP_RACE_COINS: a won round 50 coins (the
// last round of a tournament 100), plus the coins picked up on the track and now and then a
// tripled reward or a bonus level, while a lost round pays the pickups only. Every item that
// is not free costs from MIN_PRICE_RACES to MAX_PRICE_RACES races: colours are the quick
// buys, bodies take a few more races, special skins the longest.
constexpr int SHOP_RACE_COINS = 100;
constexpr int MIN_PRICE_RACES = 3;
constexpr int MAX_PRICE_RACES = 10;
constexpr int PriceOfRaces(int races) { return races * SHOP_RACE_COINS; }

// ---- catalogue ----

// One skin: a shape (a body tinted with the chosen colour), a colour for the shapes, or a
// special skin (neither, shown in its own colour). Ids are the store's item ids; colours
// and items share one numbering. A price of 0 is free.
struct SkinItem {
    enum class Kind { Shape, Colour, Special };
    int id;
    const char* name;
    int price;
    Kind kind;
    glm::vec4 col; // a colour's tint, or a special skin's own colour
    BodyShape body;
};
// In the shop's order: the shapes, the colours (the first is a fresh install's), the specials.
const std::vector<SkinItem>& SkinCatalogue();
const SkinItem* FindSkinItem(int id);

// One win dance: the runner's "DANCE_{id}" state. Dance 0 is everybody's from the start.
struct DanceItem {
    int id;
    const char* name;
    int price;
    Engine::PoseMotion motion;
    float length; // seconds of one loop
    float speed;
};
const std::vector<DanceItem>& DanceCatalogue();
const DanceItem* FindDanceItem(int id);

// The idles the preview models play: "IDLE_1".."IDLE_4" in the shop and on the reward pages,
// "WATCH_TV_1".."WATCH_TV_5" in the trophy room.
constexpr int PREVIEW_IDLE_COUNT = 4;
constexpr int HOME_IDLE_COUNT = 5;

// A model under `parent`: CharacterSkin, Animator, body (SkinnedMeshRenderer with the colour
// in slot 0 and the flag band in slot 1), head, limbs named ArmL/ArmR/LegL/LegR, markers.
Engine::GameObject* BuildRunnerModel(Engine::Transform* parent, const std::string& name,
                                     const glm::vec4& colour, const BodyShape& shape, bool runVariants);

// The player's runner, with its own skin handler holding one model per catalogue entry.
Engine::GameObject* BuildPlayerRig(Engine::Transform* parent);
// The opponent templates a level's start markers use.
std::vector<LevelOppPosMarkers::OppTemplate> OpponentTemplates();
std::vector<LevelOppPosMarkers::OppTemplate> TutorialOpponentTemplates();
// The catalogue under `parent`: a SkinHandler on it and one model per entry as its children,
// each built when first shown.
void BuildSkinCatalogue(Engine::Transform* parent);
// The player's model standing in the trophy room at `pos` (local to `parent`), facing `yaw`:
// an object with a HomePlayer and the catalogue's models.
Engine::GameObject* BuildHomePlayer(Engine::Transform* parent, const glm::vec3& pos, float yaw);

} // namespace Content
