#pragma once
// Question gate templates: the four gate types with the five answer-gate looks.
#include "platform/runtime/Template.h"

#include <vector>

namespace Content {

constexpr int LAYER_DEBRIS = 10; // loose bricks: fall on the ground, never trip a runner

// The first one is the tutorial gate.
std::vector<Engine::Template> QuestionGateTemplates();

} // namespace Content
