#pragma once
// The boss level: a stage with the runners in one row, each under an answer sign, the coin
// boss looming behind them, the camera spots, the blast that knocks a runner off and the
// trophy at stake. Also the burst effect the court builds its effects from.
#include "platform/runtime/Template.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class Transform;
}
class CombineEffect;

namespace Content {

// Room for the player and seven opponents.
constexpr int BOSS_STAGE_PLACES = 8;

Engine::Template BossLevelTemplate();

// A one-shot burst of `count` particles, hidden until played.
CombineEffect* BurstEffect(Engine::Transform* parent, const char* name, const glm::vec4& colour, int count,
                           float speed, float size);

} // namespace Content
