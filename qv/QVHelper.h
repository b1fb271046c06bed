#pragma once
// Small static helpers: store links, angles and a recursive child search.
#include "platform/runtime/GameObject.h"

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

class QVHelper {
public:
    // Store configuration: the app-details page ("...details?id=<package>") and the
    // developer page ("...developer?id=<developer>").
    static inline std::string s_appDetailsBase = "https://play.google.com/store/apps/details";
    static inline std::string s_developerBase = "https://play.google.com/store/apps/developer";
    static inline std::string s_packageId = "com.quizzaroo.game";
    static inline std::string s_developerId = "Quizzaroo";

    static std::string GetAppLink();
    static bool RateUs(bool force);
    static void MoreGames(const std::string& overrideLink);
    static bool IsOnline();

    static float GetPositiveAngle(float a) { return a < 0.0f ? a + 360.0f : a; }
    static float GetNegativeAngle(float a) { return a > 180.0f ? a - 360.0f : a; }
    static float GetNormalAngle(float a);
    static glm::vec3 GetNegativeAngle(const glm::vec3& v);
    static float GetAngle(const glm::vec3& vDir, const glm::vec3& forwardDir);
    static float GetAngle(const glm::vec3& fromPos, const glm::vec3& toPos, const glm::vec3& forwardDir) {
        return GetAngle(toPos - fromPos, forwardDir);
    }

    // Depth first over the children in order: the first child named `name` that carries a T.
    template <class T> static T* FindChildRecursive(const Engine::GameObject* obj, std::string_view name) {
        if (!obj) return nullptr;
        for (const auto& child : obj->children()) {
            if (child->name() == name)
                if (T* t = child->GetComponent<T>()) return t;
            if (T* t = FindChildRecursive<T>(child.get(), name)) return t;
        }
        return nullptr;
    }

    static void Invite() {}
};
