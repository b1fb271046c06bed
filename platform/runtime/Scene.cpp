/*
 * Passes each static scene call on to the runtime current at that moment, so this code keeps no
 * scene state of its own. With no runtime current, requests are dropped and queries answer null,
 * false or 0. Scenes and their root objects stay owned by the runtime; callers get plain pointers.
 */
#include "platform/runtime/Scene.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace Engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    // A snapshot: adding or removing roots while walking it is harmless to the walk, but a pointer
    // dangles once its root is destroyed.
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots)
        out.push_back(r.get());
    return out;
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    if (Runtime* rt = Runtime::Current()) rt->RegisterScene(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) {
    Runtime* rt = Runtime::Current();
    return rt && rt->IsSceneRegistered(name);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (Runtime* rt = Runtime::Current()) rt->RequestLoad(name, mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->IsSceneRegistered(name)) {
        if (rt) rt->RequestLoad(name, mode, nullptr); // logs the unknown name
        return nullptr;
    }
    // Shared with the request, so the caller can hold activation or set the completion callback
    // after this returns.
    auto op = std::make_shared<AsyncOperation>();
    rt->RequestLoad(name, mode, op);
    return op;
}

void SceneManager::UnloadScene(std::string_view name) {
    if (Runtime* rt = Runtime::Current()) rt->RequestUnload(name);
}

Scene* SceneManager::GetActiveScene() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->activeScene() : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    Runtime* rt = Runtime::Current();
    return rt && rt->SetActive(scene);
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindScene(name) : nullptr;
}

// The persistent scene is not counted, as game code expects.
int SceneManager::sceneCount() {
    Runtime* rt = Runtime::Current();
    if (!rt) return 0;
    int n = 0;
    for (const auto& s : rt->scenes())
        if (!s->IsPersistent()) ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    int n = 0;
    // The index steps past the persistent scene without counting it: with persistent, A, B, index
    // 1 gives B. A negative or too large index matches nothing.
    for (const auto& s : rt->scenes())
        if (!s->IsPersistent() && n++ == index) return s.get();
    return nullptr;
}

int SceneManager::AddSceneLoadedListener(LoadedCallback callback) {
    Runtime* rt = Runtime::Current();
    // Listener ids start at 1, so 0 means nothing was registered.
    return rt ? rt->AddLoadedListener(std::move(callback)) : 0;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    if (Runtime* rt = Runtime::Current()) rt->RemoveLoadedListener(id);
}

} // namespace Engine
