#pragma once
// Start-up: the first scene waits two frames and loads the loading scene; the loading
// scene starts every service, then hands over to the level loader once it is ready.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/RuntimeLocal.h"
#include "race/QVGameLoader.h"

#include <memory>

namespace Engine {
class AsyncOperation;
}

class QVFirstLoader : public Engine::Behaviour {
public:
    static constexpr const char* BOOT_SCENE = "BootScene";
    void Awake() override;
    void Start() override;

private:
    Engine::Routine LoadLoadingScene();
};

class GameLoader : public QV::QVGameLoader {
public:
    void Awake() override;
};

class LoadingGame : public Engine::Behaviour {
public:
    static inline Engine::RuntimeLocal<bool> IsGameLoaded{false}; // per runtime: a new game loads again
    std::shared_ptr<Engine::AsyncOperation> m_async;
    float m_fTimer = 0.0f;

    void Start() override;
    void Update() override;
    static bool CheckLoadGame();
};
