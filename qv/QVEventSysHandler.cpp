/*
 * Tells which UI object is selected, asking the event system found in Awake or, failing that, the
 * current one. "Clicked" here means the event system's selection, so an answer can hold long after
 * the click, until the selection changes or ResetMe clears it.
 */
#include "qv/QVEventSysHandler.h"

#include "platform/runtime/FindObjects.h"
#include "platform/ui/EventSystem.h"

void QVEventSysHandler::Awake() {
    I = this;
    m_eventSys = GetComponent<Engine::EventSystem>();
    if (!m_eventSys) m_eventSys = Engine::FindObjectOfType<Engine::EventSystem>();
}

void QVEventSysHandler::OnDestroy() {
    if (I.Get() == this) I = nullptr;
}

Engine::EventSystem* QVEventSysHandler::System() const {
    // An event system made after this handler is found through the current one.
    return m_eventSys ? m_eventSys.Get() : Engine::EventSystem::current();
}

Engine::GameObject* QVEventSysHandler::GetClickedObj() const {
    const Engine::EventSystem* es = System();
    return es ? es->currentSelectedGameObject() : nullptr;
}

bool QVEventSysHandler::IsClickedOn(const Engine::GameObject* obj) const {
    const Engine::GameObject* go = GetClickedObj();
    // The null test keeps a null obj from matching when nothing is selected.
    return go && go == obj;
}

bool QVEventSysHandler::IsClickedOnObjectName(std::string_view name) const {
    const Engine::GameObject* go = GetClickedObj();
    return go && go->name() == name;
}

void QVEventSysHandler::ResetMe() {
    if (Engine::EventSystem* es = System()) es->SetSelectedGameObject(nullptr);
}
