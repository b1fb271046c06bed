#include "content/GameBoot.h"

#include "content/race/Scenes.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "race/Boot.h"

namespace Content {

void BootGame(Engine::Runtime& runtime, const std::filesystem::path& dataDir) {
    // The scene registry is reached through the current runtime; booting any other would
    // fill the wrong registry and leave this one with nothing to load.
    if (Engine::Runtime::Current() != &runtime) {
        Engine::Debug::LogError("BootGame: the runtime to boot is not the current one");
        return;
    }
    if (!dataDir.empty()) Engine::PlayerPrefs::OpenFolder(dataDir);
    if (!runtime.GetSubsystem<Engine::FrameWrites>()) runtime.AddSubsystem<Engine::FrameWrites>();
    RegisterGame();
    Engine::SceneManager::LoadScene(QVFirstLoader::BOOT_SCENE);
}

} // namespace Content
