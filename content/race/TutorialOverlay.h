#pragma once
// The race's tutorial hint: an overlay canvas of its own over the race, low on the screen
// where the runner is and clear of the question panel, with the hint line on a dark pill and
// a finger that shows the gesture.
namespace Engine {
class Transform;
}
class TUTHandler;

namespace Content {

TUTHandler* BuildTutorialOverlay(Engine::Transform* parent);

} // namespace Content
