#pragma once
// Scene-wide lighting and fog, as the level scripts set them every frame.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

enum class FogMode { Linear };

struct RenderSettings {
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline glm::vec4 fogColor{0.75f, 0.85f, 1.0f, 1.0f};
    static inline glm::vec4 ambientLight{0.6f, 0.6f, 0.65f, 1.0f};
    static inline float reflectionIntensity = 1.0f;
    // Direction the sun light travels (world space) and its colour.
    static inline glm::vec3 sunDirection{-0.3f, -1.0f, 0.45f};
    static inline glm::vec4 sunColor{1.0f, 0.98f, 0.92f, 1.0f};
    // The curved-world bend of the race view: offset at the far distance and that distance.
    static inline glm::vec4 worldBendOffset{0.0f};
    static inline float worldBendDistance = 100.0f;

    static void Reset() {
        fog = false;
        fogStartDistance = 0.0f;
        fogEndDistance = 300.0f;
        fogColor = {0.75f, 0.85f, 1.0f, 1.0f};
        ambientLight = {0.6f, 0.6f, 0.65f, 1.0f};
        reflectionIntensity = 1.0f;
        worldBendOffset = glm::vec4(0.0f);
        worldBendDistance = 100.0f;
    }
};

} // namespace Engine
