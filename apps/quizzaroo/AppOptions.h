#pragma once
// Command-line settings shared by the game modes and the tool commands.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct AppOptions {
    bool headless = false;
    uint64_t frames = 0;
    uint32_t seed = 1;
    std::string dataDir; // saves and events; empty: the default below
    // The save lives in memory for this run: the data folder is neither read nor written.
    bool inMemory = false;
    // The built-in player.
    bool autoplay = false;
    int races = 1;
    float accuracy = 0.8f;
    bool json = false;
    // The built-in player sprints only when the hold lesson asks (slow races bunch up).
    bool noSprint = false;
    // Start from this level (round 0) instead of the saved one; 0 keeps the save.
    int level = 0;
    // Which adverts the local SDK serves ("house", "never", "fail"); empty keeps the stored one.
    std::string ads;
};

// $XDG_DATA_HOME/quizzaroo, or ~/.local/share/quizzaroo.
std::filesystem::path DefaultDataDir();
std::filesystem::path ResolveDataDir(const AppOptions& options);

// Strict readings of the numeric options, as they were typed: a plain decimal number in
// range, nothing before or after it (no sign where none is allowed, no hex, no spaces).
// Each answers an error for a person ("--races must be 1 or more"), empty when `out` is set.
std::string ReadCount(std::string_view name, std::string_view text, uint64_t& out);
std::string ReadWhole(std::string_view name, std::string_view text, int lo, int hi, int& out);
std::string ReadFraction(std::string_view name, std::string_view text, float& out);
