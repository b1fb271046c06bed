#include "platform/runtime/Random.h"

#include "platform/runtime/RuntimeLocal.h"

#include <cmath>

namespace Engine {
namespace {
// Each runtime draws from its own sequence, so a test's seed is never eaten by the last one.
RuntimeLocal<Random::State> g_state{Random::kInitialState};
} // namespace

void Random::InitState(uint32_t seed) {
    // Spread the seed over the four words the way the reference xorshift seeding does.
    State& s = g_state;
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    if ((s.x | s.y | s.z | s.w) == 0) s.w = 88675123u;
}

Random::State Random::GetState() { return g_state; }
void Random::SetState(const State& state) { g_state = state; }

uint32_t Random::NextUInt() {
    State& s = g_state;
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ (t ^ (t >> 8));
    return s.w;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (max > min) {
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
    }
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(min) - NextUInt() % span);
}

float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) {
    const float t = value();
    float r = min + (max - min) * t;
    // Rounding may step a hair outside; the contract is both ends included, nothing beyond.
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 1e-4f) return p / len;
    }
}

glm::quat Random::rotation() {
    glm::vec3 axis = onUnitSphere();
    return glm::angleAxis(Range(0.0f, 6.2831853f), axis);
}

} // namespace Engine
