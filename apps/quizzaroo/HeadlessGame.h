#pragma once
// The game without a window: a fixed frame step, a seeded random source and, with
// --autoplay, the built-in player; prints what happened.
#include "apps/quizzaroo/AppOptions.h"

int RunHeadlessGame(const AppOptions& options);
