#pragma once
// The name bar over a runner's head: the name, and the label that draws it in the world.
// In drawn frames the names are laid out together on the screen: each faces the camera, is
// kept inside the screen's edges, and one that would cover a name nearer the camera (or the
// player's) climbs a step above it, or fades when no step is free; the name of a runner out
// of the view goes with it.
#include "platform/runtime/Behaviour.h"

#include <glm/vec2.hpp>
#include <string>

namespace Engine {
class Camera;
class Image;
class TextBase;
} // namespace Engine

class NameLabel : public Engine::Behaviour {
public:
    static constexpr int kStackSteps = 2;       // how many steps a name may climb
    static constexpr float kFadedAlpha = 0.25f; // a name with no free place
    static constexpr float kEdgeMargin = 4.0f;  // pixels kept clear at the screen's edges

    Engine::Ref<Engine::TextBase> m_label; // optional: the world-space text showing the name
    Engine::Ref<Engine::Image> m_plate;    // optional: the backing plate, sized to the name
    bool m_isPlayer = false;               // placed first, never faded

    void SetText(const std::string& text);
    void OnEnable() override;
    void OnDisable() override;
    // The first name to run in a drawn frame lays out all of them.
    void LateUpdate() override;
    const std::string& GetText() const { return m_text; }

    // Lays out every enabled name for `cam`; `dt` eases names into their new places (0 puts
    // them there at once).
    static void ArrangeAll(const Engine::Camera& cam, float dt);
    // The name's screen rectangle as last laid out (pixels, y up), and how visible it is.
    glm::vec2 GetScreenMin() const { return m_screenMin; }
    glm::vec2 GetScreenMax() const { return m_screenMax; }
    float GetFade() const { return m_fade; }

private:
    void FitPlate();

    std::string m_text;
    glm::vec2 m_offset{0.0f}; // world offset along the camera's right and up, eased
    float m_fade = 1.0f;
    float m_textAlpha = -1.0f; // the label's own alpha, taken the first time it is laid out
    float m_plateAlpha = -1.0f;
    bool m_placed = false;
    glm::vec2 m_screenMin{0.0f}, m_screenMax{0.0f};
};
