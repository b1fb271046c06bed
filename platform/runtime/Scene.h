#pragma once
// Scenes: named sets of root objects, built by a registered builder; loaded single
// (replacing every scene but the persistent one) or additive, at once or in steps with
// held activation. Requests take effect at one fixed point of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return m_name; }
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }
    bool IsPersistent() const { return m_persistent; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(m_roots.size()); }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    friend class Object;
    std::string m_name;
    int m_handle = 0;
    bool m_loaded = false;
    bool m_persistent = false;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    // While false, loading stops at 0.9 and the scene is not built.
    bool allowSceneActivation = true;
    std::function<void(AsyncOperation&)> completed;

private:
    friend class Runtime;
    float m_progress = 0.0f;
    bool m_done = false;
};

class SceneManager {
public:
    // The builder fills a new scene (objects created in it land there).
    using Builder = std::function<void()>;
    static void RegisterScene(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // Unknown names are logged and ignored.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    using LoadedCallback = std::function<void(Scene&, LoadSceneMode)>;
    // Called after a scene's builder ran and its objects woke.
    static int AddSceneLoadedListener(LoadedCallback callback);
    static void RemoveSceneLoadedListener(int id);
};

} // namespace Engine
