#pragma once
// Level templates (Normal, Fly, Swim, Special, Boss, Basketball), background segments,
// colour schemes and the loader's resource list. Which level numbers get which mode is
// decided here.
#include "platform/runtime/Template.h"
#include "race/LevelColors.h"
#include "racers/CharacterEntity.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace Content {

// The mode rotation. Each map of five levels runs Normal, Normal, Fly, a challenge, Swim; the
// challenge is a basketball level in the first map of every two and a boss level in the
// second (basketball at 4, 14, 24 ..., boss at 9, 19, 29 ...), so a new player meets plain
// running first, a basketball court at level 4 and the coin boss at level 9. Level 1 and the
// tutorial level 0 are always plain runs. Special levels come only through the bonus flag
// (the loader's special scene).
LevelMode ModeForLevel(int level);

Engine::Template LevelTemplate(LevelMode mode);
std::vector<Engine::Template> BackgroundSegments(LevelMode mode);
Engine::Template FirstBackgroundSegment();
std::vector<FogColor> ColourSchemes();
// A LevelResources component on `go` filled for `mode`.
void AddLevelResources(Engine::GameObject& go, LevelMode mode);

} // namespace Content
