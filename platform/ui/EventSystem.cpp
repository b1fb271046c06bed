/*
 * Turns the state of mouse button 0 into selection, press, release and click calls on UI objects.
 * Raycasters and event systems list themselves while enabled; Process asks the raycasters what
 * lies under the pointer, sorts the hits and hands the first valid one to Press or Release.
 * m_pointer lives on between calls and carries the pressed object from Press to the later Release,
 * which decides on the click and then clears it.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<Ref<BaseRaycaster>>& Raycasters() {
    static std::vector<Ref<BaseRaycaster>> list;
    return list;
}
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}
template <class T> void Remove(std::vector<Ref<T>>& list, const T* item) {
    // Empty refs are swept out along with the item. Calling this before push_back keeps an entry
    // from being listed twice and puts a re-enabled one at the end.
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

// Best first: the camera drawn last, then the raycasters' own priorities, then what the hit
// itself says (sorting, depth, distance, order found).
bool Better(const RaycastResult& a, const RaycastResult& b) {
    const BaseRaycaster* ma = a.module.Get();
    const BaseRaycaster* mb = b.module.Get();
    // These priorities describe whole raycasters, so they are compared only between hits of
    // different ones. Cameras decide only when both raycasters have one and their depths differ.
    if (ma != mb && ma && mb) {
        const Camera* ca = ma->eventCamera();
        const Camera* cb = mb->eventCamera();
        if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        if (ma->sortOrderPriority() != mb->sortOrderPriority())
            return ma->sortOrderPriority() > mb->sortOrderPriority();
        if (ma->renderOrderPriority() != mb->renderOrderPriority())
            return ma->renderOrderPriority() > mb->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth counts only within one raycaster: of its hits at depths 4 and 7, with equal layer and
    // order, 7 comes first. Between raycasters the nearer hit wins instead.
    if (a.depth != b.depth && ma == mb) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}
} // namespace

// ---- raycasters ----

void BaseRaycaster::OnEnable() {
    UI::System();
    Remove(Raycasters(), this);
    Raycasters().push_back(this);
}

void BaseRaycaster::OnDisable() { Remove(Raycasters(), this); }

// Returns a fresh list, so a raycaster that is enabled or disabled during a cast does not disturb
// the loop in RaycastAll.
std::vector<BaseRaycaster*> BaseRaycaster::Registered() {
    std::vector<BaseRaycaster*> out;
    for (const Ref<BaseRaycaster>& r : Raycasters())
        if (BaseRaycaster* b = r.Get()) out.push_back(b);
    return out;
}

// ---- EventSystem ----

EventSystem* EventSystem::current() {
    // The system enabled earliest is the current one; when it is disabled, the next in the list
    // takes over.
    for (const Ref<EventSystem>& s : Systems())
        if (EventSystem* e = s.Get()) return e;
    return nullptr;
}

void EventSystem::OnEnable() {
    UI::System();
    Remove(Systems(), this);
    Systems().push_back(this);
}

void EventSystem::OnDisable() { Remove(Systems(), this); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A handler that selects while a selection change is being announced is ignored.
    if (m_selecting) return;
    if (go == m_selected.Get()) return;
    m_selecting = true;
    GameObject* old = m_selected.Get();
    // Stored before either handler runs, so both already see the new selection. Null leaves
    // nothing selected.
    m_selected = go;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    m_selecting = false;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    for (BaseRaycaster* r : BaseRaycaster::Registered())
        if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
    // The sort is stable, so hits that tie on everything keep the order in which the raycasters
    // reported them.
    std::stable_sort(results.begin(), results.end(), Better);
}

RaycastResult EventSystem::Cast() {
    RaycastAll(m_pointer, m_results);
    for (const RaycastResult& r : m_results)
        if (r.isValid()) return r;
    return {};
}

void EventSystem::Process() {
    const glm::vec2 pos(Input::mousePosition());
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    // Taken before the position is overwritten, and on calls without a button event too, so it
    // spans one call rather than the time since the last press.
    m_pointer.delta = pos - m_pointer.position;
    m_pointer.position = pos;
    m_pointer.pointerId = -1;
    // Rays are cast only when the button changes; plain movement ends here.
    if (!pressed && !released) return;

    m_pointer.pointerCurrentRaycast = Cast();
    GameObject* over = m_pointer.pointerCurrentRaycast.gameObject.Get();
    // A press and a release in one frame are both handled, in that order.
    if (pressed) Press(over);
    if (released) {
        if (pressed) {
            // The press handlers may have moved, hidden or opened something, so the release looks
            // again at what is under the pointer.
            m_pointer.pointerCurrentRaycast = Cast();
            over = m_pointer.pointerCurrentRaycast.gameObject.Get();
        }
        Release(over);
    }
}

void EventSystem::Press(GameObject* over) {
    PointerEventData& e = m_pointer;
    e.eligibleForClick = true;
    e.delta = glm::vec2(0.0f);
    e.used = false;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;

    // Pressing something that cannot be selected clears the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != m_selected.Get())
        SetSelectedGameObject(nullptr);

    GameObject* handler = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An element that takes clicks but not presses is still remembered as the pressed one;
    // otherwise Release would find no match and never click it.
    if (!handler) handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::unscaledTime();
    if (handler && handler == e.pointerPress.Get() && now - e.clickTime < 0.3f)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = handler;
    // The object actually hit, which can differ from the handler kept in pointerPress.
    e.rawPointerPress = over;
}

void EventSystem::Release(GameObject* over) {
    PointerEventData& e = m_pointer;
    GameObject* pressedGo = e.pointerPress.Get();
    // Goes to the pressed object wherever the pointer is now, so a Selectable drops its pressed
    // state even when the release lands elsewhere.
    ExecuteEvents::Execute<IPointerUpHandler>(pressedGo, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // A click needs the release over the same handler that took the press.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (pressedGo && pressedGo == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressedGo,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    // Cleared only after the handlers have run, so they can still read the press. A release
    // without a new press then finds no pressed object and clicks nothing.
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
}

} // namespace Engine
