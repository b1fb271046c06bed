/*
 * Builds store addresses and hands them to the platform to open, and does angle arithmetic in
 * degrees.
 */
#include "qv/QVHelper.h"

#include "platform/runtime/Transform.h"
#include "platform/services/Url.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

std::string QVHelper::GetAppLink() { return s_appDetailsBase + "?id=" + s_packageId; }

bool QVHelper::RateUs(bool force) {
    if (!force) return false;
    Engine::Url::Open(GetAppLink());
    return true;
}

void QVHelper::MoreGames(const std::string& overrideLink) {
    Engine::Url::Open(overrideLink.empty() ? s_developerBase + "?id=" + s_developerId : overrideLink);
}

bool QVHelper::IsOnline() { return Engine::Network::IsReachable(); }

// Corrects by a single turn, so 190 becomes -170, but 900 only comes down to 540.
float QVHelper::GetNormalAngle(float a) {
    if (a < -180.0f) return a + 360.0f;
    if (a > 180.0f) return a - 360.0f;
    return a;
}

glm::vec3 QVHelper::GetNegativeAngle(const glm::vec3& v) {
    auto axis = [](float a) {
        a = std::fmod(a, 360.0f); // keeps the dividend's sign
        return a > 180.0f ? a - 360.0f : a;
    };
    return {axis(v.x), axis(v.y), axis(v.z)};
}

// Zero-length input answers 0. The clamp matters because rounding can push the dot product past 1,
// where acos gives NaN. The sign comes from `side`, forward turned -90 degrees about z: a
// direction leaning towards it gets a negative angle.
float QVHelper::GetAngle(const glm::vec3& vDir, const glm::vec3& forwardDir) {
    const float lenD = glm::length(vDir), lenF = glm::length(forwardDir);
    if (lenD <= 0.0f || lenF <= 0.0f) return 0.0f;
    const glm::vec3 d = vDir / lenD, f = forwardDir / lenF;
    const float angle = std::acos(std::clamp(glm::dot(d, f), -1.0f, 1.0f)) * 57.29578f;
    const glm::vec3 side = Engine::Transform::FromEuler({0.0f, 0.0f, -90.0f}) * f;
    return glm::dot(d, side) > 0.0f ? -angle : angle;
}
