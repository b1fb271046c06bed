#include "platform/services/Haptics.h"

namespace Engine {
namespace {
bool g_enabled = true;
std::array<int, static_cast<size_t>(HapticType::Count)> g_counts{};
std::function<void(HapticType)> g_device;
} // namespace

void Haptics::Play(HapticType type) {
    if (!g_enabled || type == HapticType::Count) return;
    ++g_counts[static_cast<size_t>(type)];
    if (g_device) g_device(type);
}

void Haptics::SetEnabled(bool on) { g_enabled = on; }
bool Haptics::IsEnabled() { return g_enabled; }
int Haptics::Count(HapticType type) {
    return type == HapticType::Count ? 0 : g_counts[static_cast<size_t>(type)];
}
void Haptics::ResetCounts() { g_counts.fill(0); }
void Haptics::SetDevice(std::function<void(HapticType)> device) { g_device = std::move(device); }

} // namespace Engine
