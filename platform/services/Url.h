#pragma once
// Opening a web or store address in the system. The desktop backend installs an opener
// that starts the desktop's URL handler with an argument vector; without one (headless,
// tests) the request is logged and remembered.
#include <functional>
#include <string>

namespace Engine {

class Url {
public:
    using Opener = std::function<bool(const std::string& url)>;
    // Only http(s) and the store's market: addresses are handed on.
    static bool Open(const std::string& url);
    static void SetOpener(Opener opener);
    static const std::string& LastRequested();
    static bool IsAllowed(const std::string& url);
};

class Network {
public:
    // Some interface other than loopback is up.
    static bool IsReachable();
};

} // namespace Engine
