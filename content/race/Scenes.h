#pragma once
// Registers every scene of the game with the current runtime: the boot scene, the loading
// scene, the two level loader scenes and the three race scenes.
namespace Content {

// Call once per runtime before loading "BootScene".
void RegisterGame();

} // namespace Content
