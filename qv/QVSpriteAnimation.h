#pragma once
// Frame-by-frame sprite animation on a sprite renderer: m_timer seconds per frame; at the
// end it wraps when looping, otherwise it hides its object.
#include "platform/render/Sprite.h"
#include "platform/runtime/Behaviour.h"

#include <vector>

namespace Engine {
class SpriteRenderer;
}

class QVSpriteAnimation : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SpriteRenderer> m_spriteRender;
    float m_timer = 0.1f;
    bool m_loop = false;
    std::vector<Engine::Sprite> m_list;
    float m_time = 0.0f;
    int m_currentFrame = 0;

    void Awake() override;
    void OnEnable() override { ShowAnim(); }
    void Update() override;
    // Starts over from the first frame (activating the object when needed).
    void ShowAnim();

private:
    void ShowFrame();
};
