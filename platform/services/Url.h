#pragma once
// Opening a web or store address in the system. The front end installs an opener (the
// desktop one below starts the desktop's URL handler with an argument vector); without one
// (headless, tests) the request is logged and remembered.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Url {
public:
    using Opener = std::function<bool(const std::string& url)>;
    // Only http(s) and the store's market: addresses are handed on.
    static bool Open(const std::string& url);
    static void SetOpener(Opener opener);
    static const std::string& LastRequested();
    static bool IsAllowed(const std::string& url);

    // The desktop opener: runs the program named by the setting kOpenerKey (default
    // "xdg-open", looked up on PATH) with the address as its single argument. No shell is
    // involved, so nothing in the address is ever read as a command.
    static constexpr const char* kOpenerKey = "url_opener";
    static Opener DesktopOpener();
    // Starts `argv` (argv[0] looked up on PATH) and does not wait for it; false when it
    // could not be started.
    static bool Spawn(const std::vector<std::string>& argv);
};

// Store addresses, kept as settings with the game's defaults.
class StoreLinks {
public:
    static constexpr const char* kAppDetailsKey = "store_app_details";
    static constexpr const char* kDeveloperKey = "store_developer";
    static constexpr const char* kPackageIdKey = "package_id";
    static constexpr const char* kDeveloperIdKey = "developer_id";

    static std::string AppDetailsBase(); // "https://play.google.com/store/apps/details"
    static std::string DeveloperBase();  // "https://play.google.com/store/apps/developer"
    static std::string PackageId();      // "com.quizzaroo.game"
    static std::string DeveloperId();    // "Quizzaroo"
    static std::string AppLink();        // AppDetailsBase() + "?id=" + PackageId()
    static std::string DeveloperLink();  // DeveloperBase() + "?id=" + DeveloperId()
};

class Network {
public:
    // Some interface other than loopback is up.
    static bool IsReachable();
};

} // namespace Engine
