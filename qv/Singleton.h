#pragma once
// Component singleton: found in the loaded scenes or made on first use on an object named
// "<Type>(Singleton)" that survives scene loads. Once an instance has been destroyed (the
// game is shutting down) it answers null rather than make a new one.
//
// The statics belong to one runtime session; a new runtime (a fresh game, a test) starts
// them over.
#include "platform/runtime/Debug.h"
#include "platform/runtime/FindObjects.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/TypeName.h"

namespace QV {

template <class T> class Singleton : public Engine::Behaviour {
public:
    static T* Instance() {
        SyncSession();
        if (applicationIsQuitting) {
            Engine::Debug::LogWarning(
                "[Singleton] Instance '" + Engine::TypeName<T>() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        if (T* inst = _instance.Get()) {
            bInstalled = true;
            return inst;
        }
        const std::vector<T*> found = Engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            _instance = found.front();
            if (found.size() > 1) {
                Engine::Debug::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopening the scene might fix it.");
                bInstalled = true;
                return _instance.Get();
            }
            Engine::Debug::Log("[Singleton] Using instance already created: " +
                               found.front()->gameObject()->name());
        } else {
            Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeName<T>() + "(Singleton)");
            if (!go) return nullptr;
            _instance = go->AddComponent<T>();
            Engine::Object::DontDestroyOnLoad(go);
            Engine::Debug::Log("[Singleton] An instance of " + Engine::TypeName<T>() +
                               " is needed in the scene, so '" + go->name() +
                               "' was created with DontDestroyOnLoad.");
        }
        bInstalled = true;
        return _instance.Get();
    }

    static void Initialize() { (void)Instance(); }

    // Subclasses that override OnDestroy call this first.
    void OnDestroy() override {
        SyncSession();
        applicationIsQuitting = true;
    }

    static inline bool bInstalled = false;
    static inline bool bInitializedData = false;
    static inline bool applicationIsQuitting = false;

private:
    static void SyncSession() {
        Engine::Runtime* rt = Engine::Runtime::Current();
        const uint64_t id = rt ? rt->id() : 0;
        if (id == s_session) return;
        s_session = id;
        _instance = nullptr;
        bInstalled = bInitializedData = applicationIsQuitting = false;
    }
    static inline Engine::Ref<T> _instance;
    static inline uint64_t s_session = 0;
};

} // namespace QV
