#pragma once
// Track objects of the race scene: the speed-up and freeze pickups, the level's key with
// the on-screen key row, the gift coin and the leader's crown.
namespace Engine {
class Transform;
}
class LevelManager;

namespace Content {

// Builds the pickups, the key, the key row, the gift coin and their effects under `parent`
// and hands them to the race controller.
void BuildTrackPickups(Engine::Transform* parent, LevelManager* lm);
// The crown that floats over the race leader; its holder turns and bobs.
Engine::Transform* BuildLeaderCrown(Engine::Transform* parent);

} // namespace Content
