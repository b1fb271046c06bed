/*
 * Counts and logs haptic pulses and passes them on to a device function when one is set. Pulses go
 * through Play, which drops them while the player's switch is off; the switch lives in PlayerPrefs
 * and is cached here against the store's generation number.
 */
#include "platform/services/Haptics.h"

#include "platform/runtime/Debug.h"
#include "platform/storage/PlayerPrefs.h"

#include <string>

namespace Engine {
namespace {
std::array<int, static_cast<size_t>(HapticType::Count)> g_counts{};
std::function<void(HapticType)> g_device;
// The switch is read on every pulse; the store is only asked again when it may have changed.
uint64_t g_cachedGeneration = 0;
bool g_cachedEnabled = true;
} // namespace

const char* Haptics::Name(HapticType type) {
    switch (type) {
    case HapticType::Light: return "light";
    case HapticType::Medium: return "medium";
    case HapticType::Heavy: return "heavy";
    case HapticType::Success: return "success";
    case HapticType::Failure: return "failure";
    case HapticType::Vibrate: return "vibrate";
    case HapticType::Count: break;
    }
    return "none";
}

void Haptics::Play(HapticType type) {
    // Count is the size of the array, not a pulse, so it must be turned away before it is used as
    // an index.
    if (type == HapticType::Count || !IsEnabled()) return;
    ++g_counts[static_cast<size_t>(type)];
    Debug::Log(std::string("Haptics: ") + Name(type));
    if (g_device) g_device(type);
}

void Haptics::SetEnabled(bool on) {
    PlayerPrefs::SetInt(kEnabledKey, on ? 1 : 0);
    // Read after SetInt, so that a generation moved by this very write does not make the next
    // IsEnabled ask the store again.
    g_cachedGeneration = PlayerPrefs::Generation();
    g_cachedEnabled = on;
}

bool Haptics::IsEnabled() {
    const uint64_t generation = PlayerPrefs::Generation();
    if (generation != g_cachedGeneration) {
        g_cachedEnabled = PlayerPrefs::GetInt(kEnabledKey, 1) != 0;
        g_cachedGeneration = generation;
    }
    return g_cachedEnabled;
}

int Haptics::Count(HapticType type) {
    return type == HapticType::Count ? 0 : g_counts[static_cast<size_t>(type)];
}
void Haptics::ResetCounts() { g_counts.fill(0); }
void Haptics::SetDevice(std::function<void(HapticType)> device) { g_device = std::move(device); }

} // namespace Engine
