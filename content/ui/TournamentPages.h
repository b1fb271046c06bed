#pragma once
// The tournament progress view laid out in code: the trophy's name, the "top N of M" line,
// the meter with one node per round between this level's and the next level's badges.
// Pages place it under one of their objects and call SetUp() when they open; FinishRound
// and FailRound animate it.
#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}
class UITournamentProgressNew;

namespace UIRoot {

// Width and height of the view in reference pixels.
constexpr float kTournamentViewWidth = 1000.0f;
constexpr float kTournamentViewHeight = 420.0f;

// Lays out the view centred at `pos` under `parent` and answers it. Call it while the page is
// being built (inside its build scope), so the page finds the view's slide-in when it wakes.
UITournamentProgressNew* BuildTournamentProgress(Engine::GameObject& parent, glm::vec2 pos = glm::vec2(0.0f));

} // namespace UIRoot
