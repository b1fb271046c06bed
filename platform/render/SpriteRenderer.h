#pragma once
// Draws one sprite as a flat quad at its object's transform (world space, not UI).
#include "platform/render/Sprite.h"
#include "platform/runtime/Behaviour.h"

#include <glm/vec4.hpp>

namespace Engine {

class SpriteRenderer : public Behaviour {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
};

} // namespace Engine
