#pragma once
// The UI event system: once per frame (before Update) it reads the pointer, casts it into
// the UI through the registered raycasters, and sends pointer down, up and click to the
// handlers on the object hit (or its nearest parent that handles the event). Pressing a
// selectable element selects it; pressing anything else clears the selection.
//
// Sections: cast results and pointer data | handler interfaces | raycasters | dispatch |
// EventSystem
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/GameObject.h"

#include <climits>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

class BaseRaycaster;
class Camera;
class EventSystem;

// ---- cast results and pointer data ----

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f;
    float index = 0.0f;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldNormal{0.0f};
    glm::vec2 screenPosition{0.0f};
    int displayIndex = 0;

    bool isValid() const { return gameObject && module; }
    void Clear() { *this = RaycastResult{}; }
};

class PointerEventData {
public:
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int pointerId = -1;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the object under the pointer at the press
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool used = false;

    void Use() { used = true; }
};

// ---- handler interfaces (components implement the ones they care about) ----

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// ---- raycasters ----

// Something the event system casts the pointer through. Enabled raycasters register
// themselves; a kind that is driven by another raycaster overrides OnEnable/OnDisable.
class BaseRaycaster : public Behaviour {
public:
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual Camera* eventCamera() const = 0;
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    void OnEnable() override;
    void OnDisable() override;

    // The registered raycasters, in the order they were enabled.
    static std::vector<BaseRaycaster*> Registered();
};

// ---- dispatch ----

class ExecuteEvents {
public:
    // The nearest object from `go` upwards with an enabled component implementing H.
    template <class H> static GameObject* GetEventHandler(GameObject* go) {
        for (; go; go = go->parentObject())
            if (Find<H>(go)) return go;
        return nullptr;
    }
    // Calls fn on every enabled component of `go` implementing H; false when there was none.
    template <class H, class Fn> static bool Execute(GameObject* go, Fn&& fn) {
        if (!go) return false;
        std::vector<H*> handlers;
        for (const auto& c : go->components()) {
            auto* b = ComponentCast<Behaviour>(c.get());
            auto* h = ComponentCast<H>(c.get());
            if (h && b && b->isActiveAndEnabled()) handlers.push_back(h);
        }
        for (H* h : handlers)
            fn(*h);
        return !handlers.empty();
    }
    // Execute on the nearest handler from `go` upwards; answers the object that handled it.
    template <class H, class Fn> static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }

private:
    template <class H> static bool Find(const GameObject* go) {
        for (const auto& c : go->components()) {
            auto* b = ComponentCast<Behaviour>(c.get());
            if (b && b->isActiveAndEnabled() && ComponentCast<H>(c.get())) return true;
        }
        return false;
    }
};

// ---- EventSystem ----

class EventSystem : public Behaviour {
public:
    // The first enabled event system.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return m_selecting; }

    // Every hit of every registered raycaster, best first.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
    // Whether the pointer was over a UI element at the last cast.
    bool IsPointerOverGameObject() const { return m_pointer.pointerCurrentRaycast.isValid(); }
    const PointerEventData& pointer() const { return m_pointer; }

    // One frame of pointer handling (the UI system calls it after input is sampled).
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(GameObject* over);
    void Release(GameObject* over);
    RaycastResult Cast();

    Ref<GameObject> m_selected;
    bool m_selecting = false;
    PointerEventData m_pointer;
    std::vector<RaycastResult> m_results;
};

} // namespace Engine
