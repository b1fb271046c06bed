#pragma once
// Questions about what the player last pressed in the UI: the event system's selected
// object. The touch control ignores touches while something is selected.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/GameObject.h"

#include <string_view>

namespace Engine {
class EventSystem;
}

class QVEventSysHandler : public Engine::Behaviour {
public:
    static inline Engine::Ref<QVEventSysHandler> I;

    Engine::Ref<Engine::EventSystem> m_eventSys;

    void Awake() override;
    void OnDestroy() override;

    bool IsClickedOn(const Engine::GameObject* obj) const;
    // Whether the selected object carries a T.
    template <class T> bool IsClickedOnObjectType() const {
        const Engine::GameObject* go = GetClickedObj();
        return go && go->GetComponent<T>() != nullptr;
    }
    bool IsClickedOnObjectName(std::string_view name) const;
    // Null without an event system.
    Engine::GameObject* GetClickedObj() const;
    bool IsDoNotClickedAnyObject() const { return GetClickedObj() == nullptr; }
    void ResetMe();

private:
    Engine::EventSystem* System() const;
};
