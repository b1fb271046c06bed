#pragma once
// Level templates (Normal, Fly, Swim, Special), background segments, colour schemes and
// the loader's resource list. Which level numbers get which mode is decided here.
#include "platform/runtime/Template.h"
#include "race/LevelColors.h"
#include "racers/CharacterEntity.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace Content {

// The mode rotation. Each map of five levels runs Normal, Normal, Fly, Normal, Swim, so a
// new player meets plain running first and the variants once every few levels. Special
// levels come only through the bonus flag (the loader's special scene); boss and
// basketball levels join the rotation with their own modes.
LevelMode ModeForLevel(int level);

Engine::Template LevelTemplate(LevelMode mode);
std::vector<Engine::Template> BackgroundSegments(LevelMode mode);
Engine::Template FirstBackgroundSegment();
std::vector<FogColor> ColourSchemes();
// A LevelResources component on `go` filled for `mode`.
void AddLevelResources(Engine::GameObject& go, LevelMode mode);

} // namespace Content
