#pragma once
// The race's answer feedback: the floating texts over the race (praise, combos, pickups,
// coin gains) and the sparkle that bursts from the player's runner at a right answer.
namespace Engine {
class Transform;
}
class LevelManager;

namespace Content {

// Builds both under `root` and links them to the race controller; the sparkle rides on
// `runner`.
void BuildRaceFeedback(Engine::Transform* root, LevelManager* lm, Engine::Transform* runner);

} // namespace Content
