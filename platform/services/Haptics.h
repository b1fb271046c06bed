#pragma once
// Haptic pulses. Desktops have no motor: the local implementation writes each pulse to the
// debug log and counts it (tests read the counts); a phone build plugs in its own device.
// The player's on/off switch is kept in the settings store.
#include <array>
#include <functional>

namespace Engine {

enum class HapticType { Light, Medium, Heavy, Success, Failure, Vibrate, Count };

class Haptics {
public:
    static constexpr const char* kEnabledKey = "haptics_on";

    static void Play(HapticType type);
    static void Light() { Play(HapticType::Light); }
    static void Medium() { Play(HapticType::Medium); }
    static void Heavy() { Play(HapticType::Heavy); }
    static void Success() { Play(HapticType::Success); }
    static void Failure() { Play(HapticType::Failure); }
    static void Vibrate() { Play(HapticType::Vibrate); }

    // The switch: stored as 1 or 0 under kEnabledKey, on when nothing is stored.
    static void SetEnabled(bool on);
    static bool IsEnabled();
    static int Count(HapticType type);
    static void ResetCounts();
    // A device that really pulses (phones); empty for none.
    static void SetDevice(std::function<void(HapticType)> device);
    static const char* Name(HapticType type);
};

} // namespace Engine
