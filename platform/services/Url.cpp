/*
 * Checks addresses and hands them to an opener, builds store links from settings, and tells
 * whether a network interface is up. Open filters with IsAllowed, remembers the address and calls
 * the installed opener; the desktop opener ends in Spawn, which starts a program without waiting
 * for it. The opener and the last address are shared by the whole process, and a refused address
 * does not replace the remembered one.
 */
#include "platform/services/Url.h"

#include "platform/runtime/Debug.h"
#include "platform/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Engine {
namespace {
Url::Opener g_opener;
std::string g_last;

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
} // namespace

bool Url::IsAllowed(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would count as below
    // 0x21.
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

bool Url::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the spawn call; the extra slot is for
    // the null that must end the list.
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Openers end quickly; the ones started earlier are reaped here, without waiting, so
    // no signal handling of the process changes on our account.
    static std::vector<pid_t> started;
    // waitpid gives 0 while the child runs, its pid once it has ended and -1 on an error; the last
    // two drop the entry.
    std::erase_if(started, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, and 0 means the child was started, not that it
    // did its work.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Debug::LogWarning("Url: could not start " + argv[0]);
        return false;
    }
    started.push_back(pid);
    return true;
}

Url::Opener Url::DesktopOpener() {
    return [](const std::string& url) {
        const std::string program = PlayerPrefs::GetString(kOpenerKey, "xdg-open");
        return Spawn({program, url});
    };
}

std::string StoreLinks::AppDetailsBase() {
    return PlayerPrefs::GetString(kAppDetailsKey, "https://play.google.com/store/apps/details");
}
std::string StoreLinks::DeveloperBase() {
    return PlayerPrefs::GetString(kDeveloperKey, "https://play.google.com/store/apps/developer");
}
std::string StoreLinks::PackageId() { return PlayerPrefs::GetString(kPackageIdKey, "com.quizzaroo.game"); }
std::string StoreLinks::DeveloperId() { return PlayerPrefs::GetString(kDeveloperIdKey, "Quizzaroo"); }
std::string StoreLinks::AppLink() { return AppDetailsBase() + "?id=" + PackageId(); }
std::string StoreLinks::DeveloperLink() { return DeveloperBase() + "?id=" + DeveloperId(); }

bool Network::IsReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const unsigned flags = a->ifa_flags;
        // Looks only at local interface flags and sends nothing, so true does not promise that any
        // host answers.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

} // namespace Engine
