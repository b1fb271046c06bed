#pragma once
// A squash-and-stretch wobble for a scale: Shake(level) starts it, OnUpdate answers the
// scale factor for this frame until the shake has died out (0.5 of magnitude lost per s).
#include <glm/vec3.hpp>

class QVShake {
public:
    static constexpr float SHAKE_MAGNITUBE = 0.5f;
    static constexpr float SHAKE_MAGNITUBE_LOSS = 0.5f;
    static constexpr float SHAKE_PERIOD = 0.6f;

    float m_timer = 0.0f;
    float m_magnitube = 0.0f;
    float m_lvlFactor = 0.0f;
    glm::vec3 m_orgPos{0.0f};

    void Shake(float lvl) {
        m_timer = 0.0f;
        m_magnitube = SHAKE_MAGNITUBE;
        m_lvlFactor = lvl;
    }
    glm::vec3 OnUpdate();
};
