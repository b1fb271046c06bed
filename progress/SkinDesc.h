#pragma once
// A shop entry of a skin model: its id, price and kind. A shape skin is tinted with the
// chosen colour; a colour skin is such a colour; a special skin is neither.
#include "platform/runtime/Behaviour.h"

#include <glm/vec4.hpp>
#include <string>

class SkinDesc : public Engine::Behaviour {
public:
    std::string m_icon;
    int m_id = 0;
    int m_price = 0; // 0 or less: free
    bool m_isShapeSkin = false;
    bool m_isColorSkin = false;
    glm::vec4 m_col{0.0f, 0.0f, 0.0f, 1.0f};
};
