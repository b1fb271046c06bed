#pragma once
// The kind of run a level is. The level owns it; its runners copy it when the level sets
// them up. Normal, Fly and Swim are the normal runs, the rest the special runs.
enum class LevelMode { Normal = 0, Fly = 1, Swim = 2, Special = 3, Boss = 4, Basketball = 5 };
