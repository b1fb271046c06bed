#pragma once
// What the rewards need in the scenes: the reward lists of the resources holder, the
// floating supply box behind the home page, and the stand-alone lucky wheel and gacha
// machine scenes.
namespace Engine {
class Transform;
}
class ResourcesManager;
class SupplyBoxHandler;

namespace Content {

// The supply box, lucky and progress lists. Items listed here are won, never sold.
void FillRewardLists(ResourcesManager& rs);
// The floating supply box in front of the trophy room (`room` is the room's transform).
SupplyBoxHandler* BuildFloatingSupplyBox(Engine::Transform* room);
// Registers "LuckySpinScene" and "GachaMachineScene".
void RegisterRewardScenes();

} // namespace Content
