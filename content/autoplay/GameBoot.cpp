/*
 * Opens the settings store when a data folder is given, then registers the game before loading the
 * boot scene, which relies on that registration.
 */
#include "content/autoplay/GameBoot.h"

#include "content/race/Scenes.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "race/Boot.h"

namespace Content {

void BootGame(Engine::Runtime& runtime, const std::filesystem::path& dataDir) {
    (void)runtime;
    if (!dataDir.empty()) Engine::PlayerPrefs::OpenFolder(dataDir);
    RegisterGame();
    Engine::SceneManager::LoadScene(QVFirstLoader::BOOT_SCENE);
}

} // namespace Content
