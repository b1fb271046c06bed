#pragma once
// Starting the real game in a runtime: its settings store in the data folder, every scene
// registered, the boot scene loaded. The window and the headless mode both start here.
#include <filesystem>

namespace Engine {
class Runtime;
}

namespace Content {

// `runtime` must be the current one: the scenes register with it and the boot scene loads
// in it (another runtime is refused with an error). `dataDir` holds the settings store;
// empty keeps the store that is open (tests).
void BootGame(Engine::Runtime& runtime, const std::filesystem::path& dataDir);

} // namespace Content
