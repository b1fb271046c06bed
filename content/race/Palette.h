#pragma once
// The look of the race: shared materials and the named physics layers the scenes use.
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <glm/vec4.hpp>
#include <vector>

namespace Engine {
class GameObject;
class RichText;
class Transform;
} // namespace Engine

namespace Content {

constexpr int LAYER_GROUND = 8;
constexpr int LAYER_BALL = 9;
// Names the game's layers (idempotent).
void RegisterLayers();

struct Palette {
    Engine::MaterialPtr track, ground, sideGround, wall, wallEdge, brick, trap, trapMetal, finish,
        finishStripe, flagBand, crown, skin, hair, shoe, marker, water, sand, cloud, tree, rock, house, roof,
        car, poolFloor, skyCloud, island, hill, umbrella, palm;
};
// The race materials, made once per process (the level recolours some of them per race).
const Palette& Materials();

// Bright runner colours for opponents to wear.
const std::vector<glm::vec4>& RunnerColours();
// Colour of a country's flag band (country ids 0..6).
glm::vec4 FlagColour(int country);

// A child under `parent` drawn as `mesh` of `size` at local `pos`.
// An empty marker (a camera spot, an anchor) at a local position and rotation.
Engine::Transform* Marker(Engine::Transform* parent, const char* name, const glm::vec3& pos,
                          const glm::vec3& euler = glm::vec3(0.0f));
Engine::GameObject* MeshPart(Engine::Transform* parent, const char* name, Engine::PrimitiveMesh mesh,
                             Engine::MaterialPtr mat, const glm::vec3& pos, const glm::vec3& size);

// A line of text on a small world-space canvas under `parent` (1 unit is 100 canvas pixels).
Engine::RichText* WorldText(Engine::Transform* parent, const char* name, const glm::vec3& pos,
                            const glm::vec2& size, float fontSize);

inline glm::vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

} // namespace Content
