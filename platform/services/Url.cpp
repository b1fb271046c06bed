#include "platform/services/Url.h"

#include "platform/runtime/Debug.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace Engine {
namespace {
Url::Opener g_opener;
std::string g_last;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
} // namespace

bool Url::IsAllowed(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false; // no spaces or control characters
    return StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "market://");
}

bool Url::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Debug::LogWarning("Url: refused to open '" + url + "'");
        return false;
    }
    g_last = url;
    if (!g_opener) {
        Debug::Log("Url: no system opener; would open " + url);
        return false;
    }
    return g_opener(url);
}

void Url::SetOpener(Opener opener) { g_opener = std::move(opener); }
const std::string& Url::LastRequested() { return g_last; }

bool Network::IsReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

} // namespace Engine
