#include "race/Boot.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"
#include "progress/QVMusicSave.h"
#include "progress/UserStorage.h"
#include "questions/TheTriviaHandler.h"
#include "race/LevelLoader.h"

void QVFirstLoader::Awake() {
    QVMusicSave::Init();
    Engine::Debug::SetEnabled(false);
}

void QVFirstLoader::Start() { StartCoroutine(LoadLoadingScene()); }

Engine::Routine QVFirstLoader::LoadLoadingScene() {
    co_await Engine::WaitForEndOfFrame{};
    co_await Engine::WaitForEndOfFrame{}; // the end of the next frame
    auto op =
        Engine::SceneManager::LoadSceneAsync(LevelLoader::LOADING_SCENE, Engine::LoadSceneMode::Additive);
    if (!op) co_return;
    op->allowSceneActivation = false;
    Engine::AsyncOperation* loading = op.get(); // kept alive by `op` in this frame
    co_await Engine::WaitUntil{[loading] { return loading->progress() > 0.815f; }};
    op->allowSceneActivation = true;
}

void GameLoader::Awake() {
    QVGameLoader::Awake(); // the user data store first, then the other services
    // The save storage lives for the whole run: it writes both records on a first start
    // and counts every start when it starts.
    UserStorage::Initialize();
    TheTriviaHandler::Initialize();
}

void LoadingGame::Start() {
    m_async =
        Engine::SceneManager::LoadSceneAsync(LevelLoader::GetLoadLevelScene(), Engine::LoadSceneMode::Single);
    if (m_async) m_async->allowSceneActivation = false;
    m_fTimer = 0.0f;
}

void LoadingGame::Update() {
    m_fTimer += Engine::Time::deltaTime();
    if (m_async && !m_async->allowSceneActivation && m_async->progress() >= 0.85f) {
        m_async->allowSceneActivation = true;
        IsGameLoaded = true;
    }
}

bool LoadingGame::CheckLoadGame() {
    if (IsGameLoaded) return false;
    Engine::SceneManager::LoadScene(LevelLoader::LOADING_SCENE);
    return true;
}
