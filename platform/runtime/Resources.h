#pragma once
// Read-only game data by resource path: "Text/Eng/Menu" is data/Text/Eng/Menu.txt
// under the data root (found next to the executable, in the install prefix, from
// QZ_DATA_DIR, or set by the app).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Resources {
public:
    // Text resource by path without extension; nullopt when missing or the path leaves the root.
    static std::optional<std::string> LoadText(std::string_view path);
    // Any file under the root by relative path with extension ("Fonts/DejaVuSans.ttf").
    static std::optional<std::string> LoadBytes(std::string_view relativePath);
    static std::optional<std::filesystem::path> Resolve(std::string_view relativePath);

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Finds the data folder for an executable at argv0; false when none was found.
    static bool DiscoverRoot(const char* argv0);
};

} // namespace Engine
