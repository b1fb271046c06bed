#pragma once
// The basketball level: the court's fittings (two hoops with covers, rims that dip and nets
// that swing), the balls with their combo trails, the camera spots, the finish behind the
// lines, the coin burst with its rising "+N", and the trophy at stake; and the court floors
// the loader lays under it, with their line markers every 5.4 units.
#include "platform/runtime/Template.h"

#include <vector>

namespace Content {

// How many runners the court's start row holds.
constexpr int COURT_PLACES = 6;

Engine::Template BasketballLevelTemplate();
Engine::Template BallTemplate();
std::vector<Engine::Template> CourtSegments();

} // namespace Content
