#pragma once
// `quizzaroo bank check [FILE...] [--json]`: checks question banks with the game's loader.
#include <CLI/CLI.hpp>

void AddBankCommands(CLI::App& app);
