#pragma once
// The trophy room behind the start of the race scene, and the trophy models it and the boss
// and basketball levels show.
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}
class LibraryRoomHandler;
class TrophyHandler;

namespace Content {

// The room under `parent`: floor, walls and an arc of shelves with one trophy per tier,
// the camera marker the race camera rests at before the race, and the room's handler on
// the room's own object (its m_camMarker is the marker).
LibraryRoomHandler* BuildTrophyRoom(Engine::Transform* parent);

// One trophy per tier at `pos` under `parent`, all hidden until the handler shows one.
TrophyHandler* BuildTrophyShowcase(Engine::Transform* parent, const glm::vec3& pos);

} // namespace Content
