#pragma once
// Touch-friendly UI picking. Every page canvas carries a RadiusRaycaster: it tests the
// canvas's raycast-target elements against rectangles enlarged by a touch radius and picks
// one by priority, by whether the pointer is inside an element's own area, by the gap to
// it, and by draw depth. The RadiusRaycastHandler is the one raycaster the event system
// consults; it asks every switched-on RadiusRaycaster and answers the single best hit.
//
// Sections: RadiusRaycaster | RadiusRaycasterResult | RadiusRaycastHandler
#include "platform/runtime/LayerMask.h"
#include "platform/ui/EventSystem.h"

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace Engine {
class Canvas;
class Graphic;
class Transform;
struct Rect;
} // namespace Engine

// ---- RadiusRaycaster ----

class RadiusRaycaster : public Engine::BaseRaycaster {
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

    bool m_globalRadiusOverload = false;
    float m_globalRadiusOverloadX = 10.0f;
    float m_globalRadiusOverloadY = 10.0f;
    bool m_debugDrawTouchRadius = false;
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;
    uint32_t m_BlockingMask = Engine::LayerMask::kEverything;
    Engine::Ref<Engine::Canvas> m_Canvas;
    std::vector<Engine::Graphic*> m_RaycastResults;
    static inline std::vector<Engine::Graphic*> s_SortedGraphics;

    Engine::Canvas* canvas();
    Engine::Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    // Only the handler drives a radius raycaster; a direct cast does the same as its own.
    void Raycast(Engine::PointerEventData& eventData,
                 std::vector<Engine::RaycastResult>& resultAppendList) override {
        RaycastManual(eventData, resultAppendList);
    }
    // Appends at most one hit record.
    void RaycastManual(Engine::PointerEventData& eventData,
                       std::vector<Engine::RaycastResult>& resultAppendList);

    // Candidate search and choice on one canvas; appends at most one element.
    static void Raycast(Engine::Canvas* canvas, const Engine::Camera* eventCamera,
                        const glm::vec2& pointerPosition, std::vector<Engine::Graphic*>& results,
                        const RadiusRaycaster* caster);
    // Ordering of two candidates of one canvas; negative puts g1 first.
    static int CompareGraphics(const Engine::Graphic* g1, const Engine::Graphic* g2,
                               const Engine::Camera* eventCamera, const glm::vec2& pointerPosition,
                               const RadiusRaycaster* caster);
    // Whether the pointer is in the element's own area, and the squared gap to that area.
    static bool IsWithin(const Engine::Graphic* g, const Engine::Camera* eventCamera,
                         const glm::vec2& pointerPosition, const RadiusRaycaster* caster,
                         float& bestDistances);
    static Engine::Rect RectTransformToScreenSpace(const Engine::Transform* transform);

    // Registers with the handler, not with the event system.
    void OnEnable() override;
    void OnDisable() override;
};

// ---- RadiusRaycasterResult ----

class RadiusRaycasterResult {
public:
    Engine::PointerEventData* m_eventData = nullptr;
    RadiusRaycaster* m_rayCaster = nullptr;
    std::vector<Engine::RaycastResult> m_list;

    RadiusRaycasterResult() { m_list.reserve(1); }
    // Ordering of answers from different raycasters; negative puts r1 first.
    static int Compare(const RadiusRaycasterResult* r1, const RadiusRaycasterResult* r2);
};

// ---- RadiusRaycastHandler ----

class RadiusRaycastHandler : public Engine::BaseRaycaster {
public:
    static constexpr int kPoolSize = 50;

    static RadiusRaycastHandler* I() { return _instance.Get(); }

    std::vector<std::unique_ptr<RadiusRaycasterResult>> m_pool;
    std::vector<Engine::Ref<RadiusRaycaster>> m_enabledList;
    std::vector<std::unique_ptr<RadiusRaycasterResult>> m_rayCasterResults;

    Engine::Camera* eventCamera() const override { return nullptr; }
    void Raycast(Engine::PointerEventData& eventData,
                 std::vector<Engine::RaycastResult>& resultAppendList) override;

    std::unique_ptr<RadiusRaycasterResult> GetRadiusRaycasterResult();
    void ReturnRadiusRaycasterResult(std::unique_ptr<RadiusRaycasterResult> r);
    void GetBestRaycastResult(std::vector<Engine::RaycastResult>& resultAppendList);
    void AddToList(RadiusRaycaster* r);
    void RemoveFromList(RadiusRaycaster* r);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<RadiusRaycastHandler> _instance;
    std::vector<Engine::Ref<RadiusRaycaster>> m_castList; // the list as it was when a cast began
};
