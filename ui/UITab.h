#pragma once
// Shop tabs: a UITab is shown only while its tab is the active one; a UITabButton is the
// tab's header, which stays visible, grows to 1.15 times its resting size and shows its
// active frame while its tab is active, and switches its tab's list on and off.
#include "platform/render/Sprite.h"
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

class UITab : public Engine::Behaviour {
public:
    enum class Tab { Invalid = -1, Skin = 0, Animation = 1, SkinShape = 2 };

    Tab m_tab = Tab::Invalid;

    virtual void SetActiveTab(Tab t);
};

class UITabButton : public UITab {
public:
    static constexpr float ACTIVE_SCALE = 1.15f;

    Engine::Ref<Engine::GameObject> m_ownList;
    Engine::Ref<Engine::Image> m_frame;
    Engine::Sprite m_activeFrame;
    glm::vec3 m_orgScale{0.0f};

    void SetActiveTab(Tab t) override;
};
