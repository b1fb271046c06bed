#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/GameObject.h"

#include <algorithm>

namespace Engine {
namespace {
// Calls fn(group) for every enabled group from `go` upwards until one ignores its parents;
// fn answers false to stop early.
template <class Fn> void WalkGroups(const GameObject* go, Fn&& fn) {
    for (; go; go = go->parentObject()) {
        bool stop = false;
        for (const auto& c : go->components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1.0f;
    WalkGroups(go, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

} // namespace Engine
