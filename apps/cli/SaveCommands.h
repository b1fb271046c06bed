#pragma once
// `save show [--json]`, `save export FILE`, `save import FILE` and `save reset`: the
// settings store (settings.db) in the data folder, with the encrypted records shown
// decrypted. A failing command prints why and exits with status 1. `show` and `export`
// only read: a damaged save is left as it is and reported with status 2.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <iosfwd>

void AddSaveCommands(CLI::App& app, std::function<std::filesystem::path()> dataDir);
// The same, writing to the given streams.
void AddSaveCommands(CLI::App& app, std::function<std::filesystem::path()> dataDir, std::ostream& out,
                     std::ostream& err);
