#pragma once
// The player's runner in the trophy room behind the home page: it wears the store's look,
// changing as soon as the shop changes it, and passes the time with one idle after another,
// each for five to ten seconds.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Animator;
}
class CharacterSkin;
class SkinHandler;

class HomePlayer : public Engine::Behaviour {
public:
    static constexpr int IDLE_COUNT = 5; // "WATCH_TV_1" .. "WATCH_TV_5"

    Engine::Ref<SkinHandler> m_skinHandler;
    Engine::Ref<Engine::Animator> m_animator;
    Engine::Ref<CharacterSkin> m_skin;
    int m_currSkin = -1;
    int m_currColor = -1;
    int m_currAnim = -1;
    float m_timer = 0.0f;

    void Start() override;
    void Update() override;

    void SetSkin(int skin, int col);
    void SetCol(int col);
    void SetSkinToDefault();
    // Idle 1..5; -1 picks one at random.
    void SetIdle(int anim);
    void SetWinAnim(int anim);

private:
    void ResetPose();
};
