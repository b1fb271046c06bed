#pragma once
// The runtime: scenes, the behaviour scheduler, routines, clocks and the frame loop.
// One runtime is current at a time (the game's, or a test's); the static engine APIs
// (Time, SceneManager, GameObject::Find, ...) talk to it. Engine and game state that must
// not outlive it (random source, screen size, settings store, ...) is held in its
// RuntimeLocal slots, so a new runtime starts clean.
//
// Sections: construction | frame loop | scheduling (internal) | scenes (internal)
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Subsystem.h"
#include "platform/runtime/TypeIndex.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedAccumulator = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current() { return s_current; }
    // Unique per runtime made in this process; lets per-type statics notice a new session.
    uint64_t id() const { return m_id; }

    // ---- frame loop ----
    // One frame of `realDelta` seconds of wall time, in the documented order.
    void Tick(float realDelta);
    // Applies pending scene requests and wakes what they built (used before the first frame).
    void Flush();

    // Whether this frame will be drawn by one of the subsystems (decided as the frame starts).
    // The headless game draws nothing, so what only changes the picture can be left out.
    bool drawsFrames() const { return m_drawsFrames; }
    // The same for the current runtime (none: nothing is drawn).
    static bool FrameIsDrawn() { return s_current && s_current->m_drawsFrames; }

    TimeState& time() { return m_time; }
    const TimeState& time() const { return m_time; }
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool quitting = false;
    bool focused = true; // the window has the keyboard and pointer (a front end reports it)

    // Subsystems are called in the order added; the runtime owns them.
    template <class T, class... Args> T* AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        m_subsystems.push_back(std::move(s));
        return raw;
    }
    template <class T> T* GetSubsystem() const {
        // Subsystems stay until the runtime goes, so a found one is kept (by class index).
        const uint32_t key = TypeIndex::Of<T>();
        if (key < m_foundSubsystems.size() && m_foundSubsystems[key])
            return static_cast<T*>(m_foundSubsystems[key]);
        for (const auto& s : m_subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (m_foundSubsystems.size() <= key) m_foundSubsystems.resize(key + 1, nullptr);
                m_foundSubsystems[key] = t;
                return t;
            }
        return nullptr;
    }

    // Every loaded scene, the persistent one included.
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return m_scenes; }
    Scene* activeScene() const { return m_activeScene; }
    Scene* persistentScene() const { return m_persistent; }

    // Destroys every object at once (OnDisable/OnDestroy) and stops all routines.
    void Shutdown();

    // Counters for tests and benchmarks.
    size_t BehaviourCount() const;
    size_t RoutineCount() const;

    // ---- internal: used by the engine's own classes ----
    void OnComponentAttached(Component* c);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void SetBehaviourEnabled(Behaviour* b, bool enabled);
    void ForgetBehaviour(Behaviour* b);
    void MarkDestroy(Object* obj, float delay);
    void MarkDontDestroyOnLoad(GameObject* go);
    bool InBuild() const { return m_buildDepth > 0; }
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();

    Coroutine StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, Coroutine c);
    void StopRoutines(Behaviour* owner);
    uint64_t frame() const { return m_time.frameCount; }

    void RegisterScene(std::string name, SceneManager::Builder builder);
    bool IsSceneRegistered(std::string_view name) const;
    void RequestLoad(std::string_view name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
    void RequestUnload(std::string_view name);
    bool SetActive(Scene* scene);
    Scene* FindScene(std::string_view name) const;
    int AddLoadedListener(SceneManager::LoadedCallback cb);
    void RemoveLoadedListener(int id);
    Scene* SceneForNewRoot() const { return m_buildScene ? m_buildScene : m_activeScene; }

private:
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    struct SceneRequest {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op; // null: load at once
        bool unload = false;
    };

    void Wake(Behaviour* b);
    void EnableNow(Behaviour* b);
    void DisableNow(Behaviour* b);
    void RunPendingStarts();
    void RunFixedSteps();
    void ResumeRoutines(WaitKind phase);
    void ResumeOne(RoutineState* s);
    void DestroyRoutine(RoutineState* s);
    void SweepDestroyed();
    void DestroyNow(GameObject* go);
    void CallDisableDestroy(GameObject* go);
    void ProcessSceneRequests(bool frameEnd);
    void LoadNow(const std::string& name, LoadSceneMode mode);
    void UnloadNow(Scene* scene);
    void CompactBehaviours();
    void Unschedule(Behaviour* b);
    void NoteRuns(Behaviour* b); // after its started, enabled or going flags changed
    void QueueStart(Behaviour* b);

    static void SetCurrent(Runtime* rt);

    static Runtime* s_current;
    static uint64_t s_nextId;
    uint64_t m_id = 0;
    RuntimeSlots m_locals;

    TimeState m_time;
    bool m_drawsFrames = false;
    std::vector<std::unique_ptr<Subsystem>> m_subsystems;
    mutable std::vector<void*> m_foundSubsystems; // GetSubsystem's answers by class index

    // Awoken behaviours whose class overrides a phase's method, in waking order; null holes
    // until the compaction at the end of the frame. `runs` says, item by item, whether it is
    // started, enabled and not going, so a pass reads a row of bytes instead of every
    // behaviour of the hidden pages.
    struct PhaseList {
        std::vector<Behaviour*> items;
        std::vector<uint8_t> runs;
        size_t holes = 0;
    };
    enum { kFixedPhase, kUpdatePhase, kLatePhase, kPhaseCount };
    void RunPhase(int phase);
    PhaseList m_phases[kPhaseCount];
    size_t m_scheduled = 0; // awoken behaviours not yet forgotten
    std::vector<Behaviour*> m_pendingStart;
    std::vector<Component*> m_pendingWake; // attached during a build
    int m_buildDepth = 0;

    std::vector<std::unique_ptr<RoutineState>> m_routines;
    uint32_t m_nextRoutineId = 1;
    bool m_routinesDirty = false;

    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroy;

    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    Scene* m_persistent = nullptr;
    Scene* m_buildScene = nullptr;
    int m_nextSceneHandle = 1;
    std::map<std::string, SceneManager::Builder, std::less<>> m_registry;
    std::vector<SceneRequest> m_sceneRequests;
    std::vector<SceneRequest> m_asyncLoads;
    std::vector<std::pair<int, SceneManager::LoadedCallback>> m_loadedListeners;
    int m_nextListenerId = 1;
};

} // namespace Engine
