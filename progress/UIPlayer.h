#pragma once
// The runner on show in the shop and on the reward pages: any skin and colour, an idle or a
// dance, turning slowly round so the whole look can be seen. It shows, it never selects:
// the store changes only where the shop buys or selects.
#include "platform/runtime/Behaviour.h"

#include <string>

namespace Engine {
class Animator;
class Camera;
class RectTransform;
} // namespace Engine
class CharacterSkin;
class SkinHandler;

class UIPlayer : public Engine::Behaviour {
public:
    static constexpr int IDLE_COUNT = 4; // "IDLE_1" .. "IDLE_4"

    Engine::Ref<SkinHandler> m_skinHandler; // its own copy of the catalogue's models
    Engine::Ref<Engine::Animator> m_animator;
    Engine::Ref<CharacterSkin> m_skin;
    int m_currSkin = -1;
    int m_currColor = -1;
    int m_winAnim = -1;
    float m_turnSpeed = 36.0f; // degrees a second; 0 keeps the model still
    // The camera that draws the model, and the page's window it draws into: the camera's
    // viewport follows the window wherever the screen's shape puts it.
    Engine::Ref<Engine::Camera> m_camera;
    Engine::Ref<Engine::RectTransform> m_window;

    void SetSkin(int skin, int col);
    void SetSkin(int skin);
    void SetCol(int col);
    // Fills an unset skin or colour from the store, shows the combination and idles.
    void UpdateSkin();
    // The store's skin and colour.
    void SetSkinToDefault();
    void SetIdle();
    // The selected dance, or dance `anim`.
    void SetWinAnim();
    void SetWinAnim(int anim);
    static std::string GetWinAnim(int anim);

    void Update() override;
    void LateUpdate() override;

private:
    void ResetPose();
};
