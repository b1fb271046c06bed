/*
 * Finds the data folder and reads files below it. LoadText adds the extension and goes through
 * LoadBytes, which goes through Resolve, so a path is checked before a file is opened. The root is
 * one value for the process, and changing it affects later lookups only.
 */
#include "platform/runtime/Resources.h"

#include "platform/runtime/Debug.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {
std::filesystem::path& RootRef() {
    // Runs once, on first use: a non-empty environment variable wins over the source folder set at
    // build time, and "data" in the working directory comes last.
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("QZ_DATA_DIR"); env && *env) return std::filesystem::path(env);
#ifdef QZ_SOURCE_DIR
        return std::filesystem::path(QZ_SOURCE_DIR) / "data";
#else
        return std::filesystem::path("data");
#endif
    }();
    return root;
}

// Resource paths are ours, but keep them inside the root all the same.
bool IsSafeRelative(const std::filesystem::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    // Compares whole path parts, so "a/../b" is refused while "a..b" is accepted.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
} // namespace

void Resources::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootRef(); }

bool Resources::DiscoverRoot(const char* argv0) {
    if (const char* env = std::getenv("QZ_DATA_DIR"); env && *env) {
        SetRoot(env);
        return true;
    }
    std::error_code ec;
    // On Linux this link names the running binary; argv0 is the fallback when it can't be read.
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    const std::filesystem::path dir = exe.parent_path();
    for (const auto& candidate :
         {dir / "data", dir / ".." / "share" / "quizzaroo" / "data", dir / ".." / ".." / "data"}) {
        // A candidate counts only if it has a Text folder, and the first match wins. Errors go to
        // ec, so a missing folder moves on to the next candidate instead of throwing.
        if (std::filesystem::is_directory(candidate / "Text", ec)) {
            SetRoot(std::filesystem::weakly_canonical(candidate, ec));
            return true;
        }
    }
    // With no match the root stays as it was, and the result tells whether that one is usable.
    return std::filesystem::is_directory(Root() / "Text", ec);
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view relativePath) {
    std::filesystem::path rel{std::string(relativePath)};
    if (!IsSafeRelative(rel)) {
        Debug::LogWarning("Resources: refused path outside the data folder: " + std::string(relativePath));
        return std::nullopt;
    }
    std::filesystem::path full = Root() / rel;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

std::optional<std::string> Resources::LoadBytes(std::string_view relativePath) {
    auto full = Resolve(relativePath);
    if (!full) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return std::move(ss).str();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    return LoadBytes(std::string(path) + ".txt");
}

} // namespace Engine
