/*
 * Drives one engine instance: its clock, the callbacks of its behaviours, deferred destruction,
 * coroutines and scene changes. Tick runs a frame in a fixed order over phase lists, which pair
 * each scheduled behaviour with a byte telling whether it may be called now. Requests made by
 * callbacks are largely queued and served at set points: starts ahead of a pass, destruction and
 * scene changes at the end of the frame. Because callbacks can change the lists being walked,
 * loops go by index, by copy or over a swapped-out batch, and removed entries leave nulls until
 * they can be compacted.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <cmath>

// Sections: lifetime | frame loop | waking and activation | destruction | routines | scenes

namespace Engine {

Runtime* Runtime::s_current = nullptr;
uint64_t Runtime::s_nextId = 1;

// ---------------------------------------------------------------- lifetime

void Runtime::SetCurrent(Runtime* rt) {
    s_current = rt;
    // The per-runtime values switch together with the current runtime, so both must be set in one
    // place.
    RuntimeSlots::MakeCurrent(rt ? &rt->m_locals : nullptr);
}

Runtime::Runtime() : m_id(s_nextId++) {
    if (s_current) Debug::LogWarning("Runtime: a second runtime replaces the current one");
    SetCurrent(this);
    auto first = std::make_unique<Scene>();
    first->m_name = "Untitled";
    first->m_handle = m_nextSceneHandle++;
    first->m_loaded = true;
    // There is an active scene from the start, before anything is loaded.
    m_activeScene = first.get();
    m_scenes.push_back(std::move(first));
}

Runtime::~Runtime() {
    // Objects go first, while the subsystems still exist, since their OnDisable and OnDestroy run
    // in here.
    Shutdown();
    m_foundSubsystems.clear();
    m_subsystems.clear();
    // The runtime's own values go last, with the runtime no longer current: whatever their
    // destructors reach (the log, the settings) is the process-wide state, not this one's.
    if (s_current == this) SetCurrent(nullptr);
    m_locals.Clear();
}

void Runtime::Shutdown() {
    quitting = true;
    Runtime* previous = s_current;
    // Callbacks run during the teardown find their runtime through Current(), so this one takes
    // over for the while and the previous one is put back at the end.
    SetCurrent(this);
    // Persistent objects last, as they outlive scenes.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& scene : m_scenes) {
            if (scene->m_persistent != (pass == 1)) continue;
            // The last root is read afresh each time, as a callback may add or remove roots.
            while (!scene->m_roots.empty())
                DestroyNow(scene->m_roots.back().get());
        }
    }
    m_destroyQueue.clear();
    m_delayedDestroy.clear();
    m_sceneRequests.clear();
    m_asyncLoads.clear();
    for (auto& r : m_routines)
        if (r->root) DestroyRoutine(r.get());
    m_routines.clear();
    SetCurrent(previous);
}

size_t Runtime::BehaviourCount() const { return m_scheduled; }

size_t Runtime::RoutineCount() const {
    // Ended routines stay in the list until ResumeRoutines erases them, so the list's size would
    // count too many.
    size_t n = 0;
    for (const auto& r : m_routines)
        if (!r->done && r->root) ++n;
    return n;
}

// ---------------------------------------------------------------- frame loop

void Runtime::Flush() {
    if (s_current != this) SetCurrent(this);
    // With false, queued loads and unloads are carried out but asynchronous loads do not advance.
    ProcessSceneRequests(false);
    SweepDestroyed();
}

void Runtime::Tick(float realDelta) {
    if (s_current != this) SetCurrent(this);
    if (realDelta < 0.0f) realDelta = 0.0f;
    TimeState& t = m_time;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtime += realDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a stall of 0.3 s
    // adds 0.05 to time but 0.3 to unscaledTime.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    m_drawsFrames = false;
    for (const auto& s : m_subsystems)
        m_drawsFrames = m_drawsFrames || s->DrawsFrames();

    // Starts run ahead of the fixed steps and again ahead of Update, so a behaviour enabled during
    // the fixed steps or BeginFrame still gets Start before its first Update.
    RunPendingStarts();
    RunFixedSteps();

    // By index: a callback may add the first subsystem of its kind (physics, animation) mid-loop.
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i]->BeginFrame();

    RunPendingStarts();
    RunPhase(kUpdatePhase);
    // Routines waiting for a frame, a time or a condition go on between Update and LateUpdate.
    ResumeRoutines(WaitKind::NextFrame);
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i]->AfterUpdate();
    RunPhase(kLatePhase);

    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i]->Render();
    ResumeRoutines(WaitKind::EndOfFrame);

    SweepDestroyed();
    ProcessSceneRequests(true);
    // Scene loading runs callbacks that may destroy objects, hence a second sweep. Compacting
    // follows it, outside any phase pass, because it moves entries to new indexes.
    SweepDestroyed();
    CompactBehaviours();
    for (size_t i = 0; i < m_subsystems.size(); ++i)
        m_subsystems[i]->EndFrame();
}

void Runtime::RunFixedSteps() {
    TimeState& t = m_time;
    t.fixedAccumulator += t.deltaTime;
    const double step = t.fixedDeltaTime;
    // Bounds the catch-up work in one frame: a maximum of 0.25 with a step of 0.1 allows ceil(2.5)
    // + 1 = 4 steps.
    const int maxSteps = static_cast<int>(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime)) + 1;
    int steps = 0;
    // A hair of tolerance so 0.02 s frames give exactly one step each.
    while (t.fixedAccumulator + 1e-7 >= step && steps < maxSteps) {
        // Subtracting keeps the remainder for the next frame: 0.05 s with a step of 0.02 runs two
        // steps and leaves 0.01.
        t.fixedAccumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        RunPhase(kFixedPhase);
        for (size_t i = 0; i < m_subsystems.size(); ++i)
            m_subsystems[i]->FixedStep(static_cast<float>(step));
        ResumeRoutines(WaitKind::FixedUpdate);
        t.inFixedStep = false;
        ++steps;
    }
    if (steps == maxSteps && t.fixedAccumulator > step) t.fixedAccumulator = 0; // drop a backlog
}

void Runtime::RunPhase(int phase) {
    // Those woken during the pass wait for the next one.
    const std::vector<Behaviour*>& items = m_phases[phase].items;
    const std::vector<uint8_t>& runs = m_phases[phase].runs;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        // Read at each behaviour's turn, so one disabled or marked for destruction by an earlier
        // callback is skipped in this same pass. Removed entries have 0 here too, which keeps
        // their null pointers from being called.
        if (!runs[i]) continue;
        Behaviour* b = items[i];
        switch (phase) {
        case kFixedPhase: b->FixedUpdate(); break;
        case kUpdatePhase: b->Update(); break;
        default: b->LateUpdate(); break;
        }
    }
}

void Runtime::RunPendingStarts() {
    if (m_pendingStart.empty()) return;
    std::vector<Behaviour*> batch;
    // The queue is swapped out so that a Start which enables other behaviours fills a new list,
    // left for the next call.
    batch.swap(m_pendingStart);
    for (size_t i = 0; i < batch.size(); ++i) {
        Behaviour* b = batch[i];
        if (!b) continue;
        b->m_startQueued = false;
        // A behaviour disabled since it was queued is dropped without Start. Its m_startQueued
        // flag is already cleared, so enabling it again puts it back in the queue.
        if (b->m_started || !b->m_onEnableCalled || b->m_markedForDestroy) continue;
        b->m_started = true;
        // The runs byte depends on m_started, so it must be refreshed before the behaviour can
        // receive phase callbacks.
        NoteRuns(b);
        b->Start();
    }
}

// ---------------------------------------------------------------- waking and activation

void Runtime::QueueStart(Behaviour* b) {
    // Keeps a behaviour to one queue entry however often it is enabled, and out of the queue for
    // good once it has started.
    if (b->m_started || b->m_startQueued) return;
    b->m_startQueued = true;
    m_pendingStart.push_back(b);
}

void Runtime::Wake(Behaviour* b) {
    // Set before Awake runs, so an Awake that activates objects can't lead to a second Wake of the
    // same behaviour.
    b->m_awoken = true;
    if (!b->m_scheduled) {
        b->m_scheduled = true;
        ++m_scheduled;
        for (int p = 0; p < kPhaseCount; ++p) {
            if (!(b->m_phaseMask & (1u << p))) continue;
            // Remembers the position in each list, so NoteRuns and Unschedule reach the entry
            // without a search. items and runs must grow together; the new entry stays off until
            // NoteRuns allows it.
            b->m_phaseIndex[p] = static_cast<int>(m_phases[p].items.size());
            m_phases[p].items.push_back(b);
            m_phases[p].runs.push_back(0);
        }
        NoteRuns(b);
    }
    b->Awake();
}

void Runtime::EnableNow(Behaviour* b) {
    if (b->m_markedForDestroy || !b->m_enabled || b->m_onEnableCalled) return;
    if (!b->gameObject()->activeInHierarchy()) return;
    // Set ahead of the callback, so a nested EnableNow from within OnEnable returns at once.
    b->m_onEnableCalled = true;
    NoteRuns(b);
    GameObject::HierarchyChanged();
    b->OnEnable();
    // OnEnable may have disabled its own behaviour, in which case no Start is due.
    if (b->m_onEnableCalled) QueueStart(b);
}

void Runtime::DisableNow(Behaviour* b) {
    if (!b->m_onEnableCalled) return;
    // Cleared first, so disabling again from within OnDisable does nothing.
    b->m_onEnableCalled = false;
    NoteRuns(b);
    GameObject::HierarchyChanged();
    // Disabling ends the behaviour's routines before OnDisable is called, and enabling it later
    // does not bring them back.
    StopRoutines(b);
    b->OnDisable();
}

void Runtime::OnComponentAttached(Component* c) {
    auto* b = ComponentCast<Behaviour>(c);
    if (!b) return;
    if (InBuild()) {
        // During a build the component only queues up, and EndBuild wakes it once the surrounding
        // objects are in place.
        m_pendingWake.push_back(c);
        return;
    }
    if (!c->gameObject()->activeInHierarchy()) return; // wakes when its object activates
    Wake(b);
    EnableNow(b);
}

void Runtime::EndBuild() {
    if (m_buildDepth <= 0) return;
    // Only the outermost build wakes anything: at depth 2 the first EndBuild just lowers the depth
    // to 1.
    if (--m_buildDepth > 0) return;
    // Wake in creation order; Awake may build more, which lands at the end of the list.
    for (size_t i = 0; i < m_pendingWake.size(); ++i) {
        auto* b = static_cast<Behaviour*>(m_pendingWake[i]);
        // An entry is null if the behaviour was forgotten meanwhile. It may also be awake already,
        // when an Awake ran a build of its own whose end walked this same list.
        if (!b || b->m_awoken || b->m_markedForDestroy) continue;
        GameObject* go = b->gameObject();
        // A behaviour on an inactive object stays asleep here, and OnActivated wakes it later.
        if (!go->activeInHierarchy() || go->IsMarkedForDestroy()) continue;
        Wake(b);
        EnableNow(b);
    }
    m_pendingWake.clear();
}

void Runtime::OnActivated(GameObject* go) {
    // Walk a snapshot: Awake and OnEnable may add components.
    std::vector<Behaviour*> list;
    for (const auto& c : go->components())
        if (auto* b = ComponentCast<Behaviour>(c.get())) list.push_back(b);
    for (Behaviour* b : list) {
        // Checked again for each one, as an earlier callback may have deactivated the object or
        // marked this behaviour.
        if (b->m_markedForDestroy || !go->activeInHierarchy()) continue;
        if (!b->m_awoken) {
            if (InBuild()) continue; // woken when the build ends
            Wake(b);
        }
        EnableNow(b);
    }
}

void Runtime::OnDeactivated(GameObject* go) {
    std::vector<Behaviour*> list;
    for (const auto& c : go->components())
        if (auto* b = ComponentCast<Behaviour>(c.get())) list.push_back(b);
    for (Behaviour* b : list)
        DisableNow(b);
}

void Runtime::SetBehaviourEnabled(Behaviour* b, bool enabled) {
    if (b->m_enabled == enabled) return;
    b->m_enabled = enabled;
    // Before Awake only the flag is stored, and EnableNow reads it when the behaviour wakes.
    if (!b->m_awoken || b->m_markedForDestroy) return;
    if (enabled)
        EnableNow(b);
    else
        DisableNow(b);
}

void Runtime::ForgetBehaviour(Behaviour* b) {
    StopRoutines(b);
    Unschedule(b);
    if (b->m_startQueued) {
        // Entries are nulled instead of erased, since the queues are walked by index and erasing
        // would shift the entries still to come.
        std::replace(m_pendingStart.begin(), m_pendingStart.end(), b, static_cast<Behaviour*>(nullptr));
        b->m_startQueued = false;
    }
    std::replace(m_pendingWake.begin(), m_pendingWake.end(), static_cast<Component*>(b),
                 static_cast<Component*>(nullptr));
}

void Runtime::Unschedule(Behaviour* b) {
    if (!b->m_scheduled) return;
    b->m_scheduled = false;
    --m_scheduled;
    for (int p = 0; p < kPhaseCount; ++p) {
        const int idx = b->m_phaseIndex[p];
        if (idx < 0) continue;
        std::vector<Behaviour*>& items = m_phases[p].items;
        if (static_cast<size_t>(idx) < items.size() && items[static_cast<size_t>(idx)] == b) {
            // A phase pass may be walking this list, and other behaviours hold indexes into it, so
            // the entry becomes a hole that CompactBehaviours closes later.
            items[static_cast<size_t>(idx)] = nullptr;
            m_phases[p].runs[static_cast<size_t>(idx)] = 0;
            ++m_phases[p].holes;
        }
        b->m_phaseIndex[p] = -1;
    }
}

void Runtime::CompactBehaviours() {
    for (int p = 0; p < kPhaseCount; ++p) {
        PhaseList& list = m_phases[p];
        if (list.holes == 0) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.items.size(); ++r) {
            Behaviour* b = list.items[r];
            if (!b) continue;
            // Closes the holes in order and corrects the stored indexes: A, null, C becomes A, C,
            // and C's index goes from 2 to 1.
            b->m_phaseIndex[p] = static_cast<int>(w);
            list.runs[w] = list.runs[r];
            list.items[w++] = b;
        }
        list.items.resize(w);
        list.runs.resize(w);
        list.holes = 0;
    }
}

void Runtime::NoteRuns(Behaviour* b) {
    // Folds three conditions into one byte for RunPhase. Code that changes any of these flags on a
    // scheduled behaviour has to call this afterwards, or the phase pass acts on the old value.
    const uint8_t runs = b->m_started && b->m_onEnableCalled && !b->m_markedForDestroy;
    for (int p = 0; p < kPhaseCount; ++p) {
        const int idx = b->m_phaseIndex[p];
        if (idx < 0) continue;
        PhaseList& list = m_phases[p];
        if (static_cast<size_t>(idx) < list.items.size() && list.items[static_cast<size_t>(idx)] == b)
            list.runs[static_cast<size_t>(idx)] = runs;
    }
}

// ---------------------------------------------------------------- destruction

void Runtime::MarkDestroy(Object* obj, float delay) {
    if (!obj) return;
    GameObject::HierarchyChanged();
    if (delay > 0.0f) {
        // The due time is in scaled time, so a time scale of 0 holds the destruction back. The
        // target is a weak handle and may die earlier by other means.
        m_delayedDestroy.push_back({Ref<Object>(obj), m_time.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->m_markedForDestroy) return;
        // Mark the whole tree so nothing in it is updated again this frame.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->m_markedForDestroy = true;
            for (const auto& c : g->m_components) {
                c->m_markedForDestroy = true;
                if (auto* b = ComponentCast<Behaviour>(c.get())) NoteRuns(b);
            }
            for (const auto& child : g->m_children)
                stack.push_back(child.get());
        }
        // Only the top of the tree is queued, because the children are owned by their parents and
        // go with it.
        m_destroyQueue.emplace_back(go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (ComponentCast<Transform>(c)) {
            Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead");
            return;
        }
        if (c->m_markedForDestroy) return;
        c->m_markedForDestroy = true;
        if (auto* b = ComponentCast<Behaviour>(c)) NoteRuns(b);
        m_destroyQueue.emplace_back(c);
    }
}

void Runtime::MarkDontDestroyOnLoad(GameObject* go) {
    if (go->parentObject()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects: '" + go->name() + "'");
        return;
    }
    Scene* from = go->scene();
    // The persistent scene is created on first use and then kept in the scene list like the
    // others, told apart by its m_persistent flag.
    if (!m_persistent) {
        auto s = std::make_unique<Scene>();
        s->m_name = "DontDestroyOnLoad";
        s->m_handle = m_nextSceneHandle++;
        s->m_loaded = true;
        s->m_persistent = true;
        m_persistent = s.get();
        m_scenes.push_back(std::move(s));
    }
    if (!from || from == m_persistent) return;
    for (auto it = from->m_roots.begin(); it != from->m_roots.end(); ++it)
        if (it->get() == go) {
            go->m_scene = m_persistent;
            // Ownership moves to the persistent scene before the emptied entry is erased. The
            // erase invalidates the iterator, so the loop must end here.
            m_persistent->m_roots.push_back(std::move(*it));
            from->m_roots.erase(it);
            GameObject::StructureChanged(go);
            return;
        }
}

void Runtime::SweepDestroyed() {
    if (!m_delayedDestroy.empty()) {
        std::vector<DelayedDestroy> due;
        for (auto it = m_delayedDestroy.begin(); it != m_delayedDestroy.end();) {
            // A delay of 2 requested at time 10 falls due in the first sweep at time 12 or later.
            if (it->at <= m_time.time) {
                due.push_back(*it);
                it = m_delayedDestroy.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due)
            if (Object* o = d.target.Get()) MarkDestroy(o, 0.0f);
    }
    // OnDestroy may destroy more; loop until quiet.
    for (int guard = 0; !m_destroyQueue.empty() && guard < 64; ++guard) {
        std::vector<Ref<Object>> batch;
        // Whatever OnDestroy queues lands in the emptied queue and is taken in the next round.
        // After 64 rounds the rest waits for a later sweep, so a chain of callbacks can't hang the
        // frame.
        batch.swap(m_destroyQueue);
        for (auto& ref : batch) {
            Object* o = ref.Get();
            // The target may have died earlier in this batch, for instance along with its parent.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = static_cast<Component*>(o); c->gameObject()) {
                GameObject* owner = c->gameObject();
                if (auto* b = ComponentCast<Behaviour>(c)) {
                    // OnDisable comes before OnDestroy, and a behaviour that never woke gets no
                    // OnDestroy.
                    DisableNow(b);
                    if (b->m_awoken) b->OnDestroy();
                }
                auto& list = owner->m_components;
                GameObject::StructureChanged(owner);
                // The component is looked up only after its callbacks, since they may have changed
                // the list. Erasing the entry deletes the component, as the list owns it.
                for (auto it = list.begin(); it != list.end(); ++it)
                    if (it->get() == c) {
                        list.erase(it);
                        break;
                    }
            }
        }
    }
}

void Runtime::CallDisableDestroy(GameObject* go) {
    // Callbacks may add or remove components and children, so both loops work from copied
    // pointers.
    std::vector<Behaviour*> list;
    for (const auto& c : go->m_components)
        if (auto* b = ComponentCast<Behaviour>(c.get())) list.push_back(b);
    for (Behaviour* b : list)
        DisableNow(b);
    // A second loop, so that all the OnDisable calls on this object come before its first
    // OnDestroy. Children follow only after their parent is through.
    for (Behaviour* b : list)
        if (b->m_awoken) {
            b->OnDestroy();
            // Stops OnDestroy from being called a second time for the same behaviour.
            b->m_awoken = false;
        }
    std::vector<GameObject*> kids;
    for (const auto& c : go->m_children)
        kids.push_back(c.get());
    for (GameObject* k : kids)
        CallDisableDestroy(k);
}

void Runtime::DestroyNow(GameObject* go) {
    // A weak handle, because a callback may destroy this very object; go must not be touched after
    // that, hence the check below.
    Ref<GameObject> keep(go);
    // Mark first so callbacks do not update or re-queue anything in the tree.
    if (!go->m_markedForDestroy) {
        MarkDestroy(go, 0.0f);
        // MarkDestroy also queued the object, but it is destroyed right here, so that entry is
        // taken back.
        if (!m_destroyQueue.empty() && m_destroyQueue.back().Get() == go) m_destroyQueue.pop_back();
    }
    CallDisableDestroy(go);
    if (!keep) return;
    std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
    if (GameObject* p = go->m_parent)
        owner = &p->m_children;
    else if (go->m_scene)
        owner = &go->m_scene->m_roots;
    if (!owner) return;
    for (auto it = owner->begin(); it != owner->end(); ++it)
        if (it->get() == go) {
            // Taken out of its list before it is deleted, so destructors that look at the list
            // find it consistent. The local pointer keeps go valid for the StructureChanged call.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            owner->erase(it);
            GameObject::StructureChanged(go->m_parent);
            doomed.reset();
            return;
        }
}

// ---------------------------------------------------------------- routines

Coroutine Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    GameObject* go = owner ? owner->gameObject() : nullptr;
    if (!go || !go->activeInHierarchy() || owner->m_markedForDestroy) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          (go ? go->name() : std::string("?")) + "' is inactive or destroyed");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    RoutineState* s = state.get();
    s->id = m_nextRoutineId++;
    // After the counter wraps round, 0 is skipped as an id.
    if (m_nextRoutineId == 0) m_nextRoutineId = 1;
    s->owner = owner;
    // From here the runtime owns the coroutine frame, and DestroyRoutine has to free it.
    Routine::Handle h = routine.Release();
    h.promise().state = s;
    s->root = h;
    s->leaf = h;
    ++owner->m_routineCount;
    m_routines.push_back(std::move(state));
    const Coroutine handle{s->id};
    // The first stretch runs inside this call, so a short routine may already have ended when the
    // handle is returned.
    ResumeOne(s); // runs to its first wait, as callers expect
    return handle;
}

void Runtime::ResumeOne(RoutineState* s) {
    s->running = true;
    // The old wait is cleared before resuming, so that what is found afterwards was set by this
    // run.
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    s->leaf.resume();
    s->running = false;
    // A stop requested while the routine was running is carried out here, once it has suspended.
    if (s->done || s->stopRequested) DestroyRoutine(s);
}

void Runtime::DestroyRoutine(RoutineState* s) {
    if (!s->root) return;
    if (s->running) {
        // Destroying a coroutine frame that is still executing is undefined behaviour, so a
        // routine that stops itself only leaves a note for ResumeOne.
        s->stopRequested = true;
        return;
    }
    co::coroutine_handle<> root = s->root;
    s->root = {};
    s->leaf = {};
    s->done = true;
    s->predicate = nullptr;
    if (s->owner) --s->owner->m_routineCount;
    s->owner = nullptr;
    m_routinesDirty = true;
    // Comes last, as it runs the destructors of the routine's locals. If they call back into the
    // runtime, they find the routine already ended and its owner's count already lowered.
    root.destroy();
}

void Runtime::StopRoutine(Behaviour* owner, Coroutine c) {
    if (!c) return;
    for (auto& r : m_routines)
        if (r->id == c.id && r->owner == owner) {
            DestroyRoutine(r.get());
            return;
        }
}

void Runtime::StopRoutines(Behaviour* owner) {
    // The count spares owners without routines the walk through the list, and also ends the loop
    // below as soon as the last one is gone.
    if (!owner || owner->m_routineCount == 0) return;
    for (size_t i = 0; i < m_routines.size() && owner->m_routineCount > 0; ++i) {
        RoutineState* r = m_routines[i].get();
        if (r->owner == owner) DestroyRoutine(r);
    }
}

void Runtime::ResumeRoutines(WaitKind phase) {
    const uint64_t frame = m_time.frameCount;
    // Routines started during this pass lie beyond n and are left alone, having just run to their
    // first wait. The states are held by pointer, so s stays valid when the list grows.
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = m_routines[i].get();
        if (s->done || !s->root || s->running) continue;
        bool ready = false;
        switch (phase) {
        case WaitKind::FixedUpdate: ready = s->wait == WaitKind::FixedUpdate; break;
        case WaitKind::EndOfFrame: ready = s->wait == WaitKind::EndOfFrame; break;
        default:
            if (s->frameQueued >= frame) break; // queued this frame: next frame at the earliest
            switch (s->wait) {
            case WaitKind::NextFrame: ready = true; break;
            // Seconds follows scaled time and stretches with the time scale, while SecondsRealtime
            // goes by unscaled time.
            case WaitKind::Seconds: ready = m_time.time >= s->until; break;
            case WaitKind::SecondsRealtime: ready = m_time.unscaledTime >= s->until; break;
            // A missing predicate counts as met, so the routine goes on instead of waiting for
            // ever.
            case WaitKind::Until: ready = !s->predicate || s->predicate(); break;
            case WaitKind::While: ready = !s->predicate || !s->predicate(); break;
            default: break;
            }
        }
        // The predicate may have stopped it.
        if (ready && s->root && !s->done) ResumeOne(s);
    }
    if (m_routinesDirty) {
        // Ended routines are erased only after the loop, because erasing within it would shift the
        // indexes.
        m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                        [](const std::unique_ptr<RoutineState>& r) { return !r->root; }),
                         m_routines.end());
        m_routinesDirty = false;
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, SceneManager::Builder builder) {
    // Registering a name again replaces its builder.
    m_registry[std::move(name)] = std::move(builder);
}

bool Runtime::IsSceneRegistered(std::string_view name) const {
    return m_registry.find(name) != m_registry.end();
}

void Runtime::RequestLoad(std::string_view name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
    if (!IsSceneRegistered(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded: no scene of that name is registered");
        return;
    }
    SceneRequest req{std::string(name), mode, std::move(op), false};
    // A request with an operation joins the asynchronous list and advances at frame ends; one
    // without is carried out whole the next time requests are processed.
    if (req.op)
        m_asyncLoads.push_back(std::move(req));
    else
        m_sceneRequests.push_back(std::move(req));
}

void Runtime::RequestUnload(std::string_view name) {
    // Unloads share the queue with plain loads, so the two happen in the order they were
    // requested. The mode given here is not used.
    m_sceneRequests.push_back({std::string(name), LoadSceneMode::Additive, nullptr, true});
}

void Runtime::ProcessSceneRequests(bool frameEnd) {
    while (!m_sceneRequests.empty()) {
        std::vector<SceneRequest> batch;
        // Builders and callbacks may request more scenes; those go into the emptied queue, which
        // the outer loop then takes up.
        batch.swap(m_sceneRequests);
        for (auto& r : batch) {
            if (r.unload) {
                if (Scene* s = FindScene(r.name); s && !s->m_persistent)
                    UnloadNow(s);
                else
                    Debug::LogWarning("UnloadScene: no loaded scene named '" + r.name + "'");
            } else {
                LoadNow(r.name, r.mode);
            }
        }
    }
    // Asynchronous loads move one at a time, a step per frame end.
    if (!frameEnd || m_asyncLoads.empty()) return;
    SceneRequest& front = m_asyncLoads.front();
    AsyncOperation& op = *front.op;
    // From 0 the progress goes 0.3, 0.6, 0.9 over three frame ends. It then holds at 0.9 until
    // activation is allowed, and the loads queued behind it wait as well.
    if (op.m_progress < 0.9f) op.m_progress = std::min(0.9f, op.m_progress + 0.3f);
    if (op.m_progress >= 0.9f && op.allowSceneActivation) {
        // The request is moved out and erased before loading, since the builder may queue another
        // asynchronous load and the growing list would invalidate front.
        SceneRequest req = std::move(front);
        m_asyncLoads.erase(m_asyncLoads.begin());
        LoadNow(req.name, req.mode);
        req.op->m_progress = 1.0f;
        req.op->m_done = true;
        if (req.op->completed) req.op->completed(*req.op);
    }
}

void Runtime::UnloadNow(Scene* scene) {
    while (!scene->m_roots.empty())
        DestroyNow(scene->m_roots.back().get());
    for (auto it = m_scenes.begin(); it != m_scenes.end(); ++it)
        if (it->get() == scene) {
            const bool wasActive = scene == m_activeScene;
            m_scenes.erase(it);
            if (wasActive) {
                m_activeScene = nullptr;
                // Another non-persistent scene takes over as active, the earliest in the list. If
                // none is left an empty one is made, so m_activeScene does not stay null.
                for (auto& s : m_scenes)
                    if (!s->m_persistent) {
                        m_activeScene = s.get();
                        break;
                    }
                if (!m_activeScene) {
                    auto fresh = std::make_unique<Scene>();
                    fresh->m_name = "Untitled";
                    fresh->m_handle = m_nextSceneHandle++;
                    fresh->m_loaded = true;
                    m_activeScene = fresh.get();
                    m_scenes.push_back(std::move(fresh));
                }
            }
            return;
        }
}

void Runtime::LoadNow(const std::string& name, LoadSceneMode mode) {
    auto found = m_registry.find(name);
    if (found == m_registry.end()) return;
    if (mode == LoadSceneMode::Single) {
        // Every scene but the persistent one goes, objects first.
        for (auto& s : m_scenes)
            if (!s->m_persistent)
                while (!s->m_roots.empty())
                    DestroyNow(s->m_roots.back().get());
        m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(),
                                      [](const std::unique_ptr<Scene>& s) { return !s->m_persistent; }),
                       m_scenes.end());
        // The scene it pointed to has just been deleted.
        m_activeScene = nullptr;
    }
    auto scene = std::make_unique<Scene>();
    scene->m_name = name;
    scene->m_handle = m_nextSceneHandle++;
    Scene* raw = scene.get();
    m_scenes.push_back(std::move(scene));
    // An additive load leaves the active scene as it is, unless there is none.
    if (mode == LoadSceneMode::Single || !m_activeScene) m_activeScene = raw;

    SceneManager::Builder builder = found->second; // the builder may register scenes
    // Put back after the build, so a load that happens inside another builder does not take away
    // the outer one's scene.
    Scene* previousBuild = m_buildScene;
    m_buildScene = raw;
    BeginBuild();
    builder();
    // When this is the outermost build, the scene's behaviours wake here, before m_loaded is set.
    // SetActive therefore still refuses the scene during their Awake and OnEnable.
    EndBuild();
    m_buildScene = previousBuild;
    raw->m_loaded = true;

    // A copy, so listeners may add or remove listeners while being called. One removed in this
    // round is still called, and one added waits for the next load.
    auto listeners = m_loadedListeners;
    for (auto& [id, cb] : listeners)
        if (cb) cb(*raw, mode);
}

bool Runtime::SetActive(Scene* scene) {
    if (!scene || !scene->m_loaded || scene->m_persistent) return false;
    for (auto& s : m_scenes)
        if (s.get() == scene) {
            m_activeScene = scene;
            return true;
        }
    return false;
}

Scene* Runtime::FindScene(std::string_view name) const {
    // Loading a scene additively twice gives two of the same name, and the earlier one in the list
    // is returned.
    for (const auto& s : m_scenes)
        if (s->m_name == name) return s.get();
    return nullptr;
}

int Runtime::AddLoadedListener(SceneManager::LoadedCallback cb) {
    const int id = m_nextListenerId++;
    m_loadedListeners.emplace_back(id, std::move(cb));
    return id;
}

void Runtime::RemoveLoadedListener(int id) {
    m_loadedListeners.erase(std::remove_if(m_loadedListeners.begin(), m_loadedListeners.end(),
                                           [id](const auto& p) { return p.first == id; }),
                            m_loadedListeners.end());
}

} // namespace Engine
