#include "apps/quizzaroo/AppOptions.h"

#include <cstdlib>

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quizzaroo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quizzaroo";
    return std::filesystem::current_path() / "quizzaroo-data";
}

std::filesystem::path ResolveDataDir(const AppOptions& options) {
    return options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
}
