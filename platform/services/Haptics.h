#pragma once
// Haptic pulses. Desktops have no motor: the local implementation counts what was asked
// (tests read it) and a phone build plugs in its own device.
#include <array>
#include <functional>

namespace Engine {

enum class HapticType { Light, Medium, Heavy, Success, Failure, Vibrate, Count };

class Haptics {
public:
    static void Play(HapticType type);
    static void Light() { Play(HapticType::Light); }
    static void Medium() { Play(HapticType::Medium); }
    static void Heavy() { Play(HapticType::Heavy); }
    static void Success() { Play(HapticType::Success); }
    static void Failure() { Play(HapticType::Failure); }
    static void Vibrate() { Play(HapticType::Vibrate); }

    static void SetEnabled(bool on);
    static bool IsEnabled();
    static int Count(HapticType type);
    static void ResetCounts();
    // A device that really pulses (phones); empty for none.
    static void SetDevice(std::function<void(HapticType)> device);
};

} // namespace Engine
